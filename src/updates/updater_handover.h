#pragma once

#include <QString>

#include <functional>

namespace velmora {

// The hand-over to the updater, shared by the local and the online update:
// writes the hand-off file "Velmora.PAR" in the program folder with exactly
// `doclocation` (no line end), starts "VelmoraUpdater.EXE" from the program
// folder with no arguments, detached, and ends the program. A missing
// updater is reported as BROWSER reports a missing file; the program still
// ends.
[[noreturn]] void handOverToUpdater();

// The updater in the program folder, in its real letter case; empty when
// there is none.
QString updaterPath();

// Starts the updater: its path and the folder it runs in. Tests install one
// that records the start; an empty function restores the real start.
using UpdaterStarter = std::function<void(const QString& program, const QString& workingFolder)>;
void setUpdaterStarter(UpdaterStarter starter);

}  // namespace velmora
