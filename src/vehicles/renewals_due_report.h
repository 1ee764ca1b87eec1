#pragma once

#include <QVector>

#include "register_heading.h"
#include "renewals.h"
#include "report.h"

namespace velmora {

inline const QString renewalsDueTitle = QStringLiteral("Renewals Due");

// The Renewals Due list as a report: the register's heading, the last day
// it covers ("Overdue, or due by 05/01/2027 (within 14 days)"), and a
// table of the renewals in the order given, with the list's columns; the
// overdue ones marked, as the list shows them in red.
Report renewalsDueReport(const QVector<Renewal>& renewals, const RenewalRules& rules, int days,
                         const RegisterHeading& heading);

}  // namespace velmora
