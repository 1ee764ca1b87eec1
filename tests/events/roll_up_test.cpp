/*
 * Runs the roll-up of a vehicle's events into its stored renewal fields and compares what the
 * vehicle's row then holds. A test adds vehicles and events, puts velasset on one vehicle, calls
 * HidProcessDates and reads the current row back through stored(). The selection must come before
 * the call, because the roll-up works on the row velasset stands on. The call returns the names of
 * the fields it wrote, which lets a test tell a rewrite of the same value from no write at all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "events_fixture.h"
#include "roll_up.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Dates are dd/mm/yyyy text, empty for no date. Because of the defaults, a row that names nextMot
// alone also demands that the other dates stay empty and the mileage 0.
struct RollUpCase {
    const char* name;
    const char* firstRegistered;
    QVector<EventRow> events;
    const char* nextMot;
    const char* nextTax = "";
    const char* nextSrv = "";
    qint64 nxtMileage = 0;
    const char* nextIns = "";
};

class RollUpTest : public EventsTest {
protected:
    // Reads the row velasset stands on at the moment of the call, so a test must not move velasset
    // between the roll-up and this.
    NextDates stored()
    {
        const Record vehicle = velasset->record();
        return {vehicle.date(QStringLiteral("NEXTMOT")), vehicle.date(QStringLiteral("NEXTTAX")),
                vehicle.date(QStringLiteral("NEXTSRV")), qint64(vehicle.number(QStringLiteral("NXTMILEAGE"))),
                vehicle.date(QStringLiteral("NEXTINS"))};
    }
};

class RollUpCaseTest : public RollUpTest, public ::testing::WithParamInterface<RollUpCase> {};

TEST_P(RollUpCaseTest, StoresWhatTheLatestEventOfEachTypeSays)
{
    const RollUpCase& c = GetParam();
    // Vehicle 2 goes in first so that vehicle 1 is not the first row added. Its own default MOT
    // would be 01/01/2013, which would show up if the roll-up took the wrong row.
    addVehicle(2, day("01/01/2010"));
    addVehicle(1, day(c.firstRegistered));
    for (const EventRow& event : c.events)
        addEvent(event);
    selectVehicle(1);
    HidProcessDates(*velasset, *velevent);
    const NextDates expected{day(c.nextMot), day(c.nextTax), day(c.nextSrv), c.nxtMileage, day(c.nextIns)};
    const NextDates got = stored();
    EXPECT_EQ(got.nextMot, expected.nextMot) << c.name;
    EXPECT_EQ(got.nextTax, expected.nextTax) << c.name;
    EXPECT_EQ(got.nextSrv, expected.nextSrv) << c.name;
    EXPECT_EQ(got.nxtMileage, expected.nxtMileage) << c.name;
    EXPECT_EQ(got.nextIns, expected.nextIns) << c.name;
}

// The event's own date picks the latest event, not its renewal: the MOT of 10/05/2024 beats the
// one of 01/06/2023 although that one runs to 01/07/2026. The latest event then decides alone, so
// an MOT without a renewal leaves NEXTMOT empty instead of falling back on the three-year default,
// and a service with mileage 0 replaces an earlier 36000. Types match by exact case, so "mot"
// counts for nothing.
INSTANTIATE_TEST_SUITE_P(
    Vehicles, RollUpCaseTest,
    ::testing::Values(
        RollUpCase{"three years after first registration", "15/03/2021", {}, "15/03/2024"},
        RollUpCase{"a leap day first registration", "29/02/2024", {}, "01/03/2027"},
        RollUpCase{"an MOT replaces the default", "15/03/2021", {{"MOT", "20/02/2024", "20/02/2025"}}, "20/02/2025"},
        RollUpCase{"the later-dated MOT decides",
                   "15/03/2021",
                   {{"MOT", "10/05/2024", "10/05/2025"}, {"MOT", "01/06/2023", "01/07/2026"}},
                   "10/05/2025"},
        RollUpCase{"no first registration, no MOT", "", {{"TAX", "01/01/2025", "01/01/2026"}}, "", "01/01/2026"},
        RollUpCase{"the latest MOT without a renewal",
                   "15/03/2021",
                   {{"MOT", "01/03/2023", "01/03/2024"}, {"MOT", "01/03/2024", ""}},
                   ""},
        RollUpCase{
            "a deleted MOT takes no part", "15/03/2021", {{"MOT", "20/02/2024", "20/02/2025", 0, true}}, "15/03/2024"},
        RollUpCase{"the latest service decides the mileage too",
                   "",
                   {{"SRV", "01/01/2023", "01/01/2024", 36000}, {"SRV", "01/06/2024", "01/06/2025", 0}},
                   "",
                   "",
                   "01/06/2025",
                   0},
        RollUpCase{"every type",
                   "15/03/2021",
                   {{"INS", "01/04/2024", "01/04/2025"},
                    {"SRV", "01/02/2024", "01/08/2024", 24000},
                    {"TAX", "01/03/2024", "01/09/2024"},
                    {"MOT", "10/03/2024", "10/03/2025"},
                    {"INS", "01/04/2023", "01/04/2030"}},
                   "10/03/2025",
                   "01/09/2024",
                   "01/08/2024",
                   24000,
                   "01/04/2025"},
        RollUpCase{"incidents and unknown types take no part",
                   "15/03/2021",
                   {{"INC", "01/01/2025", "01/01/2030"},
                    {"XYZ", "02/01/2025", "02/01/2030", 9000},
                    {"mot", "03/01/2025", "03/01/2030"}},
                   "15/03/2024"},
        RollUpCase{
            "another vehicle's events take no part",
            "15/03/2021",
            {{"MOT", "01/01/2025", "01/01/2026", 0, false, 2}, {"SRV", "01/01/2025", "01/01/2026", 500, false, 2}},
            "15/03/2024"},
        RollUpCase{
            "dates past 2099", "15/03/2098", {{"TAX", "01/01/2100", "01/01/2101"}}, "15/03/2101", "01/01/2101"}));

TEST_F(RollUpTest, AddingAndDeletingAnMotMovesTheNextMotAndBack)
{
    addVehicle(1, day("15/03/2021"));
    selectVehicle(1);
    HidProcessDates(*velasset, *velevent);
    EXPECT_EQ(stored().nextMot, day("15/03/2024"));
    addEvent({"MOT", "20/02/2024", "20/02/2025"});
    EXPECT_THAT(HidProcessDates(*velasset, *velevent), ElementsAre("NEXTMOT"));
    EXPECT_EQ(stored().nextMot, day("20/02/2025"));
    // Deletes the row velevent stands on, so this relies on the roll-up having put velevent back
    // on the MOT added above.
    velevent->deleteRecord();
    HidProcessDates(*velasset, *velevent);
    EXPECT_EQ(stored().nextMot, day("15/03/2024"));
}

TEST_F(RollUpTest, WritesOnlyTheFieldsThatDifferInTheirOrder)
{
    addVehicle(1, day("15/03/2021"));
    selectVehicle(1);
    // Already the value the roll-up works out, three years after 15/03/2021, so NEXTMOT must be
    // missing from the returned names.
    velasset->replace(QStringLiteral("NEXTMOT"), day("15/03/2024"));
    // A leftover date with no insurance event behind it has to be cleared, and clearing counts as
    // a write, so NEXTINS is returned too.
    velasset->replace(QStringLiteral("NEXTINS"), day("01/01/2001"));
    velasset->replace(QStringLiteral("MILEAGE"), 51234);
    addEvent({"SRV", "01/02/2024", "01/08/2024", 24000});
    addEvent({"TAX", "01/03/2024", "01/09/2024"});
    EXPECT_THAT(HidProcessDates(*velasset, *velevent), ElementsAre("NEXTTAX", "NEXTSRV", "NXTMILEAGE", "NEXTINS"));
    EXPECT_EQ(stored().nextIns, QDate());
    EXPECT_EQ(velasset->record().number(QStringLiteral("MILEAGE")), 51234);
    EXPECT_EQ(velasset->record().date(QStringLiteral("FIRSTREG")), day("15/03/2021"));
}

// The returned list alone could be empty while rows were still written, so the file's own SQLite
// change counter is compared as well. It goes up when a transaction changes the file.
TEST_F(RollUpTest, RunningTwiceWritesNothingTheSecondTime)
{
    if (registersOnServer())
        GTEST_SKIP() << "reads the change counter of the table's SQLite file";
    addVehicle(1, day("15/03/2021"));
    addEvent({"MOT", "10/05/2024", "10/05/2025"});
    addEvent({"SRV", "01/02/2024", "01/08/2024", 24000});
    selectVehicle(1);
    EXPECT_THAT(HidProcessDates(*velasset, *velevent), ElementsAre("NEXTMOT", "NEXTSRV", "NXTMILEAGE"));
    // Closed before the counter is read, so that the file is read with no table open on it.
    // Reopening loses the place in velasset, hence the second selectVehicle.
    closeTables();
    const quint32 before = changeCounter(tablePath(pv().datalocation, QStringLiteral("VELASSET")));
    openTables();
    selectVehicle(1);
    EXPECT_THAT(HidProcessDates(*velasset, *velevent), IsEmpty());
    closeTables();
    EXPECT_EQ(changeCounter(tablePath(pv().datalocation, QStringLiteral("VELASSET"))), before);
    // A counter of 0 on both readings would satisfy the comparison above without proving anything.
    EXPECT_NE(before, 0u);
}

TEST_F(RollUpTest, IncidentsNeverChangeTheVehicle)
{
    addVehicle(1, day("15/03/2021"));
    selectVehicle(1);
    // Stores the default MOT date first; otherwise the next call would return NEXTMOT and hide
    // whether the incident had an effect.
    HidProcessDates(*velasset, *velevent);
    addEvent({"INC", "01/01/2025"});
    EXPECT_THAT(HidProcessDates(*velasset, *velevent), IsEmpty());
    velevent->deleteRecord();
    EXPECT_THAT(HidProcessDates(*velasset, *velevent), IsEmpty());
}

// With no service event to read, old values are cleared rather than kept, the mileage to 0 along
// with the date.
TEST_F(RollUpTest, WithoutServicesEndsWithNoServiceDateAndMileage)
{
    addVehicle(1, day("15/03/2021"));
    selectVehicle(1);
    velasset->replace(QStringLiteral("NEXTSRV"), day("01/01/2025"));
    velasset->replace(QStringLiteral("NXTMILEAGE"), 36000);
    HidProcessDates(*velasset, *velevent);
    EXPECT_EQ(stored().nextSrv, QDate());
    EXPECT_EQ(stored().nxtMileage, 0);
}

TEST_F(RollUpTest, KeepsBothTablesWhereTheyWere)
{
    addVehicle(1, day("15/03/2021"));
    addVehicle(2, day("15/03/2022"));
    addEvent({"MOT", "10/05/2024", "10/05/2025", 0, false, 2});
    addEvent({"TAX", "10/05/2024", "10/05/2025"});
    selectVehicle(2);
    velevent->setOrder(QString());
    // Record 2 is the TAX row of vehicle 1, not a row of the selected vehicle 2. A roll-up that
    // stayed on the last row it had read, or kept an order of its own, would fail the checks
    // below.
    velevent->goRecord(2);
    HidProcessDates(*velasset, *velevent);
    EXPECT_EQ(velasset->order(), QStringLiteral("VELASS1"));
    EXPECT_EQ(velasset->record().text(QStringLiteral("CODE")), vehicleCode(2));
    EXPECT_EQ(velevent->order(), QString());
    EXPECT_EQ(velevent->recno(), 2);
}

TEST_F(RollUpTest, DoesNothingWithoutACurrentVehicle)
{
    addVehicle(1, day("15/03/2021"));
    velasset->goBottom();
    // One skip past the last row leaves velasset at the end of the table, with no current row.
    // Vehicle 1 would get 15/03/2024 if it were rolled up, so its empty NEXTMOT shows that no
    // other row was picked instead.
    velasset->skip();
    ASSERT_TRUE(velasset->eof());
    EXPECT_THAT(HidProcessDates(*velasset, *velevent), IsEmpty());
    velasset->goTop();
    EXPECT_EQ(stored().nextMot, QDate());
}

}  // namespace
}  // namespace velmora::test
