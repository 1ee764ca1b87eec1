/*
 * Finds where a register lives and opens its tables for shared use. The data path is read from
 * pv().datalocation at each opening, so a change affects later openings and not tables already
 * open. The caller owns the tables returned.
 */
#include "register_tables.h"

#include "file_helpers.h"
#include "program_variables.h"
#include "schema.h"

namespace velmora {

TableLocation registerLocation(const QString& dataPath) { return TableLocation::fromString(dataPath); }

bool registerExists(const RegisterLocation& location)
{
    if (location.isFolder())
        return MYFILE(location.folder + schema::kDatabaseFile);
    if (location.isServer())
        return Database::exists(location.tables(), schema::kDatabaseName);
    // A location that is neither a folder nor a server holds no register.
    return false;
}

TableLocation workingLocation() { return TableLocation::folder(pv().tempdir); }

std::unique_ptr<Table> openRegisterTable(const QString& name, const QString& order)
{
    auto table = Table::open(registerLocation(pv().datalocation), name, OpenMode::Shared);
    if (!order.isEmpty())
        table->setOrder(order);
    return table;
}

std::vector<std::unique_ptr<Table>> openRegisterTables(const QVector<RegisterTableInOrder>& tables)
{
    QStringList names;
    for (const RegisterTableInOrder& table : tables)
        names.append(table.name);
    auto opened = Table::openAll(registerLocation(pv().datalocation), names, OpenMode::Shared);
    // Tables and orders are matched by position, so this relies on openAll returning the tables in
    // the order of names.
    for (size_t i = 0; i < opened.size(); ++i) {
        if (!tables[qsizetype(i)].order.isEmpty())
            opened[i]->setOrder(tables[qsizetype(i)].order);
    }
    return opened;
}

}  // namespace velmora
