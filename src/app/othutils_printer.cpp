/*
 * Lets the user choose the printer and records the choice. Both ways of choosing end in
 * usePrinter, which sets the printer for printing, the name in pv() and the INI file together.
 */
#include "othutils_printer.h"

#include <algorithm>

#include "ini_file.h"
#include "printers.h"
#include "program_variables.h"
#include "ui.h"

namespace velmora {

namespace {

bool isInstalled(const QString& name)
{
    // Fetched at each call, so a printer added while the program runs is found. The name must
    // match exactly, capitals included.
    const QVector<InstalledPrinter> printers = installedPrinters();
    return std::any_of(printers.begin(), printers.end(),
                       [&](const InstalledPrinter& printer) { return printer.name == name; });
}

void usePrinter(const QString& printingName, const QString& storedName)
{
    setPrintingPrinter(printingName);
    // Set before the INI file is written, since the writer is given no name. The two names differ
    // for the system's default: empty for printing, "DEFAULT" for storing.
    pv().printername = storedName;
    UPDATE_INIFILE();
}

}  // namespace

bool SETPRINTER()
{
    const std::optional<QString> picked = ui().selectPrinter(pv().printername);
    // A dialog that prints to a file hands back no installed printer.
    if (!picked || picked->isEmpty() || !isInstalled(*picked))
        return false;
    usePrinter(*picked, *picked);
    return true;
}

void selectPrinter()
{
    if (ui().message(QStringLiteral("Do you want to select the 'Windows DEFAULT' Printer"),
                     QStringLiteral("Select Default"), Buttons::YesNo, Icon::Exclamation) == Answer::Yes)
        usePrinter(QString(), QStringLiteral("DEFAULT"));
    else
        SETPRINTER();
}

}  // namespace velmora
