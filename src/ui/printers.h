#pragma once

#include <QString>
#include <QVector>

#include <functional>

namespace velmora {

struct InstalledPrinter {
    QString name;
    QString port;  // empty where the system does not tell it
};

// The printers installed on this workstation. The system's list by default;
// tests install their own source. An empty source restores the system's.
using PrinterSource = std::function<QVector<InstalledPrinter>()>;
void setPrinterSource(PrinterSource source);
QVector<InstalledPrinter> installedPrinters();

// The printer every print goes to: a printer's name, or empty for the
// system's default printer.
void setPrintingPrinter(const QString& name);
QString printingPrinter();

}  // namespace velmora
