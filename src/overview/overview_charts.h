#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

#include "overview_figures.h"

class QChart;

namespace velmora {

// The charts of the overview, built from their figures.

// The fleet by status: one bar per colour, in that colour, with its count.
std::unique_ptr<QChart> statusChart(const StatusCounts& counts);

// Amounts per month stacked by series, one bar per month; valueTitle names
// the amounts ("Renewals", "Cost").
std::unique_ptr<QChart> monthlyChart(const QString& title, const QString& valueTitle, const MonthlyFigures& figures);

// The three charts of the overview, in the order shown.
enum class OverviewChart { Status, Renewals, Costs };
inline constexpr OverviewChart overviewCharts[] = {OverviewChart::Status, OverviewChart::Renewals,
                                                   OverviewChart::Costs};
QString chartTitle(OverviewChart which);
// A name for the chart's picture file: "fleet-by-status.png".
QString chartFileName(OverviewChart which);
std::unique_ptr<QChart> overviewChart(OverviewChart which, const OverviewFigures& figures);

// The chart laid out at the given size and drawn headless, scale times
// as many pixels each way, into a picture with a white ground: a larger
// scale gives sharper lines and letters, not smaller ones.
QImage renderChart(std::unique_ptr<QChart> chart, const QSize& size, qreal scale = 1);

}  // namespace velmora
