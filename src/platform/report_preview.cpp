/*
 * Shows a report in Qt's print preview, with Print and Save as PDF actions that go through the
 * program's own report code. The dialog asks for pages through paintRequested, and the handler
 * lays them out for the page in use at that moment. The handlers refer to local variables of
 * showReportPreview(), which works because exec() holds that function open until the dialog
 * closes.
 */
#include "report_preview.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QToolBar>

#include "printers.h"
#include "report_printing.h"
#include "report_writer.h"
#include "ui.h"

namespace velmora {

namespace {

// The preview's own Print action, found by its caption; null when this Qt
// names it otherwise.
QAction* standardPrintAction(QToolBar& toolBar)
{
    // Looked up in the dialog's own translation context, so the caption also matches when Qt runs
    // in another language.
    const QString caption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : toolBar.actions()) {
        // The access key mark is taken out of a copy of the text, so "&Print" matches "Print" and
        // the action keeps its caption.
        if (action->text().remove(QLatin1Char('&')) == caption)
            return action;
    }
    return nullptr;
}

QString suggestedPdfName(const QString& title)
{
    QString name = title.trimmed().isEmpty() ? QStringLiteral("Report") : title.trimmed();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // Characters that file systems refuse, and control characters, become underscores: "Costs
    // 2024/25" gives "Costs 2024_25.pdf".
    for (QChar& c : name) {
        if (forbidden.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    }
    return name + QStringLiteral(".pdf");
}

void saveAsPdf(const Report& report, QWidget* parent)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name no documents folder, or one that does not exist; the home folder then
    // takes its place.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(parent, QStringLiteral("Save as PDF"), folder, QStringLiteral("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("savePdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggestedPdfName(report.title));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().front();
    // The PDF takes its page from reportPageLayout(), so paper or orientation chosen in the
    // preview does not affect it.
    if (!writeReportPdf(report, path, reportPageLayout()))
        ui().message(QStringLiteral("The PDF file %1 could not be written.").arg(QDir::toNativeSeparators(path)),
                     QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
}

}  // namespace

void showReportPreview(const Report& report, QWidget* parent)
{
    const QString printerName = printingPrinter();
    // Made before the dialog, which keeps a pointer to it and must be destroyed first.
    QPrinter printer(QPrinter::HighResolution);
    aimPrinter(printer, printerName);  // an unknown printer still previews; Print then reports it
    printer.setDocName(report.title);
    printer.setPageLayout(reportPageLayout());

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("reportPreview"));
    dialog.setWindowTitle(report.title);
    ReportLayoutCache layouts(report);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&layouts](QPrinter* target) {
        // Asked for at each repaint, since the user can change paper, margins or orientation in
        // the preview, and the content size changes with them.
        const ReportLayout& layout = layouts.forContentSize(reportContentSizeMm(target->pageLayout()));
        QPainter painter;
        if (!painter.begin(target))
            return;
        paintReportPages(layout, painter, *target);
        painter.end();
    });

    auto* print = new QAction(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("Print"), &dialog);
    print->setObjectName(QLatin1String(previewPrintAction));
    QObject::connect(print, &QAction::triggered, &dialog, [&] {
        // Passes on the page as set in the preview. The dialog closes when printing succeeds and
        // otherwise stays open for another try.
        if (printReport(report, printerName, printer.pageLayout()))
            dialog.accept();
    });
    auto* savePdf = new QAction(QIcon::fromTheme(QStringLiteral("document-save-as")), QStringLiteral("Save as PDF..."),
                                &dialog);
    savePdf->setObjectName(QLatin1String(previewSavePdfAction));
    QObject::connect(savePdf, &QAction::triggered, &dialog, [&] { saveAsPdf(report, &dialog); });

    if (auto* toolBar = dialog.findChild<QToolBar*>()) {
        QAction* standard = standardPrintAction(*toolBar);
        // Both actions go in front of the standard one, Print first, and take over its place. The
        // standard action is hidden, so printing from the toolbar runs through printReport().
        if (standard) {
            print->setIcon(standard->icon());
            print->setToolTip(standard->toolTip());
            toolBar->insertAction(standard, print);
            toolBar->insertAction(standard, savePdf);
            standard->setVisible(false);
        } else {
            // Without a recognised Print action there is no place to take over, so both go to the
            // end of the toolbar.
            toolBar->addAction(print);
            toolBar->addAction(savePdf);
        }
    }
    dialog.exec();
}

}  // namespace velmora
