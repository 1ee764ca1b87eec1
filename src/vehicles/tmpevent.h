#pragma once

#include <QString>

#include <memory>

#include "table.h"

namespace velmora {

// TMPEVENT: the working copy of one vehicle's events that the vehicle
// detail report reads, in tempdir with VELEVENT's structure.
inline const QString tmpEventTable = QStringLiteral("TMPEVENT");

// Its one tag, TMPEVENT: vehicle code, event type and event date, in
// descending order, so the types come TAX, SRV, MOT, INS, INC and within a
// type the latest date first.
TagDef tmpEventTag();

// Makes TMPEVENT afresh (replacing any earlier one) with a copy of every
// live VELEVENT record of the vehicle, all fields, FLAG false, and then
// flags the first row in tag order: FLAG true on that row and no other. A
// vehicle without events gets one row holding only its code, FLAG false.
// The table is closed again. vehicleCode is VELASSET's CODE as stored.
void makeTmpEvent(const QString& vehicleCode, const Table& velevent);

// TMPEVENT as made, opened read-only in its tag's order.
std::unique_ptr<Table> openTmpEvent();

}  // namespace velmora
