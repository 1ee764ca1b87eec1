#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QString>

#include <memory>

#include "report.h"

class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace velmora {

class ReportLayout;
class ReportPageView;

// Object names of the preview (reportPreview), its file chooser (savePdf)
// and its own toolbar actions.
inline constexpr const char* previewPrintAction = "printReport";
inline constexpr const char* previewSavePdfAction = "saveReportPdf";

// The preview of a report: the report laid out once for the page of the
// printer every print goes to, its pages shown as they come into view, with
// a toolbar to fit the page's width or the whole page, zoom, go to the
// first, previous, next or last page or a page by number (of how many), to
// print and to save as PDF. Print sends it straight to that printer and
// closes the preview; a print that fails shows the printing message and the
// preview stays open. "Save as PDF..." writes it to a file the user chooses.
// The report must outlive the preview.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(const Report& report, const QString& printerName, QWidget* parent = nullptr);
    ~ReportPreview() override;

    ReportPageView& pages() { return *pages_; }
    const QPageLayout& pageLayout() const { return pageLayout_; }  // the printer's page

private:
    void addToolBar();
    void showCurrentPage(int pageIndex);
    void showZoom();
    void print();
    void saveAsPdf();

    const Report& report_;
    QString printerName_;
    QPageLayout pageLayout_;
    std::unique_ptr<ReportLayout> layout_;
    ReportPageView* pages_ = nullptr;
    QActionGroup* fits_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLineEdit* pageNumber_ = nullptr;
    QAction* firstPage_ = nullptr;
    QAction* previousPage_ = nullptr;
    QAction* nextPage_ = nullptr;
    QAction* lastPage_ = nullptr;
};

// Shows the report in a preview over the printer every print goes to
// (printingPrinter(); the system's default when empty), kept at the size
// the user leaves. Returns when the preview is closed.
void showReportPreview(const Report& report, QWidget* parent);

}  // namespace velmora
