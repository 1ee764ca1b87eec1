/*
 * Drives the PRNASSET screen as a user would, by clicks, keys and dates, and checks what a print
 * run leaves behind. A test puts vehicles into VELASSET, sets the range and tick boxes, and
 * presses the print button; the run copies the matching rows into TMPASSET in the temporary
 * folder, which the tests read back through summaryRegistrations(). Messages and previews land in
 * the scripted ui of the fixture, so answers have to be queued before a run that shows a message.
 * A key poll installed with setKeyPoll() stands in for the keyboard during extraction. The last
 * tests cover the calendar, the typed date order, and opening and closing the screen.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "modal_steps.h"
#include "prnasset.h"
#include "reports.h"
#include "summary_fixture.h"
#include "table_file.h"
#include "widgets_access_keys.h"
#include "widgets_buttons.h"
#include "widgets_choice.h"
#include "widgets_date_box.h"

namespace velmora {
namespace {

using test::Vehicle;

const QString noData = QStringLiteral("Sorry No Records found matching your criteria.");

// Adds to the shared fixture a scripted keyboard for the extraction and a log of what the message
// line showed at each poll.
class PrnassetTest : public test::SummaryTest {
protected:
    void TearDown() override
    {
        // The calendar picker is set through a free function and outlives the test that set it.
        // The picker of the calendar test refers to a local variable of that test, so it has to be
        // dropped before another test can open a calendar.
        setCalendarPicker({});
        SummaryTest::TearDown();
    }

    // A poll that presses Esc as the vehicle numbered `at` (from 1) is
    // reached, and nothing otherwise; records the message line it sees.
    PRNASSET::KeyPoll escAt(PRNASSET& screen, int at)
    {
        // The count is kept in the closure and raised before the comparison, so the first poll is
        // number 1. With `at` = 3 the polls return 0, 0, Esc and then 0 again. The closure refers
        // to both the screen and the fixture, so it must not be called after either is gone.
        return [this, &screen, at, polls = 0]() mutable {
            messagesDuringRun.append(screen.messageLine()->text());
            return ++polls == at ? int(Qt::Key_Escape) : 0;
        };
    }

    // Position 0 is never reached, because the count is already 1 at the first poll; the message
    // line is still logged.
    PRNASSET::KeyPoll noKey(PRNASSET& screen) { return escAt(screen, 0); }

    // Grows by one entry per poll. A test that makes several runs and counts the entries has to
    // clear it in between.
    QStringList messagesDuringRun;
};

// Pins the state before any input. Insurance is the one kind left out by default, which is why
// other tests expect vehicles with only an insurance date to be missing from the report.
TEST_F(PrnassetTest, TheScreenOpensWithEmptyDatesAndAllButInsuranceTicked)
{
    PRNASSET screen;
    EXPECT_EQ(screen.objectName(), QStringLiteral("PRNASSET"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Vehicle Summary Report"));
    QStringList labels;
    // Searches the whole widget tree, so the captions may sit in nested containers, and extra
    // labels do no harm.
    for (const QLabel* label : screen.findChildren<QLabel*>())
        labels.append(label->text());
    for (const char* text : {"Vehicle Summary Report", "Renewal Due", "From", "To"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;

    EXPECT_TRUE(screen.fromBox()->text().isEmpty());
    EXPECT_TRUE(screen.toBox()->text().isEmpty());
    const struct {
        CheckBox* box;
        const char* caption;
        bool checked;
    } boxes[] = {{screen.motBox(), "Check MOT records", true},
                 {screen.taxBox(), "Check TAX records", true},
                 {screen.serviceBox(), "Check Service records", true},
                 {screen.insuranceBox(), "Check Insurance records", false}};
    for (const auto& b : boxes) {
        EXPECT_EQ(b.box->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(b.box->isChecked(), b.checked) << b.caption;
    }
    // Invalid dates are how an empty box reaches the selection; the extraction treats them as no
    // limit on that side.
    const SummarySelection values = screen.selection();
    EXPECT_FALSE(values.renewDate.isValid());
    EXPECT_FALSE(values.renewDateTo.isValid());
    EXPECT_EQ(screen.count(), 0);
    EXPECT_EQ(screen.printButton()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(screen.printButton()->icon().isNull());
    EXPECT_TRUE(screen.messageLine()->text().isEmpty());
    EXPECT_TRUE(screen.messageLine()->isReadOnly());
}

// With today on Sunday 18 May 2025, "This Week" ends on the very next day, Monday the 19th, and
// "Next Week" seven days later on the 26th. The months end on the first day of the following
// month.
TEST_F(PrnassetTest, PeriodButtonsEmptyFromAndSetToFromToday)
{
    ui.todayValue = QDate(2025, 5, 18);  // a Sunday
    PRNASSET screen;
    const struct {
        SummaryPeriod period;
        const char* caption;
        QDate to;
    } cases[] = {{SummaryPeriod::ThisMonth, "This Month", QDate(2025, 6, 1)},
                 {SummaryPeriod::NextMonth, "Next Month", QDate(2025, 7, 1)},
                 {SummaryPeriod::ThisWeek, "This Week", QDate(2025, 5, 19)},
                 {SummaryPeriod::NextWeek, "Next Week", QDate(2025, 5, 26)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Filled again on every pass, as otherwise only the first button would prove that it
        // empties the box.
        screen.fromBox()->setDate(QDate(2020, 1, 1));
        QPushButton* button = screen.periodButton(c.period);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(c.caption));
        button->click();
        EXPECT_TRUE(screen.fromBox()->text().isEmpty());
        EXPECT_FALSE(screen.selection().renewDate.isValid());
        EXPECT_EQ(screen.selection().renewDateTo, c.to);
        EXPECT_EQ(screen.toBox()->text(), c.to.toString(QStringLiteral("dd/MM/yyyy")));
    }
}

// Return in a dialog can trigger a default button. A period button would empty "From" and replace
// "To", and the print button would add a preview, so the unchanged dates and the empty preview
// list together show that no such button reacted.
TEST_F(PrnassetTest, EnterInTheDateBoxesKeepsTheTypedRangeAndPressesNoPeriod)
{
    PRNASSET screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    // Activation arrives through the event loop, so the test waits for it before it moves the
    // focus and types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    for (DateBox* box : {screen.fromBox(), screen.toBox()}) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, box == screen.fromBox() ? QStringLiteral("01/03/2025") : QStringLiteral("31/03/2025"));
        QTest::keyClick(box, Qt::Key_Return);
    }
    EXPECT_EQ(screen.fromBox()->text(), QStringLiteral("01/03/2025"));
    EXPECT_EQ(screen.toBox()->text(), QStringLiteral("31/03/2025"));
    EXPECT_EQ(screen.selection().renewDate, QDate(2025, 3, 1));
    EXPECT_EQ(screen.selection().renewDateTo, QDate(2025, 3, 31));
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(ui.previews.isEmpty());
    EXPECT_TRUE(sharedAccessKeys(&screen).isEmpty()) << sharedAccessKeys(&screen).join(u',').toStdString();
}

// The "To" date belongs to the range. On 15 May, "This Month" gives 1 June: JUNE1 falls exactly on
// it and is taken, JUNE2 is one day late. "Next Month" moves the limit to 1 July and takes in
// both. OVERDUE, due in 2024, is listed each time because the period buttons leave "From" empty,
// so there is no lower limit.
TEST_F(PrnassetTest, ThisMonthOnTheFifteenthListsARenewalOnTheFirstOfNextMonthAndNotAfter)
{
    ui.todayValue = QDate(2025, 5, 15);
    addVehicles({{.regno = "JUNE1", .nextMot = QDate(2025, 6, 1)},
                 {.regno = "JUNE2", .nextTax = QDate(2025, 6, 2)},
                 {.regno = "OVERDUE", .nextSrv = QDate(2024, 2, 3)}});
    PRNASSET screen;
    screen.setKeyPoll(noKey(screen));
    screen.periodButton(SummaryPeriod::ThisMonth)->click();
    screen.printButton()->click();
    EXPECT_EQ(summaryRegistrations(), (QStringList{"JUNE1", "OVERDUE"}));
    screen.periodButton(SummaryPeriod::NextMonth)->click();
    screen.printButton()->click();
    EXPECT_EQ(summaryRegistrations(), (QStringList{"JUNE1", "JUNE2", "OVERDUE"}));
    EXPECT_EQ(ui.previews.size(), 2);
}

// The range is 1 to 31 May. MID 1 and ABC 1 lie exactly on its two ends and ZED 1 inside it. OUT 1
// is due in July, GONE is disposed of, and INS 1 has only an insurance date while that box is
// unticked, so three of six remain. They come back sorted by registration, not in the order they
// were added.
TEST_F(PrnassetTest, PrintCopiesTheSelectedVehiclesWholeIntoTmpassetAndPreviewsTheReport)
{
    addVehicles({{.regno = "ZED 1", .nextMot = QDate(2025, 5, 10)},
                 {.regno = "OUT 1", .nextMot = QDate(2025, 7, 10)},
                 {.regno = "ABC 1", .nextTax = QDate(2025, 5, 31)},
                 {.regno = "GONE", .nextMot = QDate(2025, 5, 10), .disposed = QDate(2025, 1, 2)},
                 {.regno = "MID 1", .nextSrv = QDate(2025, 5, 1)},
                 {.regno = "INS 1", .nextIns = QDate(2025, 5, 2)}});
    PRNASSET screen;
    screen.setKeyPoll(noKey(screen));
    screen.fromBox()->setDate(QDate(2025, 5, 1));
    screen.toBox()->setDate(QDate(2025, 5, 31));
    screen.printButton()->click();

    EXPECT_EQ(screen.count(), 3);
    // Six entries for three matches: the poll also runs for vehicles that are then passed over.
    EXPECT_EQ(summaryRegistrations(), (QStringList{"ABC 1", "MID 1", "ZED 1"}));
    // The keyboard was polled once per vehicle, each time with the message shown.
    EXPECT_EQ(messagesDuringRun, QStringList(6, QStringLiteral("Extracting Data...")));
    EXPECT_TRUE(screen.messageLine()->text().isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
    ASSERT_EQ(ui.previews.size(), 1);
    EXPECT_EQ(ui.previews.front().title, QStringLiteral("Vehicle Summary Report"));

    // Every field of each copy is the vehicle's own.
    auto velasset = open(QStringLiteral("VELASSET"));
    auto tmpasset = openTableFile(tablePath(pv().tempdir, kSummaryTable), OpenMode::ReadOnly);
    // Each copy is looked up again by its registration, so the registrations added above must
    // differ from one another. Since addVehicles() fills the other fields with values as well,
    // comparing the whole value lists also catches a field that was dropped or swapped.
    for (const Record& copy : tmpasset->rows()) {
        velasset->setOrder(QStringLiteral("VELASS3"));
        ASSERT_TRUE(velasset->seek(copy.text(QStringLiteral("REGNO"))));
        const Record original = velasset->record();
        EXPECT_EQ(copy.values(), original.values()) << copy.text(QStringLiteral("REGNO")).toStdString();
    }
}

// TMPASSET is compared with the schema definition of VELASSET and not with a fixed list, so a
// field added to the register has to turn up in the report table too.
TEST_F(PrnassetTest, TmpassetHasVelassetsStructureAndOneTagOnTheRegistration)
{
    addVehicles({{.regno = "A1", .nextMot = QDate(2025, 5, 10)}});
    PRNASSET screen;
    screen.setKeyPoll(noKey(screen));
    screen.printButton()->click();
    auto tmpasset = openTableFile(tablePath(pv().tempdir, kSummaryTable), OpenMode::ReadOnly);
    const TableDef velasset = schema::registerTable(QStringLiteral("VELASSET")).def();
    // An assertion and not an expectation, because the loop below indexes both field lists by the
    // same number.
    ASSERT_EQ(tmpasset->fields().size(), velasset.fields.size());
    for (qsizetype i = 0; i < velasset.fields.size(); ++i) {
        EXPECT_EQ(tmpasset->fields()[i].name, velasset.fields[i].name);
        EXPECT_EQ(tmpasset->fields()[i].type, velasset.fields[i].type);
        EXPECT_EQ(tmpasset->fields()[i].width, velasset.fields[i].width);
        EXPECT_EQ(tmpasset->fields()[i].decimals, velasset.fields[i].decimals);
    }
    const QVector<TagDef> tags = tmpasset->tags();
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags.front().name, QStringLiteral("TMPASSET"));
    EXPECT_EQ(tags.front().expression, QStringLiteral("REGNO"));
}

// Three runs on one screen, each with a narrower choice: no dates takes both vehicles, "To" 31 May
// leaves MAY, and "To" in 2020 leaves none. A row surviving from the run before, or from the STALE
// table, would show up in the list.
TEST_F(PrnassetTest, EveryRunStartsTmpassetEmptyAgain)
{
    {
        // A TMPASSET left by an earlier run, with a vehicle of its own.
        auto stale = makeSummaryTable();
        Record row = stale->blankRecord();
        row.set(QStringLiteral("REGNO"), QStringLiteral("STALE"));
        stale->append(row);
    }
    addVehicles({{.regno = "MAY", .nextMot = QDate(2025, 5, 10)}, {.regno = "JUNE", .nextMot = QDate(2025, 6, 10)}});
    PRNASSET screen;
    screen.setKeyPoll(noKey(screen));
    screen.printButton()->click();
    EXPECT_EQ(summaryRegistrations(), (QStringList{"JUNE", "MAY"}));
    screen.toBox()->setDate(QDate(2025, 5, 31));
    screen.printButton()->click();
    EXPECT_EQ(summaryRegistrations(), (QStringList{"MAY"}));
    EXPECT_EQ(screen.count(), 1);
    // Nothing selected: the table is still made afresh, and left empty.
    screen.toBox()->setDate(QDate(2020, 1, 1));
    // The empty run ends in a message box, which takes its answer from this queue.
    ui.answers.push_back(Answer::Ok);
    screen.printButton()->click();
    EXPECT_EQ(ui.lastMessage().text, noData);
    EXPECT_TRUE(summaryRegistrations().isEmpty());
    EXPECT_EQ(screen.count(), 0);
}

// Three different ways to an empty result, all of which must end in the same message, no preview
// and a cleared message line.
TEST_F(PrnassetTest, NothingSelectedShowsTheNoDataMessageAndNoReport)
{
    ui.answers.assign(3, Answer::Ok);  // one Ok for each message below
    const struct {
        const char* what;
        std::function<void(PRNASSET&)> choose;
    } cases[] = {
        {"nothing due in the range",
         [](PRNASSET& s) {
             s.fromBox()->setDate(QDate(2026, 1, 1));
             s.toBox()->setDate(QDate(2026, 1, 31));
         }},
        {"no box ticked",
         [](PRNASSET& s) {
             for (CheckBox* box : {s.motBox(), s.taxBox(), s.serviceBox(), s.insuranceBox()})
                 box->setChecked(false);
         }},
        {"only an insurance date, insurance unticked", [](PRNASSET& s) { s.motBox()->setChecked(false); }},
    };
    // In the third case unticking MOT leaves A1 with nothing but its unticked insurance date. A2
    // stays out through its disposal date and A3 because it has no dates at all.
    addVehicles({{.regno = "A1", .nextMot = QDate(2025, 5, 10), .nextIns = QDate(2025, 5, 10)},
                 {.regno = "A2", .nextMot = QDate(2025, 5, 10), .disposed = QDate(2024, 1, 1)},
                 {.regno = "A3"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The ui belongs to the fixture and is shared by the three passes; without this the count
        // of one message would fail on the second pass.
        ui.messages.clear();
        PRNASSET screen;
        screen.setKeyPoll(noKey(screen));
        c.choose(screen);
        screen.printButton()->click();
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages.front().text, noData);
        EXPECT_EQ(ui.messages.front().title, QStringLiteral("No Data to Report On"));
        EXPECT_EQ(ui.messages.front().buttons, Buttons::Ok);
        EXPECT_EQ(ui.messages.front().icon, Icon::Exclamation);
        EXPECT_TRUE(ui.previews.isEmpty());
        EXPECT_EQ(screen.count(), 0);
        EXPECT_TRUE(screen.messageLine()->text().isEmpty());
    }
}

// Esc ends the extraction but not the report: what was copied before it is still previewed. With
// Esc at poll 3, D1 has been taken and N2 passed over, and C3 is no longer looked at, so only D1
// is reported. Esc at poll 2 gives the same list, since N2 would not have been taken anyway.
TEST_F(PrnassetTest, EscDuringTheExtractionReportsTheVehiclesSelectedSoFar)
{
    // Code order: 1 due, 2 not due, 3 due, 4 due.
    addVehicles({{.regno = "D1", .nextMot = QDate(2025, 5, 10)},
                 {.regno = "N2"},
                 {.regno = "C3", .nextTax = QDate(2025, 5, 10)},
                 {.regno = "B4", .nextSrv = QDate(2025, 5, 10)}});
    const struct {
        int escAt;  // the poll before this vehicle (from 1) sees Esc
        QStringList reported;
    } cases[] = {{4, {"C3", "D1"}}, {3, {"D1"}}, {2, {"D1"}}, {0, {"B4", "C3", "D1"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escAt);
        ui.previews.clear();
        messagesDuringRun.clear();
        PRNASSET screen;
        screen.setKeyPoll(escAt(screen, c.escAt));
        screen.printButton()->click();
        EXPECT_EQ(summaryRegistrations(), c.reported);
        EXPECT_EQ(screen.count(), c.reported.size());
        // Polling stops with the Esc, so its position equals the number of polls; without Esc
        // there is one for each of the four vehicles.
        EXPECT_EQ(messagesDuringRun.size(), c.escAt == 0 ? 4 : c.escAt);
        EXPECT_EQ(ui.previews.size(), 1);
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

// N1 has no dates. Esc at poll 1 comes before any vehicle is looked at, Esc at poll 2 after N1 was
// passed over and before D2, so both runs have nothing to show and are treated like an empty
// selection.
TEST_F(PrnassetTest, EscBeforeTheFirstMatchGivesTheNoDataMessage)
{
    ui.answers.assign(2, Answer::Ok);  // one Ok for each message below
    addVehicles({{.regno = "N1"}, {.regno = "D2", .nextMot = QDate(2025, 5, 10)}});
    for (int at : {1, 2}) {
        SCOPED_TRACE(at);
        ui.messages.clear();
        PRNASSET screen;
        screen.setKeyPoll(escAt(screen, at));
        screen.printButton()->click();
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages.front().text, noData);
        EXPECT_TRUE(ui.previews.isEmpty());
        EXPECT_TRUE(summaryRegistrations().isEmpty());
    }
}

// The screen remembers the last key after the run, and the second run must not take that
// remembered Esc as a new one. Esc at poll 2 leaves D1 alone in the first report; the second one
// holds both vehicles.
TEST_F(PrnassetTest, AnEscOfOneRunDoesNotStopTheNext)
{
    addVehicles({{.regno = "D1", .nextMot = QDate(2025, 5, 10)}, {.regno = "D2", .nextMot = QDate(2025, 5, 11)}});
    PRNASSET screen;
    screen.setKeyPoll(escAt(screen, 2));
    screen.printButton()->click();
    EXPECT_EQ(summaryRegistrations(), (QStringList{"D1"}));
    EXPECT_EQ(screen.lastKey(), int(Qt::Key_Escape));

    // Becoming active again resets the record of the last key to Enter.
    screen.show();
    QApplication::setActiveWindow(&screen);
    // Spins the event loop until the window is active, as the key is reset on activation and not
    // by show() itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isActiveWindow(); }));
    EXPECT_EQ(screen.lastKey(), int(Qt::Key_Return));

    screen.setKeyPoll(noKey(screen));
    screen.printButton()->click();
    EXPECT_EQ(summaryRegistrations(), (QStringList{"D1", "D2"}));
}

// An exclusive open fails while another handle exists, and a shared one succeeds only if that
// handle is shared too. The pair of checks therefore shows both that the screen holds the table
// and in which mode.
TEST_F(PrnassetTest, TheRegistersTablesAreOpenSharedWhileTheScreenIsOpen)
{
    const QStringList names{"VELASSET", "VELPJ", "VELEVENT", "VELATT", "VELDRIVE", "VELUSER", "VELPM", "VELHOL"};
    {
        PRNASSET screen;
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_THROW(test::openInRegister(name, OpenMode::Exclusive), TableError);
            EXPECT_NO_THROW(test::openInRegister(name, OpenMode::Shared));
        }
    }
    // The screen is destroyed by now, so exclusive access to each table proves that its handles
    // were released.
    for (const QString& name : names)
        EXPECT_NO_THROW(test::openInRegister(name, OpenMode::Exclusive)) << name.toStdString();
}

// The picker stands in for the calendar window and logs the date it is given. Its answer depends
// on that date: an empty box gets 4 March 2025, a filled one the day after its own, so 9 August
// comes back as 10 August.
TEST_F(PrnassetTest, TheDateBoxesOpenTheCalendarWithTheirDateAndTakeItsAnswer)
{
    QVector<QDate> asked;
    setCalendarPicker([&](const QDate& current, QWidget*) -> std::optional<QDate> {
        asked.append(current);
        return current.isValid() ? current.addDays(1) : QDate(2025, 3, 4);
    });
    PRNASSET screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isActiveWindow(); }));

    // F7 in "From", empty: the calendar's answer goes into the box.
    screen.fromBox()->setFocus();
    QTest::keyClick(screen.fromBox(), Qt::Key_F7);
    EXPECT_EQ(screen.selection().renewDate, QDate(2025, 3, 4));
    // Shift+F7 is not the calendar's key.
    QTest::keyClick(screen.fromBox(), Qt::Key_F7, Qt::ShiftModifier);
    // Still one call: Shift+F7 did not reach the picker.
    EXPECT_EQ(asked.size(), 1);
    // The button beside "To" opens it with the box's date.
    screen.toBox()->setDate(QDate(2025, 8, 9));
    screen.toField()->button()->click();
    EXPECT_EQ(screen.selection().renewDateTo, QDate(2025, 8, 10));
    EXPECT_EQ(asked, (QVector<QDate>{QDate(), QDate(2025, 8, 9)}));
}

// The same text means 2 March with the day first and 3 February with the month first. Both boxes
// hold it, so the range is a single day and selects exactly one of the two vehicles.
TEST_F(PrnassetTest, TypedDatesAreTakenInTheRegistersDateOrder)
{
    addVehicles({{.regno = "FEB", .nextMot = QDate(2025, 2, 3)}, {.regno = "MAR", .nextMot = QDate(2025, 3, 2)}});
    for (bool american : {false, true}) {
        SCOPED_TRACE(american);
        // Set before the screen is built, so that its date boxes start out with the order under
        // test.
        pv().americanDates = american;
        PRNASSET screen;
        screen.setKeyPoll(noKey(screen));
        screen.fromBox()->setText(QStringLiteral("02/03/2025"));
        screen.toBox()->setText(QStringLiteral("02/03/2025"));
        screen.printButton()->click();
        EXPECT_EQ(summaryRegistrations(), QStringList{american ? "FEB" : "MAR"});
    }
}

// Esc and the button must be equivalent to the caller: both hide the window and return Rejected,
// each tried on a fresh screen.
TEST_F(PrnassetTest, EscAndTheCloseButtonCloseTheScreen)
{
    for (bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc);
        PRNASSET screen;
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isActiveWindow(); }));
        if (byEsc)
            QTest::keyClick(screen.fromBox(), Qt::Key_Escape);
        else
            screen.closeButton()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.isVisible(); }));
        EXPECT_EQ(screen.result(), QDialog::Rejected);
    }
}

// exec() does not return until the menu closes, so the clicks and keys are queued beforehand as
// steps, each tied to the name of the window it acts on. Seeing REPORTS a second time shows that
// Esc closed only the selection screen and led back to the menu.
TEST_F(PrnassetTest, TheReportsMenuOpensTheSelectionScreenAndClosesWithEsc)
{
    REPORTS menu;
    EXPECT_EQ(menu.objectName(), QStringLiteral("REPORTS"));
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Reports"));
    EXPECT_EQ(menu.summaryButton()->text(), QStringLiteral("Vehicle Summary Report"));
    test::ModalSteps steps;
    steps.then(QStringLiteral("REPORTS"), [&](QWidget&) { menu.summaryButton()->click(); })
        .then(QStringLiteral("PRNASSET"), [](QWidget& screen) { QTest::keyClick(&screen, Qt::Key_Escape); })
        .then(QStringLiteral("REPORTS"), [&](QWidget& screen) { QTest::keyClick(&screen, Qt::Key_Escape); });
    EXPECT_EQ(menu.exec(), QDialog::Rejected);
    EXPECT_EQ(steps.seen(), (QStringList{"REPORTS", "PRNASSET", "REPORTS"}));
}

}  // namespace
}  // namespace velmora
