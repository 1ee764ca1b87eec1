#pragma once

#include "register_heading.h"
#include "report.h"
#include "who_had.h"

namespace velmora {

inline const QString whoHadStatementTitle = QStringLiteral("Driver of a Vehicle on a Date");

// The one-page statement of who had the vehicle: the register's heading,
// the vehicle and the day asked, the drivers whose assignments cover it
// with their licence numbers, the warning when none or more than one does,
// and each driver's other assignments around the day (or, when none covers
// it, the vehicle's nearest assignments). Dates in the register's order.
Report whoHadStatement(const WhoHad& answer, const RegisterHeading& heading, const QDate& printedOn);

}  // namespace velmora
