/*
 * Keeps the mark of a moved register in the system codes of its VELPM table. The reader looks only
 * at the destination, and a blank one counts as not moved; the writer also sets a description and
 * the structure version.
 */
#include "register_moved.h"

#include "register_tables.h"
#include "schema.h"
#include "system_codes.h"
#include "table.h"

namespace velmora {

using schema::setting::designator;

QString registerMovedTo(const QString& dataPath)
{
    const TableLocation location = registerLocation(dataPath);
    if (!Table::exists(location, schema::table::VELPM))
        return QString();
    const auto velpm = Table::open(location, schema::table::VELPM, OpenMode::ReadOnly);
    return codeComment(*velpm, designator, schema::setting::movedTo).trimmed();
}

void markRegisterMoved(const QString& dataPath, const QString& newPath)
{
    const auto velpm = Table::open(registerLocation(dataPath), schema::table::VELPM, OpenMode::Shared);
    // One transaction keeps the destination and the raised version together, so a failure cannot
    // leave a register for viewing only that names no new place.
    velpm->inTransaction([&] {
        setCodeComment(*velpm, designator, schema::setting::movedTo, newPath);
        SETDESCBYREF(*velpm, designator, schema::setting::movedTo, QStringLiteral("Moved"));
        SETDESCBYREF(*velpm, designator, schema::setting::structureVersion, kMovedStructure);
    });
}

}  // namespace velmora
