#pragma once

#include <functional>

namespace velmora {

// The writer of the INI file (UPDATE_INIFILE), installed by the
// application; without one nothing is written.
void setIniWriter(std::function<bool()> writer);
// Rewrites the INI file through the installed writer; false when there is
// none or it failed.
bool writeIniFile();

// GET_DATALOCATION: shows the Pick Database screen. False when the user
// left (`datalocation` empty); else `datalocation` is the chosen folder,
// the INI file has been rewritten and the catalogue is closed again.
bool GET_DATALOCATION();

}  // namespace velmora
