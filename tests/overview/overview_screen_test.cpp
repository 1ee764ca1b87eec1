/*
 * Checks the overview screen, its three charts and its printed report over a register of four
 * vehicles and four costs. The fixture fills the tables before each test, and the figures worked
 * out from them are drawn straight to an image, on the screen's tabs or into a report. File
 * dialogs, message boxes and previews go through the scripted ui object, so an answer has to be
 * queued before the click that needs it. The report is also written as a PDF and read back as
 * text.
 */
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "asset_color.h"
#include "overview.h"
#include "overview_charts.h"
#include "overview_fixture.h"
#include "overview_report.h"
#include "report_fixture.h"
#include "report_writer.h"

namespace velmora::test {
namespace {

using namespace schema::field;

// A small fleet with something in every chart.
class OverviewScreenTest : public OverviewTest {
protected:
    // The four vehicles fall one into each status count, so no bar of the status chart is empty.
    // The costs lie in four different months from November 2024 to June 2026.
    void SetUp() override
    {
        OverviewTest::SetUp();
        addVehicle(1, {{REGNO, QStringLiteral("AB12 CDE")}, {NEXTMOT, on("10/06/2026")}});
        // Two next dates on one vehicle still make it one vehicle in the status counts, which add
        // up to four.
        addVehicle(2, {{REGNO, QStringLiteral("BC23 DEF")}, {NEXTTAX, on("20/06/2026")}, {NEXTINS, on("01/09/2026")}});
        addVehicle(3, {{REGNO, QStringLiteral("CD34 EFG")}, {DISPOSED, on("01/02/2026")}});
        addVehicle(4, {{REGNO, QStringLiteral("DE45 FGH")}, {NEXTSRV, on("01/12/2026")}});
        addCost("MOT", "10/06/2026", 54.85);
        addCost("SRV", "03/03/2026", 1234.5);
        addCost("INS", "01/09/2025", 810);
        addCost("INC", "14/11/2024", 300);
    }

    // Where the pictures of the charts go besides the test's own folder:
    // the folder named by OVERVIEW_PICTURES, for looking at them.
    static void keepPicture(const QImage& image, const QString& name)
    {
        // With the variable unset nothing is saved and the tests run the same. The folder has to
        // exist already, as saving an image does not create it.
        const QString folder = qEnvironmentVariable("OVERVIEW_PICTURES");
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(QStringLiteral("overview-") + name), "PNG");
    }
};

// Each channel may differ by up to 7, so a red of 200 matches 193 to 207. Alpha is not compared.
bool near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 8 && std::abs(qGreen(pixel) - colour.green()) < 8 &&
           std::abs(qBlue(pixel) - colour.blue()) < 8;
}

TEST_F(OverviewScreenTest, EachChartIsDrawnHeadlessWithItsBarsInTheirColours)
{
    const OverviewFigures figures = loadOverviewFigures(today);
    EXPECT_EQ(figures.status, (StatusCounts{1, 1, 1, 1}));
    for (OverviewChart which : overviewCharts) {
        SCOPED_TRACE(chartTitle(which).toStdString());
        const QImage image = renderChart(overviewChart(which, figures), QSize(900, 520));
        ASSERT_EQ(image.size(), QSize(900, 520));
        keepPicture(image, chartFileName(which));
        // The status chart has known colours to look for. The other charts are only checked for
        // colour as such: white, black and grey have a saturation of 0 and fall below the limit of
        // 80.
        if (which == OverviewChart::Status) {
            // A red and a yellow bar, and a grey one, each well over a line.
            for (const QColor& colour : {overdueColor, dueColor, disposedColor})
                EXPECT_GT(pixelCount(image, image.rect(), [&](QRgb p) { return near(p, colour); }), 500);
        } else {
            // Coloured bars besides the white ground and the black and grey of the axes.
            EXPECT_GT(pixelCount(image, image.rect(), [](QRgb p) { return QColor(p).hsvSaturation() > 80; }), 500);
        }
    }
}

TEST_F(OverviewScreenTest, TheScreenShowsTheThreeChartsOnTabsReachedByTheirKeys)
{
    OVERVIEW screen;
    EXPECT_EQ(screen.objectName(), QStringLiteral("OVERVIEW"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Overview"));
    ASSERT_EQ(screen.tabs()->count(), 3);
    EXPECT_EQ(screen.chartView(OverviewChart::Costs)->chart()->title(), QStringLiteral("Costs by Month"));
    // There is a focus widget to send keys to only while a window of the program is active, so the
    // screen is shown, activated and waited for before the first key.
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Each chart differs from the one before it in this order, so the second and third keys have
    // to change the tab to pass.
    const struct {
        char key;
        OverviewChart chart;
    } keys[] = {{'c', OverviewChart::Costs}, {'r', OverviewChart::Renewals}, {'f', OverviewChart::Status}};
    for (const auto& k : keys) {
        QTest::keyClick(QApplication::focusWidget(), k.key, Qt::AltModifier);
        EXPECT_EQ(screen.currentChart(), k.chart) << k.key;
    }
    // The frame geometry counts the title bar and borders, not just the contents.
    EXPECT_LE(screen.frameGeometry().width(), 1366);
    EXPECT_LE(screen.frameGeometry().height(), 768);
}

TEST_F(OverviewScreenTest, SaveChartWritesTheChartInFrontAsAPicture)
{
    OVERVIEW screen;
    // The chart's enum value serves as its tab index, so the tabs have to stand in the order of
    // the enum.
    screen.tabs()->setCurrentIndex(int(OverviewChart::Costs));
    // The name is given without an extension; the picture is expected under costs.png, so saving
    // has to add it.
    const QString path = folder(QStringLiteral("charts")) + QStringLiteral("costs");
    ui.saveFiles = {path};
    screen.saveButton()->click();
    ASSERT_EQ(ui.saveFileStarts.size(), 1);
    EXPECT_TRUE(ui.saveFileStarts[0].endsWith(QStringLiteral("costs-by-month.png")));
    const QImage saved(path + QStringLiteral(".png"), "PNG");
    ASSERT_FALSE(saved.isNull());
    EXPECT_GT(saved.width(), 1000);
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Chart saved as ") + path + QStringLiteral(".png"));
    // Only the folder is remembered, with its closing separator and without the file name.
    EXPECT_EQ(pv().graph_path, folder(QStringLiteral("charts")));
    EXPECT_TRUE(ui.messages.isEmpty());

    // Cancelled: nothing written; a folder that cannot be written: said so.
    screen.saveButton()->click();
    // The one queued file name was used up by the first save. The second caption shows that the
    // dialog did open again and was left without a name.
    EXPECT_EQ(ui.saveFileCaptions.size(), 2);
    // The folder "missing" is never created, which makes the save fail and brings up the message
    // that the queued Ok answers.
    const QString nowhere = folder(QStringLiteral("charts")) + QStringLiteral("missing/costs.png");
    ui.saveFiles = {nowhere};
    ui.answers = {Answer::Ok};
    screen.saveButton()->click();
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Unable to save the chart as ") + nowhere);
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Problem"));
}

TEST_F(OverviewScreenTest, PrintPreviewsTheOverviewReportWithEachChartAndItsFigures)
{
    OVERVIEW screen;
    screen.printButton()->click();
    ASSERT_EQ(ui.previews.size(), 1);
    const Report& report = ui.previews[0];
    EXPECT_EQ(report.title, overviewReportTitle);
    int images = 0;
    // The condition counts as 1 or 0, so an image block whose picture is null is not counted.
    for (const ReportBlock& block : report.blocks)
        images += block.kind == ReportBlock::Kind::Image && !block.image.isNull();
    EXPECT_EQ(images, 3);

    ASSERT_TRUE(popplerInstalled());
    const QString pdf = folder(QStringLiteral("out")) + QStringLiteral("overview.pdf");
    ASSERT_TRUE(writeReportPdf(report, pdf));
    QString text;
    // The space keeps the last word of a page apart from the first word of the next.
    for (const PdfPage& page : readPdf(pdf))
        text += page.text() + u' ';
    // A table row reads as its cells joined by single spaces. The cost of 300 in November 2024
    // shows twice, once under its kind and once at the end of the row. Two vehicles have a next
    // date in June 2026, but the row has a single 1 among its kinds.
    for (const char* expected : {"Fleet by Status", "Overdue (red) 1", "All vehicles 4",
                                 "Renewals Falling Due by Month", "June 2026 0 1 0 0 0 1", "Costs by Month",
                                 "March 2026 0.00 0.00 1,234.50", "November 2024 0.00 0.00 0.00 0.00 300.00 300.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    // Asked here as well as in keepPicture, so that no page is rendered when the picture would be
    // dropped.
    if (!qEnvironmentVariable("OVERVIEW_PICTURES").isEmpty()) {
        for (int page = 0; page < reportPageCount(report); ++page)
            keepPicture(renderReportPage(report, page, 80), QStringLiteral("report-%1.png").arg(page + 1));
    }
}

}  // namespace
}  // namespace velmora::test
