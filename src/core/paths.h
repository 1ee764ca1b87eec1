#pragma once

#include <QString>

namespace velmora {

// The fixed places of the program on this machine. They live under one
// root: $VELMORA_ROOT when set, else $XDG_DATA_HOME/Velmora/ (normally
// ~/.local/share/Velmora/). Every folder value ends in '/'.
QString rootFolder();
QString defaultDocLocation();  // <root>/$WorkStation/
QString defaultTempDir();  // <root>/TEMP/Velmora/
QString instanceFilePath();  // <root>/Velmora.HDL
QString programFolder();  // folder of the running executable

// Appends '/' unless the text already ends in '/' or '\'.
QString withTrailingSeparator(const QString& folder);

}  // namespace velmora
