#include "register_tables.h"

#include "program_variables.h"

namespace velmora {

std::unique_ptr<Table> openRegisterTable(const QString& name, const QString& order)
{
    auto table = Table::open(Table::pathFor(pv().datalocation, name), OpenMode::Shared);
    if (!order.isEmpty())
        table->setOrder(order);
    return table;
}

}  // namespace velmora
