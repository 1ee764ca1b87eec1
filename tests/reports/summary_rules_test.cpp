/*
 * Checks the rules behind the report without the screen: which vehicles extractSummary() copies
 * for a given selection, and which "To" date periodEnd() derives from a button and a day. The
 * selection tests use the register of the fixture and read the copied registrations back from
 * TMPASSET. The period tests need no tables, so they use plain TEST with fixed days, which keeps
 * them independent of the clock.
 */
#include <gtest/gtest.h>

#include "program_variables.h"
#include "summary_extraction.h"
#include "summary_fixture.h"
#include "summary_selection.h"
#include "table_file.h"

namespace velmora {
namespace {

const QDate may1(2025, 5, 1);
const QDate may31(2025, 5, 31);

// Sets just the two dates and leaves the tick flags at their defaults: MOT, tax and service on,
// insurance off. An invalid date leaves that side open.
SummarySelection range(QDate from, QDate to) { return {.renewDate = from, .renewDateTo = to}; }

// Takes and returns the selection by value, so `mayOnly` stays unchanged for the other cases of
// the table.
SummarySelection withIns(SummarySelection s)
{
    s.checkIns = true;
    return s;
}

// The kind is passed as a pointer to member, so one helper can untick whichever flag a case names.
SummarySelection without(SummarySelection s, bool SummarySelection::*kind)
{
    s.*kind = false;
    return s;
}

class SummaryRuleTest : public test::SummaryTest {};

// The rule in short: not disposed, and at least one ticked next date that is filled and lies
// within the range, both ends included. So 1 May and 31 May count, while 30 April and 1 June do
// not. A disposal date excludes the vehicle even when it lies in the future, as the 2030 case
// shows, and an empty next date does not match even a range without limits.
TEST_F(SummaryRuleTest, AVehicleIsSelectedWhenATickedNextDateOfItIsInTheRange)
{
    const SummarySelection mayOnly = range(may1, may31);
    const struct {
        const char* what;
        test::Vehicle vehicle;
        SummarySelection selection;
        bool selected;
    } cases[] = {
        {"MOT inside", {.regno = "A", .nextMot = QDate(2025, 5, 10)}, mayOnly, true},
        {"tax inside", {.regno = "A", .nextTax = QDate(2025, 5, 10)}, mayOnly, true},
        {"service inside", {.regno = "A", .nextSrv = QDate(2025, 5, 10)}, mayOnly, true},
        {"on the From date", {.regno = "A", .nextMot = may1}, mayOnly, true},
        {"on the To date", {.regno = "A", .nextTax = may31}, mayOnly, true},
        {"the day before From", {.regno = "A", .nextMot = QDate(2025, 4, 30)}, mayOnly, false},
        {"the day after To", {.regno = "A", .nextSrv = QDate(2025, 6, 1)}, mayOnly, false},
        {"one date out, another in", {.regno = "A", .nextMot = QDate(2024, 1, 1), .nextSrv = may31}, mayOnly, true},
        {"insurance inside, not ticked (the default)", {.regno = "A", .nextIns = QDate(2025, 5, 10)}, mayOnly, false},
        {"insurance inside, ticked", {.regno = "A", .nextIns = QDate(2025, 5, 10)}, withIns(mayOnly), true},
        {"MOT inside, MOT not ticked",
         {.regno = "A", .nextMot = QDate(2025, 5, 10)},
         without(mayOnly, &SummarySelection::checkMot),
         false},
        {"tax inside, tax not ticked",
         {.regno = "A", .nextTax = QDate(2025, 5, 10)},
         without(mayOnly, &SummarySelection::checkTax),
         false},
        {"service inside, service not ticked",
         {.regno = "A", .nextSrv = QDate(2025, 5, 10)},
         without(mayOnly, &SummarySelection::checkSrv),
         false},
        {"disposed, every date inside",
         {.regno = "A",
          .nextMot = may1,
          .nextTax = may1,
          .nextSrv = may1,
          .nextIns = may1,
          .disposed = QDate(2025, 1, 1)},
         withIns(mayOnly),
         false},
        {"disposed, no dates given",
         {.regno = "A", .nextMot = may1, .disposed = QDate(2030, 1, 1)},
         range({}, {}),
         false},
        {"no dates given, any next date", {.regno = "A", .nextSrv = QDate(1990, 1, 1)}, range({}, {}), true},
        {"no dates given, all next dates empty", {.regno = "A"}, withIns(range({}, {})), false},
        {"no dates given, only an unticked date", {.regno = "A", .nextIns = may1}, range({}, {}), false},
        {"only To: long overdue", {.regno = "A", .nextMot = QDate(2001, 1, 1)}, range({}, may31), true},
        {"only To: later", {.regno = "A", .nextMot = QDate(2025, 6, 1)}, range({}, may31), false},
        {"only From: far ahead", {.regno = "A", .nextTax = QDate(2090, 1, 1)}, range(may1, {}), true},
        {"only From: earlier", {.regno = "A", .nextTax = QDate(2025, 4, 30)}, range(may1, {}), false},
        {"empty date with a range", {.regno = "A"}, mayOnly, false},
    };
    // Each case's vehicle is registered under its case number; each case's
    // selection is run over all of them and must take its own vehicle or not.
    QVector<test::Vehicle> vehicles;
    for (size_t i = 0; i < std::size(cases); ++i) {
        vehicles.append(cases[i].vehicle);
        // Replaces the "A" of the table with the case number, which makes the registrations unique
        // and lets a result be traced to its case.
        vehicles.back().regno = QString::number(i);
    }
    addVehicles(vehicles);
    auto velasset = open(QStringLiteral("VELASSET"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        {
            // Made afresh for each case, so rows of the case before are gone, and closed at the
            // end of the block before summaryRegistrations() opens the file again.
            auto tmpasset = makeSummaryTable();
            // The empty last argument means no key poll, so the extraction runs through all
            // vehicles.
            extractSummary(*velasset, *tmpasset, cases[i].selection, {});
        }
        // Only the case's own vehicle is looked at; a selection may well take others too.
        // contains() compares whole strings, so 1 is not found in 11.
        EXPECT_EQ(summaryRegistrations().contains(QString::number(i)), cases[i].selected);
    }
}

// The open range would accept every one of these dates, so the cleared flags alone keep the count
// at 0.
TEST_F(SummaryRuleTest, NoTickedKindSelectsNothing)
{
    addVehicles({{.regno = "A", .nextMot = may1, .nextTax = may1, .nextSrv = may1, .nextIns = may1}});
    SummarySelection none = range({}, {});
    none.checkMot = none.checkTax = none.checkSrv = none.checkIns = false;
    auto velasset = open(QStringLiteral("VELASSET"));
    auto tmpasset = makeSummaryTable();
    EXPECT_EQ(extractSummary(*velasset, *tmpasset, none, {}), 0);
}

// The table has CODE and DISPOSED but none of the next dates. The extraction must throw and not
// treat the absent fields as empty, which would look like a register with nothing due.
TEST_F(SummaryRuleTest, ARuleOverATableWithoutTheNextDatesIsRefused)
{
    const TableDef def{
        QStringLiteral("VELASSET"),
        {{QStringLiteral("CODE"), FieldType::Character, 10}, {QStringLiteral("DISPOSED"), FieldType::Date}},
        {{QStringLiteral("VELASS1"), QStringLiteral("CODE")}}};
    auto bare = createTableFile(pv().tempdir + QStringLiteral("BARE.DBF"), def);
    auto tmpasset = makeSummaryTable();
    EXPECT_THROW(extractSummary(*bare, *tmpasset, SummarySelection(), {}), TableError);
}

// The result is the first day after the period, not its last day. For months that is the first of
// a following month, across the year end too: "Next Month" on 30 November 2025 gives 1 January
// 2026. For weeks it is the first Monday after today, so a Monday gives the one a week later: 19
// May leads to 26 May, while Sunday the 18th leads to the 19th.
TEST(SummaryPeriodTest, ThePeriodButtonsGiveTheEndOfTheirPeriodFromToday)
{
    const struct {
        QDate today;
        SummaryPeriod period;
        QDate to;
    } cases[] = {
        {QDate(2025, 5, 15), SummaryPeriod::ThisMonth, QDate(2025, 6, 1)},
        {QDate(2025, 5, 15), SummaryPeriod::NextMonth, QDate(2025, 7, 1)},
        {QDate(2025, 5, 1), SummaryPeriod::ThisMonth, QDate(2025, 6, 1)},
        {QDate(2025, 5, 31), SummaryPeriod::ThisMonth, QDate(2025, 6, 1)},
        {QDate(2025, 12, 15), SummaryPeriod::ThisMonth, QDate(2026, 1, 1)},
        {QDate(2025, 12, 15), SummaryPeriod::NextMonth, QDate(2026, 2, 1)},
        {QDate(2025, 11, 30), SummaryPeriod::NextMonth, QDate(2026, 1, 1)},
        // 18 May 2025 is a Sunday, 19 May a Monday.
        {QDate(2025, 5, 18), SummaryPeriod::ThisWeek, QDate(2025, 5, 19)},
        {QDate(2025, 5, 18), SummaryPeriod::NextWeek, QDate(2025, 5, 26)},
        {QDate(2025, 5, 19), SummaryPeriod::ThisWeek, QDate(2025, 5, 26)},
        {QDate(2025, 5, 19), SummaryPeriod::NextWeek, QDate(2025, 6, 2)},
        {QDate(2025, 5, 21), SummaryPeriod::ThisWeek, QDate(2025, 5, 26)},
        {QDate(2025, 12, 31), SummaryPeriod::ThisWeek, QDate(2026, 1, 5)},
        {QDate(2025, 12, 31), SummaryPeriod::NextWeek, QDate(2026, 1, 12)},
    };
    for (const auto& c : cases) {
        // The period appears as its number in the trace, since the date alone would not tell apart
        // two cases with the same day.
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " + std::to_string(int(c.period)));
        EXPECT_EQ(periodEnd(c.period, c.today), c.to);
    }
}

TEST(SummaryPeriodTest, NextWeekIsAlwaysSevenDaysAfterThisWeek)
{
    // Runs over fourteen days, from Monday 12 May to Sunday 25 May, so each weekday is met twice.
    for (QDate day(2025, 5, 12); day < QDate(2025, 5, 26); day = day.addDays(1)) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(periodEnd(SummaryPeriod::NextWeek, day), periodEnd(SummaryPeriod::ThisWeek, day).addDays(7));
        EXPECT_EQ(periodEnd(SummaryPeriod::ThisWeek, day).dayOfWeek(), Qt::Monday);
        // Together with the next check this allows a distance of one to seven days: one from a
        // Sunday, seven from a Monday. Being a Monday within those bounds leaves a single possible
        // date for each day.
        EXPECT_GT(periodEnd(SummaryPeriod::ThisWeek, day), day);
        EXPECT_LE(periodEnd(SummaryPeriod::ThisWeek, day), day.addDays(7));
    }
}

}  // namespace
}  // namespace velmora
