/*
 * Puts the printable report together in one pass over overviewCharts: a title, a freshly drawn
 * picture and a table for each chart. Picture and table come from the same figures, so the numbers
 * bear out the bars. Titles and order are taken from the chart code, so the report follows the
 * window's tabs. Renewals and costs share addMonthlyTable() and differ in their decimals.
 */
#include "overview_report.h"

#include <QChart>
#include <QLocale>

#include "date_text.h"
#include "overview_charts.h"
#include "text_helpers.h"

namespace velmora {

namespace {

// Laid out at 900 by 515 and drawn twice as fine, for print.
const QSize chartLayout(900, 515);
// The picture has 1800 by 1030 pixels, which on 180 by 103 mm is 10 pixels per millimetre, about
// 254 per inch.
const qreal chartScale = 2;
// Keeps the layout's proportions, 5 units to the millimetre both ways; changing one size without
// the other would distort the chart.
const QSizeF chartSizeMm(180, 103);

// The figures behind a monthly chart: a row per month, a column per series
// and the month's total.
void addMonthlyTable(Report& report, const MonthlyFigures& figures, int decimals)
{
    // Each row below has to supply its cells in this order: the month, one cell per series, then
    // the total.
    QVector<ReportColumn> columns{{QStringLiteral("Month"), 3}};
    for (const QString& series : figures.series)
        columns.append({series, 2, Qt::AlignRight});
    columns.append({QStringLiteral("Total"), 3, Qt::AlignRight});  // wider: the sum of the others
    // The rows are filled in through this reference before another block is added to the report.
    ReportBlock& table = report.addTable(columns);
    const QLocale english(QLocale::English);
    for (int m = 0; m < figures.monthCount; ++m) {
        QVector<ReportCell> row{{english.toString(figures.month(m), QStringLiteral("MMMM yyyy"))}};
        double total = 0;
        for (const QVector<double>& values : figures.values) {
            row.append({groupedNumber(values[m], decimals)});
            // Adds the amounts themselves and not their formatted text, so the total is free of
            // the cells' rounding.
            total += values[m];
        }
        row.append({groupedNumber(total, decimals), true});
        table.rows.append(row);
    }
}

void addStatusTable(Report& report, const StatusCounts& s)
{
    ReportBlock& counts =
        report.addTable({{QStringLiteral("Status"), 3}, {QStringLiteral("Vehicles"), 1, Qt::AlignRight}});
    // The captions match those of the status chart, so a reader can pair each row with its bar.
    // The last row is the sum of the four counts above it.
    counts.rows = {{{QStringLiteral("Disposed (grey)")}, {groupedNumber(double(s.disposed))}},
                   {{QStringLiteral("Overdue (red)")}, {groupedNumber(double(s.overdue))}},
                   {{QStringLiteral("Due soon (yellow)")}, {groupedNumber(double(s.due))}},
                   {{QStringLiteral("In order (white)")}, {groupedNumber(double(s.inOrder))}},
                   {{QStringLiteral("All vehicles"), true},
                    {groupedNumber(double(s.disposed + s.overdue + s.due + s.inOrder)), true}}};
}

}  // namespace

Report overviewReport(const OverviewFigures& figures, const RegisterHeading& heading)
{
    Report report;
    setReportHeading(report, overviewReportTitle, heading);
    // The day the figures were worked out, which may be earlier than the day of printing.
    report.headingLines.append(QStringLiteral("Figures of %1").arg(dateText(figures.today)));
    for (OverviewChart which : overviewCharts) {
        report.addTitle(chartTitle(which));
        report.addImage(renderChart(overviewChart(which, figures), chartLayout, chartScale), chartSizeMm);
        switch (which) {
        case OverviewChart::Status:
            addStatusTable(report, figures.status);
            break;
        case OverviewChart::Renewals:
            // Renewals are counts kept as doubles, hence no decimals; costs below get two.
            addMonthlyTable(report, figures.renewals, 0);
            break;
        case OverviewChart::Costs:
            addMonthlyTable(report, figures.costs, 2);
            break;
        }
        // Space goes between the charts but not after the last one: three charts, two gaps.
        if (which != overviewCharts[std::size(overviewCharts) - 1])
            report.addSpace(6);
    }
    return report;
}

}  // namespace velmora
