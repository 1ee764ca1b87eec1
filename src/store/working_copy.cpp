#include "working_copy.h"

#include "file_helpers.h"
#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"

namespace velmora {

TableDef workingCopyDef(const QString& registerTable, const QString& name, const TagDef& tag, const QStringList& fields)
{
    TableDef def = schema::registerTable(registerTable).def();
    if (!fields.isEmpty())
        def.fields.removeIf([&](const FieldDef& field) { return !fields.contains(field.name); });
    def.name = name;
    def.tags = {tag};
    return def;
}

std::unique_ptr<Table> makeWorkingCopy(const QString& registerTable, const QString& name, const TagDef& tag,
                                       const QStringList& fields)
{
    const TableDef def = workingCopyDef(registerTable, name, tag, fields);
    createFolderWhenMissing(pv().tempdir);
    // Made again for every report: no write to it needs to survive a crash,
    // so it skips the syncs and journal file that keep the register safe.
    auto table = Table::createDisposable(workingLocation(), name, def);
    table->setOrder(tag.name);
    return table;
}

}  // namespace velmora
