#pragma once

#include <QImage>
#include <QPageLayout>
#include <QString>

#include "report.h"

namespace velmora {

class ReportLayout;

// The page every report is laid out on unless told otherwise: A4 portrait
// with margins.
QPageLayout reportPageLayout();

// The number of pages the report takes on pageLayout.
int reportPageCount(const Report& report, const QPageLayout& pageLayout = reportPageLayout());

// Writes the report as a PDF file (document title: the report's title).
// Returns false when the file cannot be written.
bool writeReportPdf(const Report& report, const QString& path, const QPageLayout& pageLayout = reportPageLayout());
// The same, painting laidOut when it was made for the page's content size
// (a report already laid out for the preview is not laid out again).
bool writeReportPdf(const Report& report, const ReportLayout* laidOut, const QString& path,
                    const QPageLayout& pageLayout = reportPageLayout());

// One page (counted from 0) drawn on a white image of the whole sheet at dpi
// dots per inch; a null image when there is no such page.
QImage renderReportPage(const Report& report, int pageIndex, int dpi = 96,
                        const QPageLayout& pageLayout = reportPageLayout());

// Prints the report on the named printer (empty or "DEFAULT": the system's
// default printer). A print that fails (no such printer, the printer cannot
// be opened, the spooler refuses) is reported as "ERROR ACCESSING PRINTER",
// which shows the printing message; returns false then.
bool printReport(const Report& report, const QString& printerName, const QPageLayout& pageLayout = reportPageLayout());
// The same, painting laidOut when it was made for the printer's page.
bool printReport(const Report& report, const ReportLayout* laidOut, const QString& printerName,
                 const QPageLayout& pageLayout = reportPageLayout());

}  // namespace velmora
