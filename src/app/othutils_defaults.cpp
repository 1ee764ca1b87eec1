#include "othutils_defaults.h"

#include "error_report.h"
#include "file_helpers.h"
#include "program_places.h"
#include "program_variables.h"
#include "schema.h"
#include "table.h"
#include "ui.h"

namespace velmora {

void copyTableRows(const QString& source, const QString& destination)
{
    const auto from = Table::open(source, OpenMode::Shared);
    const QVector<Record> rows = from->rows();
    const auto to = Table::create(destination, TableDef{from->name(), from->fields(), from->tags()});
    to->appendMany(rows);
}

void saveSettingsAsDefaults()
{
    if (ui().message(QStringLiteral("Save current Database settings as defaults for new Databases"),
                     QStringLiteral("Are You Sure"), Buttons::YesNo, Icon::Exclamation) != Answer::Yes)
        return;
    const QString registerFolder = pv().datalocation;
    const QString defaults = defaultsFolder();
    createFolderWhenMissing(defaults);
    bool present = true;
    for (const QString& name : {schema::table::VELPJ, schema::table::VELPM}) {
        const QString source = Table::pathFor(registerFolder, name);
        FILEERR([&] { copyTableRows(source, Table::pathFor(defaults, name)); });
        present = present && Table::exists(source);
    }
    if (present)
        ui().message(QStringLiteral("Saved Database Settings"), QStringLiteral("Ok"), Buttons::Ok, Icon::Exclamation);
}

}  // namespace velmora
