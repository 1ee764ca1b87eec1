/*
 * Holds the list from which the "Import and Export" page makes its buttons and by which it decides
 * what view-only users may start.
 */
#include "othutils_interchange.h"

#include "export_action.h"
#include "exportics.h"
#include "import_screen.h"

namespace velmora {

const QVector<UtilityAction>& interchangeActions()
{
    // Built at the first call and kept until the program ends, so references to its entries stay
    // valid. Entries that give no last value keep `writes` false; the two imports set it to true.
    static const QVector<UtilityAction> actions{
        {QStringLiteral("Export Vehicles"), u'V', [](QWidget* w) { exportCsvFile(CsvExportKind::Vehicles, w); }},
        {QStringLiteral("Export Events"), u'E', [](QWidget* w) { exportCsvFile(CsvExportKind::Events, w); }},
        {QStringLiteral("Export Drivers"), u'D', [](QWidget* w) { exportCsvFile(CsvExportKind::Drivers, w); }},
        {QStringLiteral("Export Driver Assignments"), u'g',
         [](QWidget* w) { exportCsvFile(CsvExportKind::Assignments, w); }},
        {QStringLiteral("Import Vehicles"), u'h', [](QWidget* w) { importCsvFile(CsvImportKind::Vehicles, w); }, true},
        {QStringLiteral("Import Events"), u't', [](QWidget* w) { importCsvFile(CsvImportKind::Events, w); }, true},
        {QStringLiteral("Export Renewals Calendar"), u'n', [](QWidget* w) { exportRenewalsCalendar(w); }},
    };
    return actions;
}

}  // namespace velmora
