#pragma once

#include <QPageLayout>
#include <QSizeF>

#include "report.h"
#include "report_layout.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace velmora {

// The content size (the sheet less its margins) of a page layout, in millimetres.
QSizeF reportContentSizeMm(const QPageLayout& pageLayout);

// Paints every page on a paged device whose painter is already begun.
// Returns false when the device refused a new page.
bool paintReportPages(const ReportLayout& layout, QPainter& painter, QPagedPaintDevice& device);

// Is name the system's default printer ("", "DEFAULT")?
bool isDefaultPrinterName(const QString& name);

// Points printer at the named printer (empty or "DEFAULT": the system's
// default). Returns false when there is no such printer.
bool aimPrinter(QPrinter& printer, const QString& printerName);

}  // namespace velmora
