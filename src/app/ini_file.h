#pragma once

#include <QString>

namespace velmora {

// The workstation settings file `inifile` (Velmora.INI in the program
// folder): eleven lines separated by CR LF, none after the last.

// Reads the file into the program-wide variables. False when there is no
// file (the defaults stay) or it cannot be read (reported; defaults stay).
bool READ_INIFILE();

// Rewrites the whole file from the program-wide variables, through a
// temporary file. False, after a message, when it cannot be written.
bool UPDATE_INIFILE();

// The file's content as UPDATE_INIFILE writes it.
QByteArray iniFileContent();

// Moves "Velmora.INI" left in the Windows folder ($WINDIR) by an older
// version to `inifile`, replacing it.
void moveOldIniFile();

}  // namespace velmora
