#pragma once

#include <QString>

#include "table_location.h"

namespace velmora {

// The path of the file named like path's file name in path's folder,
// letter case ignored (an exact match first): folders restored from
// archives or shared from Windows may spell VELASSET.DBF as velasset.dbf.
// Returns path itself when there is no such file.
QString findFileIgnoringCase(const QString& path);

// The file that keeps a table (<folder><NAME>.DBF) or a container
// (<folder><NAME>.DBC) of a folder, as named: for the engine that keeps
// tables in files, and for the few that handle the files themselves (back-up
// and restore).
QString tableFilePath(const QString& folder, const QString& name, TableKind kind = TableKind::Table);

}  // namespace velmora
