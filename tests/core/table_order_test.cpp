// Tag orders, seeks, the cursor and bulk reads.

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace velmora::test {
namespace {

using Strings = QStringList;

// Checks the order in which a table gives its records under a tag, both by moving the cursor and
// by bulk reads, which must agree. Tests build a small table with keyed() or events(), choose a
// tag with setOrder or name it in rows(), and compare record numbers or key texts. Records are
// appended out of key order, so a result left in record order shows up as wrong. The helpers sit
// in a template over the fixture, which lets the same tables serve the engine tests, the seek
// cases and the look at SQLite's query plans.
const QString keyTag = QStringLiteral("K");

// The tables the order tests read, in a fixture Base (an engine's or the
// SQLite files').
template <class Base>
class TableOrderOf : public Base {
protected:
    // A table of one character field KEY with tag K on it (optionally descending).
    std::unique_ptr<Table> keyed(const QVariantList& keys, bool descending = false, int width = 6)
    {
        // The base class depends on the template parameter, so its members are found only through
        // this->.
        auto table = this->make(
            {QStringLiteral("KEYED"), {charField("KEY", width)}, {{keyTag, QStringLiteral("KEY"), descending}}});
        this->appendEach(*table, QStringLiteral("KEY"), keys);
        // The tag is already in force when a test gets the table; one that wants record order has
        // to call setOrder with an empty name.
        table->setOrder(keyTag);
        return table;
    }

    // Events like a register's: ASSETNO, ETYPE, EDATE with VELEVNT1 and a
    // descending tag on the date.
    std::unique_ptr<Table> events()
    {
        auto table =
            this->make({QStringLiteral("EVENTS"),
                        {charField("ASSETNO", 10), dateField("EDATE"), charField("ETYPE", 3), numField("COST", 12, 2)},
                        {{QStringLiteral("VELEVNT1"), QStringLiteral("ASSETNO || ETYPE || dtos(EDATE)"), false},
                         {QStringLiteral("NEWEST"), QStringLiteral("dtos(EDATE)"), true}}});
        // Asset numbers are right-aligned in ten characters, nine blanks and a digit, so as text
        // they sort by number. A whole VELEVNT1 key is 10 + 3 + 8 = 21 characters, such as "
        // 1MOT20230301" for record 4.
        const struct {
            const char* asset;
            QDate date;
            const char* type;
        } rows[] = {
            {"         2", QDate(2023, 5, 1), "MOT"},  // 1
            {"         1", QDate(2024, 3, 1), "TAX"},  // 2
            {"         1", QDate(2022, 3, 1), "MOT"},  // 3
            {"         1", QDate(2023, 3, 1), "MOT"},  // 4
            {"         1", QDate(2023, 3, 1), "MOT"},  // 5: same key as 4
            {"         2", QDate(), "INC"},  // 6
            {"         1", QDate(2023, 3, 1), "MOT"},  // 7: same key as 4
        };
        for (const auto& row : rows) {
            Record record = table->blankRecord();
            record.set(QStringLiteral("ASSETNO"), QString::fromLatin1(row.asset));
            record.set(QStringLiteral("EDATE"), row.date);
            record.set(QStringLiteral("ETYPE"), QString::fromLatin1(row.type));
            table->append(record);
        }
        return table;
    }
};

using TableOrder = TableOrderOf<EngineTest>;
VELMORA_ON_EVERY_ENGINE(TableOrder);

TEST_P(TableOrder, keysCompareByByteValue)
{
    // Blank before digits, digits before upper case, upper before lower,
    // and characters beyond ASCII after all of them.
    auto table = keyed({QStringLiteral("b"), QStringLiteral("Z"), QStringLiteral("1"), QString::fromUtf8("É"),
                        QStringLiteral(" A"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("AB"),
                        QStringLiteral("9")});
    const Strings expected{QStringLiteral(" A"), QStringLiteral("1"),  QStringLiteral("9"),
                           QStringLiteral("A"),  QStringLiteral("AB"), QStringLiteral("Z"),
                           QStringLiteral("a"),  QStringLiteral("b"),  QString::fromUtf8("É")};
    EXPECT_EQ(texts(table->rows(keyTag), QStringLiteral("KEY")), expected);

    Strings walked;
    // The cursor has to visit the records in the order the bulk read gave. Only trailing blanks
    // are cut from the text, so " A" keeps the leading blank that puts it first.
    for (table->goTop(); !table->eof(); table->skip())
        walked.append(texts({table->record()}, QStringLiteral("KEY")).at(0));
    EXPECT_EQ(walked, expected);
}

TEST_P(TableOrder, registrationInLowerCaseSortsAfterUpperCase)
{
    // The key puts one character before the registration: a blank while DISPOSED is empty, Y once
    // it has a date. So 0A, disposed in 2021, comes after ab12cde although a digit sorts before a
    // letter.
    auto table = make({QStringLiteral("ASSETS"),
                       {charField("REGNO", 10), dateField("DISPOSED")},
                       {{QStringLiteral("VELASS4"),
                         QStringLiteral("CASE WHEN DISPOSED = '' THEN ' ' ELSE 'Y' END || REGNO"), false}}});
    const struct {
        const char* regno;
        QDate disposed;
    } rows[] = {{"ZZ99ZZZ", QDate()},
                {"AB12CDE", QDate(2020, 1, 1)},
                {"ab12cde", QDate()},
                {"AA11AAA", QDate()},
                {"0A", QDate(2021, 6, 30)}};
    for (const auto& row : rows) {
        Record record = table->blankRecord();
        record.set(QStringLiteral("REGNO"), QString::fromLatin1(row.regno));
        record.set(QStringLiteral("DISPOSED"), row.disposed);
        table->append(record);
    }
    // In use first, each group by registration; disposed after every one in use.
    EXPECT_EQ(texts(table->rows(QStringLiteral("VELASS4")), QStringLiteral("REGNO")),
              (Strings{"AA11AAA", "ZZ99ZZZ", "ab12cde", "0A", "AB12CDE"}));
}

TEST_P(TableOrder, emptyDateSortsFirst)
{
    auto table = make({QStringLiteral("HOLS"),
                       {dateField("HDATE")},
                       {{QStringLiteral("HOLS"), QStringLiteral("dtos(HDATE)"), false}}});
    appendEach(*table, QStringLiteral("HDATE"), {QDate(2024, 5, 6), QDate(), QDate(2023, 12, 25), QDate(1999, 1, 1)});
    QList<QDate> dates;
    for (const Record& record : table->rows(QStringLiteral("HOLS")))
        dates.append(record.date(QStringLiteral("HDATE")));
    EXPECT_EQ(dates, (QList<QDate>{QDate(), QDate(1999, 1, 1), QDate(2023, 12, 25), QDate(2024, 5, 6)}));
    table->setOrder(QStringLiteral("HOLS"));
    table->goTop();
    // An empty date gives eight blanks in the key, as wide as a real date, and a blank sorts
    // before any digit.
    EXPECT_EQ(table->currentKey(), QStringLiteral("        "));
    table->skip();
    EXPECT_EQ(table->currentKey(), QStringLiteral("19990101"));
}

TEST_P(TableOrder, equalKeysKeepRecordOrderBothWays)
{
    auto table = events();
    // Records 4, 5 and 7 have the same key and stay in record order. Asset 1 comes first with MOT
    // before TAX, then asset 2 with INC before MOT, which gives 3, 4, 5, 7, 2, 6, 1.
    EXPECT_EQ(recnos(table->rows(QStringLiteral("VELEVNT1"))), (QList<qint64>{3, 4, 5, 7, 2, 6, 1}));
    table->setOrder(QStringLiteral("VELEVNT1"));
    EXPECT_EQ(walk(*table), (QList<qint64>{3, 4, 5, 7, 2, 6, 1}));

    // Backwards the same order reversed.
    QList<qint64> back;
    // Skipping back from the first record sets bof but leaves the cursor on it. The loop therefore
    // has to test bof after each skip, or record 3 would be added again and again.
    for (table->goBottom(); !table->bof(); table->skip(-1))
        back.append(table->recno());
    EXPECT_EQ(back, (QList<qint64>{1, 6, 2, 7, 5, 4, 3}));
}

TEST_P(TableOrder, descendingTagRunsNewestFirstWithEqualKeysInRecordOrder)
{
    auto table = events();
    // Descending turns round the keys but not the records within one key: 4, 5, 7 still run
    // upwards. The record without a date has the lowest key and comes last.
    EXPECT_EQ(recnos(table->rows(QStringLiteral("NEWEST"))), (QList<qint64>{2, 1, 4, 5, 7, 3, 6}));
    table->setOrder(QStringLiteral("NEWEST"));
    EXPECT_EQ(walk(*table), (QList<qint64>{2, 1, 4, 5, 7, 3, 6}));
    QList<qint64> back;
    for (table->goBottom(); !table->bof(); table->skip(-1))
        back.append(table->recno());
    // Going backwards is the exact reverse of the walk, so here the equal keys do run 7, 5, 4.
    EXPECT_EQ(back, (QList<qint64>{6, 3, 7, 5, 4, 1, 2}));
}

struct SeekCase {
    const char* name;
    const char* tag;
    const char* key;
    // Zero is also the record number a table reports at end of file, so the test can compare
    // recno() with this field in both outcomes.
    qint64 found;  // 0: not found
};

// GoogleTest calls this to show a case by its name when it reports a parameter.
void PrintTo(const SeekCase& c, std::ostream* os) { *os << c.name; }

// EngineCaseTest supplies testCase(), and the template over it supplies events().
class TableSeek : public TableOrderOf<EngineCaseTest<SeekCase>> {};

TEST_P(TableSeek, findsTheFirstRecordWhoseKeyBeginsWithTheText)
{
    const SeekCase& c = testCase();
    auto table = events();
    table->setOrder(QString::fromLatin1(c.tag));
    const bool found = table->seek(QString::fromLatin1(c.key));
    EXPECT_EQ(found, c.found != 0);
    EXPECT_EQ(table->recno(), c.found);
    EXPECT_EQ(table->eof(), c.found == 0);
}

// The text must match from the very start of the key: "1" finds nothing because the keys begin
// with nine blanks. Where several keys match, the first in tag order wins, so "2023" under the
// descending tag gives record 1, dated 1 May, ahead of the March ones.
VELMORA_ON_EVERY_ENGINE_WITH(TableSeek,
                             ::testing::Values(SeekCase{"whole key", "VELEVNT1", "         1MOT20230301", 4},
                                               SeekCase{"vehicle and kind", "VELEVNT1", "         1MOT", 3},
                                               SeekCase{"vehicle", "VELEVNT1", "         2", 6},
                                               SeekCase{"empty text is the first record", "VELEVNT1", "", 3},
                                               SeekCase{"key with trailing blanks matters", "VELEVNT1", "1", 0},
                                               SeekCase{"no such kind", "VELEVNT1", "         1SRV", 0},
                                               SeekCase{"past every key", "VELEVNT1", "         3", 0},
                                               SeekCase{"descending gives the newest of the year", "NEWEST", "2023", 1},
                                               SeekCase{"descending exact date", "NEWEST", "20240301", 2},
                                               SeekCase{"descending empty date", "NEWEST", "        ", 6},
                                               SeekCase{"descending not found", "NEWEST", "2025", 0}));

TEST_P(TableOrder, seekThenSkipContinuesInOrder)
{
    auto table = events();
    table->setOrder(QStringLiteral("VELEVNT1"));
    ASSERT_TRUE(table->seek(QStringLiteral("         1MOT2023")));
    EXPECT_EQ(table->currentKey(), QStringLiteral("         1MOT20230301"));
    // The seek stops at record 4, the first of three equal keys; three steps lead over 5 and 7 to
    // record 2.
    table->skip(3);
    EXPECT_EQ(table->recno(), 2);
    EXPECT_EQ(table->currentKey(), QStringLiteral("         1TAX20240301"));
    EXPECT_FALSE(table->seek(QStringLiteral("x")));
    EXPECT_TRUE(table->eof());
    // A failed seek leaves the cursor past the end only; the two end flags are both set just for
    // an empty table.
    EXPECT_FALSE(table->bof());
}

TEST_P(TableOrder, seekNeedsATag)
{
    auto table = events();
    // events() sets no order, so there is no key to search.
    EXPECT_THROW(table->seek(QStringLiteral("1")), TableError);
}

TEST_P(TableOrder, skipStopsAtTheEndsLikeXbase)
{
    auto table = keyed({QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")});
    table->goTop();
    // The keys B, A, C are records 1, 2, 3, so in tag order the records run 2, 1, 3.
    EXPECT_EQ(table->recno(), 2);
    EXPECT_FALSE(table->bof());
    EXPECT_FALSE(table->eof());

    table->skip(-1);  // before the first: beginning of file, still on the first
    EXPECT_TRUE(table->bof());
    EXPECT_EQ(table->recno(), 2);
    EXPECT_EQ(table->record().text(QStringLiteral("KEY")), QStringLiteral("A     "));

    // The cursor never left the first record, so two steps from there reach the third, and moving
    // clears bof.
    table->skip(2);
    EXPECT_FALSE(table->bof());
    EXPECT_EQ(table->recno(), 3);
    table->skip();  // past the last: end of file
    EXPECT_TRUE(table->eof());
    EXPECT_EQ(table->recno(), 0);
    EXPECT_EQ(table->record().recno(), 0);
    // At end of file there is still a record to read, numbered 0, with its fields blank at full
    // width.
    EXPECT_EQ(table->record().text(QStringLiteral("KEY")), QStringLiteral("      "));
    table->skip();
    EXPECT_TRUE(table->eof());

    table->skip(-1);  // back from end of file: the last record
    EXPECT_FALSE(table->eof());
    EXPECT_EQ(table->recno(), 3);
    // A step count that goes too far is cut off at the end it runs into: backwards it stops on the
    // first record, forwards it goes past the last.
    table->skip(-10);
    EXPECT_TRUE(table->bof());
    EXPECT_EQ(table->recno(), 2);
    table->skip(10);
    EXPECT_TRUE(table->eof());

    EXPECT_TRUE(table->goRecord(1));
    EXPECT_EQ(table->currentKey(), QStringLiteral("B     "));
    // A record number that does not exist gives false and moves to end of file; the cursor does
    // not stay on record 1.
    EXPECT_FALSE(table->goRecord(9));
    EXPECT_TRUE(table->eof());
}

TEST_P(TableOrder, emptyTableIsAtBothEnds)
{
    auto table = keyed({});
    // The plus sign turns each lambda into a plain function pointer, which gives the three one
    // common type to loop over.
    for (auto move : {+[](Table& t) { t.goTop(); }, +[](Table& t) { t.goBottom(); }, +[](Table& t) { t.skip(-1); }}) {
        move(*table);
        EXPECT_TRUE(table->eof());
        EXPECT_TRUE(table->bof());
        EXPECT_EQ(table->recno(), 0);
    }
    // Changing and deleting need a current record, so unlike reading they throw when there is
    // none.
    EXPECT_THROW(table->replace(QStringLiteral("KEY"), QStringLiteral("x")), TableError);
    EXPECT_THROW(table->deleteRecord(), TableError);
}

TEST_P(TableOrder, setOrderKeepsTheCurrentRecord)
{
    auto table = keyed({QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")});
    table->setOrder(QString());
    ASSERT_TRUE(table->goRecord(3));  // "B"
    table->setOrder(keyTag);
    // Changing the order leaves the cursor on its record; only the neighbours differ. From record
    // 3 the next is 1 by key, and from 1 the next is 2 by record number.
    EXPECT_EQ(table->recno(), 3);
    table->skip();
    EXPECT_EQ(table->recno(), 1);  // "C" follows "B" in key order
    table->setOrder(QString());
    table->skip();
    EXPECT_EQ(table->recno(), 2);  // record order goes on from record 1
}

TEST_P(TableOrder, replacingTheKeyMovesTheRecordInOrder)
{
    auto table = keyed({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    table->goTop();
    table->replace(QStringLiteral("KEY"), QStringLiteral("BB"));
    EXPECT_EQ(table->currentKey(), QStringLiteral("BB    "));
    table->skip();
    // The cursor goes along with the changed record to its new place between B and C, so the next
    // is record 3. Going on from the old place would have given record 2.
    EXPECT_EQ(table->recno(), 3);
    EXPECT_EQ(texts(table->rows(keyTag), QStringLiteral("KEY")), (Strings{"B", "BB", "C"}));
}

TEST_P(TableOrder, bulkReadFollowsTheTagWithPrefixAndLimit)
{
    auto table = events();
    EXPECT_EQ(recnos(table->rows()), (QList<qint64>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(recnos(table->rows(QStringLiteral("VELEVNT1"), QStringLiteral("         1MOT"))),
              (QList<qint64>{3, 4, 5, 7}));
    // The limit counts from the start of the matching range: of the five records for asset 1 the
    // first two are 3 and 4.
    EXPECT_EQ(recnos(table->rows(QStringLiteral("VELEVNT1"), QStringLiteral("         1"), 2)), (QList<qint64>{3, 4}));
    EXPECT_EQ(recnos(table->rows(QStringLiteral("NEWEST"), QStringLiteral("2023"))), (QList<qint64>{1, 4, 5, 7}));
    EXPECT_TRUE(table->rows(QStringLiteral("VELEVNT1"), QStringLiteral("         9")).isEmpty());
    EXPECT_EQ(table->rows(QStringLiteral("velevnt1")).size(), 7);  // tag names ignore letter case
    // The prefix is refused without a tag, even though a plain read in record order is allowed.
    EXPECT_THROW(table->rows(QString(), QStringLiteral("1")), TableError);
}

TEST_P(TableOrder, unknownTagIsRefusedNamingIt)
{
    auto table = events();
    for (auto use :
         {+[](Table& t) { t.setOrder(QStringLiteral("NOTAG")); }, +[](Table& t) { t.rows(QStringLiteral("NOTAG")); }}) {
        try {
            use(*table);
            // FAIL records the failure and returns from the test without throwing, so the handler
            // below sees only the table's own error.
            FAIL() << "unknown tag accepted";
        } catch (const TableError& error) {
            EXPECT_EQ(error.table(), QStringLiteral("EVENTS"));
            // The error gives the tag's name as its field.
            EXPECT_EQ(error.field(), QStringLiteral("NOTAG"));
        }
    }
    // The refused setOrder changed nothing: the table is still in record order.
    EXPECT_EQ(table->order(), QString());
}

// SQLite's own plan of each query of a tag.
using TableOrderSqlite = TableOrderOf<TableTest>;

TEST_F(TableOrderSqlite, everyQueryOfATagUsesItsIndex)
{
    auto table = events();
    for (const QString& tag : {QStringLiteral("VELEVNT1"), QStringLiteral("NEWEST")}) {
        const QStringList plans = table->queryPlan(tag);
        // With no plans the loop below would check nothing and the test would pass.
        ASSERT_FALSE(plans.isEmpty());
        for (const QString& plan : plans) {
            EXPECT_TRUE(plan.contains(QStringLiteral("INDEX tag_") + tag)) << plan.toStdString();
            // SQLite names a temporary B-tree in its plan when it has to sort rows itself, which
            // means the index did not supply the order.
            EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
        }
    }
}

TEST_P(TableOrder, keyExpressionsOfTheRegisterWork)
{
    // The expressions join fields of fixed width, and call functions in either letter case and
    // with blanks inside the brackets. One field has a lower-case name, which its tags use as it
    // stands.
    auto table =
        make({QStringLiteral("EXPRS"),
              {charField("DESIGNATOR", 1), charField("CODE", 2), charField("ASSETNO", 10), dateField("STARTDT"),
               charField("NAMEREF", 30), charField("word", 30)},
              {{QStringLiteral("VELPM"), QStringLiteral("DESIGNATOR || CODE"), false},
               {QStringLiteral("VELUSER1"), QStringLiteral("ASSETNO || dtos(STARTDT) || NAMEREF"), false},
               {QStringLiteral("sound"), QStringLiteral("soundex(word)"), false},
               {QStringLiteral("text"), QStringLiteral("word"), false},
               {QStringLiteral("STARTED"), QStringLiteral("iif(STARTDT = '', 'N', 'Y') || DTOS( STARTDT )"), false}}});
    const struct {
        const char* designator;
        const char* code;
        QDate start;
        const char* name;
        const char* word;
    } rows[] = {{"0", "-1", QDate(2024, 1, 2), "SMITH", "Robert"},
                {"0", "BK", QDate(), "JONES", "Rupert"},
                {"1", "-1", QDate(2023, 1, 2), "ADAMS", "Tyre"}};
    for (const auto& row : rows) {
        Record record = table->blankRecord();
        record.set(QStringLiteral("DESIGNATOR"), QString::fromLatin1(row.designator));
        record.set(QStringLiteral("CODE"), QString::fromLatin1(row.code));
        record.set(QStringLiteral("ASSETNO"), QStringLiteral("         7"));
        record.set(QStringLiteral("STARTDT"), row.start);
        record.set(QStringLiteral("NAMEREF"), QString::fromLatin1(row.name));
        record.set(QStringLiteral("word"), QString::fromLatin1(row.word));
        table->append(record);
    }
    table->setOrder(QStringLiteral("VELPM"));
    ASSERT_TRUE(table->seek(QStringLiteral("0BK")));
    EXPECT_EQ(table->recno(), 2);
    // All three have the same asset number, so the date decides: record 2 without one, then 2023,
    // then 2024.
    EXPECT_EQ(recnos(table->rows(QStringLiteral("VELUSER1"), QStringLiteral("         7"))), (QList<qint64>{2, 3, 1}));
    table->setOrder(QStringLiteral("VELUSER1"));
    table->goTop();
    // The key keeps each field at full width: ten characters of asset number, eight blanks for the
    // empty date, and JONES filled up with 25 blanks to 30.
    EXPECT_EQ(table->currentKey(), QStringLiteral("         7        JONES") + QString(25, u' '));
    // Robert and Rupert both have the Soundex code R163, so they are equal keys in record order;
    // Tyre has another code and is left out.
    EXPECT_EQ(recnos(table->rows(QStringLiteral("sound"), QStringLiteral("R163"))), (QList<qint64>{1, 2}));
    // The keys are N with eight blanks for record 2, then Y20230102 and Y20240102, so the records
    // not started come first.
    EXPECT_EQ(recnos(table->rows(QStringLiteral("STARTED"))), (QList<qint64>{2, 3, 1}));
    table->setOrder(QStringLiteral("STARTED"));
    ASSERT_TRUE(table->seek(QStringLiteral("Y2024")));
    EXPECT_EQ(table->recno(), 1);
}

}  // namespace
}  // namespace velmora::test
