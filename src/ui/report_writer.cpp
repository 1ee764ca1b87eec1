/*
 * Sends a report to a printer, a PDF file or an image. Printing and PDF writing set up a QPrinter
 * in different ways and then meet in paintOnPrinter, which finds a layout for the page, opens the
 * painter and runs paintReportPages. A caller that already has a layout can pass it in, and it is
 * used when its content size matches the page. Image rendering goes its own way, with a fresh
 * layout and one page painted on a QImage.
 */
#include "report_writer.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "error_report.h"
#include "print_queue_state.h"
#include "report_printing.h"

#include <optional>

namespace velmora {

namespace {

const QString accessError = QStringLiteral("ERROR ACCESSING PRINTER");

// Names the document, lays the report out for the printer's page (unless
// laidOut was made for that page already) and paints every page. True when
// all pages were painted and the printer reports no failure.
bool paintOnPrinter(const Report& report, const ReportLayout* laidOut, QPrinter& printer, const QPageLayout& pageLayout)
{
    // The document's name, creator and page are set before painter.begin, which starts the job.
    printer.setDocName(report.title);
    printer.setCreator(QStringLiteral("Velmora"));
    printer.setPageLayout(pageLayout);
    // Read back from the printer, which may have adjusted the margins it was given.
    const QSizeF content = reportContentSizeMm(printer.pageLayout());
    // Declared outside the if because laidOut may point into it until the last page is painted.
    std::optional<ReportLayout> own;
    if (!laidOut || laidOut->contentSizeMm() != content)
        laidOut = &own.emplace(report, content);
    const ReportLayout& layout = *laidOut;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool painted = paintReportPages(layout, painter, printer);
    // Ended even when a page failed, so the job is closed, and the printer's state is read after
    // that.
    const bool ended = painter.end();
    const QPrinter::PrinterState state = printer.printerState();
    return painted && ended && state != QPrinter::Error && state != QPrinter::Aborted;
}

}  // namespace

QPageLayout reportPageLayout()
{
    // Leaves a content area of 180 x 267 mm on the 210 x 297 mm sheet.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QSizeF reportContentSizeMm(const QPageLayout& pageLayout)
{
    return pageLayout.paintRect(QPageLayout::Millimeter).size();
}

bool paintReportPages(const ReportLayout& layout, QPainter& painter, QPagedPaintDevice& device)
{
    for (int page = 0; page < layout.pageCount(); ++page) {
        // Beginning the painter has already opened the first page, so three pages ask for a new
        // one twice.
        if (page > 0 && !device.newPage())
            return false;
        layout.paintPage(painter, page);
    }
    return true;
}

bool isDefaultPrinterName(const QString& name)
{
    // Surrounding spaces and letter case do not matter: " default " counts as the default printer.
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() || trimmed.compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) == 0;
}

bool aimPrinter(QPrinter& printer, const QString& printerName)
{
    const QPrinterInfo info = isDefaultPrinterName(printerName) ? QPrinterInfo::defaultPrinter()
                                                                : QPrinterInfo::printerInfo(printerName.trimmed());
    // Leaves printer as it was when the name is unknown or the system has no default.
    if (info.isNull())
        return false;
    printer.setPrinterName(info.printerName());
    // setPrinterName returns nothing, so success is judged by reading the printer back: valid,
    // native output and the same name.
    return printer.isValid() && printer.outputFormat() == QPrinter::NativeFormat &&
           printer.printerName() == info.printerName();
}

int reportPageCount(const Report& report, const QPageLayout& pageLayout)
{
    // Lays out the whole report just to count its pages, so it costs as much as a full layout.
    return ReportLayout(report, reportContentSizeMm(pageLayout)).pageCount();
}

bool writeReportPdf(const Report& report, const QString& path, const QPageLayout& pageLayout)
{
    return writeReportPdf(report, nullptr, path, pageLayout);
}

bool writeReportPdf(const Report& report, const ReportLayout* laidOut, const QString& path,
                    const QPageLayout& pageLayout)
{
    QPrinter printer(QPrinter::HighResolution);
    // Set explicitly, so the path need not end in ".pdf".
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return paintOnPrinter(report, laidOut, printer, pageLayout);
}

QImage renderReportPage(const Report& report, int pageIndex, int dpi, const QPageLayout& pageLayout)
{
    const ReportLayout layout(report, reportContentSizeMm(pageLayout));
    // Gives a null image for a page that does not exist or a resolution of zero or less. The page
    // count is known only once the report is laid out.
    if (pageIndex < 0 || pageIndex >= layout.pageCount() || dpi <= 0)
        return {};
    const auto pixels = [dpi](qreal mm) { return mm * dpi / 25.4; };
    const QSizeF sheet = pageLayout.fullRect(QPageLayout::Millimeter).size();
    // An A4 sheet at 300 dots per inch comes to 2480 x 3508 pixels.
    QImage image(qRound(pixels(sheet.width())), qRound(pixels(sheet.height())), QImage::Format_RGB32);
    // 300 dots per inch is 11811 per metre. It must be set before the painter opens, because
    // paintPage scales by the image's resolution.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPointF origin = pageLayout.paintRect(QPageLayout::Millimeter).topLeft();
    // Moves the origin to the content corner, as paintPage expects; a 15 mm margin at 300 dots per
    // inch is about 177 pixels.
    painter.translate(pixels(origin.x()), pixels(origin.y()));
    layout.paintPage(painter, pageIndex);
    painter.end();
    return image;
}

bool printReport(const Report& report, const QString& printerName, const QPageLayout& pageLayout)
{
    return printReport(report, nullptr, printerName, pageLayout);
}

bool printReport(const Report& report, const ReportLayout* laidOut, const QString& printerName,
                 const QPageLayout& pageLayout)
{
    // The checks run left to right and stop at the first that fails, so nothing is painted on a
    // printer that was not found or whose queue takes no jobs. The failures share one error,
    // thrown out of the lambda to runReported, whose result is returned.
    return runReported(QStringLiteral("PRINTREPORT"), [&] {
        QPrinter printer(QPrinter::HighResolution);
        // Qt counts a job the spooler refused as printed, so the queue is asked first.
        if (!aimPrinter(printer, printerName) || !printQueueTakesJobs(printer.printerName()) ||
            !paintOnPrinter(report, laidOut, printer, pageLayout))
            throw ProgramError(accessError);
    });
}

}  // namespace velmora
