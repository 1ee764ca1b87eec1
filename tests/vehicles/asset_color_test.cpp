/*
 * Checks the rule that colours a row of the vehicle list, in its two forms: one worked out in the
 * program and one as an SQL expression. The rules apply in a fixed order, disposed, then overdue,
 * then due, and a row that meets none is in order. One table of cases feeds the colour, reason and
 * database tests, so a case added there is tried in both forms.
 */
#include <QColor>

#include <gtest/gtest.h>

#include "asset_color.h"
#include "assets_fixture.h"
#include "schema.h"
#include "table.h"
#include "temp_root.h"

namespace velmora {
namespace {

using test::on;

// A fixed day keeps the cases independent of the clock. With a warning period of 14 days, dates
// from 15/06/2025 to 28/06/2025 are due and 29/06/2025 is not.
const QDate today = on("15/06/2025");

// The row lists its values as disposed, next MOT, tax, insurance and service dates, then mileage
// and next mileage. An empty pair of braces is a null date, which raises no warning.
struct ColourCase {
    const char* what;
    AssetColorFields row;
    QColor expected;
};

// The expected colours hold for a period of 14 days and a distance of 1000 only. At a next mileage
// of 20000, 19001 is 999 short and due, while 19000 is exactly 1000 short and in order.
const ColourCase colourCases[] = {
    {"no dates, mileage well below the next mileage", {{}, {}, {}, {}, {}, 1000, 20000}, inOrderColor},
    {"disposed beats an overdue date and mileage",
     {on("01/01/2025"), on("01/01/2020"), {}, {}, {}, 90000, 10},
     disposedColor},
    {"MOT before today", {{}, on("14/06/2025"), {}, {}, {}, 0, 20000}, overdueColor},
    {"tax before today", {{}, {}, on("14/06/2025"), {}, {}, 0, 20000}, overdueColor},
    {"insurance before today", {{}, {}, {}, on("14/06/2025"), {}, 0, 20000}, overdueColor},
    {"service before today", {{}, {}, {}, {}, on("14/06/2025"), 0, 20000}, overdueColor},
    {"a next date of today is due, not overdue", {{}, on("15/06/2025"), {}, {}, {}, 0, 20000}, dueColor},
    {"a date one day inside the warning period", {{}, {}, on("28/06/2025"), {}, {}, 0, 20000}, dueColor},
    {"a date exactly the warning period ahead", {{}, {}, {}, on("29/06/2025"), {}, 0, 20000}, inOrderColor},
    {"mileage above the next mileage", {{}, {}, {}, {}, {}, 20001, 20000}, overdueColor},
    {"mileage equal to the next mileage is due", {{}, {}, {}, {}, {}, 20000, 20000}, dueColor},
    {"mileage just inside the warning distance", {{}, {}, {}, {}, {}, 19001, 20000}, dueColor},
    {"mileage exactly the warning distance short", {{}, {}, {}, {}, {}, 19000, 20000}, inOrderColor},
    {"no service recorded and some miles run", {{}, {}, {}, {}, {}, 1, 0}, overdueColor},
    {"no service recorded and no miles run", {{}, {}, {}, {}, {}, 0, 0}, dueColor},
    {"overdue beats due", {{}, on("20/06/2025"), on("10/06/2025"), {}, {}, 0, 20000}, overdueColor},
};

TEST(AssetColorTest, TheFirstMatchingRuleGivesTheRowsColour)
{
    for (const ColourCase& c : colourCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ASSETCOLOR(c.row, today, 14, 1000), c.expected);
    }
}

TEST(AssetColorTest, TheColoursAreTheFourOfTheRule)
{
    // The exact values are fixed here because the other tests compare with the constants and would
    // still pass if one of them changed.
    EXPECT_EQ(disposedColor, QColor(192, 192, 192));
    EXPECT_EQ(overdueColor, QColor(255, 0, 0));
    EXPECT_EQ(dueColor, QColor(255, 255, 0));
    EXPECT_EQ(inOrderColor, QColor(255, 255, 255));
}

TEST(AssetColorTest, TheThresholdsAreTheOnesGiven)
{
    // The date is 10 days ahead. A period of 10 does not reach it, as the limit itself is outside,
    // but 11 does.
    const AssetColorFields dated{{}, on("25/06/2025"), {}, {}, {}, 0, 50000};
    EXPECT_EQ(ASSETCOLOR(dated, today, 10, 1000), inOrderColor);
    EXPECT_EQ(ASSETCOLOR(dated, today, 11, 1000), dueColor);
    // This one is 50000 - 45500 = 4500 short, so a distance of 4500 leaves it in order and 5000
    // makes it due.
    const AssetColorFields run{{}, {}, {}, {}, {}, 45500, 50000};
    EXPECT_EQ(ASSETCOLOR(run, today, 14, 4500), inOrderColor);
    EXPECT_EQ(ASSETCOLOR(run, today, 14, 5000), dueColor);
}

TEST(AssetColorTest, EveryColouredRowNamesARuleAndAWhiteRowNone)
{
    for (const ColourCase& c : colourCases) {
        SCOPED_TRACE(c.what);
        const AssetStatus status = assetStatus(c.row, today, 14, 1000);
        EXPECT_EQ(status.colour, c.expected);
        // Both sides are true or both false: a row in order has no reason, and a row of another
        // colour must have one.
        EXPECT_EQ(status.reason.isEmpty(), c.expected == inOrderColor) << status.reason.toStdString();
    }
}

struct ReasonCase {
    AssetColorFields row;
    QColor colour;
    const char* reason;
};

TEST(AssetColorTest, TheReasonNamesTheRuleThatGaveTheColour)
{
    // The reason names the rule that won, not the first date found: an MOT due on 20/06/2025 gives
    // way to a tax date already past, or to a mileage already passed. The wording also changes
    // with the count of days: 1 day, 10 days, today, or ago.
    const ReasonCase cases[] = {
        {{{}, on("25/06/2025"), {}, {}, {}, 0, 20000}, dueColor, "MOT due 25/06/2025, in 10 days"},
        {{{}, {}, on("16/06/2025"), {}, {}, 0, 20000}, dueColor, "TAX due 16/06/2025, in 1 day"},
        {{{}, {}, {}, on("15/06/2025"), {}, 0, 20000}, dueColor, "Insurance due 15/06/2025, today"},
        {{{}, {}, {}, {}, on("14/06/2025"), 0, 20000}, overdueColor, "Service due 14/06/2025, 1 day ago"},
        {{{}, on("20/06/2025"), on("10/06/2025"), {}, {}, 0, 20000}, overdueColor, "TAX due 10/06/2025, 5 days ago"},
        {{{}, {}, {}, {}, {}, 12000, 10000}, overdueColor, "Mileage 12,000 past next service at 10,000"},
        {{{}, on("20/06/2025"), {}, {}, {}, 12000, 10000}, overdueColor, "Mileage 12,000 past next service at 10,000"},
        {{{}, {}, {}, {}, {}, 1234567, 1234800},
         dueColor,
         "Mileage 1,234,567 within 1,000 of next service at 1,234,800"},
        {{{}, {}, {}, {}, {}, 0, 0}, dueColor, "Mileage 0 within 1,000 of next service at 0"},
        {{on("01/01/2025"), on("01/01/2020"), {}, {}, {}, 90000, 10}, disposedColor, "Disposed of 01/01/2025"},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.reason);
        const AssetStatus status = assetStatus(c.row, today, 14, 1000);
        EXPECT_EQ(status.colour, c.colour);
        EXPECT_EQ(status.reason, QString::fromUtf8(c.reason));
    }
}

// The database's form of the rule, over a real vehicle table holding every
// row of the cases, gives each row the colour the program's rule gives it,
// whatever the thresholds.
class AssetColorSqlTest : public test::TempRootTest {};

TEST_F(AssetColorSqlTest, TheDatabaseGivesEachRowTheColourOfTheRule)
{
    using namespace schema::field;
    auto velasset = Table::create(TableLocation::folder(folder(QStringLiteral("register"))), schema::table::VELASSET,
                                  schema::registerTable(schema::table::VELASSET).def());
    for (int i = 0; i < int(std::size(colourCases)); ++i) {
        const AssetColorFields& f = colourCases[i].row;
        Record car = velasset->blankRecord();
        // The rows are compared with the cases by position. Padding to ten characters makes the
        // codes sort as numbers; without it 10 would come before 2, and there are 16 cases.
        car.set(CODE, QStringLiteral("%1").arg(i + 1, 10));
        car.set(DISPOSED, f.disposed);
        car.set(NEXTMOT, f.nextMot);
        car.set(NEXTTAX, f.nextTax);
        car.set(NEXTINS, f.nextIns);
        car.set(NEXTSRV, f.nextSrv);
        car.set(MILEAGE, f.mileage);
        car.set(NXTMILEAGE, f.nxtMileage);
        velasset->append(car);
    }
    // The SQL expression gives a number, not a colour, and the order here is its meaning: 0
    // disposed, 1 overdue, 2 due, 3 in order.
    const QColor byKind[] = {disposedColor, overdueColor, dueColor, inOrderColor};
    // Fractions, zero, negative and very large limits are tried because both forms have to agree
    // on them too. The expected colours of the cases do not apply here, so the program's own
    // answer is the measure.
    const struct {
        double period;
        double distance;
    } thresholds[] = {{14, 1000}, {10.5, 4500}, {0, 0}, {-3, -500}, {1e9, 1e9}};
    for (const auto& t : thresholds) {
        SCOPED_TRACE(t.period);
        const AssetColorSql rule = assetColorSql(today, t.period, t.distance);
        const QVector<QVariantList> rows =
            velasset->summarise({{CODE, rule.expression}, {}, QString(), rule.parameters});
        // Stops before the loop if a row is lacking or doubled, since the index is used on both
        // lists.
        ASSERT_EQ(rows.size(), qsizetype(std::size(colourCases)));
        for (int i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(colourCases[i].what);
            EXPECT_EQ(byKind[rows[i][1].toInt()], ASSETCOLOR(colourCases[i].row, today, t.period, t.distance));
        }
    }
}

}  // namespace
}  // namespace velmora
