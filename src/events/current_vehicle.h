#pragma once

#include <QString>

namespace velmora {

class Table;

// Whether velasset still holds the vehicle with this code (VELASS1): a
// screen that adds to a vehicle checks it before writing, since another
// user may have deleted the vehicle meanwhile. False for an empty code.
bool vehicleStillThere(const Table& velasset, const QString& vehicleCode);

}  // namespace velmora
