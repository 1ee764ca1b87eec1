/*
 * Checks the Renewals Due list from the register through to the printed page: which renewals are
 * listed, in what order and colour, how the number of days changes that, and when the list is
 * offered unasked. The fixture fixes a set of vehicles around a set date, and most tests build a
 * RENEWALS screen on them and compare its model, flattened to text, with row constants shared
 * between tests. Values such as pv().warningperiod and ui.todayValue have to be set before the
 * screen or the offer reads them. Tests that open modal screens queue their steps first, because
 * the call that opens the screen waits for it to close.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "assets_fixture.h"
#include "modal_steps.h"
#include "register_settings.h"
#include "register_tables.h"
#include "renewals_due.h"
#include "renewals_due_model.h"
#include "renewals_due_report.h"
#include "report_fixture.h"
#include "report_writer.h"
#include "widgets_buttons.h"
#include "widgets_choice.h"
#include "widgets_number_box.h"

namespace velmora {
namespace {

using test::codeOf;
using test::on;

// Today is 15/06/2025; the warning period 14 days, the distance 1,000.
class RenewalsDueTest : public test::AssetsTest {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        // Counted from 15/06/2025, the MOT is 9 days past, the insurance 5 days ahead and the tax
        // 16 days ahead, which is 2 beyond the warning period.
        addVehicle(1, QStringLiteral("AA11 AAA"),
                   {{"NEXTMOT", on("06/06/2025")}, {"NEXTTAX", on("01/07/2025")}, {"NEXTINS", on("20/06/2025")}});
        // Due in two ways at once: the service date is today, and 12,000 miles is 2,000 past the
        // next mileage. Each gives a row of its own.
        addVehicle(2, QStringLiteral("BB22 BBB"),
                   {{"NEXTSRV", on("15/06/2025")}, {"MILEAGE", 12000}, {"NXTMILEAGE", 10000}});
        // The MOT is long past, but the vehicle has been disposed of, so it appears in none of the
        // expected lists.
        addVehicle(3, QStringLiteral("CC33 CCC"), {{"NEXTMOT", on("01/01/2025")}, {"DISPOSED", on("01/02/2025")}});
        addVehicle(4, QStringLiteral("DD44 DDD"), {{"NEXTMOT", on("28/06/2025")}, {"MILEAGE", 5000}});
        // A next mileage and no mileage given, no readings: nothing to list.
        addVehicle(5, QStringLiteral("EE55 EEE"), {{"NXTMILEAGE", 10000}, {"NEXTINS", on("01/12/2025")}});
    }

    // Each row as "date | registration | renewal | reason | colour".
    static QStringList rowsOf(const RENEWALS& due)
    {
        const RenewalsDueModel& model = *due.model();
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model.columnCount(); ++column)
                cells.append(model.index(row, column).data().toString());
            // The colour is taken from the first column and stands for the whole row. One that
            // matches none of the three known colours is written as its hex name, so a failing
            // comparison shows what it was.
            const QColor colour = model.index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
            cells.append(colour == overdueColor   ? "red"
                         : colour == dueColor     ? "yellow"
                         : colour == inOrderColor ? "white"
                                                  : colour.name());
            rows.append(cells.join(QStringLiteral(" | ")));
        }
        return rows;
    }

    static void changeDays(RENEWALS& due, int days)
    {
        // Setting the value from code doesn't count as the user finishing the edit, so
        // editingFinished is sent by hand to have the list read again.
        due.daysBox()->setFocus();
        due.daysBox()->setValue(days);
        Q_EMIT due.daysBox()->editingFinished();
    }
};

// These six rows are in the order the list gives them. The mileage row has no date, so its text
// begins with the separator, and it comes ahead of the dated rows.
const QString mileagePast = QStringLiteral(" | BB22 BBB | Service by mileage | mileage 12,000 past 10,000 | red");
const QString motOverdue = QStringLiteral("06/06/2025 | AA11 AAA | MOT | overdue by 9 days | red");
const QString serviceToday = QStringLiteral("15/06/2025 | BB22 BBB | Service | due today | yellow");
const QString insuranceSoon = QStringLiteral("20/06/2025 | AA11 AAA | Insurance | due in 5 days | yellow");
const QString motSoon = QStringLiteral("28/06/2025 | DD44 DDD | MOT | due in 13 days | yellow");
const QString taxLater = QStringLiteral("01/07/2025 | AA11 AAA | Tax | due in 16 days | white");

// Fourteen days from 15/06/2025 reach 29/06/2025: the MOT on 28/06 is in and the tax on 01/07 is
// out.
TEST_F(RenewalsDueTest, ListsWhatIsDueWithinTheWarningPeriodByDateInTheVehicleListsColours)
{
    RENEWALS due(nullptr);
    EXPECT_EQ(due.windowTitle(), QStringLiteral("Renewals Due"));
    EXPECT_EQ(due.days(), 14);
    EXPECT_EQ(rowsOf(due), (QStringList{mileagePast, motOverdue, serviceToday, insuranceSoon, motSoon}));
}

struct DaysCase {
    int days;
    QStringList rows;
};

// The tax is 16 days ahead, so 16 lists it and 15 doesn't, while 0 leaves what is overdue or due
// today. One screen serves all the cases, so the list must also shrink, from six rows to five and
// then three. The tax row stays white at 16 because its colour still goes by the warning period.
TEST_F(RenewalsDueTest, ChangingTheDaysReadsTheListAgain)
{
    const DaysCase cases[] = {
        {16, {mileagePast, motOverdue, serviceToday, insuranceSoon, motSoon, taxLater}},
        {15, {mileagePast, motOverdue, serviceToday, insuranceSoon, motSoon}},
        {0, {mileagePast, motOverdue, serviceToday}},
    };
    RENEWALS due(nullptr);
    for (const DaysCase& c : cases) {
        changeDays(due, c.days);
        EXPECT_EQ(rowsOf(due), c.rows) << c.days << " days";
    }
}

TEST_F(RenewalsDueTest, TheDaysStartAtTheRegistersWarningPeriod)
{
    // The insurance is exactly 5 days ahead, which tests both limits: the list includes the last
    // day of the period, but the yellow colour does not, so the row is listed in white. The MOT 13
    // days ahead drops out.
    pv().warningperiod = 5;
    RENEWALS due(nullptr);
    EXPECT_EQ(due.days(), 5);
    // The colours keep to the warning period whatever the days.
    EXPECT_EQ(rowsOf(due),
              (QStringList{mileagePast, motOverdue, serviceToday, QString(insuranceSoon).replace("yellow", "white")}));
}

TEST_F(RenewalsDueTest, EnterOpensTheMainVehicleRegisterOnTheRowsVehicle)
{
    RENEWALS due(nullptr);
    QString shownCode;
    test::ModalSteps steps;
    // Three steps for one exec(): Return on the list opens ASSETS, the middle step notes its
    // vehicle and closes it, and the last closes the list it came back to, without which exec()
    // would not return.
    steps
        .then(QStringLiteral("RENEWALS"),
              [&](QWidget&) {
                  due.list()->setCurrentIndex(due.model()->index(2, 0));  // BB22 BBB's service
                  QTest::keyClick(due.list(), Qt::Key_Return);
              })
        .then(QStringLiteral("ASSETS"),
              [&](QWidget& assets) {
                  shownCode = test::as<ASSETS>(assets).currentCode();
                  test::as<ASSETS>(assets).reject();
              })
        .then(QStringLiteral("RENEWALS"), [&](QWidget&) { due.closeButton()->click(); });
    due.exec();
    EXPECT_EQ(shownCode, codeOf(2));
    EXPECT_EQ(due.list()->currentIndex().row(), 2);  // the same renewal, the list read again
}

TEST_F(RenewalsDueTest, ADoubleClickOpensTheRowsVehicle)
{
    QStringList opened;
    // The function passed in is called in place of opening the register, so the code is recorded
    // and no second screen appears.
    RENEWALS due(nullptr, [&](QWidget*, const QString& code) { opened.append(code); });
    due.resize(800, 600);
    due.show();
    // The window must be on screen and laid out before the position of a cell can be used for
    // mouse events.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&due));
    const QRect cell = due.list()->visualRect(due.model()->index(4, 1));  // DD44 DDD
    // A real double click begins with a single one, so both are sent. Together they must open the
    // vehicle just once.
    QTest::mouseClick(due.list()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(due.list()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(opened, QStringList{codeOf(4)});
}

TEST_F(RenewalsDueTest, TheCheckBoxKeepsWhetherTheListIsOffered)
{
    auto velpm = openRegisterTable(QStringLiteral("VELPM"));
    {
        RENEWALS due(nullptr);
        EXPECT_TRUE(due.offerBox()->isChecked());
        due.offerBox()->click();
    }
    // The first screen is gone by now, so the setting must have reached VELPM. The second screen
    // then has to start from it, and its own click is read back while that screen is still open.
    EXPECT_FALSE(renewalsListOffered(*velpm));
    RENEWALS again(nullptr);
    EXPECT_FALSE(again.offerBox()->isChecked());
    again.offerBox()->click();
    EXPECT_TRUE(renewalsListOffered(*velpm));
}

TEST_F(RenewalsDueTest, TheListIsOfferedWhenAnythingIsOverdueUnlessSwitchedOff)
{
    {
        test::ModalSteps steps;
        // Closing the list with reject() still gives true: the result tells that the list was
        // shown, not how it was left.
        steps.then(QStringLiteral("RENEWALS"), [](QWidget& due) { test::as<RENEWALS>(due).reject(); });
        EXPECT_TRUE(offerRenewalsDue(nullptr));
    }
    setRenewalsListOffered(*openRegisterTable(QStringLiteral("VELPM")), false);
    EXPECT_FALSE(offerRenewalsDue(nullptr));  // a due no step expects would fail the test
}

TEST_F(RenewalsDueTest, NothingOverdueOffersNothing)
{
    // On this date the MOT of AA11 AAA is 5 days ahead. Mileage doesn't depend on the date, so
    // BB22 BBB would still be overdue at 12,000; at 9,500 it is 500 short of 10,000, inside the
    // distance of 1,000.
    ui.todayValue = on("01/06/2025");  // before the MOT of AA11 AAA; BB22 BBB past its mileage
    auto velasset = open("VELASSET");
    velasset->goRecord(2);
    velasset->replace(QStringLiteral("MILEAGE"), 9500);  // within the distance: due, not overdue
    test::ModalSteps steps;
    EXPECT_FALSE(offerRenewalsDue(nullptr));
}

TEST_F(RenewalsDueTest, PrintPreviewsTheListAsAReportWithItsLines)
{
    // The last part of the test reads the PDF back through Poppler, so its absence is reported at
    // the start.
    ASSERT_TRUE(test::popplerInstalled());
    RENEWALS due(nullptr);
    due.printButton()->click();
    ASSERT_EQ(ui.previews.size(), 1);
    const Report& report = ui.previews.front();
    EXPECT_EQ(report.title, QStringLiteral("Renewals Due"));
    ASSERT_EQ(report.blocks.size(), 2);
    // The first block is the heading line, with the last day worked out as 15/06 plus 14 days; the
    // second holds the rows.
    EXPECT_EQ(report.blocks[0].text, QStringLiteral("Overdue, or due by 29/06/2025 (within 14 days)"));
    QStringList lines;
    for (const QVector<ReportCell>& row : report.blocks[1].rows) {
        QStringList cells;
        for (const ReportCell& cell : row)
            cells.append(cell.text);
        // The mark on a row's first cell carries what red does on screen: overdue rows have it,
        // and rows due today or soon don't.
        lines.append(cells.join(" | ") + (row.front().marked ? " | marked" : ""));
    }
    EXPECT_EQ(lines, (QStringList{" | BB22 BBB | Service by mileage | mileage 12,000 past 10,000 | marked",
                                  "06/06/2025 | AA11 AAA | MOT | overdue by 9 days | marked",
                                  "15/06/2025 | BB22 BBB | Service | due today",
                                  "20/06/2025 | AA11 AAA | Insurance | due in 5 days",
                                  "28/06/2025 | DD44 DDD | MOT | due in 13 days"}));

    const QString pdf = folder(QStringLiteral("out")) + QStringLiteral("renewals.pdf");
    ASSERT_TRUE(writeReportPdf(report, pdf));
    const QString text = test::readPdf(pdf).value(0).text();
    // Each phrase is looked for by itself on the first page, so the order and spacing of the
    // extracted text don't matter.
    for (const char* words : {"Renewals Due", "Overdue, or due by 29/06/2025 (within 14 days)",
                              "mileage 12,000 past 10,000", "overdue by 9 days", "due in 13 days", "DD44 DDD"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(words))) << words;
}

}  // namespace
}  // namespace velmora
