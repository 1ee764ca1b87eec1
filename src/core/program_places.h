#pragma once

#include <QString>

namespace velmora {

// Where the program keeps its own files. A portable folder keeps them beside
// the program (`whereami`), as it always has. An installed program, one whose
// folder holds the marker the install writes, never writes beside itself:
// its configuration goes to the configuration folder and its own data to the
// data folder, while what the install ships stays read-only in the install.
// Folder values end in '/'.

// The marker's file name: "Velmora.installed" beside the program.
QString installMarkerName();
// True when the folder of the running program (`whereami`) holds the marker.
bool isInstalledProgram();

// Portable: `whereami`. Installed: $VELMORA_ROOT when set, else
// $XDG_CONFIG_HOME/Velmora/ (normally ~/.config/Velmora/).
QString configurationFolder();
// Portable: `whereami`. Installed: the root of paths.h ($VELMORA_ROOT, else
// $XDG_DATA_HOME/Velmora/, normally ~/.local/share/Velmora/).
QString programDataFolder();
// Installed: the install's read-only folder of shipped content, named by the
// marker (normally <prefix>/share/velmora/). Portable: empty.
QString installedContentFolder();

QString iniFilePath();  // configuration folder + "Velmora.INI"
QString handOffFilePath();  // configuration folder + "Velmora.PAR"
QString updateSettingsFilePath();  // configuration folder + "VelmoraUpdate.conf"
QString defaultsFolder();  // data folder + "DEFAULTS/": tables new registers start from
QString defaultBaseFolder();  // data folder + "VELDATA/": where new registers are proposed

// Installed: creates the configuration and data folders when missing and,
// the first time, fills the DEFAULTS folder with copies of the install's
// DEFAULTS (errors ignored). Portable: nothing.
void prepareProgramFolders();

}  // namespace velmora
