/*
 * Checks printing, saving as PDF and the preview call of the user interface on a machine that has
 * no printer to offer. Failed prints are followed through to the message they show, which the
 * scripted interface answers and records. The preview and the file chooser are modal, so their
 * steps are queued in ModalSteps before the blocking call and run inside it. The saved PDF is then
 * read back and compared with the report.
 */
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include "error_report.h"
#include "modal_steps.h"
#include "print_queue_state.h"
#include "printers.h"
#include "qt_print.h"
#include "qt_ui.h"
#include "report_fixture.h"
#include "report_preview.h"
#include "report_preview_view.h"
#include "report_writer.h"
#include "scripted_ui.h"

namespace velmora::test {
namespace {

// These tests never reach the workstation's own spooler: the CUPS server
// they know of is a socket nobody listens on, so no printer is installed.
const bool spoolerOutOfReach = [] {
    qputenv("CUPS_SERVER", "/nonexistent/velmora-report-tests/cups.sock");
    return true;
}();

void expectPrintingMessage(const ScriptedUi& ui)
{
    // A failed ASSERT returns from this helper at once, so messages[0] is not read from an empty
    // list.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, printingMessage());
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Problem"));
    EXPECT_EQ(ui.messages[0].buttons, Buttons::Ok);
}

class ReportPrintTest : public ReportPdfTest {
protected:
    void TearDown() override
    {
        // The printer name is set through a free function and outlives the fixture; without the
        // reset, NoSuchPrinter would carry over into the next test.
        setPrintingPrinter(QString());
        ReportPdfTest::TearDown();
    }
    ScriptedUi ui_;
};

// Adds a string parameter to the printing fixture, so that one test body runs for each printer
// name.
class PrinterNameTest : public ReportPrintTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PrinterNameTest, PrintWithoutThatPrinterShowsThePrintingMessage)
{
    // The answer has to be queued before printing, because the message is shown and answered
    // inside printReport().
    ui_.answers.push_back(Answer::Ok);
    ASSERT_TRUE(spoolerOutOfReach);
    EXPECT_FALSE(printReport(fleetReport(5), QString::fromLatin1(GetParam())));
    expectPrintingMessage(ui_);
}

// A named printer that is not installed, and the system default when there is none.
INSTANTIATE_TEST_SUITE_P(Printers, PrinterNameTest, ::testing::Values("NoSuchPrinter", "", "DEFAULT"),
                         [](const auto& instance) {
                             // GoogleTest does not accept an empty test name, so the empty printer
                             // name is given one.
                             const std::string name = instance.param;
                             return name.empty() ? std::string("Empty") : name;
                         });

TEST(PrintQueueStateTest, NoQueueTakesJobsWhenTheSpoolerCannotBeReached)
{
    ASSERT_TRUE(spoolerOutOfReach);
    // A plain queue, the default queue, and a queue with an instance.
    for (const char* name : {"VelmoraPDF", "", "  ", "VelmoraPDF/draft"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(printQueueTakesJobs(QString::fromLatin1(name)));
    }
}

TEST_F(ReportPrintTest, PreviewShowsTheReportAndStaysOpenWhenPrintFails)
{
    ui_.answers.push_back(Answer::Ok);
    Report report = fleetReport(120);
    setPrintingPrinter(QStringLiteral("NoSuchPrinter"));
    const QString saved = root() + QStringLiteral("saved copy.pdf");
    // No report has -1 pages, so the comparison at the end fails if the first step never ran.
    int previewPages = -1;
    bool stayedOpen = false;
    // A step is matched by the object name of the modal window on screen. The preview appears
    // twice because it is on top again once the chooser has closed.
    ModalSteps steps;
    steps
        .then(QStringLiteral("reportPreview"),
              [&](QWidget& screen) {
                  auto& preview = as<ReportPreview>(screen);
                  EXPECT_EQ(preview.windowTitle(), report.title);
                  auto* print = preview.findChild<QAction*>(QLatin1String(previewPrintAction));
                  auto* save = preview.findChild<QAction*>(QLatin1String(previewSavePdfAction));
                  ASSERT_TRUE(print && save);
                  EXPECT_EQ(save->text(), QStringLiteral("Save as PDF..."));
                  // Both on the toolbar, and no other Print (which would ask for a printer).
                  auto* toolBar = preview.findChild<QToolBar*>();
                  ASSERT_NE(toolBar, nullptr);
                  int printButtons = 0;
                  for (QAction* action : toolBar->actions()) {
                      // An ampersand in an action's text marks its shortcut letter, so "&Print" is
                      // counted as "Print" too.
                      if (action->isVisible() && action->text().remove(u'&') == QStringLiteral("Print"))
                          ++printButtons;
                  }
                  EXPECT_EQ(printButtons, 1);
                  EXPECT_TRUE(toolBar->actions().contains(print));
                  EXPECT_TRUE(toolBar->actions().contains(save));
                  previewPages = preview.pages().pageCount();

                  // The slot runs inside trigger(), so the failed print and its message are over
                  // before the next line looks whether the preview is still open.
                  print->trigger();
                  stayedOpen = preview.isVisible();
                  // Saving opens another modal window. Started from a zero timer, it begins after
                  // this step has returned, and the chooser is left to the next step instead of
                  // being run inside this one.
                  QTimer::singleShot(0, save, &QAction::trigger);
              })
        .then(QStringLiteral("savePdf"),
              [&](QWidget& screen) {
                  auto& chooser = as<QFileDialog>(screen);
                  EXPECT_EQ(chooser.acceptMode(), QFileDialog::AcceptSave);
                  // The name box has the focus, so it is typed into (selectFile leaves a focused box alone).
                  auto* name = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                  ASSERT_NE(name, nullptr);
                  EXPECT_EQ(name->text(), QStringLiteral("Vehicle Summary Report.pdf"));
                  name->setText(saved);
                  EXPECT_EQ(chooser.selectedFiles(), QStringList{saved});
                  // accept() is protected in QFileDialog but public in QDialog, and as a virtual
                  // call it still runs the chooser's own version.
                  static_cast<QDialog&>(chooser).accept();  // QFileDialog::accept, reached as a dialog
              })
        .then(QStringLiteral("reportPreview"), [&](QWidget& screen) { as<QDialog>(screen).reject(); });
    // Blocks until the last step rejects the preview, so the locals captured by reference above
    // are alive while the steps use them.
    showReportPreview(report, nullptr);

    EXPECT_EQ(steps.seen().size(), 3);
    EXPECT_EQ(previewPages, reportPageCount(report));
    EXPECT_TRUE(stayedOpen);
    expectPrintingMessage(ui_);
    ASSERT_TRUE(QFile::exists(saved));
    const QVector<PdfPage> pages = readPdf(saved);
    ASSERT_EQ(pages.size(), reportPageCount(report));
    // The last of the 120 rows stands on the last page, which shows that the file was not cut
    // short.
    EXPECT_TRUE(pages.back().text().contains(QStringLiteral("REG0120")));
    EXPECT_EQ(pdfInfoField(saved, QStringLiteral("Title")), report.title);
}

TEST_F(ReportPrintTest, DesktopSeamShowsThePreview)
{
    ModalSteps steps;
    steps.then(QStringLiteral("reportPreview"), [](QWidget& screen) { as<QDialog>(screen).reject(); });
    // Calls the real Qt interface directly; ui() in the next test leads to the scripted one, which
    // records the report and opens no window.
    qtUi().previewReport(fleetReport(3));
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("reportPreview")});
    EXPECT_TRUE(ui_.messages.isEmpty());
}

TEST_F(ReportPrintTest, ScriptedSeamRecordsEachPreviewedReport)
{
    Report first = fleetReport(2);
    ui().previewReport(first);
    // The recorded report must be a copy taken at the time of the call: the first entry still has
    // to carry the old title after this change.
    first.title = QStringLiteral("Changed afterwards");
    ui().previewReport(fleetReport(4));
    ASSERT_EQ(ui_.previews.size(), 2);
    EXPECT_EQ(ui_.previews[0].title, QStringLiteral("Vehicle Summary Report"));
    EXPECT_EQ(ui_.previews[0].blocks[0].rows.size(), 2);
    EXPECT_EQ(ui_.previews[1].blocks[0].rows.size(), 4);
}

}  // namespace
}  // namespace velmora::test
