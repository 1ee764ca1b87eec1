#pragma once

#include <QString>

#include "program_places.h"
#include "table_location.h"

namespace velmora {

// Replaces the table of that name in destination with a copy of the one in
// source: the same fields and tags, every live row, the rows written in one
// transaction. Throws TableError when either table cannot be used.
void copyTableRows(const TableLocation& source, const QString& name, const TableLocation& destination);

// "Save Settings as Defaults for New Projects": after "Are You Sure",
// copies the register's header and system codes to the DEFAULTS folder,
// errors ignored, and says so when the register's own tables are there.
void saveSettingsAsDefaults();

}  // namespace velmora
