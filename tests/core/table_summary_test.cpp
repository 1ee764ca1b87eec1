// Sums and counts worked out by the engine: the same Summary gives the same
// rows, of the same types, on every engine.

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace velmora::test {
namespace {

// A value as expected: its kind (whole number, real, text, NULL) matters.
QString shown(const QVariant& value)
{
    // The type is part of what is compared: a whole 2 reads "int 2" and a real 2 reads "real 2",
    // so an engine that gives the right figure in the wrong type fails its case.
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return QStringLiteral("int ") + QString::number(value.toLongLong());
    case QMetaType::Double:
        // Fifteen significant digits hide differences in the last bits of a sum of doubles, and
        // 'g' drops trailing zeros, so 99.0 reads "real 99".
        return QStringLiteral("real ") + QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QString:
        // The quotes keep blanks visible: the six blanks of an empty month differ from ''.
        return u'\'' + value.toString() + u'\'';
    // Only a QVariant without a type counts as NULL; a null QString keeps its type and would read
    // ''.
    case QMetaType::UnknownType:
        return QStringLiteral("NULL");
    default:
        // Other types, a plain int among them, get a mark that no expected row has, so the case
        // fails with the value still readable.
        return QStringLiteral("? ") + value.toString();
    }
}

QStringList shown(const QVector<QVariantList>& rows)
{
    QStringList lines;
    for (const QVariantList& row : rows) {
        QStringList values;
        for (const QVariant& value : row)
            values << shown(value);
        // One line for each row, its values in the order they came; no rows give an empty list.
        lines << values.join(QStringLiteral(", "));
    }
    return lines;
}

// Costs of vehicles, one of them deleted (deleted records take no part).
// USER is a word the server keeps for itself, yet a field here.
template <class Base>
class SummaryOf : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        // this-> is needed because make comes from a base that depends on the template argument.
        costs = this->make({QStringLiteral("COSTS"),
                            {charField(QStringLiteral("KIND"), 3), dateField(QStringLiteral("DAY")),
                             numField(QStringLiteral("COST"), 12, 2), numField(QStringLiteral("MILES"), 6, 0),
                             logicalField(QStringLiteral("PAID")), charField(QStringLiteral("USER"), 4),
                             charField(QStringLiteral("REF"), 8)},
                            {}});
        // The five records that stay add up to 57.75 in cost and 380 miles for MOT, and to 299 and
        // 5 for TAX. The expected rows below rest on these figures.
        add("MOT", QDate(2026, 1, 5), 40.5, 100, true, "b", "ab 12");
        add("MOT", QDate(2026, 1, 20), 10.25, 250, false, "B", "AB12");
        add("TAX", QDate(2026, 1, 9), 200, 0, true, "\u00e9", "xy 9");
        add("MOT", QDate(2026, 2, 1), 7, 30, false, "\u20ac", "");
        // A record without a date: dtos gives blanks for it, DAY itself gives '', and a range of
        // real dates leaves it out.
        add("TAX", QDate(), 99, 5, false, "\U0001F600", "ab1 2");
        add("MOT", QDate(2026, 2, 3), 1000, 7, true, "a", "AB12");
        // This relies on append leaving the table on its new record. Were the record counted, MOT
        // in February would give 2 and 1007 instead of 1 and 7.
        costs->deleteRecord();  // the last one
    }
    void add(const char* kind, const QDate& day, double cost, int miles, bool paid, const char* user,
             const char* ref)
    {
        Record r = costs->blankRecord();
        r.set(QStringLiteral("KIND"), QString::fromUtf8(kind));
        r.set(QStringLiteral("DAY"), day);
        r.set(QStringLiteral("COST"), cost);
        r.set(QStringLiteral("MILES"), miles);
        r.set(QStringLiteral("PAID"), paid);
        r.set(QStringLiteral("USER"), QString::fromUtf8(user));
        r.set(QStringLiteral("REF"), QString::fromUtf8(ref));
        costs->append(r);
    }
    std::unique_ptr<Table> costs;
};

struct SummaryCase {
    const char* name;
    // Filled by position: group expressions, result expressions, condition, then the values for
    // ?1, ?2 and so on, which groups and condition can both refer to.
    Summary summary;
    QStringList rows;  // as shown()
};

// GoogleTest finds this through the namespace of SummaryCase, so the two must stay together; a
// failure then prints the case's name instead of its raw bytes.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

class TableSummary : public SummaryOf<EngineCaseTest<SummaryCase>> {};

TEST_P(TableSummary, givesTheSameRowsOnEveryEngine)
{
    // The lists are compared in order, so rows in another order fail as well.
    EXPECT_EQ(shown(costs->summarise(testCase().summary)), testCase().rows);
}

const QString count = QStringLiteral("COUNT(*)");

// January's MOT sum is 40.5 + 10.25 = 50.75, and the undated group leads because a blank sorts
// before a digit. With 99.5 bound, 100 and 250 miles pass; a bound value rounded to 100 would let
// only 250 through. The normalised match turns "ab 12" and "ab1 2" into AB12. Without groups there
// is one row even when nothing matches, with a count of 0 and a sum of NULL; with groups there is
// none.
VELMORA_ON_EVERY_ENGINE_WITH(
    TableSummary,
    ::testing::Values(
        SummaryCase{"groups in order with their counts and sums",
                    {{QStringLiteral("substr(dtos(DAY), 1, 6)"), QStringLiteral("KIND")},
                     {count, QStringLiteral("SUM(COST)")}},
                    {QStringLiteral("'      ', 'TAX', int 1, real 99"),
                     QStringLiteral("'202601', 'MOT', int 2, real 50.75"),
                     QStringLiteral("'202601', 'TAX', int 1, real 200"),
                     QStringLiteral("'202602', 'MOT', int 1, real 7")}},
        SummaryCase{"dates compared and cut in their stored form",
                    {{QStringLiteral("substr(DAY, 1, 7)")},
                     {count},
                     QStringLiteral("DAY >= ?1 AND DAY <= ?2"),
                     {QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31")}},
                    {QStringLiteral("'2026-01', int 3")}},
        SummaryCase{"a group chosen by bound values; sums of whole numbers stay whole",
                    {{QStringLiteral("CASE KIND WHEN ?1 THEN 0 WHEN ?2 THEN 1 ELSE 2 END")},
                     {QStringLiteral("SUM(MILES)")},
                     QString(),
                     {QStringLiteral("TAX"), QStringLiteral("MOT")}},
                    {QStringLiteral("int 0, int 5"), QStringLiteral("int 1, int 380")}},
        SummaryCase{"text groups in byte order",
                    {{QStringLiteral("trim(USER)")}, {count}},
                    {QStringLiteral("'B', int 1"), QStringLiteral("'b', int 1"), QStringLiteral("'\u00e9', int 1"),
                     QStringLiteral("'\u20ac', int 1"), QStringLiteral("'\U0001F600', int 1")}},
        SummaryCase{"groups made of literal texts in byte order",
                    {{QStringLiteral("CASE WHEN COST > ?1 THEN 'b' ELSE 'B' END")}, {count}, QString(), {50}},
                    {QStringLiteral("'B', int 3"), QStringLiteral("'b', int 2")}},
        SummaryCase{"an empty group comes first",
                    {{QStringLiteral("CASE WHEN KIND = ?1 THEN NULL ELSE KIND END")},
                     {count},
                     QString(),
                     {QStringLiteral("TAX")}},
                    {QStringLiteral("NULL, int 2"), QStringLiteral("'MOT', int 3")}},
        SummaryCase{"truth values and comparisons as 0 and 1",
                    {{QStringLiteral("PAID"), QStringLiteral("COST > ?1")},
                     {count, QStringLiteral("MAX(MILES)")},
                     QString(),
                     {50}},
                    {QStringLiteral("int 0, int 0, int 2, int 250"), QStringLiteral("int 0, int 1, int 1, int 5"),
                     QStringLiteral("int 1, int 0, int 1, int 100"), QStringLiteral("int 1, int 1, int 1, int 0")}},
        SummaryCase{"a truth value bound", {{}, {count}, QStringLiteral("PAID = ?1"), {true}}, {QStringLiteral("int 2")}},
        SummaryCase{"a fraction bound against whole numbers",
                    {{QStringLiteral("MILES > ?1")}, {count}, QString(), {99.5}},
                    {QStringLiteral("int 0, int 3"), QStringLiteral("int 1, int 2")}},
        SummaryCase{"a match on a normalised text, stored dates given back",
                    {{QStringLiteral("KIND"), QStringLiteral("DAY")},
                     {},
                     QStringLiteral("replace(upper(REF), ' ', '') = ?1"),
                     {QStringLiteral("AB12")}},
                    {QStringLiteral("'MOT', '2026-01-05'"), QStringLiteral("'MOT', '2026-01-20'"),
                     QStringLiteral("'TAX', ''")}},
        SummaryCase{"only a condition with bound values",
                    {{},
                     {count, QStringLiteral("SUM(COST)")},
                     QStringLiteral("DAY >= ?1 AND KIND = ?2"),
                     {QStringLiteral("2026-01-10"), QStringLiteral("MOT")}},
                    {QStringLiteral("int 2, real 17.25")}},
        SummaryCase{"a value that looks like SQL stays a value",
                    {{}, {count, QStringLiteral("SUM(COST)")}, QStringLiteral("KIND = ?1"), {QStringLiteral("' OR 1=1 --")}},
                    {QStringLiteral("int 0, NULL")}},
        SummaryCase{"groups without records are not listed",
                    {{QStringLiteral("KIND")}, {}, QStringLiteral("COST > ?1"), {5000}},
                    {}}));

class TableSummaryRefusals : public SummaryOf<EngineTest> {};

TEST_P(TableSummaryRefusals, nothingAskedOrAnUnknownFieldIsRefusedAndATransactionGoesOn)
{
    // A summary with neither groups nor results has nothing to select.
    EXPECT_THROW(costs->summarise({}), TableError);
    EXPECT_THROW(costs->summarise({{QStringLiteral("NOSUCHFIELD")}}), TableError);
    // Some database servers reject everything after a failed statement until the transaction is
    // rolled back. The record added and counted after the refusal shows that this one can still be
    // used.
    costs->inTransaction([&] {
        EXPECT_THROW(costs->summarise({{}, {QStringLiteral("SUM(NOSUCHFIELD)")}}), TableError);
        add("SRV", QDate(2026, 3, 1), 1, 1, false, "c", "");
        // Five records from SetUp and the one just added, seen before the commit.
        EXPECT_EQ(shown(costs->summarise({{}, {count}})), QStringList{QStringLiteral("int 6")});
    });
    // Still 6 after the commit, so the caught refusal did not undo the added record.
    EXPECT_EQ(costs->liveCount(), 6);
}

VELMORA_ON_EVERY_ENGINE(TableSummaryRefusals);

}  // namespace
}  // namespace velmora::test
