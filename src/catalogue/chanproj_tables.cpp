#include "chanproj_tables.h"

#include <QStringList>

#include <memory>

#include "register_tables.h"
#include "schema.h"
#include "table.h"

namespace velmora {

namespace {

int numberWidth()
{
    for (const schema::RegisterField& field : schema::registerTable(schema::table::VELPJ).fields) {
        if (field.def.name == schema::field::PROJECTNO)
            return field.def.width;
    }
    return 0;
}

bool carriesNumber(const Table& table)
{
    for (const FieldDef& field : table.fields()) {
        if (field.name.compare(schema::field::PROJECTNO, Qt::CaseInsensitive) == 0)
            return field.type == FieldType::Character;
    }
    return false;
}

// The member tables listed in the container, in its order; the entry type
// is compared without regard to letter case.
QStringList memberTables(const QString& folder)
{
    const TableLocation location = registerLocation(folder);
    if (!Database::exists(location, schema::kDatabaseName))
        return {};
    QStringList names;
    for (const DatabaseEntry& entry : Database::open(location, schema::kDatabaseName, OpenMode::ReadOnly)->entries()) {
        if (entry.objectType.compare(QStringLiteral("TABLE"), Qt::CaseInsensitive) == 0)
            names.append(entry.objectName);
    }
    return names;
}

void numberEveryRow(Table& table, const QString& number)
{
    table.setOrder(QString());
    for (table.goTop(); !table.eof(); table.skip())
        table.replace(schema::field::PROJECTNO, number);
}

// Changes the tables from index `next` on. Each table's transaction holds
// the change of every later table, so nothing is kept unless all of them
// were written.
void changeFrom(const QString& folder, const QStringList& names, qsizetype next, const QString& number,
                const std::function<void(const QString&)>& showTable)
{
    if (next == names.size())
        return;
    showTable(names[next]);
    const TableLocation location = registerLocation(folder);
    std::unique_ptr<Table> table;
    if (Table::exists(location, names[next]))
        table = Table::open(location, names[next], OpenMode::Shared);
    if (!table || !carriesNumber(*table)) {
        table.reset();
        changeFrom(folder, names, next + 1, number, showTable);
        return;
    }
    table->inTransaction([&] {
        numberEveryRow(*table, number);
        changeFrom(folder, names, next + 1, number, showTable);
    });
}

}  // namespace

QString registerNumberKey(const QString& number)
{
    const int width = numberWidth();
    return number.left(width).leftJustified(width, u' ');
}

void setRegisterNumber(const QString& folder, const QString& number,
                       const std::function<void(const QString& table)>& showTable)
{
    changeFrom(folder, memberTables(folder), 0, registerNumberKey(number), showTable);
}

}  // namespace velmora
