#pragma once

#include <QString>

namespace velmora {

// The folder a file or folder picker opens in for a location box: the
// location shown, when its drive is there; otherwise empty, and the picker
// opens where it usually does.
QString pickerStartFolder(const QString& location);

// Pickers may leave another working folder behind: the register's folder
// (`datalocation`) becomes the working folder again when it exists; a
// register on a server has none.
void returnToDataFolder();

}  // namespace velmora
