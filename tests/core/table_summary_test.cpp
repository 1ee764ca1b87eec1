#include <gtest/gtest.h>

#include "table_fixture.h"

namespace velmora::test {
namespace {

class TableSummaryTest : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        costs = make({QStringLiteral("COSTS"),
                      {charField(QStringLiteral("KIND"), 3), dateField(QStringLiteral("DAY")),
                       numField(QStringLiteral("COST"), 12, 2)},
                      {}});
        add("MOT", QDate(2026, 1, 5), 40.5);
        add("MOT", QDate(2026, 1, 20), 10.25);
        add("TAX", QDate(2026, 1, 9), 200);
        add("MOT", QDate(2026, 2, 1), 7);
        add("TAX", QDate(), 99);
        add("MOT", QDate(2026, 2, 3), 1000);
        costs->deleteRecord();  // the last one: deleted records take no part
    }
    void add(const char* kind, const QDate& day, double cost)
    {
        Record r = costs->blankRecord();
        r.set(QStringLiteral("KIND"), QString::fromLatin1(kind));
        r.set(QStringLiteral("DAY"), day);
        r.set(QStringLiteral("COST"), cost);
        costs->append(r);
    }
    std::unique_ptr<Table> costs;
};

TEST_F(TableSummaryTest, GroupsComeInOrderWithTheirSumsAndCounts)
{
    const QVector<QVariantList> rows =
        costs->summarise({{QStringLiteral("substr(dtos(DAY), 1, 6)"), QStringLiteral("KIND")},
                          {QStringLiteral("COUNT(*)"), QStringLiteral("SUM(COST)")}});
    const QVector<QVariantList> expected = {
        {QStringLiteral("      "), QStringLiteral("TAX"), 1, 99.0},
        {QStringLiteral("202601"), QStringLiteral("MOT"), 2, 50.75},
        {QStringLiteral("202601"), QStringLiteral("TAX"), 1, 200.0},
        {QStringLiteral("202602"), QStringLiteral("MOT"), 1, 7.0},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0].toString(), expected[i][0].toString()) << i;
        EXPECT_EQ(rows[i][1].toString(), expected[i][1].toString()) << i;
        EXPECT_EQ(rows[i][2].toLongLong(), expected[i][2].toLongLong()) << i;
        EXPECT_DOUBLE_EQ(rows[i][3].toDouble(), expected[i][3].toDouble()) << i;
    }
}

TEST_F(TableSummaryTest, AConditionWithBoundValuesChoosesTheRecords)
{
    // A value that looks like SQL stays a value.
    const QVector<QVariantList> rows = costs->summarise({{},
                                                         {QStringLiteral("COUNT(*)"), QStringLiteral("SUM(COST)")},
                                                         QStringLiteral("DAY >= ?1 AND KIND = ?2"),
                                                         {QStringLiteral("2026-01-10"), QStringLiteral("MOT")}});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toLongLong(), 2);
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 17.25);

    const QVector<QVariantList> none = costs->summarise({{},
                                                         {QStringLiteral("COUNT(*)"), QStringLiteral("SUM(COST)")},
                                                         QStringLiteral("KIND = ?1"),
                                                         {QStringLiteral("' OR 1=1 --")}});
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0][0].toLongLong(), 0);
    EXPECT_FALSE(none[0][1].isValid());  // the sum of nothing is NULL
}

TEST_F(TableSummaryTest, GroupsWithoutRecordsAreNotListedAndNothingAskedIsRefused)
{
    EXPECT_TRUE(costs->summarise({{QStringLiteral("KIND")}, {}, QStringLiteral("COST > ?1"), {5000}}).isEmpty());
    EXPECT_THROW(costs->summarise({}), TableError);
    EXPECT_THROW(costs->summarise({{QStringLiteral("NOSUCHFIELD")}}), TableError);
}

}  // namespace
}  // namespace velmora::test
