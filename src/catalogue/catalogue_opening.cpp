/*
 * Runs the steps that make the catalogue ready for picking, each relying on the one before:
 * folder, files, container, upkeep, shared table. A missing folder is reported at once. Later
 * failures are held back and judged together at the end, by whether both the container and the
 * table are open.
 */
#include "catalogue_opening.h"

#include "error_report.h"
#include "program_end.h"
#include "program_variables.h"
#include "ui.h"

namespace velmora {

void showDocLocationMissing()
{
    const ProgramVariables& v = pv();
    // The advice depends on where the folder came from: with docdefault set the user is told to
    // try a parameter, otherwise the parameter given is named as the cause.
    const QString text =
        v.docdefault ? QStringLiteral("Unable to use the default location for creating list of Query Registers.") +
                           v.crlf + QStringLiteral("Try specifying one on the command line e.g. -PS:\\APPS\\NORVANT\\")
                     : QStringLiteral("Unable to use the location specified as a parameter on the command line") +
                           v.crlf + QStringLiteral("for creating list of Query Registers.");
    ui().message(text, QStringLiteral("Folder : ") + v.doclocation + QStringLiteral(" Does not exist."), Buttons::Ok,
                 Icon::Exclamation);
}

void showCatalogueLocked()
{
    const ProgramVariables& v = pv();
    ui().message(QStringLiteral("Unable to Access the list of Query Registers.") + v.crlf +
                     QStringLiteral("It seems to be locked!"),
                 QStringLiteral("File: ") + v.doclocation + QStringLiteral("VELFiles.dbc is Not Available."),
                 Buttons::Ok, Icon::Exclamation);
}

OpenCatalogue openCatalogueForPicking()
{
    if (!makeDocLocation()) {
        showDocLocationMissing();
        endProgram(0);
    }
    // A catalogue that cannot be written shows itself at the opening below.
    FILEERR([] { createCatalogueWhenMissing(); });
    OpenCatalogue opened;
    opened.database = openCatalogueDatabase();
    if (opened.database) {
        // Upkeep needs the table exclusively, so it runs before the shared opening below. Its
        // result is ignored because picking can go on without it.
        upkeepCatalogue();
        FILEERR([&] { opened.table = openCatalogueTable(OpenMode::Shared); });
    }
    if (!opened.database || !opened.table) {
        showCatalogueLocked();
        endProgram(0);
    }
    return opened;
}

}  // namespace velmora
