#pragma once

#include "overview_figures.h"
#include "register_heading.h"
#include "report.h"

namespace velmora {

inline const QString overviewReportTitle = QStringLiteral("Fleet Overview");

// The overview report: the register's heading, the day the figures are
// of, and for each of the three charts its picture and the figures behind
// it as a table.
Report overviewReport(const OverviewFigures& figures, const RegisterHeading& heading);

}  // namespace velmora
