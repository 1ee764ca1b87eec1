/*
 * Builds the dialog in which a report is read before it goes to paper or to a PDF file. The page
 * of the chosen printer is worked out first and the report is laid out for it. Toolbar actions
 * change the page view, and the view's signals come back through showCurrentPage and showZoom,
 * which write the page, the zoom and the button states into the toolbar. Printing and saving hand
 * the same layout to the report writer. The view must exist before the toolbar is built, because
 * the toolbar reads its page count.
 */
#include "report_preview.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QIntValidator>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "printers.h"
#include "report_layout.h"
#include "report_preview_view.h"
#include "report_printing.h"
#include "report_writer.h"
#include "ui.h"
#include "window_state.h"

namespace velmora {

namespace {

// The theme's icon, or else the one Qt's own print preview carries; null
// when neither has it.
QIcon previewIcon(const QString& name)
{
    const QString prefix = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/");
    QIcon icon = QIcon::fromTheme(name);
    // Only the 24-pixel file is looked for; the 32-pixel one is added along with it. With neither
    // a theme icon nor this file the icon stays null, which addToolBar tests for the save button.
    if (icon.isNull() && QFile::exists(prefix + name + QStringLiteral("-24.png"))) {
        icon.addFile(prefix + name + QStringLiteral("-24.png"), QSize(24, 24));
        icon.addFile(prefix + name + QStringLiteral("-32.png"), QSize(32, 32));
    }
    return icon;
}

// These texts go through the same parsing as a typed zoom, so "12.5%" becomes 0.125. They lie
// within the view's limits of 0.1 to 8, so none of them is clamped.
const char* const zoomSteps[] = {"12.5%", "25%", "50%", "75%", "100%", "125%", "150%", "200%", "400%", "800%"};
constexpr qreal zoomFactor = 1.1;  // each Zoom in or Zoom out

// Turns a title into a file name: "Sales 1/2" gives "Sales 1_2.pdf", and a blank title gives
// "Report.pdf". Control characters become underscores too.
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

// The page every print goes to: the report's page as that printer takes it
// (an unknown printer still previews; Print then reports it).
QPageLayout printerPage(const QString& printerName, const QString& title)
{
    QPrinter printer(QPrinter::HighResolution);
    aimPrinter(printer, printerName);
    printer.setDocName(title);
    // The page is set once the printer is chosen and then read back, because a printer may adjust
    // the margins it is asked for.
    printer.setPageLayout(reportPageLayout());
    return printer.pageLayout();
}

// The preview keeps the size the user leaves; the first time it opens wide
// enough to show a page's width at its printed size, as tall as the
// desktop allows, and zoomed to the page's width, so the text reads.
const QString previewStateKey = QStringLiteral("reportPreview");

void placePreview(QDialog& dialog, const QPageLayout& pageLayout)
{
    keepOnDesktop(dialog);
    // A size saved earlier wins; the first-time size below is worked out only when none could be
    // restored.
    if (WindowState::restoreGeometry(dialog, previewStateKey))
        return;
    const QSizeF page = pageLayout.fullRect(QPageLayout::Point).size();
    const qreal pixelsPerPoint = dialog.logicalDpiX() / 72.0;
    // Room for the tool bar, the preview's margins and a scroll bar.
    const QSize around(dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 80, 140);
    // At 96 dots per inch an A4 page of 595 x 842 points becomes 793 x 1123 pixels, and the extra
    // 140 makes the height asked for 1263.
    openCentred(dialog, (page * pixelsPerPoint).toSize() + around);
}

}  // namespace

// Members are initialised in the order the class declares them, so pageLayout_ must stay declared
// before layout_, which is built from it.
ReportPreview::ReportPreview(const Report& report, const QString& printerName, QWidget* parent)
    : QDialog(parent), report_(report), printerName_(printerName), pageLayout_(printerPage(printerName, report.title)),
      layout_(std::make_unique<ReportLayout>(report, reportContentSizeMm(pageLayout_)))
{
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(report.title);
    pages_ = new ReportPageView(*layout_, pageLayout_, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Called before the pages are added to the column, so the toolbar sits above them.
    addToolBar();
    column->addWidget(pages_);
    // Connected after the toolbar is built, since both handlers write to its widgets. The view
    // sends no signal for its starting state, so the two calls below fill the boxes by hand.
    connect(pages_, &ReportPageView::currentPageChanged, this, [this](int page) { showCurrentPage(page); });
    connect(pages_, &ReportPageView::zoomChanged, this, [this] { showZoom(); });
    showCurrentPage(0);
    showZoom();
    pages_->setFocus();
}

ReportPreview::~ReportPreview()
{
    // The boxes lose the focus as the children go, after the pages have gone.
    zoomBox_->lineEdit()->disconnect(this);
    pageNumber_->disconnect(this);
}

void ReportPreview::addToolBar()
{
    auto* toolBar = new QToolBar(this);
    layout()->addWidget(toolBar);
    // Makes one toolbar action, owned by the dialog. The act passed in runs long after addToolBar
    // has returned, so it may capture this but none of the local variables.
    const auto add = [&](const char* name, const QString& caption, const char* icon, const QKeySequence& key,
                         auto act) {
        auto* action = new QAction(previewIcon(QLatin1String(icon)), caption, this);
        action->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            // Toolbar buttons take no focus: the key is the keyboard's way to them.
            action->setShortcut(key);
            action->setToolTip(QStringLiteral("%1 (%2)").arg(caption, key.toString(QKeySequence::NativeText)));
        }
        // Connected to triggered and not toggled: setChecked does not emit triggered, so showZoom
        // can tick the fit buttons without starting another fit.
        connect(action, &QAction::triggered, this, act);
        toolBar->addAction(action);
        return action;
    };

    fits_ = new QActionGroup(this);
    // Lets both fit buttons be off at once, as they are after a zoom is picked by number. A
    // strictly exclusive group would keep one of them ticked.
    fits_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // The order here, width and then page, is the order in which showZoom reads the group's
    // actions.
    for (QAction* fit : {add("fitWidth", QStringLiteral("Fit width"), "zoom-fit-width", {},
                             [this] { pages_->setFit(ReportPageView::Fit::Width); }),
                         add("fitPage", QStringLiteral("Fit page"), "zoom-fit-page", {},
                             [this] { pages_->setFit(ReportPageView::Fit::Page); })}) {
        fit->setCheckable(true);
        fits_->addAction(fit);
    }
    toolBar->addSeparator();

    zoomBox_ = new QComboBox(toolBar);
    zoomBox_->setObjectName(QStringLiteral("zoomFactor"));
    zoomBox_->setEditable(true);
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    zoomBox_->setMinimumContentsLength(7);
    for (const char* step : zoomSteps)
        zoomBox_->addItem(QLatin1String(step));
    // Reads the box's text as a percentage: "150 %" loses its sign and spaces and sets the zoom to
    // 1.5. Text that is not a number, zero and negative values leave the zoom alone.
    const auto zoomTyped = [this] {
        bool ok = false;
        const qreal percent = zoomBox_->currentText().remove(QLatin1Char('%')).trimmed().toDouble(&ok);
        if (ok && percent > 0)
            pages_->setZoom(percent / 100);
        // Runs whatever was typed, so refused text is replaced by the real zoom and a clamped one
        // shows its limit: 2000 ends as "800.0%".
        showZoom();
    };
    // This signal covers a pick from the list; editingFinished below covers Enter and leaving the
    // field.
    connect(zoomBox_, &QComboBox::textActivated, this, zoomTyped);
    connect(zoomBox_->lineEdit(), &QLineEdit::editingFinished, this, zoomTyped);
    toolBar->addWidget(zoomBox_);
    // Steps multiply the current zoom, also one that came from fitting: 100% goes in to 110% and
    // then 121%, and out again by the same ratio. setZoom ends the fitting.
    add("zoomOut", QStringLiteral("Zoom out"), "zoom-out", QKeySequence::ZoomOut,
        [this] { pages_->setZoom(pages_->zoom() / zoomFactor); });
    add("zoomIn", QStringLiteral("Zoom in"), "zoom-in", QKeySequence::ZoomIn,
        [this] { pages_->setZoom(pages_->zoom() * zoomFactor); });
    toolBar->addSeparator();

    firstPage_ = add("firstPage", QStringLiteral("First page"), "go-first", QKeySequence(Qt::CTRL | Qt::Key_Home),
                     [this] { pages_->goToPage(0); });
    // Going below the first page or past the last is clamped by goToPage, in addition to the
    // buttons being disabled there.
    previousPage_ = add("previousPage", QStringLiteral("Previous page"), "go-previous", QKeySequence(Qt::Key_PageUp),
                        [this] { pages_->goToPage(pages_->currentPage() - 1); });
    pageNumber_ = new QLineEdit(toolBar);
    pageNumber_->setObjectName(QStringLiteral("pageNumber"));
    pageNumber_->setAlignment(Qt::AlignRight);
    // With a validator set, editingFinished is held back until the text is acceptable, so the
    // handler below gets a number from 1 to the page count.
    pageNumber_->setValidator(new QIntValidator(1, pages_->pageCount(), pageNumber_));
    pageNumber_->setMaximumWidth(pageNumber_->fontMetrics().horizontalAdvance(QString::number(pages_->pageCount())) +
                                 pageNumber_->fontMetrics().averageCharWidth() * 3);
    connect(pageNumber_, &QLineEdit::editingFinished, this, [this] {
        // The box counts from 1 and the view from 0, so typing 3 goes to index 2.
        pages_->goToPage(pageNumber_->text().toInt() - 1);
        // Needed because goToPage sends no signal when the page typed is already the current one;
        // the box is rewritten all the same.
        showCurrentPage(pages_->currentPage());
    });
    toolBar->addWidget(pageNumber_);
    auto* total = new QLabel(QStringLiteral(" / %1 ").arg(pages_->pageCount()), toolBar);
    total->setObjectName(QStringLiteral("pageCount"));
    toolBar->addWidget(total);
    nextPage_ = add("nextPage", QStringLiteral("Next page"), "go-next", QKeySequence(Qt::Key_PageDown),
                    [this] { pages_->goToPage(pages_->currentPage() + 1); });
    lastPage_ = add("lastPage", QStringLiteral("Last page"), "go-last", QKeySequence(Qt::CTRL | Qt::Key_End),
                    [this] { pages_->goToPage(pages_->pageCount() - 1); });
    toolBar->addSeparator();

    add(previewPrintAction, QStringLiteral("Print"), "printer", {}, [this] { print(); });
    QAction* savePdf = add(previewSavePdfAction, QStringLiteral("Save as PDF..."), "document-save-as",
                           QKeySequence::Save, [this] { saveAsPdf(); });
    // The style's own save icon stands in, so the button is not left without a picture.
    if (savePdf->icon().isNull())
        savePdf->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
}

// Setting the text in code does not emit editingFinished, so this does not loop back into
// goToPage. With a single page, index 0 is first and last at once and the four buttons are
// disabled.
void ReportPreview::showCurrentPage(int pageIndex)
{
    pageNumber_->setText(QString::number(pageIndex + 1));
    const bool last = pageIndex + 1 >= pages_->pageCount();
    firstPage_->setEnabled(pageIndex > 0);
    previousPage_->setEnabled(pageIndex > 0);
    nextPage_->setEnabled(!last);
    lastPage_->setEnabled(!last);
}

void ReportPreview::showZoom()
{
    zoomBox_->setEditText(QString::asprintf("%.1f%%", pages_->zoom() * 100));
    const QList<QAction*> fits = fits_->actions();
    fits[0]->setChecked(pages_->fit() == ReportPageView::Fit::Width);
    fits[1]->setChecked(pages_->fit() == ReportPageView::Fit::Page);
}

void ReportPreview::print()
{
    // The dialog closes only on success, and layout_ goes along so that the report need not be
    // laid out again for the same page size.
    if (printReport(report_, layout_.get(), printerName_, pageLayout_))
        accept();
}

void ReportPreview::saveAsPdf()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The Documents folder may be unset or not exist on disk; the chooser then starts in the home
    // folder.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(this, QStringLiteral("Save as PDF"), folder, QStringLiteral("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("savePdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets this one, so "march" is returned as "march.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggestedPdfName(report_.title));
    keepOnDesktop(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().front();
    // The PDF uses the report's own page and not the printer's. If the printer's margins made the
    // content size differ, the writer ignores layout_ and lays the report out anew, so page breaks
    // can differ from the preview.
    if (!writeReportPdf(report_, layout_.get(), path, reportPageLayout()))
        ui().message(QStringLiteral("The PDF file %1 could not be written.").arg(QDir::toNativeSeparators(path)),
                     QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
}

void showReportPreview(const Report& report, QWidget* parent)
{
    ReportPreview preview(report, printingPrinter(), parent);
    // Placed before exec shows the window, so it opens at its final size.
    placePreview(preview, preview.pageLayout());
    preview.exec();
    // The geometry is saved however the preview was closed, while the dialog object still exists.
    WindowState::saveGeometry(preview, previewStateKey);
}

}  // namespace velmora
