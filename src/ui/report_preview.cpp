#include "report_preview.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QKeySequence>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>

#include "printers.h"
#include "report_printing.h"
#include "report_writer.h"
#include "ui.h"
#include "window_state.h"

namespace velmora {

namespace {

// The action of the widget, or of a widget inside it, with that caption;
// null when this Qt names it otherwise.
QAction* findAction(QWidget& widget, const QString& caption)
{
    const QList<QAction*> actions = widget.findChildren<QAction*>() + widget.actions();
    for (QAction* action : actions) {
        if (action->text().remove(QLatin1Char('&')) == caption)
            return action;
    }
    return nullptr;
}

// The preview's own Print action, found by its caption; null when this Qt
// names it otherwise.
QAction* standardPrintAction(QToolBar& toolBar)
{
    return findAction(toolBar, QCoreApplication::translate("QPrintPreviewDialog", "Print"));
}

QString suggestedPdfName(const QString& title)
{
    QString name = title.trimmed().isEmpty() ? QStringLiteral("Report") : title.trimmed();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name) {
        if (forbidden.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    }
    return name + QStringLiteral(".pdf");
}

void saveAsPdf(const Report& report, QWidget* parent)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(parent, QStringLiteral("Save as PDF"), folder, QStringLiteral("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("savePdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggestedPdfName(report.title));
    keepOnDesktop(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().front();
    if (!writeReportPdf(report, path, reportPageLayout()))
        ui().message(QStringLiteral("The PDF file %1 could not be written.").arg(QDir::toNativeSeparators(path)),
                     QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
}

// The preview keeps the size the user leaves; the first time it opens wide
// enough to show a page's width at its printed size, as tall as the
// desktop allows, and zoomed to the page's width, so the text reads.
const QString previewStateKey = QStringLiteral("reportPreview");

void placePreview(QPrintPreviewDialog& dialog, const QPrinter& printer)
{
    keepOnDesktop(dialog);
    if (auto* fitWidth = findAction(dialog, QCoreApplication::translate("QPrintPreviewDialog", "Fit width")))
        fitWidth->trigger();
    if (WindowState::restoreGeometry(dialog, previewStateKey))
        return;
    const QSizeF page = printer.pageLayout().fullRect(QPageLayout::Point).size();
    const qreal pixelsPerPoint = dialog.logicalDpiX() / 72.0;
    // Room for the tool bar, the preview's margins and a scroll bar.
    const QSize around(dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 80, 140);
    openCentred(dialog, (page * pixelsPerPoint).toSize() + around);
}

}  // namespace

void showReportPreview(const Report& report, QWidget* parent)
{
    const QString printerName = printingPrinter();
    QPrinter printer(QPrinter::HighResolution);
    aimPrinter(printer, printerName);  // an unknown printer still previews; Print then reports it
    printer.setDocName(report.title);
    printer.setPageLayout(reportPageLayout());

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("reportPreview"));
    dialog.setWindowTitle(report.title);
    ReportLayoutCache layouts(report);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&layouts](QPrinter* target) {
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
        if (printReport(report, printerName, printer.pageLayout()))
            dialog.accept();
    });
    auto* savePdf = new QAction(QIcon::fromTheme(QStringLiteral("document-save-as")), QStringLiteral("Save as PDF..."),
                                &dialog);
    savePdf->setObjectName(QLatin1String(previewSavePdfAction));
    // Toolbar buttons take no focus: the key is the keyboard's way to it.
    savePdf->setShortcut(QKeySequence::Save);
    dialog.addAction(savePdf);
    QObject::connect(savePdf, &QAction::triggered, &dialog, [&] { saveAsPdf(report, &dialog); });

    if (auto* toolBar = dialog.findChild<QToolBar*>()) {
        QAction* standard = standardPrintAction(*toolBar);
        if (standard) {
            print->setIcon(standard->icon());
            print->setToolTip(standard->toolTip());
            toolBar->insertAction(standard, print);
            toolBar->insertAction(standard, savePdf);
            standard->setVisible(false);
        } else {
            toolBar->addAction(print);
            toolBar->addAction(savePdf);
        }
    }
    placePreview(dialog, printer);
    dialog.exec();
    WindowState::saveGeometry(dialog, previewStateKey);
}

}  // namespace velmora
