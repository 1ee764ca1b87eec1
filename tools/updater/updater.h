#pragma once

#include <QString>

namespace velmora {

// The updater's whole run for the program folder `programFolder` (ending
// in '/'): waits until Velmora has released its single-instance file,
// replaces "Velmora.EXE" by the one in the update location named by line 11
// of "Velmora.INI" ("TEMPDIR": the temporary folder) and starts it again.
// Returns the process exit code: 0 when the new program was started. On any
// failure the old program stays in place, the reason is logged and Velmora
// is not started again: it would find the same update and hand over again.
int runUpdater(const QString& programFolder);

}  // namespace velmora
