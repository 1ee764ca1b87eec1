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

}  // namespace velmora
