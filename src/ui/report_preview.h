#pragma once

#include "report.h"

class QWidget;

namespace velmora {

// Object names of the preview (reportPreview), its file chooser (savePdf)
// and its own toolbar actions.
inline constexpr const char* previewPrintAction = "printReport";
inline constexpr const char* previewSavePdfAction = "saveReportPdf";

// Shows the report in a print preview over the printer every print goes to
// (printingPrinter(); the system's default when empty). Print sends it
// straight to that printer and closes the preview; a print that fails shows
// the printing message and the preview stays open. "Save as PDF..." writes
// it to a file the user chooses. Returns when the preview is closed.
void showReportPreview(const Report& report, QWidget* parent);

}  // namespace velmora
