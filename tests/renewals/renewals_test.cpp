/*
 * Checks how renewals are worded, judged for urgency and picked into lists. The first tests build
 * single renewals by hand and need no register; the rest add vehicles and readings to the
 * fixture's tables and ask for lists or for whether anything is overdue. All of them count from
 * kToday, 15/06/2025.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "renewals_fixture.h"

namespace velmora {
namespace {

using test::kToday;
using test::on;
using test::RenewalsTest;
using test::VehicleRow;

// Only the type and due date are set, which is all a renewal by date needs for its words and
// urgency.
Renewal dated(RenewalType type, const char* due)
{
    Renewal renewal;
    renewal.type = type;
    renewal.due = on(due);
    return renewal;
}

// The due date stays empty. Without a forecast the renewal is judged by its mileages alone.
Renewal byMileage(double mileage, double next, const char* forecast = "")
{
    Renewal renewal;
    renewal.type = RenewalType::ServiceByMileage;
    renewal.mileage = mileage;
    renewal.nextMileage = next;
    renewal.forecast = on(forecast);
    return renewal;
}

struct WordsCase {
    Renewal renewal;
    const char* reason;
    Urgency urgency;
};

// The cases pin down which rule wins. A mileage already past the next one is overdue whatever the
// forecast says. Otherwise a forecast supplies the words, but either measure can raise the
// urgency: 9,600 of 10,000 is due although the forecast is March 2027, and a forecast of
// 01/05/2025 is overdue with 5,000 miles still to go. A distance of exactly 14 days is still in
// order.
const WordsCase wordsCases[] = {
    {dated(RenewalType::Mot, "06/06/2025"), "overdue by 9 days", Urgency::Overdue},
    {dated(RenewalType::Tax, "14/06/2025"), "overdue by 1 day", Urgency::Overdue},
    {dated(RenewalType::Insurance, "15/06/2025"), "due today", Urgency::Due},
    {dated(RenewalType::Service, "16/06/2025"), "due in 1 day", Urgency::Due},
    {dated(RenewalType::Mot, "28/06/2025"), "due in 13 days", Urgency::Due},
    {dated(RenewalType::Mot, "29/06/2025"), "due in 14 days", Urgency::InOrder},
    {dated(RenewalType::Tax, "01/07/2025"), "due in 16 days", Urgency::InOrder},
    {byMileage(12000, 10000), "mileage 12,000 past 10,000", Urgency::Overdue},
    {byMileage(12000, 10000, "01/03/2027"), "mileage 12,000 past 10,000", Urgency::Overdue},
    {byMileage(10000, 10000), "mileage 10,000, due at 10,000", Urgency::Due},
    {byMileage(9600, 10000), "mileage 9,600, due at 10,000", Urgency::Due},
    {byMileage(0, 10000, "03/03/2027"), "service by mileage, expected about March 2027", Urgency::InOrder},
    {byMileage(9600, 10000, "03/03/2027"), "service by mileage, expected about March 2027", Urgency::Due},
    {byMileage(0, 10000, "20/06/2025"), "service by mileage, expected about June 2025", Urgency::Due},
    {byMileage(0, 10000, "01/05/2025"), "service by mileage, expected about May 2025", Urgency::Overdue},
    {byMileage(5000, 10000, "01/05/2025"), "service by mileage, expected about May 2025", Urgency::Overdue},
};

TEST(RenewalWordsTest, EachRenewalSaysWhyAndHowUrgentItIs)
{
    const RenewalRules rules{kToday, 14, 1000};
    for (const WordsCase& c : wordsCases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(renewalReason(c.renewal, rules), QString::fromLatin1(c.reason));
        EXPECT_EQ(renewalUrgency(c.renewal, rules), c.urgency);
    }
}

TEST(RenewalWordsTest, TheThresholdsAreTheRegistersOwn)
{
    // 25/06/2025 is 10 days after today, and a threshold has to be greater than the distance: 10
    // leaves it in order, 11 makes it due. The mileages are 4,500 apart and behave the same with
    // 4,500 and 5,000.
    EXPECT_EQ(renewalUrgency(dated(RenewalType::Mot, "25/06/2025"), {kToday, 10, 1000}), Urgency::InOrder);
    EXPECT_EQ(renewalUrgency(dated(RenewalType::Mot, "25/06/2025"), {kToday, 11, 1000}), Urgency::Due);
    EXPECT_EQ(renewalUrgency(byMileage(45500, 50000), {kToday, 14, 4500}), Urgency::InOrder);
    EXPECT_EQ(renewalUrgency(byMileage(45500, 50000), {kToday, 14, 5000}), Urgency::Due);
}

// A small fleet: what each vehicle owes, and what the list makes of it.
class RenewalsListTest : public RenewalsTest {
protected:
    void SetUp() override
    {
        RenewalsTest::SetUp();
        // A next mileage of 0 means REG1 has no service by mileage, only its dates.
        addVehicle({"REG1", "06/06/2025", "01/07/2025", "01/12/2025", "", 5000, 0});
        // Past its MOT date and its next mileage, but disposed, so no list may show it.
        addVehicle({"REG2", "01/01/2025", "", "", "", 90000, 10, "01/02/2025"});
        addVehicle({"REG3", "", "", "", "", 12000, 10000});
        // Only 500 miles short, within the warning distance, yet none of the lists expects it: a
        // mileage of 0 with no readings gives nothing to judge by.
        addVehicle({"REG4", "", "", "", "", 0, 500});
        const QString reg5 = addVehicle({"REG5", "", "", "", "", 0, 20000});
        addVehicle({"REG6", "", "", "", "", 9600, 10000});
        // 50 miles a day from 11/04/2025 reaches 20,000 on 20/07/2025.
        addReading(reg5, "11/04/2025", 15000, "MOT");
        // Added after the later reading, so the forecast has to sort them by date.
        addReading(reg5, "01/01/2025", 10000);
        // Deleted, so it must not count. If it did, REG5 would be a mile short of 20,000 on
        // 01/05/2025, and its forecast would be the next day instead of 20/07/2025.
        addReading(reg5, "01/05/2025", 19999, "INC", true);
    }
};

TEST_F(RenewalsListTest, DueWithinDaysListsWhatIsOverdueOrFallsDueSortedByDate)
{
    // Renewals without a date come first. 30 days reach to 15/07/2025, which leaves out REG5; 35
    // days reach exactly to its 20/07/2025, and the last day counts.
    EXPECT_EQ(test::lines(renewalsDueWithin(30, rules())),
              (QStringList{"REG3 Service by mileage -", "REG6 Service by mileage -", "REG1 MOT 06/06/2025",
                           "REG1 Tax 01/07/2025"}));
    EXPECT_EQ(test::lines(renewalsDueWithin(35, rules())),
              (QStringList{"REG3 Service by mileage -", "REG6 Service by mileage -", "REG1 MOT 06/06/2025",
                           "REG1 Tax 01/07/2025", "REG5 Service by mileage 20/07/2025"}));
}

TEST_F(RenewalsListTest, DueByADateIncludesThatDate)
{
    // The list is sorted by date, so its last entry shows where the limit cuts: a day earlier and
    // the tax of 01/07/2025 is gone.
    EXPECT_EQ(test::lines(renewalsDueBy(on("01/07/2025"), rules())).last(), QStringLiteral("REG1 Tax 01/07/2025"));
    EXPECT_EQ(test::lines(renewalsDueBy(on("30/06/2025"), rules())).last(), QStringLiteral("REG1 MOT 06/06/2025"));
}

TEST_F(RenewalsListTest, FromADateListsEveryDatedRenewalOnOrAfterIt)
{
    // There is no upper limit, so the insurance in December is listed. REG3 and REG6 have no date
    // and are left out.
    EXPECT_EQ(test::lines(renewalsFrom(on("01/07/2025"), rules())),
              (QStringList{"REG1 Tax 01/07/2025", "REG5 Service by mileage 20/07/2025", "REG1 Insurance 01/12/2025"}));
}

TEST_F(RenewalsListTest, ARenewalCarriesItsVehicleAndMileages)
{
    const QVector<Renewal> due = renewalsDueWithin(35, rules());
    // Refers into the list above, which has to stay alive while it is used.
    const Renewal& forecast = due.last();
    EXPECT_EQ(forecast.code, QStringLiteral("%1").arg(5, 10));
    EXPECT_EQ(forecast.regno, QStringLiteral("REG5"));
    // The vehicle's own mileage field, not the 15,000 of its latest reading.
    EXPECT_EQ(forecast.mileage, 0);
    EXPECT_EQ(forecast.nextMileage, 20000);
    EXPECT_EQ(renewalReason(forecast, rules()), QStringLiteral("service by mileage, expected about July 2025"));
}

TEST_F(RenewalsListTest, TheReadingsAreWorkedOutOutsideTheRegister)
{
    // The result is not needed, only what the call leaves behind: the two live readings as they
    // were, and no work table in the register.
    renewalsDueWithin(35, rules());
    EXPECT_EQ(velevent->liveCount(), 2);
    EXPECT_FALSE(test::existsInRegister(QStringLiteral("TMPMILES")));
}

struct OverdueCase {
    const char* what;
    VehicleRow vehicle;
    bool overdue;
};

const OverdueCase overdueCases[] = {
    {"a next date before today", {"A", "", "14/06/2025"}, true},
    {"a next date of today", {"A", "15/06/2025"}, false},
    {"a mileage past the next mileage", {"A", "", "", "", "", 10001, 10000}, true},
    {"a mileage within the warning distance", {"A", "", "", "", "", 9999, 10000}, false},
    {"a mileage and no next mileage", {"A", "", "", "", "", 10001, 0}, false},
    {"a disposed vehicle", {"A", "01/01/2025", "", "", "", 0, 0, "01/02/2025"}, false},
};

TEST_F(RenewalsTest, AnythingOverdueIsAVehicleInServicePastARenewal)
{
    for (const OverdueCase& c : overdueCases) {
        SCOPED_TRACE(c.what);
        // Empties the table between cases, as the test has one register for all of them. Each pass
        // goes back to the top, which relies on goTop passing over deleted records; the loop ends
        // when none is left.
        velasset->inTransaction([&] {
            for (velasset->goTop(); !velasset->eof(); velasset->goTop())
                velasset->deleteRecord();
        });
        addVehicle(c.vehicle);
        EXPECT_EQ(anyRenewalOverdue(rules()), c.overdue);
    }
}

TEST_F(RenewalsTest, AForecastBeforeTodayIsOverdue)
{
    const QString code = addVehicle({"A", "", "", "", "", 0, 12000});
    // 1,000 miles in 100 days is 10 a day, so 12,000 is reached 100 days after 11/04/2025, on
    // 20/07/2025, which is still ahead.
    addReading(code, "01/01/2025", 10000);
    addReading(code, "11/04/2025", 11000);
    EXPECT_FALSE(anyRenewalOverdue(rules()));
    // This reading is already past 12,000, so the forecast becomes its own date, 01/06/2025,
    // before today.
    addReading(code, "01/06/2025", 12500);
    EXPECT_TRUE(anyRenewalOverdue(rules()));
}

TEST_F(RenewalsTest, AnEmptyRegisterHasNothingDue)
{
    EXPECT_TRUE(renewalsDueWithin(365, rules()).isEmpty());
    EXPECT_TRUE(renewalsFrom(kToday, rules()).isEmpty());
    EXPECT_FALSE(anyRenewalOverdue(rules()));
}

}  // namespace
}  // namespace velmora
