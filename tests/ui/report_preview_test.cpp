/*
 * Drives a report preview window as a user would, through toolbar actions, keys, typed text and
 * the scroll bar, and checks what its page view reports afterwards. A test builds a report of a
 * chosen size and calls open(), which shows and activates the window and waits for a first paint;
 * it then acts and reads the page, zoom or paint count. Controls are found by object name, so
 * renaming one breaks these tests. Page indexes count from 0 in the view and from 1 in the number
 * box.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include "qt_print.h"
#include "report_fixture.h"
#include "report_preview.h"
#include "report_preview_view.h"
#include "report_writer.h"
#include "scripted_ui.h"

namespace velmora::test {
namespace {

// No printer is installed for these tests: the CUPS server they know of is
// a socket nobody listens on.
const bool spoolerOutOfReach = [] {
    // Runs while the program's globals are initialised, before a test body can make printing code
    // look for a server. open() checks the flag before it builds a preview.
    qputenv("CUPS_SERVER", "/nonexistent/velmora-report-tests/cups.sock");
    return true;
}();

class ReportPreviewTest : public TempRootTest {
public:
    // The preview of report shown at a laptop's size and made the active window.
    void open(const Report& report)
    {
        ASSERT_TRUE(spoolerOutOfReach);
        preview_ = std::make_unique<ReportPreview>(report, QString());
        preview_->resize(900, 700);
        preview_->show();
        QApplication::setActiveWindow(preview_.get());
        // key() sends to the application's focus widget, and there is one only while a window of
        // the program is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview_.get()));
        // Painting happens from the event loop, not inside show(), so this wait gives the tests
        // that count painted pages a first paint to start from.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pages().pagesPainted() > 0; }));
    }
    ReportPageView& pages() { return preview_->pages(); }
    QAction* action(const char* name) { return preview_->findChild<QAction*>(QLatin1String(name)); }
    QString pageNumber() { return preview_->findChild<QLineEdit*>(QStringLiteral("pageNumber"))->text(); }
    QComboBox* zoomBox() { return preview_->findChild<QComboBox*>(QStringLiteral("zoomFactor")); }
    // The key goes to whichever widget has the focus, not straight to the page view, so a test
    // that moves the focus also moves where its next key lands.
    void key(QKeyCombination combination)
    {
        QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
    }
    // The width of a sheet at 100% on this screen.
    qreal sheetWidthAtOne() const
    {
        // Millimetres become pixels through the 25.4 mm of an inch: a sheet 210 mm wide on a 96
        // dpi screen gives 210 * 96 / 25.4, about 794 pixels. Multiplied by the zoom, this is the
        // width on screen.
        return preview_->pageLayout().fullRect(QPageLayout::Millimeter).width() *
               preview_->pages().viewport()->logicalDpiX() / 25.4;
    }

    // Members are destroyed in reverse order, so preview_ goes first and the scripted interface is
    // still there while the window is torn down.
    ScriptedUi ui_;
    std::unique_ptr<ReportPreview> preview_;
};

TEST_F(ReportPreviewTest, OpensOnTheFirstPageOfAllPagesWithTheReportsTitle)
{
    const Report report = fleetReport(300);
    open(report);
    const int count = reportPageCount(report);
    ASSERT_GT(count, 3);
    EXPECT_EQ(preview_->objectName(), QStringLiteral("reportPreview"));
    EXPECT_EQ(preview_->windowTitle(), report.title);
    EXPECT_EQ(pages().pageCount(), count);
    EXPECT_EQ(pageNumber(), QStringLiteral("1"));
    EXPECT_EQ(preview_->findChild<QLabel*>(QStringLiteral("pageCount"))->text().trimmed(),
              QStringLiteral("/ %1").arg(count));
    EXPECT_FALSE(action("previousPage")->isEnabled());
    EXPECT_TRUE(action("nextPage")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), &pages());
}

TEST_F(ReportPreviewTest, TheFirstPageShowsWithoutTheOthersBeingPainted)
{
    const Report report = fleetReport(3000);
    open(report);
    // With more than 50 pages, a view that painted them all would go far past the limit of 4
    // below.
    ASSERT_GT(pages().pageCount(), 50);
    // Lets the event loop run a little longer, so that late paints are counted too.
    QTest::qWait(50);
    // The first page fills the view's width; the next one at most peeks in.
    EXPECT_LE(pages().pagesPainted(), 4);
    // Going to the last page paints that page, not those between.
    const int before = pages().pagesPainted();
    action("lastPage")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages().pagesPainted() > before; }));
    QTest::qWait(50);
    EXPECT_LE(pages().pagesPainted() - before, 4);
}

TEST_F(ReportPreviewTest, ButtonsAndKeysGoFromPageToPage)
{
    const Report report = fleetReport(300);
    open(report);
    // An index, one less than the number shown to the user.
    const int last = pages().pageCount() - 1;
    // The action takes the fixture as a parameter, so the table's lambdas need no captures. page
    // is the index expected once the action has run.
    struct Step {
        const char* what;
        std::function<void(ReportPreviewTest&)> act;
        int page;
    };
    // The steps share one preview and each starts where the one before it ended: Next page goes
    // from 0 to 1, Page Down to 2, Page Up back to 1. Moving or removing a row changes what later
    // rows must expect.
    const Step steps[] = {
        {"Next page", [](auto& t) { t.action("nextPage")->trigger(); }, 1},
        {"Page Down", [](auto& t) { t.key(Qt::Key_PageDown); }, 2},
        {"Page Up", [](auto& t) { t.key(Qt::Key_PageUp); }, 1},
        {"Last page", [](auto& t) { t.action("lastPage")->trigger(); }, last},
        {"Next page at the end", [](auto& t) { t.action("nextPage")->trigger(); }, last},
        {"Ctrl+Home", [](auto& t) { t.key(Qt::CTRL | Qt::Key_Home); }, 0},
        {"Previous page at the start", [](auto& t) { t.action("previousPage")->trigger(); }, 0},
        {"Ctrl+End", [](auto& t) { t.key(Qt::CTRL | Qt::Key_End); }, last},
        {"First page", [](auto& t) { t.action("firstPage")->trigger(); }, 0},
        {"Page number typed",
         [](auto& t) {
             // t has a deduced type here, so the compiler needs the template keyword to read
             // findChild<...> as a template call.
             auto* number = t.preview_->template findChild<QLineEdit*>(QStringLiteral("pageNumber"));
             number->setFocus();
             // The box still holds the 1 of the first page; selecting it makes the typed 3 replace
             // it instead of being added to it. Page number 3 is index 2.
             number->selectAll();
             QTest::keyClicks(number, QStringLiteral("3"));
             QTest::keyClick(number, Qt::Key_Return);
             t.pages().setFocus();
         },
         2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*this);
        EXPECT_EQ(pages().currentPage(), step.page);
        EXPECT_EQ(pageNumber(), QString::number(step.page + 1));
        EXPECT_EQ(action("nextPage")->isEnabled(), step.page < last);
        EXPECT_EQ(action("previousPage")->isEnabled(), step.page > 0);
    }
}

TEST_F(ReportPreviewTest, ScrollingToAPageMakesItTheCurrentOne)
{
    open(fleetReport(300));
    QScrollBar* bar = pages().verticalScrollBar();
    // Setting the bar directly goes round the page actions, so the view must work out the current
    // page from the scroll position alone.
    bar->setValue(bar->maximum());
    EXPECT_EQ(pages().currentPage(), pages().pageCount() - 1);
    EXPECT_EQ(pageNumber(), QString::number(pages().pageCount()));
    bar->setValue(0);
    EXPECT_EQ(pages().currentPage(), 0);
}

TEST_F(ReportPreviewTest, OpensFittingThePagesWidthAndZoomsByButtonsKeysAndTypedFactor)
{
    open(fleetReport(300));
    const qreal viewWidth = pages().viewport()->width();
    EXPECT_EQ(pages().fit(), ReportPageView::Fit::Width);
    EXPECT_TRUE(action("fitWidth")->isChecked());
    // Zoom times the width at 100% is the sheet's width in pixels, which must leave 24 pixels of
    // the view free. In a view 874 pixels wide the sheet takes 850, give or take one for rounding.
    EXPECT_NEAR(pages().zoom() * sheetWidthAtOne(), viewWidth - 24, 1);
    // Fitting the width is kept when the window grows.
    preview_->resize(1000, 700);
    // The new size reaches the view through events, so the zoom is measured only once the viewport
    // has really become wider.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages().viewport()->width() > viewWidth; }));
    EXPECT_NEAR(pages().zoom() * sheetWidthAtOne(), pages().viewport()->width() - 24, 1);

    action("fitPage")->trigger();
    const qreal sheetHeight =
        preview_->pageLayout().fullRect(QPageLayout::Millimeter).height() * pages().viewport()->logicalDpiY() / 25.4;
    // An upper bound, not an equality: on a narrow window the width may be what limits the zoom,
    // leaving the sheet shorter than the view. The added 1 allows for rounding.
    EXPECT_LE(pages().zoom() * sheetHeight, pages().viewport()->height() - 24 + 1);
    EXPECT_TRUE(action("fitPage")->isChecked());
    EXPECT_FALSE(action("fitWidth")->isChecked());

    // A known start, so that one step in must give exactly 110%.
    pages().setZoom(1);
    action("zoomIn")->trigger();
    EXPECT_DOUBLE_EQ(pages().zoom(), 1.1);
    EXPECT_EQ(zoomBox()->currentText(), QStringLiteral("110.0%"));
    EXPECT_EQ(pages().fit(), ReportPageView::Fit::None);
    EXPECT_FALSE(action("fitWidth")->isChecked() || action("fitPage")->isChecked());
    // Takes the first key combination of the platform's own zoom-out shortcut. The result is
    // compared with a tolerance because stepping back from 1.1 need not give exactly 1.0 in
    // floating point.
    key(QKeySequence(QKeySequence::ZoomOut)[0]);
    EXPECT_NEAR(pages().zoom(), 1.0, 1e-9);
    EXPECT_EQ(pages().horizontalScrollBar()->maximum(), 0);

    zoomBox()->setFocus();
    zoomBox()->lineEdit()->selectAll();
    QTest::keyClicks(zoomBox()->lineEdit(), QStringLiteral("50%"));
    QTest::keyClick(zoomBox()->lineEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(pages().zoom(), 0.5);
    zoomBox()->setCurrentIndex(zoomBox()->findText(QStringLiteral("800%")));
    // Setting the index from code does not send textActivated, which Qt keeps for a choice made by
    // the user, so the test sends it itself.
    Q_EMIT zoomBox()->textActivated(QStringLiteral("800%"));
    EXPECT_DOUBLE_EQ(pages().zoom(), 8.0);
    EXPECT_GT(pages().horizontalScrollBar()->maximum(), 0);  // the page is wider than the view now
    action("zoomIn")->trigger();
    // A step in from 800% has to end exactly on the limit and not beyond it.
    EXPECT_DOUBLE_EQ(pages().zoom(), ReportPageView::maximumZoom);
}

TEST_F(ReportPreviewTest, ToolbarOffersTheControlsAndEscapeCloses)
{
    open(fleetReport(30));
    auto* toolBar = preview_->findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    for (const char* name : {"fitWidth", "fitPage", "zoomOut", "zoomIn", "firstPage", "previousPage", "nextPage",
                             "lastPage", previewPrintAction, previewSavePdfAction}) {
        SCOPED_TRACE(name);
        QAction* found = action(name);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(toolBar->actions().contains(found));
        // An icon whose image cannot be loaded gives a null pixmap, which would leave the button
        // blank.
        EXPECT_FALSE(found->icon().pixmap(QSize(24, 24)).isNull());
    }
    EXPECT_EQ(action(previewSavePdfAction)->text(), QStringLiteral("Save as PDF..."));
    EXPECT_EQ(action(previewSavePdfAction)->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(action(previewPrintAction)->text(), QStringLiteral("Print"));
    // The page view has the focus, so it must let Escape through to the dialog, which then closes
    // as rejected.
    key(Qt::Key_Escape);
    EXPECT_FALSE(preview_->isVisible());
    EXPECT_EQ(preview_->result(), QDialog::Rejected);
}

// What the preview shows is the page the printer gets: the view's page
// drawn at 100% on a plain image matches the report writer's own image.
TEST_F(ReportPreviewTest, ThePageShownIsThePageRendered)
{
    const Report report = fleetReport(120);
    open(report);
    pages().setZoom(1);
    pages().goToPage(1);
    preview_->resize(1000, 1300);
    // The whole sheet must be in view before it is grabbed: 297 mm at 96 dpi is about 1123 pixels
    // high, which fits in 1150.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages().viewport()->height() > 1150; }));
    const QImage shown = pages().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Uses the view's own resolution and page layout, so both images have the same scale and can
    // be compared pixel by pixel.
    const QImage rendered = renderReportPage(report, 1, pages().viewport()->logicalDpiX(), preview_->pageLayout());
    ASSERT_FALSE(rendered.isNull());
    const QRect sheet(pages().sheetRect(1).topLeft().toPoint(), rendered.size());
    ASSERT_TRUE(shown.rect().contains(sheet)) << shown.width() << "x" << shown.height();
    const QImage part = shown.copy(sheet);
    // Dividing the grey value by 64 leaves four levels, so small shade differences mostly vanish:
    // 200 and 250 both give 3, while 60 and 200 give 0 and 3.
    int differing = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            differing += qGray(part.pixel(x, y)) / 64 != qGray(rendered.pixel(x, y)) / 64;
    // Allows one pixel in 500 to differ, for instance at the edges of letters. A sheet of 794 by
    // 1123 pixels may have fewer than 1783 such pixels.
    EXPECT_LT(differing, part.width() * part.height() / 500);
}

}  // namespace
}  // namespace velmora::test
