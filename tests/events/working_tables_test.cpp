/*
 * Exercises the temporary tables that hold one vehicle's events, split by type, and its driver
 * assignments. makeWorkingTables writes empty files into the temporary folder, a WorkingTables
 * object then opens them, and load() fills them from velevent and veluser for one vehicle code.
 * The files must be made before the object exists, since it holds them exclusively from then on. A
 * table and its index tag share one name, and that tag gives the newest-first order the tests read
 * back.
 */
#include <QDir>
#include <QFileInfo>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "event_types.h"
#include "events_fixture.h"
#include "table_file.h"
#include "working_tables.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the order of the fields, so comparing two lists checks names and sequence but not types or
// widths.
QStringList fieldNames(const QVector<FieldDef>& fields)
{
    QStringList names;
    for (const FieldDef& field : fields)
        names.append(field.name);
    return names;
}

// An empty date field comes back as an invalid QDate, which compares equal to QDate().
QVector<QDate> dates(const QVector<Record>& rows, const QString& field)
{
    QVector<QDate> result;
    for (const Record& row : rows)
        result.append(row.date(field));
    return result;
}

class WorkingTablesTest : public EventsTest {
protected:
    // The name serves twice, once to find the table and once as the tag to read it by, so the
    // dates come in tag order.
    QVector<QDate> eventDates(const WorkingTables& tables, const QString& name) const
    {
        return dates(tables.table(name).rows(name), QStringLiteral("EDATE"));
    }
};

TEST_F(WorkingTablesTest, AreMadeEmptyInTempdirWithTheRegisterStructureAndTheirOwnTag)
{
    // With the whole folder gone, makeWorkingTables has to create it as well as the files.
    QDir(pv().tempdir).removeRecursively();
    makeWorkingTables();
    const QStringList eventFields = fieldNames(schema::registerTable(QStringLiteral("VELEVENT")).def().fields);
    const QStringList assignmentFields = fieldNames(schema::registerTable(QStringLiteral("VELUSER")).def().fields);
    for (const QString& name : workingTableNames()) {
        const auto table = openTableFile(tablePath(pv().tempdir, name), OpenMode::Exclusive);
        EXPECT_EQ(fieldNames(table->fields()), name == QStringLiteral("TMPUSER") ? assignmentFields : eventFields)
            << name.toStdString();
        // Asserted rather than expected, because first() on an empty list in the next check would
        // be undefined.
        ASSERT_EQ(table->tags().size(), 1) << name.toStdString();
        EXPECT_EQ(table->tags().first().name, name);
        EXPECT_EQ(table->liveCount(), 0) << name.toStdString();
    }
    EXPECT_THAT(workingTableNames(), ElementsAre("TMPMOT", "TMPTAX", "TMPSRV", "TMPINC", "TMPINS", "TMPUSER"));
}

TEST_F(WorkingTablesTest, ReplaceTablesLeftFromBefore)
{
    makeWorkingTables();
    {
        // The inner block ends this exclusive hold before the tables are made again. The appended
        // blank row is what the second run must get rid of.
        const auto left = openTableFile(tablePath(pv().tempdir, QStringLiteral("TMPMOT")), OpenMode::Exclusive);
        left->append();
    }
    makeWorkingTables();
    EXPECT_EQ(openTableFile(tablePath(pv().tempdir, QStringLiteral("TMPMOT")))->liveCount(), 0);
}

// The key is the number of days left until 31/12/2099, so a later date has a smaller key and sorts
// first. From 01/01/2000 that is 100 years with 25 leap days, 36525, less 1, which gives 36524.
// Leading blanks sort before digits, so text order agrees with number order.
struct KeyCase {
    const char* date;
    const char* key;
};

class NewestFirstKeyTest : public WorkingTablesTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(NewestFirstKeyTest, CountsTheDaysTo31December2099RightAlignedIn12)
{
    makeWorkingTables();
    const auto table = openTableFile(tablePath(pv().tempdir, QStringLiteral("TMPMOT")), OpenMode::Exclusive);
    // The order has to be set before currentKey() is asked for, as the key belongs to the tag in
    // use.
    table->setOrder(QStringLiteral("TMPMOT"));
    Record row = table->blankRecord();
    row.set(QStringLiteral("EDATE"), day(GetParam().date));
    table->append(row);
    EXPECT_EQ(table->currentKey(), QString::fromLatin1(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(Dates, NewestFirstKeyTest,
                         ::testing::Values(KeyCase{"31/12/2099", "           0"}, KeyCase{"30/12/2099", "           1"},
                                           KeyCase{"01/01/2000", "       36524"},
                                           KeyCase{"01/01/1900", "       73048"}));

// The MOT rows go in out of date order, so a table that merely kept the order of arrival would
// fail. The deleted row and the one of vehicle 2 carry the newest MOT dates of all and would come
// first if either slipped in.
TEST_F(WorkingTablesTest, LoadTheVehiclesRowsNewestFirstWithUnknownTypesAmongTheIncidents)
{
    for (const EventRow& event :
         {EventRow{"MOT", "10/05/2024"}, EventRow{"MOT", "01/06/2023"}, EventRow{"MOT", "15/07/2025"},
          EventRow{"TAX", "01/02/2025"}, EventRow{"SRV", "03/03/2024"}, EventRow{"INS", "04/04/2024"},
          EventRow{"INC", "05/05/2020"}, EventRow{"XYZ", "06/06/2022"},
          EventRow{"MOT", "20/08/2025", "", 0, true},  // deleted
          EventRow{"MOT", "21/08/2025", "", 0, false, 2},  // another vehicle
          EventRow{"mot", "07/07/2021"}})
        addEvent(event);
    addAssignment(1, QStringLiteral("SMITH"), day("01/01/2020"));
    addAssignment(1, QStringLiteral("JONES"), day("01/06/2024"));
    addAssignment(2, QStringLiteral("BROWN"), day("01/03/2024"));

    makeWorkingTables();
    WorkingTables tables;
    tables.load(vehicleCode(1), *velevent, *veluser);

    EXPECT_THAT(eventDates(tables, "TMPMOT"), ElementsAre(day("15/07/2025"), day("10/05/2024"), day("01/06/2023")));
    EXPECT_THAT(eventDates(tables, "TMPTAX"), ElementsAre(day("01/02/2025")));
    EXPECT_THAT(eventDates(tables, "TMPSRV"), ElementsAre(day("03/03/2024")));
    EXPECT_THAT(eventDates(tables, "TMPINS"), ElementsAre(day("04/04/2024")));
    // "mot" in lower case is none of the five types.
    EXPECT_THAT(eventDates(tables, "TMPINC"), ElementsAre(day("06/06/2022"), day("07/07/2021"), day("05/05/2020")));
    EXPECT_THAT(dates(tables.table("TMPUSER").rows("TMPUSER"), QStringLiteral("STARTDT")),
                ElementsAre(day("01/06/2024"), day("01/01/2020")));

    // Each on its newest row, with every field copied.
    EXPECT_EQ(tables.table("TMPMOT").record().date(QStringLiteral("EDATE")), day("15/07/2025"));
    // No comment text was given to addEvent; the fixture's text is built from type and date, so it
    // also shows which row was copied.
    EXPECT_EQ(tables.table("TMPMOT").record().text(QStringLiteral("COMMENTS")), QStringLiteral("MOT on 15/07/2025"));
    EXPECT_EQ(tables.table("TMPUSER").record().text(QStringLiteral("NAMEREF")).trimmed(), QStringLiteral("JONES"));
    // Compares addresses: an unknown type must lead to the very same table object as the
    // incidents, not to a copy.
    EXPECT_EQ(&tables.forEventType(QStringLiteral("XYZ")), &tables.table("TMPINC"));
}

// Only TMPMOT is read before the second load, so a TAX row or an assignment of vehicle 1 still
// waiting to be copied would turn up under vehicle 2. Vehicle 3 has no rows at all, which checks
// that all the tables are emptied even when nothing replaces their content.
TEST_F(WorkingTablesTest, LoadingAnotherVehicleEmptiesTheTablesFirst)
{
    addEvent({"MOT", "10/05/2024"});
    addEvent({"TAX", "10/05/2024"});
    addEvent({"SRV", "11/05/2024", "", 0, false, 2});
    addAssignment(1, QStringLiteral("SMITH"), day("01/01/2020"));
    makeWorkingTables();
    WorkingTables tables;
    tables.load(vehicleCode(1), *velevent, *veluser);
    // One table read, the others not yet, when the next vehicle comes.
    EXPECT_THAT(eventDates(tables, "TMPMOT"), ElementsAre(day("10/05/2024")));
    tables.load(vehicleCode(2), *velevent, *veluser);
    EXPECT_THAT(eventDates(tables, "TMPMOT"), IsEmpty());
    EXPECT_THAT(eventDates(tables, "TMPTAX"), IsEmpty());
    EXPECT_THAT(eventDates(tables, "TMPSRV"), ElementsAre(day("11/05/2024")));
    EXPECT_EQ(tables.table("TMPUSER").liveCount(), 0);
    EXPECT_TRUE(tables.table("TMPMOT").eof());
    tables.load(vehicleCode(3), *velevent, *veluser);
    for (const QString& name : workingTableNames())
        EXPECT_EQ(tables.table(name).liveCount(), 0) << name.toStdString();
}

// Past 31/12/2099 the count of days left would turn negative: 01/01/2100 would give -1.
// Right-aligned as text, -1 would sort before the longer number of 15/03/2150, so plain key order
// would list these dates oldest first.
TEST_F(WorkingTablesTest, ListDatesPast2099FirstNewestFirstAndTheEmptyDateLast)
{
    for (const char* date : {"01/01/2024", "", "31/12/2099", "01/06/2100", "15/03/2150", "01/01/2100"})
        addEvent({"MOT", date});
    makeWorkingTables();
    WorkingTables tables;
    tables.load(vehicleCode(1), *velevent, *veluser);
    EXPECT_THAT(eventDates(tables, "TMPMOT"), ElementsAre(day("15/03/2150"), day("01/06/2100"), day("01/01/2100"),
                                                          day("31/12/2099"), day("01/01/2024"), QDate()));
    EXPECT_EQ(tables.table("TMPMOT").record().date(QStringLiteral("EDATE")), day("15/03/2150"));
}

TEST_F(WorkingTablesTest, AnAddedRowTakesItsPlaceByDate)
{
    addEvent({"MOT", "10/05/2022"});
    addEvent({"MOT", "10/05/2024"});
    makeWorkingTables();
    WorkingTables tables;
    tables.load(vehicleCode(1), *velevent, *veluser);
    Record added = tables.table("TMPMOT").blankRecord();
    added.set(QStringLiteral("EDATE"), day("01/01/2023"));
    tables.table("TMPMOT").append(added);
    EXPECT_THAT(eventDates(tables, "TMPMOT"), ElementsAre(day("10/05/2024"), day("01/01/2023"), day("10/05/2022")));
    // append() leaves the table on the new row and reading the rows does not move it, so one skip
    // lands on the next older date, 10/05/2022.
    tables.table("TMPMOT").skip();
    EXPECT_EQ(tables.table("TMPMOT").record().date(QStringLiteral("EDATE")), day("10/05/2022"));
}

TEST_F(WorkingTablesTest, AreHeldExclusivelyWhileOpenInTheirTagOrder)
{
    makeWorkingTables();
    WorkingTables tables;
    for (const QString& name : workingTableNames()) {
        EXPECT_EQ(tables.table(name).order(), name);
        EXPECT_EQ(tables.table(name).mode(), OpenMode::Exclusive);
    }
    // The hold also works against a second open from the same process, even one that does not ask
    // for exclusive use.
    EXPECT_THROW(openTableFile(tablePath(pv().tempdir, QStringLiteral("TMPINS"))), TableError);
    // The register's own tables are not reachable through this object; a name outside the working
    // tables throws instead of returning something empty.
    EXPECT_THROW(tables.table(QStringLiteral("VELEVENT")), std::out_of_range);
}

}  // namespace
}  // namespace velmora::test
