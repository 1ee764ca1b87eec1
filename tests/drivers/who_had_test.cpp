/*
 * Checks the answer to who had a vehicle on a given day, asked by registration and date. The
 * fixture writes vehicles, drivers and assignments into the register through its own shared
 * handles, and whoHadVehicle is passed none of them. Its answer holds a finding, the assignments
 * covering the day with each driver's other assignments around it, and the vehicle's nearest
 * assignments when none covers the day. whoHadWarning then turns that answer into the text a user
 * reads, or into nothing when one driver is certain.
 */
#include <gtest/gtest.h>

#include "drivers_fixture.h"
#include "who_had.h"

namespace velmora::test {
namespace {

using namespace schema::field;

// An assignment written as text, with dates as dd/MM/yyyy. When end is left out, day turns it into
// a null date, which means the driver still has the vehicle.
struct AssignmentRow {
    const char* regno;
    const char* driver;
    const char* start;
    const char* end = "";
};

// Empty text gives a null date on purpose of the callers: no end, or not disposed. Text that does
// not fit the format also gives an invalid date without any failure, so a mistyped date in a case
// reads as no date.
QDate day(const char* text) { return *text ? QDate::fromString(QString::fromLatin1(text), "dd/MM/yyyy") : QDate(); }

// Vehicles "AB12 CDE" (in service) and "XY34 ZZZ" (disposed), the drivers
// register, and the assignments of each case.
class WhoHadTest : public DriversTest {
protected:
    void SetUp() override
    {
        DriversTest::SetUp();
        // Made, then opened shared as the program's screens open them.
        for (const QString& name : {schema::table::VELASSET, schema::table::VELUSER})
            Table::create(openRegisterLocation(), name, schema::registerTable(name).def());
        velasset = Table::open(openRegisterLocation(), schema::table::VELASSET);
        veluser = Table::open(openRegisterLocation(), schema::table::VELUSER);
        addVehicle(1, "AB12 CDE", "");
        addVehicle(2, "XY34 ZZZ", "01/01/2026");
        // ZOE, who appears in a later case, is not among these drivers, so looking her up finds no
        // record.
        addDriver({"ALICE", "ALICE-NOW"});
        addDriver({"BOB", "BOB-1"});
        addDriver({"DAVE", "DAVE-9"});
    }
    void TearDown() override
    {
        // Closed in reverse of SetUp: these two handles go before the base fixture tears down its
        // own.
        velasset.reset();
        veluser.reset();
        DriversTest::TearDown();
    }
    void addVehicle(int code, const char* regno, const char* disposed)
    {
        Record car = velasset->blankRecord();
        // The field width right-aligns the code in ten characters, so 1 becomes nine blanks and a
        // 1. assign pads ASSETNO the same way, which is what ties an assignment to its vehicle.
        car.set(CODE, QStringLiteral("%1").arg(code, 10));
        car.set(REGNO, QString::fromLatin1(regno));
        car.set(MANUFACT, QStringLiteral("FORD"));
        car.set(DISPOSED, day(disposed));
        velasset->append(car);
    }
    void assign(const AssignmentRow& a)
    {
        Record row = veluser->blankRecord();
        // Only AB12 CDE is recognised; any other registration, a misspelt one included, is booked
        // to vehicle 2.
        row.set(ASSETNO, QString::fromLatin1(a.regno) == QLatin1String("AB12 CDE") ? QStringLiteral("%1").arg(1, 10)
                                                                                   : QStringLiteral("%1").arg(2, 10));
        row.set(NAMEREF, QString::fromLatin1(a.driver));
        row.set(STARTDT, day(a.start));
        row.set(ENDDT, day(a.end));
        veluser->append(row);
    }
    // Empties VELUSER, which takes exclusive use for a moment.
    void clearAssignments()
    {
        // The fixture's own handle must go first, since a table open elsewhere cannot be had
        // exclusively. The exclusive handle is a temporary that closes at the end of its
        // statement, before the shared reopening.
        veluser.reset();
        openInRegister(schema::table::VELUSER, OpenMode::Exclusive)->zap();
        veluser = openInRegister(schema::table::VELUSER);
    }
    // Keeps the order of the list but drops the dates, so two assignments of one driver to one
    // vehicle look alike. That is why a later test compares start dates.
    static QStringList described(const QVector<KeeperAssignment>& list)
    {
        QStringList out;
        for (const KeeperAssignment& a : list)
            out << a.driver + u'@' + a.regno;
        return out;
    }

    std::unique_ptr<Table> velasset;
    std::unique_ptr<Table> veluser;
};

struct Case {
    const char* what;
    std::vector<AssignmentRow> assignments;
    const char* asked;  // registration, 10/03/2026
    WhoHad::Finding finding;
    QStringList keepers;  // driver@regno of the assignments covering the day
    QStringList around;  // driver@regno of the keepers' other assignments
    // The vehicle's own assignments closest to the day on either side; filled only in cases where
    // no assignment covers it.
    QStringList nearest;
};

TEST_F(WhoHadTest, TheAssignmentsCoveringTheDayNameTheDrivers)
{
    using F = WhoHad::Finding;
    // Each case is asked for 10/03/2026. First and last days both count: an end and a start on
    // that day make two covering assignments, while 09/03 and 11/03 leave a gap. The overlapping
    // case enters BOB first and still expects ALICE first, so keepers do not follow the order of
    // entry. An end before its start covers nothing but is still listed as nearest. " x y34zzz "
    // finds XY34 ZZZ only if blanks and letter case are ignored on both sides.
    const Case cases[] = {
        {"open-ended", {{"AB12 CDE", "ALICE", "01/01/2026"}}, "AB12 CDE", F::OneDriver, {"ALICE@AB12 CDE"}, {}, {}},
        {"ending on the day and starting on the day are both covering",
         {{"AB12 CDE", "ALICE", "01/01/2026", "10/03/2026"}, {"AB12 CDE", "BOB", "10/03/2026"}},
         "AB12 CDE",
         F::SeveralAssignments,
         {"ALICE@AB12 CDE", "BOB@AB12 CDE"},
         {},
         {}},
        {"overlapping",
         {{"AB12 CDE", "BOB", "01/03/2026", "31/03/2026"}, {"AB12 CDE", "ALICE", "01/01/2026"}},
         "AB12 CDE",
         F::SeveralAssignments,
         {"ALICE@AB12 CDE", "BOB@AB12 CDE"},
         {},
         {}},
        {"ending the day before and starting the day after",
         {{"AB12 CDE", "ALICE", "01/01/2026", "09/03/2026"}, {"AB12 CDE", "BOB", "11/03/2026"}},
         "AB12 CDE",
         F::NoAssignment,
         {},
         {},
         {"ALICE@AB12 CDE", "BOB@AB12 CDE"}},
        {"an end before the start covers nothing",
         {{"AB12 CDE", "ALICE", "01/03/2026", "01/02/2026"}},
         "AB12 CDE",
         F::NoAssignment,
         {},
         {},
         {"ALICE@AB12 CDE"}},
        {"two vehicles with one driver",
         {{"AB12 CDE", "DAVE", "01/02/2026"},
          {"XY34 ZZZ", "DAVE", "05/03/2026", "20/03/2026"},
          {"XY34 ZZZ", "DAVE", "01/01/2025", "31/12/2025"},
          {"XY34 ZZZ", "DAVE", "01/06/2024", "30/06/2024"},
          {"XY34 ZZZ", "DAVE", "01/04/2026"},
          {"XY34 ZZZ", "DAVE", "01/05/2026"}},
         "AB12 CDE",
         F::OneDriver,
         {"DAVE@AB12 CDE"},
         {"DAVE@XY34 ZZZ", "DAVE@XY34 ZZZ", "DAVE@XY34 ZZZ"},
         {}},
        {"any letter case and blanks, a disposed vehicle too",
         {{"XY34 ZZZ", "BOB", "01/01/2020"}},
         " x y34zzz ",
         F::OneDriver,
         {"BOB@XY34 ZZZ"},
         {},
         {}},
        {"another vehicle's driver is not this one's",
         {{"XY34 ZZZ", "BOB", "01/01/2020"}},
         "ab12cde",
         F::NoAssignment,
         {},
         {},
         {}},
        {"no such registration", {{"AB12 CDE", "ALICE", "01/01/2026"}}, "AB12 CDF", F::NoVehicle, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test and so one register; rows left by the case before would add
        // drivers to this answer.
        clearAssignments();
        for (const AssignmentRow& a : c.assignments)
            assign(a);
        const WhoHad answer = whoHadVehicle(QString::fromLatin1(c.asked), day("10/03/2026"));
        EXPECT_EQ(answer.finding, c.finding);
        QVector<KeeperAssignment> covering;
        QVector<KeeperAssignment> around;
        for (const KeeperOnDay& k : answer.keepers) {
            covering.append(k.assignment);
            // Joined keeper by keeper, so the expected list has to follow the order of the
            // keepers.
            around += k.around;
        }
        EXPECT_EQ(described(covering), c.keepers);
        EXPECT_EQ(described(around), c.around);
        EXPECT_EQ(described(answer.nearest), c.nearest);
        // OneDriver is the only finding without a warning; NoVehicle, NoAssignment and
        // SeveralAssignments must each give a text.
        EXPECT_EQ(whoHadWarning(answer).isEmpty(), c.finding == WhoHad::Finding::OneDriver);
    }
}

TEST_F(WhoHadTest, AroundTheDayMeansTheLastBeforeAnyOtherCoveringAndTheFirstAfter)
{
    assign({"AB12 CDE", "DAVE", "01/02/2026"});
    assign({"XY34 ZZZ", "DAVE", "01/06/2024", "30/06/2024"});
    assign({"XY34 ZZZ", "DAVE", "01/01/2025", "31/12/2025"});
    assign({"XY34 ZZZ", "DAVE", "05/03/2026", "20/03/2026"});
    assign({"XY34 ZZZ", "DAVE", "01/05/2026"});
    // April is entered after May, so the first assignment after the day has to be found by date
    // and not by position.
    assign({"XY34 ZZZ", "DAVE", "01/04/2026"});
    const WhoHad answer = whoHadVehicle(QStringLiteral("AB12CDE"), day("10/03/2026"));
    ASSERT_EQ(answer.keepers.size(), 1);
    QVector<QDate> starts;
    for (const KeeperAssignment& a : answer.keepers[0].around)
        starts << a.start;
    // For 10/03/2026 the 2025 assignment is the last before, 05/03 to 20/03 also covers the day,
    // and 01/04 is the first after. June 2024 and May 2026 lie further out and are dropped; the
    // rest come in order of start.
    EXPECT_EQ(starts, (QVector<QDate>{day("01/01/2025"), day("05/03/2026"), day("01/04/2026")}));
}

TEST_F(WhoHadTest, TheLicenceShownIsTheOneHeldNow)
{
    assign({"AB12 CDE", "ALICE", "01/01/2026", "10/03/2026"});
    assign({"AB12 CDE", "ZOE", "10/03/2026"});
    // replace writes to the current record, so the seek has to land on ALICE first.
    veldrive->seek(QStringLiteral("ALICE"));
    veldrive->replace(LICENCENO, QStringLiteral("ALICE-RENEWED"));
    const WhoHad answer = whoHadVehicle(QStringLiteral("AB12 CDE"), day("10/03/2026"));
    ASSERT_EQ(answer.keepers.size(), 2);
    // The licence is read from the drivers register when asked, not kept with the assignment.
    EXPECT_EQ(answer.keepers[0].licence, QStringLiteral("ALICE-RENEWED"));
    EXPECT_TRUE(answer.keepers[0].inRegister);
    EXPECT_EQ(answer.keepers[1].assignment.driver, QStringLiteral("ZOE"));
    // A driver missing from the register is still a keeper and still counts towards the 2 in the
    // warning.
    EXPECT_FALSE(answer.keepers[1].inRegister);
    EXPECT_EQ(whoHadWarning(answer),
              QStringLiteral("2 driver assignments cover 10/03/2026: check which driver had the vehicle"));
}

TEST_F(WhoHadTest, ADeletedAssignmentTakesNoPart)
{
    assign({"AB12 CDE", "ALICE", "01/01/2026"});
    // deleteRecord acts on the current record and so relies on append having left the handle on
    // the new assignment.
    veluser->deleteRecord();
    const WhoHad answer = whoHadVehicle(QStringLiteral("AB12 CDE"), day("10/03/2026"));
    EXPECT_EQ(answer.finding, WhoHad::Finding::NoAssignment);
    EXPECT_EQ(whoHadWarning(answer), QStringLiteral("No driver assignment covers 10/03/2026"));
}

}  // namespace
}  // namespace velmora::test
