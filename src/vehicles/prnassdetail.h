#pragma once

#include "register_heading.h"
#include "report.h"
#include "table.h"

namespace velmora {

inline const QString vehicleDetailReportTitle = QStringLiteral("Vehicle Detail Report");

// The vehicle detail report of the vehicle whose CODE is pv().assetno: the
// register's heading; the vehicle's identity and ownership, photo, service
// intervals, next dates and next mileage, and comments; its events from
// tmpevent (TMPEVENT as made by makeTmpEvent), grouped by type in that
// table's order, latest first; its drivers from veluser. Dates are in the
// register's date order. None of the tables' cursors is moved.
Report PRNASSDETAIL(const Table& velasset, const Table& tmpevent, const Table& veluser, const RegisterHeading& heading);

}  // namespace velmora
