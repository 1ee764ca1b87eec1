/*
 * Drives the entry screens by keys, clicks and focus changes to check how the renewal date and the
 * next mileage are worked out. On the MOT screen the renewal is recomputed when the focus leaves
 * the date. On the tax and service screens aid buttons set it, reading the date and mileage boxes
 * as they stand. Tests load the working tables before they open a screen, because an edit screen
 * takes its fields from the row current there. Several tests first plant a renewal of 01/01/2030,
 * so that a box left untouched cannot pass.
 */
#include <gmock/gmock.h>

#include "event_entry_fixture.h"
#include "renewal.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;

// A date typed on the MOT screen and the renewal expected from it; the pair of empty strings means
// that leaving a blank date also blanks the renewal.
struct YearAfter {
    const char* date;
    const char* renewal;
};

class MotRenewalTest : public EventEntryTest, public ::testing::WithParamInterface<YearAfter> {};

TEST_P(MotRenewalTest, LeavingTheDateProposesTheRenewalAYearOn)
{
    loadVehicle();
    EventEntryScreen& s = open(motEvent, true);
    s.renewalField()->box()->setDate(day("01/01/2030"));
    typeInto(s.dateField()->box(), QString::fromLatin1(GetParam().date));
    tabOn(s.dateField()->box());
    // The proposal hangs on the date losing the focus, so this confirms that Tab moved it before
    // the renewal is read.
    EXPECT_FALSE(s.dateField()->box()->hasFocus());
    EXPECT_EQ(s.renewalField()->box()->date(), day(GetParam().renewal));
}

// The expected dates lie 365 days on, not a calendar year: 29/02/2024 gives 28/02/2025, and
// 01/03/2023 gives 29/02/2024, one day short of 01/03/2024.
INSTANTIATE_TEST_SUITE_P(Dates, MotRenewalTest,
                         ::testing::Values(YearAfter{"12/05/2024", "12/05/2025"}, YearAfter{"29/02/2024", "28/02/2025"},
                                           YearAfter{"01/03/2023", "29/02/2024"}, YearAfter{"", ""}));

TEST_F(EventEntryTest, MotRenewalFollowsTheDateWhateverTakesTheFocus)
{
    addEvent({"MOT", "10/05/2024", "01/01/2026"});
    loadVehicle();
    EventEntryScreen& s = open(motEvent, false);
    DateBox* date = s.dateField()->box();
    DateBox* renewal = s.renewalField()->box();

    // A renewal typed by hand is overwritten when the date is entered and left again.
    renewal->setFocus(Qt::TabFocusReason);
    // Neither this date nor the stored 01/01/2026 is 365 days after 10/05/2024, so the 10/05/2025
    // expected below can only be a recomputed value.
    renewal->setDate(day("15/06/2026"));
    // Nothing is typed into the date; entering and leaving it is enough to run the rule.
    date->setFocus(Qt::TabFocusReason);
    s.costBox()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(renewal->date(), day("10/05/2025"));

    // Leaving for the calendar button: the rule runs before the calendar opens.
    QDate shownToCalendar;
    // The scripted picker records the date it is offered and returns another, so one key press
    // checks both directions of the exchange.
    setCalendarPicker([&](const QDate& current, QWidget*) {
        shownToCalendar = current;
        return std::optional<QDate>(day("20/07/2024"));
    });
    renewal->setDate(day("15/06/2026"));
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClick(date, Qt::Key_F7);
    EXPECT_EQ(shownToCalendar, day("10/05/2024"));
    EXPECT_EQ(date->date(), day("20/07/2024"));
    EXPECT_TRUE(date->hasFocus());
    // Still the year after the old date: the pick put the focus back in the date box, and the new
    // date counts only once Tab leaves it.
    EXPECT_EQ(renewal->date(), day("10/05/2025"));
    tabOn(date);
    EXPECT_EQ(renewal->date(), day("20/07/2025"));
    // The picker holds a reference to the local shownToCalendar, so it must be replaced before
    // this function returns.
    setCalendarPicker({});
}

TEST_F(EventEntryTest, SaveByAccessKeyFromTheDateSavesTheRecomputedRenewal)
{
    addEvent({"MOT", "10/05/2024", "01/01/2026"});
    loadVehicle();
    EventEntryScreen& s = open(motEvent, false);
    s.renewalField()->box()->setDate(day("15/06/2026"));
    typeInto(s.dateField()->box(), QStringLiteral("11/05/2024"));
    // The focus is still in the date box when Alt+S arrives, so the save itself has to bring about
    // the recomputation; otherwise 15/06/2026 would be stored.
    QTest::keyClick(s.dateField()->box(), Qt::Key_S, Qt::AltModifier);
    // Waits while events are processed, so the save need not be finished when the key press
    // returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.saved(); }));
    const QVector<Record> mots = events(motEvent);
    ASSERT_EQ(mots.size(), 1);
    EXPECT_EQ(mots[0].date("EDATE"), day("11/05/2024"));
    EXPECT_EQ(mots[0].date("RENEWAL"), day("11/05/2025"));
}

TEST_F(EventEntryTest, SaveClickedFromTheDateSavesTheRecomputedRenewal)
{
    loadVehicle();
    EventEntryScreen& s = open(motEvent, true);
    // The test never fills the renewal, so the stored 12/05/2025 must come from the date being
    // left as Save is clicked.
    typeInto(s.dateField()->box(), QStringLiteral("12/05/2024"));
    clickSave();
    ASSERT_TRUE(s.saved());
    ASSERT_EQ(events(motEvent).size(), 1);
    EXPECT_EQ(events(motEvent)[0].date("RENEWAL"), day("12/05/2025"));
}

TEST_F(EventEntryTest, OtherScreensDoNotProposeARenewalFromTheDate)
{
    loadVehicle();
    for (const QString& type : {taxEvent, serviceEvent, insuranceEvent}) {
        // Each open() replaces the screen held by the fixture, so a reference from an earlier pass
        // is dangling after this call.
        EventEntryScreen& s = open(type, true);
        typeInto(s.dateField()->box(), QStringLiteral("12/05/2024"));
        tabOn(s.dateField()->box());
        EXPECT_TRUE(s.renewalField()->box()->date().isNull()) << type.toStdString();
    }
}

// One press of a tax aid button: its position, its caption, the date in the box and the renewal
// expected.
struct TaxButton {
    int index;
    const char* caption;
    const char* date;
    const char* renewal;
};

class TaxButtonTest : public EventEntryTest, public ::testing::WithParamInterface<TaxButton> {};

TEST_P(TaxButtonTest, SetsTheRenewalMonthsOnAndFocusesIt)
{
    const TaxButton& b = GetParam();
    loadVehicle();
    EventEntryScreen& s = open(taxEvent, true);
    // Must be an ASSERT, because the next statement indexes the list.
    ASSERT_EQ(s.aidButtons().size(), 2);
    QPushButton* button = s.aidButtons()[b.index];
    EXPECT_EQ(button->text(), QString::fromLatin1(b.caption));
    s.renewalField()->box()->setDate(day("01/01/2030"));
    s.dateField()->box()->setDate(day(b.date));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(s.renewalField()->box()->date(), day(b.renewal));
    EXPECT_TRUE(s.renewalField()->box()->hasFocus());
}

// Months are counted by the calendar and surplus days run over: 31/08/2024 plus six months would
// be 31/02/2025, which becomes 03/03/2025. An empty date clears the planted renewal.
INSTANTIATE_TEST_SUITE_P(Buttons, TaxButtonTest,
                         ::testing::Values(TaxButton{0, "+6mth", "31/08/2024", "03/03/2025"},
                                           TaxButton{1, "+12mth", "29/02/2024", "01/03/2025"},
                                           TaxButton{0, "+6mth", "", ""}, TaxButton{1, "+12mth", "", ""}));

// Service intervals of a vehicle, with distances in thousands, and the captions in button order:
// minor months, major months, minor distance, major distance.
struct Intervals {
    int minorMonths, majorMonths, minorDist, majorDist;
    const char* captions[4];
};

class ServiceCaptionTest : public EventEntryTest, public ::testing::WithParamInterface<Intervals> {};

TEST_P(ServiceCaptionTest, CaptionsComeFromTheVehicleIntervals)
{
    const Intervals& i = GetParam();
    selectVehicle(1);
    // replace() writes to the current VELASSET row, so the vehicle has to be selected first and
    // the intervals set before the screen is opened.
    velasset->replace(QStringLiteral("MNRSRVMNTH"), i.minorMonths);
    velasset->replace(QStringLiteral("MJRSRVMNTH"), i.majorMonths);
    velasset->replace(QStringLiteral("MNRSRVDIST"), i.minorDist);
    velasset->replace(QStringLiteral("MJRSRVDIST"), i.majorDist);
    loadVehicle();
    for (const bool adding : {true, false}) {
        EventEntryScreen& s = open(serviceEvent, adding);
        QStringList captions;
        for (const QPushButton* button : s.aidButtons())
            captions << button->text();
        EXPECT_THAT(captions, ElementsAre(i.captions[0], i.captions[1], i.captions[2], i.captions[3]));
    }
}

// An interval of 0 falls back to 6 or 12 months and 6000 or 12000. The capital M in "+6Mth" tells
// a vehicle's own 6 from the default "+6mth".
INSTANTIATE_TEST_SUITE_P(Vehicles, ServiceCaptionTest,
                         ::testing::Values(Intervals{0, 0, 0, 0, {"+6mth", "+12mth", "+6000", "+12000"}},
                                           Intervals{4, 24, 5, 15, {"+4Mth", "+24Mth", "+5000", "+15000"}},
                                           Intervals{6, 0, 0, 99, {"+6Mth", "+12mth", "+6000", "+99000"}}));

// One press of a service aid button; index 0 and 1 are the months buttons, 2 and 3 the distance
// buttons, and only the matching expected field is compared.
struct ServiceAid {
    int minorMonths, majorMonths, minorDist, majorDist;
    int index;
    const char* date;
    qint64 mileage;
    const char* renewal;  // months buttons
    qint64 nextMileage;  // distance buttons
};

class ServiceAidTest : public EventEntryTest, public ::testing::WithParamInterface<ServiceAid> {};

TEST_P(ServiceAidTest, ButtonsUseTheDateAndMileageAsTheyStand)
{
    const ServiceAid& a = GetParam();
    selectVehicle(1);
    velasset->replace(QStringLiteral("MNRSRVMNTH"), a.minorMonths);
    velasset->replace(QStringLiteral("MJRSRVMNTH"), a.majorMonths);
    velasset->replace(QStringLiteral("MNRSRVDIST"), a.minorDist);
    velasset->replace(QStringLiteral("MJRSRVDIST"), a.majorDist);
    loadVehicle();
    EventEntryScreen& s = open(serviceEvent, true);
    s.dateField()->box()->setDate(day(a.date));
    s.mileageBox()->setValue(double(a.mileage));
    QTest::mouseClick(s.aidButtons()[a.index], Qt::LeftButton);
    if (a.index < 2) {
        EXPECT_EQ(s.renewalField()->box()->date(), day(a.renewal));
        EXPECT_TRUE(s.renewalField()->box()->hasFocus());
    } else {
        EXPECT_EQ(s.nextMileageBox()->value(), a.nextMileage);
        EXPECT_TRUE(s.nextMileageBox()->hasFocus());
    }
}

// The expected mileages are the mileage plus the step, rounded to the nearest multiple of the step
// with halves going up: 25000 + 6000 = 31000 gives 30000, 18000 + 12000 = 30000 is 2.5 steps and
// gives 36000, and 7500 + 5000 = 12500 gives 15000.
INSTANTIATE_TEST_SUITE_P(
    Intervals, ServiceAidTest,
    ::testing::Values(ServiceAid{0, 0, 0, 0, 0, "31/01/2024", 0, "31/07/2024", 0},
                      ServiceAid{0, 0, 0, 0, 1, "15/01/2024", 0, "15/01/2025", 0},
                      ServiceAid{4, 0, 0, 0, 0, "10/03/2024", 0, "09/07/2024", 0},  // 4 × 365/12 days, fraction dropped
                      ServiceAid{0, 24, 0, 0, 1, "29/02/2024", 0, "01/03/2026", 0},
                      ServiceAid{0, 0, 0, 0, 0, "", 0, "", 0}, ServiceAid{0, 0, 0, 0, 2, "", 25000, "", 30000},
                      ServiceAid{0, 0, 0, 0, 3, "", 18000, "", 36000}, ServiceAid{5, 0, 5, 0, 2, "", 7500, "", 15000},
                      ServiceAid{0, 0, 0, 15, 3, "", 0, "", 15000}));

}  // namespace
}  // namespace velmora::test
