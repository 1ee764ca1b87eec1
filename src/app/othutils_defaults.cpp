/*
 * Copies a register's two settings tables into the folder of defaults once the user has agreed.
 * saveSettingsAsDefaults chooses the folders and goes through the tables, and copyTableRows reads
 * each one whole and creates it anew at the destination.
 */
#include "othutils_defaults.h"

#include "error_report.h"
#include "file_helpers.h"
#include "program_places.h"
#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"
#include "table.h"
#include "ui.h"

namespace velmora {

void copyTableRows(const TableLocation& source, const QString& name, const TableLocation& destination)
{
    const auto from = Table::open(source, name, OpenMode::Shared);
    // The source is opened and read before the destination is created, so a source that cannot be
    // opened throws while the old copy is still untouched.
    const QVector<Record> rows = from->rows();
    const auto to = Table::create(destination, name, TableDef{from->name(), from->fields(), from->tags()});
    to->appendMany(rows);
}

void saveSettingsAsDefaults()
{
    if (ui().message(QStringLiteral("Save current Database settings as defaults for new Databases"),
                     QStringLiteral("Are You Sure"), Buttons::YesNo, Icon::Exclamation) != Answer::Yes)
        return;
    const TableLocation source = registerLocation(pv().datalocation);
    const QString defaults = defaultsFolder();
    createFolderWhenMissing(defaults);
    bool present = true;
    for (const QString& name : {schema::table::VELPJ, schema::table::VELPM}) {
        // Each table has a FILEERR of its own, so an error in the first does not keep the second
        // from being tried.
        FILEERR([&] { copyTableRows(source, name, TableLocation::folder(defaults)); });
        present = present && Table::exists(source, name);
    }
    if (present)
        ui().message(QStringLiteral("Saved Database Settings"), QStringLiteral("Ok"), Buttons::Ok, Icon::Exclamation);
}

}  // namespace velmora
