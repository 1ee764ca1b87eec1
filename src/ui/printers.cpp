/*
 * Holds two process-wide settings in function-local statics, the printer list's source and the
 * printing printer's name; installedPrinters runs the source afresh on each call, or asks Qt when
 * the source is empty.
 */
#include "printers.h"

#include <QPrinterInfo>

namespace velmora {

namespace {

PrinterSource& source()
{
    static PrinterSource s;
    return s;
}

QString& chosen()
{
    static QString name;
    return name;
}

QVector<InstalledPrinter> systemPrinters()
{
    QVector<InstalledPrinter> printers;
    const QList<QPrinterInfo> available = QPrinterInfo::availablePrinters();
    // QPrinterInfo reports no port, so it stays empty.
    for (const QPrinterInfo& info : available)
        printers.push_back({info.printerName(), QString()});
    return printers;
}

}  // namespace

void setPrinterSource(PrinterSource s) { source() = std::move(s); }

QVector<InstalledPrinter> installedPrinters() { return source() ? source()() : systemPrinters(); }

void setPrintingPrinter(const QString& name) { chosen() = name; }

QString printingPrinter() { return chosen(); }

}  // namespace velmora
