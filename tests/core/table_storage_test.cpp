// How field values are stored and read back, and what is refused.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "installed.h"

namespace velmora::test {
namespace {

// Stores accepted values through one table object and reads them back through a second, so the
// result comes from storage and not from the object that wrote it. Accepted and refused values are
// rows of cases: a field definition, the value given, and either the value expected back or part
// of the refusal's reason. Other tests check blank records and how a record guards its fields. The
// last one looks at the stored file through the sqlite3 program instead of the table classes.
struct StoredCase {
    const char* name;
    FieldDef field;
    QVariant given;
    QVariant read;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would show as raw bytes.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class TableStorage : public EngineCaseTest<StoredCase> {};

TEST_P(TableStorage, valueIsStoredByTheFieldsRule)
{
    const StoredCase& c = testCase();
    auto table = make({QStringLiteral("STORE"), {c.field}, {}});
    Record record = table->blankRecord();
    record.set(c.field.name, c.given);
    table->append(record);
    // The writing table has to be gone before the next open, so that nothing it still holds can
    // answer the read.
    table.reset();

    auto reopened = open(QStringLiteral("STORE"));
    EXPECT_EQ(reopened->record().value(c.field.name), c.read);
}

const QString longMemo(10000, u'm');

// A numeric width counts the sign and the point. In 12,2 the value 999999999.99 takes 9 + 1 + 2 =
// 12 characters, and a negative one has room for a digit less. Rounding comes before the width
// check: -0.001 in 4,2 becomes 0.00, which fits, while a kept sign would make five characters. The
// letters äöüß take two bytes each in UTF-8 and still count as four. The picture bytes need their
// length of 7 spelled out, because a C string would end at the zero byte.
VELMORA_ON_EVERY_ENGINE_WITH(
    TableStorage,
    ::testing::Values(StoredCase{"character padded", charField("F", 5), QString("ab"), QString("ab   ")},
                      StoredCase{"character cut", charField("F", 5), QString("abcdefg"), QString("abcde")},
                      StoredCase{"character unset is blanks", charField("F", 3), QVariant(), QString("   ")},
                      StoredCase{"character counts characters not bytes", charField("F", 4), QString::fromUtf8("äöüßx"),
                                 QString::fromUtf8("äöüß")},
                      StoredCase{"character keeps leading blanks", charField("F", 4), QString("  7"), QString("  7 ")},
                      StoredCase{"memo any length", memoField("F"), longMemo, longMemo},
                      StoredCase{"numeric 2,0 holds 99", numField("F", 2, 0), 99, 99.0},
                      StoredCase{"numeric 2,0 holds -9", numField("F", 2, 0), -9, -9.0},
                      StoredCase{"numeric rounds to no decimals", numField("F", 12, 0), 41.6, 42.0},
                      StoredCase{"numeric rounds to its decimals", numField("F", 12, 2), 12.3456, 12.35},
                      StoredCase{"numeric rounds down", numField("F", 12, 2), 12.344, 12.34},
                      StoredCase{"numeric widest with decimals", numField("F", 12, 2), 999999999.99, 999999999.99},
                      StoredCase{"numeric widest negative", numField("F", 12, 2), -99999999.99, -99999999.99},
                      StoredCase{"numeric rounded zero has no sign", numField("F", 4, 2), -0.001, 0.0},
                      StoredCase{"numeric negative below one fills its width", numField("F", 5, 2), -0.5, -0.5},
                      StoredCase{"numeric negative zero has no sign", numField("F", 1, 0), -0.0, 0.0},
                      StoredCase{"numeric from text", numField("F", 5, 1), QString(" 12.5 "), 12.5},
                      StoredCase{"numeric from whole number", numField("F", 10, 0), qint64(1234567890), 1234567890.0},
                      StoredCase{"numeric unset is zero", numField("F", 6, 2), QVariant(), 0.0},
                      StoredCase{"date", dateField("F"), QDate(2024, 2, 29), QDate(2024, 2, 29)},
                      StoredCase{"date from text", dateField("F"), QString("2023-12-31"), QDate(2023, 12, 31)},
                      StoredCase{"date in the first year", dateField("F"), QDate(1, 1, 2), QDate(1, 1, 2)},
                      StoredCase{"date in the last year", dateField("F"), QDate(9999, 12, 31), QDate(9999, 12, 31)},
                      StoredCase{"empty date", dateField("F"), QDate(), QDate()},
                      StoredCase{"logical true", logicalField("F"), true, true},
                      StoredCase{"logical unset is false", logicalField("F"), QVariant(), false},
                      StoredCase{"picture bytes kept", pictureField("F"), QByteArray("\x89PNG\0\x01\xff", 7),
                                 QByteArray("\x89PNG\0\x01\xff", 7)},
                      StoredCase{"picture cleared", pictureField("F"), QByteArray(), QByteArray()}));

struct RefusedCase {
    const char* name;
    FieldDef field;
    QVariant given;
    const char* reasonPart;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class TableRefusedValue : public EngineCaseTest<RefusedCase> {};

TEST_P(TableRefusedValue, isRefusedNamingTableAndFieldAndWritesNothing)
{
    const RefusedCase& c = testCase();
    auto table = make({QStringLiteral("REFUSE"), {charField("KEY", 4), c.field}, {}});
    Record first = table->blankRecord();
    first.set(QStringLiteral("KEY"), QStringLiteral("one"));
    // This good record stays as the witness: after both refusals it must be the single one, with
    // its field still blank.
    table->append(first);

    Record bad = table->blankRecord();
    bad.set(QStringLiteral("KEY"), QStringLiteral("two"));
    // Setting the value is outside the try block, so a Record must take it without complaint; fit
    // and form are judged when the table writes.
    bad.set(c.field.name, c.given);
    try {
        table->append(bad);
        FAIL() << "append was not refused";
    } catch (const TableError& error) {
        EXPECT_EQ(error.table(), QStringLiteral("REFUSE"));
        EXPECT_EQ(error.field(), c.field.name);
        EXPECT_TRUE(error.reason().contains(QLatin1String(c.reasonPart))) << error.what();
    }
    // replace has to hold the value to the same rule as append; otherwise it could get in by
    // changing a stored record.
    EXPECT_THROW(table->replace(c.field.name, c.given), TableError);

    EXPECT_EQ(table->recordCount(), 1);
    EXPECT_EQ(texts(table->rows(), QStringLiteral("KEY")), QStringList{QStringLiteral("one")});
    EXPECT_EQ(table->rows().at(0).value(c.field.name), table->blankRecord().value(c.field.name));
}

// The width is measured after rounding: 99.995 in 5,2 becomes 100.00, six characters. -9.5 in 4,2
// is written -9.50, five characters. 1e19 has 20 digits and would fit 20,0, but it exceeds the
// largest signed 64-bit integer, about 9.22e18, so it gets a reason of its own. A date text in
// year-month-day order is accepted in the cases above, the day-first one here is not.
VELMORA_ON_EVERY_ENGINE_WITH(
    TableRefusedValue,
    ::testing::Values(RefusedCase{"n2_0 refuses 100", numField("N", 2, 0), 100, "does not fit"},
                      RefusedCase{"n2_0 refuses -10", numField("N", 2, 0), -10, "does not fit"},
                      RefusedCase{"n5_2 refuses what rounds wider", numField("N", 5, 2), 99.995, "does not fit"},
                      RefusedCase{"n12_2 refuses 13 characters", numField("N", 12, 2), 9999999999.99, "does not fit"},
                      RefusedCase{"n12_2 refuses wide negative", numField("N", 12, 2), -999999999.99, "does not fit"},
                      RefusedCase{"n4_2 refuses its sign past the width", numField("N", 4, 2), -9.5, "does not fit"},
                      RefusedCase{"n20_0 refuses beyond 64 bits", numField("N", 20, 0), 1e19, "too large"},
                      RefusedCase{"numeric refuses text", numField("N", 6, 0), QString("12a"), "not a number"},
                      RefusedCase{"date refuses other order", dateField("D"), QString("31/12/2024"), "not a date"}));

class TableValues : public EngineTest {};
VELMORA_ON_EVERY_ENGINE(TableValues);

TEST_P(TableValues, blankRecordHoldsEachTypesEmptyValue)
{
    auto table = make(
        {QStringLiteral("BLANKS"),
         {charField("C", 3), numField("N", 5, 1), dateField("D"), logicalField("L"), memoField("M"), pictureField("P")},
         {}});
    table->append();
    const Record record = table->record();
    EXPECT_EQ(record.text(QStringLiteral("C")), QStringLiteral("   "));
    EXPECT_EQ(record.number(QStringLiteral("N")), 0.0);
    EXPECT_TRUE(record.date(QStringLiteral("D")).isNull());
    EXPECT_FALSE(record.logical(QStringLiteral("L")));
    EXPECT_EQ(record.text(QStringLiteral("M")), QString());
    EXPECT_TRUE(record.bytes(QStringLiteral("P")).isEmpty());
    EXPECT_EQ(record.recno(), 1);
}

TEST_P(TableValues, recordRefusesUnknownFieldsAndWrongTypes)
{
    auto table = make({QStringLiteral("TYPES"), {charField("C", 3), dateField("D")}, {}});
    // A blank record is not in the table yet, but it knows the table's name and fields and can
    // refuse by itself.
    Record record = table->blankRecord();
    try {
        record.set(QStringLiteral("NOPE"), 1);
        FAIL() << "set of an unknown field was not refused";
    } catch (const TableError& error) {
        EXPECT_EQ(error.table(), QStringLiteral("TYPES"));
        EXPECT_EQ(error.field(), QStringLiteral("NOPE"));
    }
    EXPECT_THROW(record.value(QStringLiteral("NOPE")), TableError);
    // The typed getters do not convert: a character field is no number and a date is no text.
    EXPECT_THROW(record.number(QStringLiteral("C")), TableError);
    EXPECT_THROW(record.text(QStringLiteral("D")), TableError);
    // Field names are matched regardless of letter case.
    EXPECT_EQ(record.fieldIndex(QStringLiteral("d")), 1);
}

// The file is plain SQLite: another SQLite program sees the values as the
// storage rules say and the tags as indexes.
TEST_F(TableTest, fileIsPlainSqlite)
{
    ASSERT_TRUE(test::installed("sqlite3", "sqlite3"));
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    auto table = make({QStringLiteral("PLAIN"),
                       {charField("C", 4), numField("N", 4, 0), numField("R", 6, 2), dateField("D"), dateField("E"),
                        logicalField("L")},
                       {{QStringLiteral("BYDATE"), QStringLiteral("C || dtos(D)"), false}}});
    Record record = table->blankRecord();
    record.set(QStringLiteral("C"), QStringLiteral("ab"));
    record.set(QStringLiteral("N"), 12);
    record.set(QStringLiteral("R"), 1.5);
    record.set(QStringLiteral("D"), QDate(2024, 1, 31));
    record.set(QStringLiteral("L"), true);
    table->append(record);
    // Closes the table before the other process reads the file.
    table.reset();

    QProcess query;
    // quote() makes trailing blanks visible and tells an empty text from NULL; typeof() shows the
    // storage class, which the printed number alone would not.
    query.start(sqlite, {pathOf(QStringLiteral("PLAIN")),
                         QStringLiteral("SELECT quote(C), typeof(N), N, typeof(R), R, D, quote(E), L, _recno, _deleted "
                                        "FROM PLAIN; SELECT name FROM sqlite_master WHERE type = 'index';")});
    ASSERT_TRUE(query.waitForFinished(30000));
    const QString out = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // C is padded to four characters, N without decimals is an integer and R with two is a real.
    // The unset date E is empty text, not NULL, and a true L is 1. The index is named tag_
    // followed by the tag's name.
    EXPECT_EQ(out, QStringLiteral("'ab  '|integer|12|real|1.5|2024-01-31|''|1|1|0\ntag_BYDATE"));
}

}  // namespace
}  // namespace velmora::test
