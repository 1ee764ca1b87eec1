/*
 * Picks a type's working table by exact match; WorkingTables::load passes an empty type to learn
 * the fallback table's name.
 */
#include "event_types.h"

namespace velmora {

QString workingTableForType(const QString& etype)
{
    if (etype == motEvent)
        return motWorkingTable;
    if (etype == taxEvent)
        return taxWorkingTable;
    if (etype == serviceEvent)
        return serviceWorkingTable;
    if (etype == insuranceEvent)
        return insuranceWorkingTable;
    return incidentWorkingTable;
}

}  // namespace velmora
