/*
 * Tests whether the register's database container can be read, and warns the user when it cannot.
 * Opening the container and listing its entries must both succeed; a failure of either gives the
 * path where the container is kept, and an empty path stands for no damage to report.
 */
#include "register_container.h"

#include <QDir>

#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"
#include "table.h"
#include "ui.h"

namespace velmora {

QString damagedContainer(const QString& folder)
{
    const TableLocation location = registerLocation(folder);
    if (!Database::exists(location, schema::kDatabaseName))
        return {};
    try {
        // Read-only: also while another workstation has the register open.
        Database::open(location, schema::kDatabaseName, OpenMode::ReadOnly)->entries();
    } catch (const TableError&) {
        // Only a TableError counts as damage; an exception of another type passes on to the
        // caller.
        return Database::whereKept(location, schema::kDatabaseName);
    }
    return {};
}

void reportDamagedContainer()
{
    const QString damaged = damagedContainer(pv().datalocation);
    if (damaged.isEmpty())
        return;
    ui().message(QStringLiteral("The database file ") + QDir::toNativeSeparators(damaged) +
                     QStringLiteral(" is damaged.\n\nThe register's tables are intact. Pack and Reindex on the Other "
                                    "Utilities screen makes the database file again."),
                 QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
}

}  // namespace velmora
