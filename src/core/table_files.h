#pragma once

#include <QString>

namespace velmora {

// The path of the file named like path's file name in path's folder,
// letter case ignored (an exact match first): folders restored from
// archives or shared from Windows may spell VELASSET.DBF as velasset.dbf.
// Returns path itself when there is no such file.
QString findFileIgnoringCase(const QString& path);

}  // namespace velmora
