/*
 * Checks the vehicle summary report from the screen's choices to the finished PDF. Vehicles are
 * added to the register, the screen is filled in and its print button clicked, and the report is
 * taken from the scripted preview. The first tests look at the report's blocks, cells and marks;
 * the PDF tests write the same report out and read its words back by page and position.
 */
#include <QToolButton>

#include <gtest/gtest.h>

#include "prnallasset.h"
#include "prnasset.h"
#include "report_fixture.h"
#include "report_writer.h"
#include "summary_fixture.h"
#include "widgets_choice.h"
#include "widgets_date_box.h"

namespace velmora {
namespace {

using test::Vehicle;

// Column positions of the report's table.
enum Column { Registration, Maker, Model, NextMot, Tax, Service, Insurance, NextMileage, ColumnCount };

// Adds the vehicles, runs the screen and takes reports apart, so that each test states only what
// it expects to see.
class PrnallassetTest : public test::SummaryTest {
protected:
    // The vehicles of the examples: three due in May 2025 in one way or
    // another, one only by insurance, one disposed, one not due.
    void addExampleVehicles()
    {
        // Added out of registration order, so the sorting shows. AB12 CDE has its service on the
        // first day of May and its tax on the last, which tests both ends of the range, and LATER
        // falls one day after it. MM01 XYZ is listed for its service, as its MOT date lies before
        // the range.
        addVehicles({{.regno = "ZX55 AAA",
                      .nextMot = QDate(2025, 5, 3),
                      .nextTax = QDate(2025, 9, 1),
                      .maker = "VAUXHALL",
                      .model = "VIVARO",
                      .nextMileage = 48000},
                     {.regno = "AB12 CDE",
                      .nextTax = QDate(2025, 5, 31),
                      .nextSrv = QDate(2025, 5, 1),
                      .nextIns = QDate(2025, 5, 20),
                      .maker = "FORD",
                      .model = "TRANSIT"},
                     {.regno = "INS ONLY", .nextIns = QDate(2025, 5, 9)},
                     {.regno = "DISPOSED", .nextMot = QDate(2025, 5, 9), .disposed = QDate(2025, 2, 1)},
                     {.regno = "LATER", .nextMot = QDate(2025, 6, 1)},
                     {.regno = "MM01 XYZ",
                      .nextMot = QDate(2024, 12, 24),
                      .nextSrv = QDate(2025, 5, 15),
                      .maker = "MERCEDES",
                      .model = "SPRINTER",
                      .nextMileage = 120500}});
    }

    // Runs the report for May 2025 from the screen; the report previewed.
    Report mayReport(bool insurance = false)
    {
        PRNASSET screen;
        // A poll that reports no key, so that input from outside cannot disturb the run.
        screen.setKeyPoll([] { return 0; });
        screen.fromBox()->setDate(QDate(2025, 5, 1));
        screen.toBox()->setDate(QDate(2025, 5, 31));
        screen.insuranceBox()->setChecked(insurance);
        screen.printButton()->click();
        EXPECT_EQ(ui.previews.size(), 1);
        // Takes the preview out of the list, so a test can run the report again and still find
        // exactly one. With no preview the check above has failed, and an empty report lets the
        // test carry on.
        return ui.previews.isEmpty() ? Report() : ui.previews.takeFirst();
    }

    // The first table of the report, or null if it has none. The pointer leads into the report, so
    // the caller has to keep the report in a variable.
    static const ReportBlock* vehicleTable(const Report& report)
    {
        for (const ReportBlock& block : report.blocks) {
            if (block.kind == ReportBlock::Kind::Table)
                return &block;
        }
        return nullptr;
    }

    // The texts of one column from top to bottom, which also shows the order of the rows.
    static QStringList column(const ReportBlock& table, Column c)
    {
        QStringList cells;
        for (const auto& row : table.rows)
            cells.append(row.at(c).text);
        return cells;
    }

    // One character for each cell of the row, a star if it is marked: "....**.." is a row with Tax
    // and Service marked.
    static QString marks(const QVector<ReportCell>& row)
    {
        QString text;
        for (const ReportCell& cell : row)
            text += cell.marked ? u'*' : u'.';
        return text;
    }
};

TEST_F(PrnallassetTest, TheReportNamesTheRegisterAndTheSelection)
{
    addExampleVehicles();
    const Report report = mayReport();
    EXPECT_EQ(report.title, QStringLiteral("Vehicle Summary Report"));
    // The checks of front() and back() need something in the list, so an empty one ends the test
    // first.
    ASSERT_FALSE(report.headingLines.isEmpty());
    EXPECT_EQ(report.headingLines.front(), QStringLiteral("Database FLEET1: Northern Depot"));
    // The logo, like the title above, comes from the register's own record; the test of a register
    // without a title blanks both.
    EXPECT_EQ(report.logo.size(), QSize(40, 20));

    ASSERT_FALSE(report.blocks.isEmpty());
    EXPECT_EQ(report.blocks.front().kind, ReportBlock::Kind::Fields);
    // Insurance was left unticked, so it is missing from the kinds checked.
    EXPECT_EQ(report.blocks.front().fields,
              (QVector<QPair<QString, QString>>{{"Renewals due from", "01/05/2025"},
                                                {"To", "31/05/2025"},
                                                {"Records checked", "MOT, TAX, Service"}}));
    // The count closes the report, and covers the vehicles listed, not the six in the register.
    EXPECT_EQ(report.blocks.back().kind, ReportBlock::Kind::Text);
    EXPECT_EQ(report.blocks.back().text, QStringLiteral("Number of vehicles: 3"));
}

TEST_F(PrnallassetTest, OpenEndsAndTheTickedKindsAreShownAsChosen)
{
    addExampleVehicles();
    // Set up by hand instead of through mayReport, because the start date has to stay empty. MOT
    // and Service are not touched, so they are expected to be ticked when the screen opens.
    PRNASSET screen;
    screen.setKeyPoll([] { return 0; });
    screen.toBox()->setDate(QDate(2025, 5, 31));
    screen.taxBox()->setChecked(false);
    screen.insuranceBox()->setChecked(true);
    screen.printButton()->click();
    ASSERT_EQ(ui.previews.size(), 1);
    EXPECT_EQ(ui.previews.front().blocks.front().fields,
              (QVector<QPair<QString, QString>>{{"Renewals due from", "(none)"},
                                                {"To", "31/05/2025"},
                                                {"Records checked", "MOT, Service, Insurance"}}));
}

TEST_F(PrnallassetTest, OneRowPerVehicleInRegistrationOrderWithTheDatesInTheRangeMarked)
{
    addExampleVehicles();
    const Report report = mayReport();
    // Points into the report above, which stays alive to the end of the test.
    const ReportBlock* table = vehicleTable(report);
    ASSERT_NE(table, nullptr);
    QStringList headings;
    for (const ReportColumn& c : table->columns)
        headings.append(c.heading);
    EXPECT_EQ(headings, (QStringList{"Registration", "Maker", "Model", "Next MOT", "Tax", "Service", "Insurance",
                                     "Next Mileage"}));
    EXPECT_EQ(table->columns.at(NextMileage).alignment, Qt::AlignRight);

    // The rows are read by index below, so a wrong number ends the test.
    ASSERT_EQ(table->rows.size(), 3);
    // A listed vehicle shows its dates outside the range too, such as the tax of 01/09/2025 for
    // ZX55 AAA; they are only left unmarked. A date or next mileage that was not set gives an
    // empty cell.
    const QVector<QStringList> expected{
        {"AB12 CDE", "FORD", "TRANSIT", "", "31/05/2025", "01/05/2025", "20/05/2025", ""},
        {"MM01 XYZ", "MERCEDES", "SPRINTER", "24/12/2024", "", "15/05/2025", "", "120500"},
        {"ZX55 AAA", "VAUXHALL", "VIVARO", "03/05/2025", "01/09/2025", "", "", "48000"},
    };
    for (qsizetype r = 0; r < table->rows.size(); ++r) {
        QStringList cells;
        for (const ReportCell& cell : table->rows[r])
            cells.append(cell.text);
        EXPECT_EQ(cells, expected[r]);
    }
    // Marked: dates of ticked kinds inside the range; insurance is not ticked.
    EXPECT_EQ(marks(table->rows[0]), QStringLiteral("....**.."));
    // The MOT of 24/12/2024 is before the range, so only the service is marked.
    EXPECT_EQ(marks(table->rows[1]), QStringLiteral(".....*.."));
    EXPECT_EQ(marks(table->rows[2]), QStringLiteral("...*...."));
}

TEST_F(PrnallassetTest, TickedInsuranceListsAndMarksItsRenewals)
{
    addExampleVehicles();
    const Report report = mayReport(true);
    const ReportBlock* table = vehicleTable(report);
    ASSERT_NE(table, nullptr);
    // INS ONLY joins the list, as insurance in May is its only renewal, and takes its place by
    // registration.
    EXPECT_EQ(column(*table, Registration), (QStringList{"AB12 CDE", "INS ONLY", "MM01 XYZ", "ZX55 AAA"}));
    // The same vehicle had two marks without insurance; its 20/05/2025 now counts as well.
    EXPECT_EQ(marks(table->rows[0]), QStringLiteral("....***."));
    EXPECT_EQ(marks(table->rows[1]), QStringLiteral("......*."));
    EXPECT_EQ(report.blocks.back().text, QStringLiteral("Number of vehicles: 4"));
}

TEST_F(PrnallassetTest, DatesFollowTheRegistersDateOrder)
{
    addExampleVehicles();
    // Set before the report runs, as the dates are turned into text while it is built.
    pv().americanDates = true;
    const Report report = mayReport();
    const ReportBlock* table = vehicleTable(report);
    ASSERT_NE(table, nullptr);
    // The rows are AB12 CDE, MM01 XYZ and ZX55 AAA, so the empty text in the middle is the vehicle
    // without a tax date.
    EXPECT_EQ(column(*table, Tax), (QStringList{"05/31/2025", "", "09/01/2025"}));
    EXPECT_EQ(column(*table, NextMot), (QStringList{"", "12/24/2024", "05/03/2025"}));
    EXPECT_EQ(report.blocks.front().fields.front().second, QStringLiteral("05/01/2025"));
}

TEST_F(PrnallassetTest, ARegisterWithoutATitleIsNamedByItsNumber)
{
    {
        // Opened in a block of its own, so that the table is let go before the report runs.
        auto velpj = open(QStringLiteral("VELPJ"));
        velpj->goTop();
        velpj->replace(QStringLiteral("PROJTITLE"), QString());
        velpj->replace(QStringLiteral("LOGO"), QByteArray());
    }
    addExampleVehicles();
    const Report report = mayReport();
    // Without a title the colon goes too.
    EXPECT_EQ(report.headingLines.front(), QStringLiteral("Database FLEET1"));
    EXPECT_TRUE(report.logo.isNull());
}

// The report as Qt's PDF output holds it, read back with pdftotext.
class PrnallassetPdfTest : public PrnallassetTest {
protected:
    void SetUp() override
    {
        PrnallassetTest::SetUp();
        // A failed ASSERT in SetUp keeps GoogleTest from running the test itself, so without the
        // tools each of these tests fails here.
        ASSERT_TRUE(test::popplerInstalled());
    }

    QVector<test::PdfPage> pdfOf(const Report& report)
    {
        // The same file is written over each time, so only the latest report can be looked at
        // through pdfPath.
        const QString path = root() + QStringLiteral("summary.pdf");
        EXPECT_TRUE(writeReportPdf(report, path));
        pdfPath = path;
        return test::readPdf(path);
    }

    // The line of a page that begins with the word, or empty.
    static QString lineOf(const test::PdfPage& page, const QString& first)
    {
        // The first word that matches fixes the height, and the words after it whose centre is
        // less than 2 away from that height are joined on. Words ahead of the match are not taken.
        QString line;
        qreal top = -1;
        for (const test::PdfWord& word : page.words) {
            if (top < 0 && word.text == first)
                top = word.box.center().y();
            if (top >= 0 && qAbs(word.box.center().y() - top) < 2)
                line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word.text;
        }
        return line;
    }

    QString pdfPath;
};

TEST_F(PrnallassetPdfTest, ThePdfListsTheRightVehiclesInRegistrationOrderWithTheirDates)
{
    addExampleVehicles();
    // Both date orders run over the same vehicles; only the order of day and month may differ in
    // the PDF.
    for (bool american : {false, true}) {
        SCOPED_TRACE(american);
        pv().americanDates = american;
        const QVector<test::PdfPage> pages = pdfOf(mayReport());
        ASSERT_EQ(pages.size(), 1);
        const QString text = pages.front().text();
        EXPECT_TRUE(text.contains(QStringLiteral("Vehicle Summary Report")));
        EXPECT_TRUE(text.contains(QStringLiteral("Database FLEET1: Northern Depot")));
        for (const char* absent : {"INS ONLY", "DISPOSED", "LATER"})
            EXPECT_FALSE(text.contains(QString::fromLatin1(absent))) << absent;
        // A text that is missing gives -1, so the rising order checked below also proves that all
        // three were found.
        const qsizetype first = text.indexOf(QStringLiteral("AB12 CDE"));
        const qsizetype second = text.indexOf(QStringLiteral("MM01 XYZ"));
        const qsizetype third = text.indexOf(QStringLiteral("ZX55 AAA"));
        EXPECT_GE(first, 0);
        EXPECT_LT(first, second);
        EXPECT_LT(second, third);
        // The reader splits at spaces, so the search is for "AB12" alone. Empty cells leave no
        // words: the missing MOT date of this vehicle leaves no gap.
        EXPECT_EQ(lineOf(pages.front(), QStringLiteral("AB12")),
                  american ? QStringLiteral("AB12 CDE FORD TRANSIT 05/31/2025 05/01/2025 05/20/2025")
                           : QStringLiteral("AB12 CDE FORD TRANSIT 31/05/2025 01/05/2025 20/05/2025"));
        EXPECT_EQ(lineOf(pages.front(), QStringLiteral("MM01")),
                  american ? QStringLiteral("MM01 XYZ MERCEDES SPRINTER 12/24/2024 05/15/2025 120500")
                           : QStringLiteral("MM01 XYZ MERCEDES SPRINTER 24/12/2024 15/05/2025 120500"));
        EXPECT_TRUE(text.contains(QStringLiteral("Number of vehicles: 3")));
    }
}

TEST_F(PrnallassetPdfTest, AReportOfThreeHundredVehiclesRunsOverFullPagesInOrder)
{
    QVector<Vehicle> vehicles;
    // Added from 300 down to 1, so the report has to sort them. The number is padded to four
    // digits, R0001 to R0300, which makes the order of the texts that of the numbers. The day is 1
    // to 28, always within May: 300 leaves 20 and gives the 21st.
    for (int i = 300; i >= 1; --i)
        vehicles.append(
            {.regno = QStringLiteral("R%1").arg(i, 4, 10, QChar(u'0')), .nextMot = QDate(2025, 5, 1 + i % 28)});
    addVehicles(vehicles);
    const Report report = mayReport();
    const QVector<test::PdfPage> pages = pdfOf(report);
    ASSERT_GT(pages.size(), 1);
    // The pages read back, the writer's own count and the PDF's information have to agree.
    EXPECT_EQ(pages.size(), reportPageCount(report));
    EXPECT_EQ(test::pdfInfoField(pdfPath, QStringLiteral("Pages")), QString::number(pages.size()));

    // Every vehicle once, in registration order; every page carries the
    // heading and some vehicles; the pages between the first and the last
    // are full alike, so no page breaks early.
    QStringList listed;
    QVector<int> rowsPerPage;
    for (const test::PdfPage& page : pages) {
        EXPECT_TRUE(page.text().contains(QStringLiteral("Database FLEET1: Northern Depot")));
        int rows = 0;
        for (const test::PdfWord& word : page.words) {
            // Picks out the registrations: toInt gives 0 for text that is no number, so other
            // words of five letters beginning with R are passed over.
            if (word.text.size() == 5 && word.text.startsWith(u'R') && word.text.mid(1).toInt() > 0) {
                listed.append(word.text);
                ++rows;
            }
        }
        rowsPerPage.append(rows);
    }
    QStringList expected;
    for (int i = 1; i <= 300; ++i)
        expected.append(QStringLiteral("R%1").arg(i, 4, 10, QChar(u'0')));
    // Compares the whole list at once, which catches a vehicle lost or repeated at a page break as
    // well as a wrong order.
    EXPECT_EQ(listed, expected);
    for (qsizetype p = 0; p < rowsPerPage.size(); ++p) {
        EXPECT_GT(rowsPerPage[p], 0) << "page " << p + 1;
        // The second page is the measure, as the first also holds the selection. With value() a
        // missing second page would read as 0 and fail the check instead of reaching outside the
        // list.
        EXPECT_LE(rowsPerPage[p], rowsPerPage.value(1)) << "page " << p + 1;
        // The last page holds what is left over, so it may be shorter and is not compared for
        // equality.
        if (p > 0 && p < rowsPerPage.size() - 1) {
            EXPECT_EQ(rowsPerPage[p], rowsPerPage[1]) << "page " << p + 1;
        }
    }
    EXPECT_TRUE(pages.back().text().contains(QStringLiteral("Number of vehicles: 300")));
}

}  // namespace
}  // namespace velmora
