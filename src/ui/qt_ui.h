#pragma once

#include "ui.h"

namespace velmora {

// The desktop implementation of the seam.
Ui& qtUi();

}  // namespace velmora
