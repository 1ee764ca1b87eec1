// The preview of a 21,000-row summary report, from the report in memory to
// its first page on the screen: the program's own preview (the report laid
// out once, the pages in view painted) beside Qt's print preview dialog as
// the program used it before (the layout made once, then every page painted
// into the dialog's recording before any shows), and the layout alone.

#include <QApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include "report.h"
#include "report_layout.h"
#include "report_preview.h"
#include "report_preview_view.h"
#include "report_printing.h"
#include "report_writer.h"

using namespace velmora;

namespace {

constexpr int rowCount = 21000;

// No spooler is asked: the printer's page is the report's own.
const bool spoolerOutOfReach = [] {
    qputenv("CUPS_SERVER", "/nonexistent/velmora-bench/cups.sock");
    return true;
}();

// The summary report's shape: heading, selection fields, one table of
// registration, maker, model, four dates (some marked) and the next mileage.
const Report& summaryReport()
{
    static const Report report = [] {
        Report made;
        made.title = QStringLiteral("Vehicle Summary Report");
        made.headingLines = {QStringLiteral("Register FLEET1 Northern Depot")};
        made.addFields({{QStringLiteral("Renewals due from"), QStringLiteral("01/01/2026")},
                        {QStringLiteral("To"), QStringLiteral("30/06/2026")},
                        {QStringLiteral("Records checked"), QStringLiteral("MOT, Tax, Service")}});
        made.addSpace(4);
        ReportBlock& table = made.addTable({{QStringLiteral("Registration"), 25},
                                            {QStringLiteral("Maker"), 24},
                                            {QStringLiteral("Model"), 23},
                                            {QStringLiteral("Next MOT"), 23},
                                            {QStringLiteral("Tax"), 23},
                                            {QStringLiteral("Service"), 23},
                                            {QStringLiteral("Insurance"), 23},
                                            {QStringLiteral("Next Mileage"), 16, Qt::AlignRight}});
        table.rows.reserve(rowCount);
        for (int i = 0; i < rowCount; ++i) {
            table.rows.append({{QStringLiteral("R%1").arg(i * 7919 % 100000000, 8, 10, QLatin1Char('0'))},
                               {QStringLiteral("MAKER %1").arg(i % 40)},
                               {QStringLiteral("MODEL %1").arg(i % 300)},
                               {QStringLiteral("12/03/2026"), i % 3 == 0},
                               {QStringLiteral("01/04/2026"), i % 3 == 1},
                               {QStringLiteral("15/06/2026"), i % 3 == 2},
                               {QStringLiteral("30/09/2026")},
                               {QString::number(i * 7 % 150000)}});
        }
        made.addSpace(4);
        made.addText(QStringLiteral("Number of vehicles: %1").arg(rowCount));
        return made;
    }();
    return report;
}

constexpr QSize windowSize(900, 1000);

// The program's preview made, shown, and waited for until its first page
// has been painted on the screen.
void ownPreviewFirstPage(benchmark::State& state)
{
    const Report& report = summaryReport();
    int pages = 0;
    for (auto _ : state) {
        auto preview = std::make_unique<ReportPreview>(report, QString());
        preview->resize(windowSize);
        preview->show();
        while (preview->pages().pagesPainted() == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        state.PauseTiming();
        pages = preview->pages().pageCount();
        preview.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}

// Qt's print preview dialog over the same report, as the program showed it
// before: one layout, every page painted into the dialog's recording when
// it shows, then its first page drawn.
void qtPrintPreviewFirstPage(benchmark::State& state)
{
    const Report& report = summaryReport();
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(reportPageLayout());
        auto dialog = std::make_unique<QPrintPreviewDialog>(&printer);
        std::unique_ptr<ReportLayout> layout;
        int painted = 0;
        QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
            const QSizeF content = reportContentSizeMm(target->pageLayout());
            if (!layout || layout->contentSizeMm() != content)
                layout = std::make_unique<ReportLayout>(report, content);
            QPainter painter(target);
            paintReportPages(*layout, painter, *target);
            ++painted;
        });
        dialog->resize(windowSize);
        dialog->show();
        // The recording is made while the dialog shows; the first page is
        // drawn once the events queued by then have been handled.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (painted == 0)
            state.SkipWithError("the preview asked for no pages");
        dialog.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The report laid out on its pages, nothing painted.
void layoutOnly(benchmark::State& state)
{
    const Report& report = summaryReport();
    const QSizeF content = reportContentSizeMm(reportPageLayout());
    int pages = 0;
    for (auto _ : state) {
        const ReportLayout layout(report, content);
        pages = layout.pageCount();
    }
    state.counters["pages"] = pages;
}

}  // namespace

BENCHMARK(ownPreviewFirstPage)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(qtPrintPreviewFirstPage)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(layoutOnly)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
