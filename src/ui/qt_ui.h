#pragma once

#include "script_runner.h"
#include "ui.h"

namespace velmora {

// The desktop implementation of the seam.
Ui& qtUi();

// The console available here: a terminal emulator when the program shows
// its windows on a real display and one is installed, else none.
ScriptConsole findScriptConsole();

}  // namespace velmora
