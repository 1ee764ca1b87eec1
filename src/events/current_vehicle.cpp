/*
 * Checks that a vehicle's row still exists; an empty code is never looked up.
 */
#include "current_vehicle.h"

#include "schema.h"
#include "table.h"

namespace velmora {

bool vehicleStillThere(const Table& velasset, const QString& vehicleCode)
{
    return !vehicleCode.isEmpty() && !velasset.rows(schema::tag::VELASS1, vehicleCode, 1).isEmpty();
}

}  // namespace velmora
