/*
 * Checks the functions that read and set a code's text and flag in a table, and the parsing of a
 * number from text. Each fixture test starts from a freshly created table of three rows, which the
 * getters and setters address by designator and code. The tests cover what a missing code reads
 * as, when a row is created, and where the caller's order and record stand afterwards.
 */
#include <gtest/gtest.h>

#include "schema.h"
#include "system_codes.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"

namespace velmora {
namespace {

class SystemCodesTest : public test::TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        velpm = createTableFile(tablePath(folder(QStringLiteral("reg")), QStringLiteral("VELPM")),
                                schema::registerTable(QStringLiteral("VELPM")).def());
        // The order of these calls fixes the record numbers the later tests rely on: "-2" is
        // record 1, "BK" is 2 and "-1" is 3.
        add(QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("SUN,SAT,"), false);
        add(QStringLiteral("0"), QStringLiteral("BK"), QStringLiteral("01/12/2026"), true);
        add(QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("1.01"), false);
    }

    void add(const QString& designator, const QString& code, const QString& descrip, bool flag)
    {
        Record r = velpm->blankRecord();
        r.set(QStringLiteral("DESIGNATOR"), designator);
        r.set(QStringLiteral("CODE"), code);
        r.set(QStringLiteral("DESCRIP"), descrip);
        r.set(QStringLiteral("FLAG"), flag);
        velpm->append(r);
    }

    std::unique_ptr<Table> velpm;
};

TEST_F(SystemCodesTest, ReadsTextAndFlagOfACode)
{
    // Text comes back at the field's full width of 30: the 8 characters here are followed by 22
    // blanks.
    EXPECT_EQ(GETDESCBYREF(*velpm, "0", "-2"), QStringLiteral("SUN,SAT,").leftJustified(30));
    EXPECT_TRUE(GETFLAGBYREF(*velpm, "0", "BK"));
    EXPECT_FALSE(GETFLAGBYREF(*velpm, "0", "-2"));
}

TEST_F(SystemCodesTest, AMissingCodeReadsAsBlanksAndFalseAndIsNotCreated)
{
    EXPECT_EQ(GETDESCBYREF(*velpm, "0", "DT"), QString(30, u' '));
    EXPECT_FALSE(GETFLAGBYREF(*velpm, "0", "AI"));
    EXPECT_EQ(velpm->recordCount(), 3);
}

TEST_F(SystemCodesTest, SettingAMissingCodeCreatesItsRow)
{
    // A setter returns the value as a getter would read it, so "US" comes back with 28 blanks
    // behind it.
    EXPECT_EQ(SETDESCBYREF(*velpm, "0", "DT", "US"), QStringLiteral("US").leftJustified(30));
    EXPECT_TRUE(SETFLAGBYREF(*velpm, "0", "AI", true));
    // The three rows of SetUp plus one each for "DT" and "AI".
    EXPECT_EQ(velpm->recordCount(), 5);
    EXPECT_EQ(GETDESCBYREF(*velpm, "0", "DT"), QStringLiteral("US").leftJustified(30));
    EXPECT_TRUE(GETFLAGBYREF(*velpm, "0", "AI"));
}

TEST_F(SystemCodesTest, SettingAnExistingCodeChangesOnlyThatField)
{
    SETDESCBYREF(*velpm, "0", "BK", "02/12/2026");
    SETFLAGBYREF(*velpm, "0", "-2", true);
    EXPECT_EQ(velpm->recordCount(), 3);
    // The flag was set in SetUp, so this shows that writing the text left it alone.
    EXPECT_TRUE(GETFLAGBYREF(*velpm, "0", "BK"));
    EXPECT_EQ(GETDESCBYREF(*velpm, "0", "BK").trimmed(), QStringLiteral("02/12/2026"));
    EXPECT_EQ(GETDESCBYREF(*velpm, "0", "-2").trimmed(), QStringLiteral("SUN,SAT,"));
    EXPECT_FALSE(SETFLAGBYREF(*velpm, "0", "-2", false));
    EXPECT_FALSE(GETFLAGBYREF(*velpm, "0", "-2"));
}

TEST_F(SystemCodesTest, TextWithQuotesAndPercentSignsIsStoredAsData)
{
    // These 28 characters fit the field's 30, so nothing is cut off and the trimmed text must
    // match exactly.
    const QString text = QStringLiteral("'; DROP TABLE VELPM; -- 100%");
    SETDESCBYREF(*velpm, "0", "-2", text);
    EXPECT_EQ(GETDESCBYREF(*velpm, "0", "-2").trimmed(), text);
    EXPECT_EQ(velpm->recordCount(), 3);
}

TEST_F(SystemCodesTest, TheCallersOrderAndRecordAreKept)
{
    velpm->setOrder(QString());
    velpm->goRecord(2);
    GETDESCBYREF(*velpm, "0", "-1");
    // "DT" has no row yet, so the call appends one and must still bring the table back to record
    // 2.
    SETDESCBYREF(*velpm, "0", "DT", "UK");
    EXPECT_EQ(velpm->order(), QString());
    EXPECT_EQ(velpm->recno(), 2);

    velpm->setOrder(QStringLiteral("VELPM"));
    velpm->goRecord(3);
    SETFLAGBYREF(*velpm, "0", "AI", true);
    EXPECT_EQ(velpm->order(), QStringLiteral("VELPM"));
    EXPECT_EQ(velpm->recno(), 3);
}

TEST_F(SystemCodesTest, FromEndOfFileTheTableIsLeftOnTheRowSought)
{
    // Skipping past the last row leaves no current record to return to, which is the one case
    // where the calls move the table.
    velpm->goBottom();
    velpm->skip();
    ASSERT_TRUE(velpm->eof());
    GETDESCBYREF(*velpm, "0", "-2");
    EXPECT_EQ(velpm->recno(), 1);

    velpm->goBottom();
    velpm->skip();
    // No row has this code, so the row the table is left on is the one just appended.
    SETDESCBYREF(*velpm, "0", "-4", "      2000");
    EXPECT_EQ(velpm->record().text(QStringLiteral("CODE")), QStringLiteral("-4"));
}

// Leading blanks are passed over and reading stops at the first character that cannot continue the
// number, so "1.5.2" gives 1.5; text without a leading number gives 0.
TEST(CodeNumberTest, ReadsTheLeadingNumberOfText)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"        14", 14}, {"0", 0},        {"abc", 0},     {"", 0},
        {"  -3", -3},       {"12 days", 12}, {"1.5.2", 1.5}, {"1.01", 1.01},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(codeNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

}  // namespace
}  // namespace velmora
