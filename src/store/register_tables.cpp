#include "register_tables.h"

#include "program_variables.h"

namespace velmora {

TableLocation registerLocation(const QString& dataPath) { return TableLocation::folder(dataPath); }

TableLocation workingLocation() { return TableLocation::folder(pv().tempdir); }

std::unique_ptr<Table> openRegisterTable(const QString& name, const QString& order)
{
    auto table = Table::open(registerLocation(pv().datalocation), name, OpenMode::Shared);
    if (!order.isEmpty())
        table->setOrder(order);
    return table;
}

}  // namespace velmora
