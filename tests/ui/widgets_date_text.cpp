/*
 * Checks the conversion between typed text and dates without any controls. parseDateText has three
 * outcomes: no value for refused text, a null QDate for blank text, and otherwise a valid date.
 * Two tables feed the accepted and refused texts through parameterised tests, and the tests after
 * them cover writing, reading back and the century rule. Only the last test touches the program
 * variables, and it resets them itself because no fixture does so here.
 */
#include <gtest/gtest.h>

#include "date_text.h"
#include "program_variables.h"
#include "widgets_fixture.h"

namespace velmora {
namespace {

struct ReadCase {
    const char* text;
    DateOrder order;
    QDate expected;  // null: the empty date
};
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << '[' << c.text << "] " << (c.order == DateOrder::DayFirst ? "day first" : "month first");
}

class DateTextReads : public ::testing::TestWithParam<ReadCase> {};

// An accepted blank also has a value, namely the null date, so has_value() alone does not mean
// that a date was typed. The ASSERT guards the dereference that follows.
TEST_P(DateTextReads, TypedTextGivesTheDate)
{
    const ReadCase& c = GetParam();
    const auto read = parseDateText(QString::fromUtf8(c.text), c.order);
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(*read, c.expected) << c.text;
}

constexpr auto dayFirst = DateOrder::DayFirst;
constexpr auto monthFirst = DateOrder::MonthFirst;

// Without separators the length decides: eight digits such as "05062026" hold a four-digit year,
// six such as "311265" a two-digit one, here 31, 12 and 65 for 1965. "29/02/00" is accepted
// because 00 becomes 2000, which is a leap year. Slashes with only blanks between them count as
// blank.
INSTANTIATE_TEST_SUITE_P(
    BothOrdersAndCenturies, DateTextReads,
    ::testing::Values(
        ReadCase{"05/06/2026", dayFirst, QDate(2026, 6, 5)}, ReadCase{"05/06/2026", monthFirst, QDate(2026, 5, 6)},
        ReadCase{"5/6/2026", dayFirst, QDate(2026, 6, 5)}, ReadCase{"12/31/1999", monthFirst, QDate(1999, 12, 31)},
        ReadCase{"31/12/1999", dayFirst, QDate(1999, 12, 31)},
        // Two-digit years: 00 to 59 are this century, 60 to 99 the last.
        ReadCase{"01/01/00", dayFirst, QDate(2000, 1, 1)}, ReadCase{"01/01/59", dayFirst, QDate(2059, 1, 1)},
        ReadCase{"01/01/60", dayFirst, QDate(1960, 1, 1)}, ReadCase{"01/01/99", dayFirst, QDate(1999, 1, 1)},
        ReadCase{"02/03/25", monthFirst, QDate(2025, 2, 3)},
        // A four-digit year is taken as written.
        ReadCase{"01/01/0059", dayFirst, QDate(59, 1, 1)}, ReadCase{"01/01/1959", dayFirst, QDate(1959, 1, 1)},
        // Digits without separators.
        ReadCase{"05062026", dayFirst, QDate(2026, 6, 5)}, ReadCase{"050626", monthFirst, QDate(2026, 5, 6)},
        ReadCase{"311265", dayFirst, QDate(1965, 12, 31)},
        // Leap days.
        ReadCase{"29/02/2024", dayFirst, QDate(2024, 2, 29)}, ReadCase{"02/29/2000", monthFirst, QDate(2000, 2, 29)},
        ReadCase{"29/02/00", dayFirst, QDate(2000, 2, 29)},
        // Blank is the empty date.
        ReadCase{"", dayFirst, QDate()}, ReadCase{"   ", monthFirst, QDate()},
        ReadCase{"  /  /    ", dayFirst, QDate()}, ReadCase{" 05/06/2026 ", dayFirst, QDate(2026, 6, 5)}));

struct RefusedCase {
    const char* text;
    DateOrder order;
};
void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << '[' << c.text << "] " << (c.order == DateOrder::DayFirst ? "day first" : "month first");
}

class DateTextRefuses : public ::testing::TestWithParam<RefusedCase> {};

// Only the missing value is checked. A null date would fail here, because that is the result for
// blank text.
TEST_P(DateTextRefuses, TextThatIsNoDateIsRefused)
{
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(parseDateText(QString::fromUtf8(c.text), c.order).has_value()) << c.text;
}

// 1900 and 2100 are not leap years, as centuries need to divide by 400. "13/01/2026" is refused
// only because month first makes 13 the month. "0101202" has seven digits, neither six nor eight.
// The signed texts matter because an ordinary integer conversion would accept "+1" as a number.
INSTANTIATE_TEST_SUITE_P(InvalidDates, DateTextRefuses,
                         ::testing::Values(RefusedCase{"29/02/2023", dayFirst}, RefusedCase{"29/02/1900", dayFirst},
                                           RefusedCase{"02/29/2100", monthFirst}, RefusedCase{"31/04/2026", dayFirst},
                                           RefusedCase{"13/01/2026", monthFirst}, RefusedCase{"25/12/2026", monthFirst},
                                           RefusedCase{"00/01/2026", dayFirst}, RefusedCase{"01/00/2026", dayFirst},
                                           RefusedCase{"01/01/0000", dayFirst}, RefusedCase{"01/01/202", dayFirst},
                                           RefusedCase{"01/01/2", dayFirst}, RefusedCase{"001/01/2026", dayFirst},
                                           RefusedCase{"01/01", dayFirst}, RefusedCase{"01/01/2026/1", dayFirst},
                                           RefusedCase{"/01/2026", dayFirst}, RefusedCase{"a1/01/2026", dayFirst},
                                           RefusedCase{"1-1-2026", dayFirst}, RefusedCase{"0101202", dayFirst},
                                           RefusedCase{"-1/01/2026", dayFirst}, RefusedCase{"+1/01/2026", dayFirst}));

TEST(DateText, ShowsTenCharactersInTheOrderAskedAndEmptyForNoDate)
{
    EXPECT_EQ(dateText(QDate(2026, 6, 5), dayFirst), QStringLiteral("05/06/2026"));
    EXPECT_EQ(dateText(QDate(2026, 6, 5), monthFirst), QStringLiteral("06/05/2026"));
    EXPECT_EQ(dateText(QDate(1965, 12, 31), dayFirst), QStringLiteral("31/12/1965"));
    // The year is padded to four digits. Written as "59" it would read back as 2059, whereas
    // "0059" is taken as the year 59.
    EXPECT_EQ(dateText(QDate(59, 1, 1), dayFirst), QStringLiteral("01/01/0059"));
    EXPECT_EQ(dateText(QDate(1, 2, 3), monthFirst), QStringLiteral("02/03/0001"));
    EXPECT_EQ(dateText(QDate(9999, 12, 31), monthFirst), QStringLiteral("12/31/9999"));
    EXPECT_EQ(dateText(QDate(), dayFirst), QString());
}

TEST(DateText, WhatIsShownReadsBackAsTheSameDateInBothOrders)
{
    // The range runs over a year end and the leap day of 2024, 72 days in each order. It includes
    // days such as 5 January, where swapping day and month would give another valid date. A
    // refused text fails as well, since an empty optional never equals a date.
    for (const DateOrder order : {dayFirst, monthFirst}) {
        for (QDate d(2023, 12, 25); d <= QDate(2024, 3, 5); d = d.addDays(1))
            EXPECT_EQ(parseDateText(dateText(d, order), order), d) << dateText(d, order).toStdString();
    }
}

TEST(DateText, CenturyRuleCoversEveryTwoDigitYear)
{
    // The boundary lies between 59, giving 2059, and 60, giving 1960; the ends are 0 for 2000 and
    // 99 for 1999.
    for (int y = 0; y < 100; ++y)
        EXPECT_EQ(yearWithCentury(y), y < 60 ? 2000 + y : 1900 + y) << y;
}

TEST(DateText, DisplayOrderAndStartDateFollowTheProgramVariables)
{
    resetProgramVariables();
    // 4 March is chosen because both its numbers are possible months, so a wrong order would show
    // up as 3 April and not as a refusal.
    pv().startDate = QDate(2026, 3, 4);
    EXPECT_EQ(displayDateOrder(), dayFirst);
    EXPECT_EQ(startDateText(), QStringLiteral("04/03/2026"));
    // Called without an order, parseDateText follows the program variables, so the text read has
    // to change along with the setting.
    EXPECT_EQ(parseDateText(QStringLiteral("04/03/2026")), QDate(2026, 3, 4));
    pv().americanDates = true;
    EXPECT_EQ(displayDateOrder(), monthFirst);
    EXPECT_EQ(startDateText(), QStringLiteral("03/04/2026"));
    EXPECT_EQ(parseDateText(QStringLiteral("03/04/2026")), QDate(2026, 3, 4));
    // The variables outlive the test, and month first left on would change the default order for
    // tests run later in the same process.
    resetProgramVariables();
}

}  // namespace
}  // namespace velmora
