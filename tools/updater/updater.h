#pragma once

#include <QString>

namespace velmora {

// The updater's whole run for the program folder `programFolder` (ending
// in '/'): waits until Velmora has released its single-instance file,
// replaces "Velmora.EXE" by the one in the update location named by line 11
// of "Velmora.INI" ("TEMPDIR": the temporary folder) and starts it again.
// Only a whole program for this machine is installed, and only if it then
// answers "--version"; otherwise the old program, kept as
// "Velmora.EXE.BAK", is put back. Returns the process exit code: 0 when the
// new program was started. On any failure the old program stays in place,
// the reason is logged and recorded for the next start (which tells the
// user and does not hand over for the same file again), and Velmora is not
// started again.
int runUpdater(const QString& programFolder);

}  // namespace velmora
