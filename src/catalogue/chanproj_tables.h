#pragma once

#include <QString>

#include <functional>

namespace velmora {

// The register number as the tables store it: padded with blanks or cut to
// the width of the header's number field.
QString registerNumberKey(const QString& number);

// Writes the register number into every row of every member table of the
// register's database container ("Velmora.DBC" in folder) that has a
// character field PROJECTNO. showTable is told each member table's name as
// the change reaches it. The change is all or nothing: the tables are
// written in nested transactions that are kept only when every table was
// written, so a table that cannot be opened or written leaves every table
// as it was and the error (TableError) is passed on. A listed table whose
// file is missing holds no rows and is passed over.
void setRegisterNumber(const QString& folder, const QString& number,
                       const std::function<void(const QString& table)>& showTable);

}  // namespace velmora
