// The report writer over a 5,000-row report: what Qt's print preview did before
// its first page shows (lay the report out once, paint every page into the
// preview's recording), and one page drawn on its own.

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <benchmark/benchmark.h>

#include "report.h"
#include "report_layout.h"
#include "report_printing.h"
#include "report_writer.h"

using namespace velmora;

namespace {

Report largeReport()
{
    Report report;
    report.title = QStringLiteral("Vehicle Summary Report");
    report.headingLines = {QStringLiteral("Register 0001 Benchmark Fleet"),
                           QStringLiteral("From 01/01/2026 To 31/12/2026")};
    ReportBlock& table = report.addTable({{QStringLiteral("Registration"), 2, Qt::AlignLeft},
                                          {QStringLiteral("Maker and Model"), 3, Qt::AlignLeft},
                                          {QStringLiteral("MOT"), 2, Qt::AlignLeft},
                                          {QStringLiteral("Tax"), 2, Qt::AlignLeft},
                                          {QStringLiteral("Service"), 2, Qt::AlignLeft},
                                          {QStringLiteral("Insurance"), 2, Qt::AlignLeft},
                                          {QStringLiteral("Mileage"), 2, Qt::AlignRight}});
    for (int i = 0; i < 5000; ++i) {
        table.rows.append({{QStringLiteral("AB%1 CDE").arg(i, 4, 10, QLatin1Char('0'))},
                           {i % 9 == 0 ? QStringLiteral("Ford Transit Custom 2.0 EcoBlue Limited Long Wheelbase")
                                       : QStringLiteral("Vauxhall Vivaro")},
                           {QStringLiteral("12/03/2026"), i % 2 == 0},
                           {QStringLiteral("01/04/2026")},
                           {QStringLiteral("15/06/2026"), i % 5 == 0},
                           {QStringLiteral("30/09/2026")},
                           {QString::number(i * 1234)}});
    }
    return report;
}

// Layout plus every page painted, as Qt's print preview did when it opened.
void previewOpening(benchmark::State& state)
{
    const Report report = largeReport();
    const QSizeF content = reportContentSizeMm(reportPageLayout());
    for (auto _ : state) {
        const ReportLayout layout(report, content);
        for (int page = 0; page < layout.pageCount(); ++page) {
            QPicture picture;
            QPainter painter(&picture);
            layout.paintPage(painter, page);
        }
        state.counters["pages"] = layout.pageCount();
    }
}
BENCHMARK(previewOpening)->Unit(benchmark::kMillisecond);

// One page drawn from a layout made once.
void onePageImage(benchmark::State& state)
{
    const Report report = largeReport();
    const ReportLayout layout(report, reportContentSizeMm(reportPageLayout()));
    QImage image(794, 1123, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        layout.paintPage(painter, 0);
    }
}
BENCHMARK(onePageImage)->Unit(benchmark::kMillisecond);

}  // namespace
