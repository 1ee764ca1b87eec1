#pragma once

#include "csv_export.h"

class QWidget;

namespace velmora {

// Export Vehicles, Events, Drivers and Driver Assignments: the user chooses
// the file to write (a name after the records proposed in the home folder),
// the export is written there and the number of records written is said; a
// file that cannot be written is said so, and an earlier file of that name
// is then left as it was.
void exportCsvFile(CsvExportKind kind, QWidget* parent = nullptr);

}  // namespace velmora
