// The cursor, order, values and structure of the engine on a server: the
// same meaning as on SQLite files.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>

#include "pg_table_fixture.h"

namespace velmora::test {
namespace {

// Moves cursors through tables with known keys and compares where they stand with what the order,
// the deletions and the structure call for. Records are numbered from one as they are appended, so
// an expected number is a key's place in the list given to keyed(). K and DOWN sort the same field
// upwards and downwards, and an empty tag means record order. Where a test is about what the
// server has stored, or about a table's first use, it closes the table and opens it again. The
// later tests turn to stored values, key expressions and refused definitions.
const QString keyTag = QStringLiteral("K");
const QString downTag = QStringLiteral("DOWN");

class PgCursor : public PgTableTest {
protected:
    // KEY C(6) with an ascending and a descending tag, one record per key.
    std::unique_ptr<PgTableEngine> keyed(const QVariantList& keys)
    {
        auto table = makePg({QStringLiteral("KEYED"),
                             {charField("KEY", 6), numField("N", 6, 0)},
                             {{keyTag, QStringLiteral("KEY"), false}, {downTag, QStringLiteral("KEY"), true}}});
        // N is left blank in these records and reads as 0.
        appendEach(*table, QStringLiteral("KEY"), keys);
        return table;
    }
    static QList<qint64> walkBack(PgTableEngine& table)
    {
        QList<qint64> seen;
        // Both checks are needed: skipping back from the first record stays on it and sets bof(),
        // so eof() alone would not end the loop, while in an empty table goBottom() is at end of
        // file at once.
        for (table.goBottom(); !table.eof() && !table.bof(); table.skip(-1))
            seen.append(table.recno());
        return seen;
    }
};

TEST_F(PgCursor, walksEveryOrderForwardAndBackAcrossFetchedBatches)
{
    // Enough records for several growing batches, keys out of record order
    // and repeated, so equal keys go by record number.
    QVariantList keys;
    // 37 and 100 share no factor, so each of the 100 keys comes up three times: records 1 to 4 get
    // K000, K037, K074 and K011, and K000 returns at records 101 and 201.
    for (int i = 0; i < 300; ++i)
        keys.append(QStringLiteral("K%1").arg((i * 37) % 100, 3, 10, QChar(u'0')));
    auto table = keyed(keys);
    for (const QString& tag : {QString(), keyTag, downTag}) {
        table->setOrder(tag);
        // rows() fetches the whole order in one call, which checks the walks made step by step
        // below.
        const QList<qint64> expected = recnos(table->rows(tag, QString(), -1));
        ASSERT_EQ(expected.size(), 300);
        EXPECT_EQ(walk(*table), expected) << tag.toStdString();
        QList<qint64> reversed(expected.rbegin(), expected.rend());
        EXPECT_EQ(walkBack(*table), reversed) << tag.toStdString();
    }
    table->setOrder(keyTag);
    QList<qint64> ordered = recnos(table->rows(keyTag, QString(), -1));
    table->goTop();
    // One long skip has to land where single steps would. The list counts from 0, so 250 on from
    // the top is ordered[250], and 100 back from there is ordered[150].
    table->skip(250);
    EXPECT_EQ(table->recno(), ordered[250]);
    table->skip(-100);
    EXPECT_EQ(table->recno(), ordered[150]);
}

TEST_F(PgCursor, endsAndBeginningsOfTheFile)
{
    // B, A, C are records 1, 2, 3, so K runs 2, 1, 3.
    auto table = keyed({"B", "A", "C"});
    table->setOrder(keyTag);
    table->goBottom();
    EXPECT_EQ(table->record().text(QStringLiteral("KEY")), QStringLiteral("C     "));
    table->skip(1);
    EXPECT_TRUE(table->eof());
    // At end of file there is no current record: the number is 0, and record() still answers, with
    // a record numbered 0.
    EXPECT_EQ(table->recno(), 0);
    EXPECT_EQ(table->record().recno(), 0);
    table->skip(-1);  // back from end of file: the last record
    EXPECT_EQ(table->recno(), 3);
    table->goTop();
    table->skip(-1);  // before the first: stays on it
    EXPECT_TRUE(table->bof());
    EXPECT_EQ(table->recno(), 2);

    auto empty = makePg({QStringLiteral("EMPTY"), {charField("KEY", 6)}, {{keyTag, QStringLiteral("KEY"), false}}});
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
    // With no last record to go back to, the cursor stays at end of file.
    empty->skip(-1);
    EXPECT_TRUE(empty->eof());
}

// What a table just opened, its order set to K, answers first: it stands
// on the first record in record order until moved.
struct FirstUseCase {
    const char* what;
    std::function<QString(PgTableEngine&)> use;
    const char* answer;
};

TEST_F(PgCursor, aTableOpenedStandsOnItsFirstRecordWhateverIsAskedFirst)
{
    const auto key = [](PgTableEngine& t) { return t.record().text(QStringLiteral("KEY")).trimmed(); };
    // Takes truth values as well, so true reads as "1" and false as "0".
    const auto number = [](qint64 n) { return QString::number(n); };
    // C, A, D, B are records 1 to 4. The cursor begins on C, first in record order, not on A,
    // first in K; yet skips follow K, so one on from C is D and one back is B.
    const FirstUseCase cases[] = {
        {"recno", [&](PgTableEngine& t) { return number(t.recno()); }, "1"},
        {"eof", [&](PgTableEngine& t) { return number(t.eof()); }, "0"},
        {"bof", [&](PgTableEngine& t) { return number(t.bof()); }, "0"},
        {"record", key, "C"},
        {"value", [&](PgTableEngine& t) { return t.value(QStringLiteral("KEY")).toString().trimmed(); }, "C"},
        {"key", [&](PgTableEngine& t) { return t.currentKey().trimmed(); }, "C"},
        {"skip on in K", [&](PgTableEngine& t) { return t.skip(1), key(t); }, "D"},
        {"skip back in K", [&](PgTableEngine& t) { return t.skip(-1), key(t); }, "B"},
        {"replace",
         [&](PgTableEngine& t) {
             // The answer joins the new N with the key, "7C", so it shows both that the value was
             // written and that the cursor stayed.
             t.replace(QStringLiteral("N"), 7);
             return number(t.record().value(QStringLiteral("N")).toLongLong()) + key(t);
         },
         "7C"},
        {"delete",
         [&](PgTableEngine& t) {
             // Deleting C leaves 3 live records and the seek for it fails with 0, hence "30".
             t.deleteRecord();
             return QString::number(t.liveCount()) + number(t.seek(QStringLiteral("C")));
         },
         "30"},
        {"a tag added",
         [&](PgTableEngine& t) {
             // Adding a tag must not move the cursor off record 1.
             t.addTag({QStringLiteral("N"), QStringLiteral("N"), false});
             return number(t.recno()) + key(t);
         },
         "1C"},
        {"goBottom", [&](PgTableEngine& t) { return t.goBottom(), key(t); }, "D"},
        {"seek", [&](PgTableEngine& t) { return t.seek(QStringLiteral("B")), key(t); }, "B"},
    };
    keyed({"C", "A", "D", "B"}).reset();
    for (const FirstUseCase& c : cases) {
        // Opened afresh for each case, so that its use is the first thing asked after setOrder().
        auto table = openPg(QStringLiteral("KEYED"), OpenMode::Exclusive);
        table->setOrder(keyTag);
        EXPECT_EQ(c.use(*table), QString::fromLatin1(c.answer)) << c.what;
        // Closed before the next line opens the same table exclusively.
        table.reset();
        // Each case on the table as it was.
        auto restore = openPg(QStringLiteral("KEYED"), OpenMode::Exclusive);
        // Zapping starts the numbers again at one, so C is record 1 for the next case too.
        restore->zap();
        appendEach(*restore, QStringLiteral("KEY"), {"C", "A", "D", "B"});
    }

    // An empty table opened is at both ends, also once an order is set.
    makePg({QStringLiteral("EMPTY"), {charField("KEY", 6)}, {{keyTag, QStringLiteral("KEY"), false}}}).reset();
    // No record can be stood on here, so each question must have an answer without one: number 0
    // and an empty key.
    auto empty = openPg(QStringLiteral("EMPTY"));
    empty->setOrder(keyTag);
    EXPECT_TRUE(empty->bof());
    EXPECT_TRUE(empty->eof());
    EXPECT_EQ(empty->recno(), 0);
    EXPECT_EQ(empty->record().recno(), 0);
    EXPECT_EQ(empty->currentKey(), QString());
}

TEST_F(PgCursor, aTableOpenedFindsItsFirstRecordWhenFirstAskedNotBefore)
{
    // Records deleted by another user after the open and before the first
    // read are not stood on.
    keyed({"C", "A", "D"}).reset();
    // Nothing is asked of the reader until the writer has deleted record 1; a position fixed at
    // the open would still give 1 below.
    auto reader = openPg(QStringLiteral("KEYED"));
    auto writer = openPg(QStringLiteral("KEYED"));
    ASSERT_TRUE(writer->goRecord(1));
    writer->deleteRecord();
    EXPECT_EQ(reader->recno(), 2);
    EXPECT_EQ(reader->record().text(QStringLiteral("KEY")).trimmed(), QStringLiteral("A"));
}

TEST_F(PgCursor, aRecordGoneBackToAndRowsReadAgainAreKeptForTheTurnUnlessThisProcessWrites)
{
    // A, B, AB are records 1, 2, 3; the key prefix A used below takes 1 and 3, hence two numbers
    // in each list.
    keyed({"A", "B", "AB"}).reset();
    auto reader = openPg(QStringLiteral("KEYED"));
    reader->setOrder(keyTag);
    // Another user's write, unseen by this process's tables.
    const auto elsewhere = [&](int n) {
        // Goes straight to the server and past the table engine, so this process has no sign that
        // what it has read is out of date. It sets N in the whole table.
        PgServer::shared().exec(QStringLiteral("UPDATE %1.keyed SET n = %2").arg(where().schema()).arg(n));
    };
    const auto number = [&] { return reader->value(QStringLiteral("N")).toLongLong(); };
    const auto rowNumbers = [&] {
        QList<qint64> numbers;
        for (const Record& row : reader->rows(keyTag, QStringLiteral("A"), -1))
            numbers.append(row.value(QStringLiteral("N")).toLongLong());
        return numbers;
    };
    // Begins a new turn of the event loop, so that the reads that follow are kept from a known
    // point.
    QCoreApplication::processEvents();
    ASSERT_TRUE(reader->goRecord(2));
    EXPECT_EQ(number(), 0);
    EXPECT_EQ(rowNumbers(), (QList<qint64>{0, 0}));
    elsewhere(5);
    // The server now holds 5, but within the same turn the record and the rows still give the 0
    // read before.
    ASSERT_TRUE(reader->goRecord(2));
    EXPECT_EQ(number(), 0);
    EXPECT_EQ(rowNumbers(), (QList<qint64>{0, 0}));
    // Once back in the event loop both are read again.
    QCoreApplication::processEvents();
    ASSERT_TRUE(reader->goRecord(2));
    EXPECT_EQ(number(), 5);
    EXPECT_EQ(rowNumbers(), (QList<qint64>{5, 5}));
    // A write of this process through any of its tables is seen at once.
    auto writer = openPg(QStringLiteral("KEYED"));
    ASSERT_TRUE(writer->goRecord(1));
    // The writer is another object than the reader, so the write must drop what the reader keeps
    // as well. Record 1 becomes 9 and record 3 keeps the 5 from before; no pass through the event
    // loop is needed.
    writer->replace(QStringLiteral("N"), 9);
    EXPECT_EQ(rowNumbers(), (QList<qint64>{9, 5}));
    ASSERT_TRUE(reader->goRecord(1));
    EXPECT_EQ(number(), 9);
}

// One seek in the order of tag; a found of 0 matches the number recno() gives at end of file.
struct SeekCase {
    const char* tag;
    const char* sought;
    qint64 found;  // 0: end of file
};

TEST_F(PgCursor, seekFindsTheFirstRecordWhoseKeyBeginsWithTheText)
{
    auto table = keyed({"AB", "ABC", "B", "AB", "ABD"});
    // K runs 1, 4, 2, 5, 3 and DOWN runs 3, 5, 2, 1, 4: equal keys go by rising record number in
    // both. So AB finds 1 in K but ABD, record 5, in DOWN. Keys are filled with blanks to 6
    // characters, so "AB " passes over ABC and ABD. Empty text fits the first key, and case
    // counts.
    const SeekCase cases[] = {
        {"K", "AB", 1},   {"K", "ABC", 2}, {"K", "AB ", 1},  {"K", "ABD", 5},   {"K", "AC", 0},
        {"K", "", 1},     {"K", "B", 3},   {"K", "BB", 0},   {"DOWN", "AB", 5}, {"DOWN", "AB ", 1},
        {"DOWN", "B", 3}, {"K", "ab", 0},  {"DOWN", "C", 0},
    };
    // One table serves each case in turn, so a seek also has to work from wherever the last one
    // ended, end of file included.
    for (const SeekCase& c : cases) {
        table->setOrder(QString::fromLatin1(c.tag));
        EXPECT_EQ(table->seek(QString::fromLatin1(c.sought)), c.found != 0) << c.tag << " " << c.sought;
        EXPECT_EQ(table->recno(), c.found) << c.tag << " " << c.sought;
        EXPECT_EQ(table->eof(), c.found == 0);
    }
    // Without a tag there are no keys to compare, so the seek is an error and not merely a miss.
    table->setOrder(QString());
    EXPECT_EQ(failure([&] { table->seek(QStringLiteral("A")); }), QStringLiteral("seek needs an order: no tag is set"));
}

TEST_F(PgCursor, deletedRecordsAreHiddenCountedUntilPackedAndPackingRenumbers)
{
    auto table = keyed({"A", "B", "C", "D"});
    table->setOrder(keyTag);
    for (const char* key : {"B", "D"}) {
        ASSERT_TRUE(table->seek(QString::fromLatin1(key)));
        table->deleteRecord();
    }
    EXPECT_EQ(walk(*table), (QList<qint64>{1, 3}));
    EXPECT_FALSE(table->seek(QStringLiteral("B")));
    // recordCount() includes the two deleted records, liveCount() does not.
    EXPECT_EQ(table->recordCount(), 4);
    EXPECT_EQ(table->liveCount(), 2);
    // Closes the table before it is opened exclusively for packing; the variable table is null
    // from here on.
    auto exclusive = std::move(table);
    exclusive.reset();
    auto packing = openPg(QStringLiteral("KEYED"), OpenMode::Exclusive);
    packing->pack();
    EXPECT_EQ(packing->recordCount(), 2);
    EXPECT_EQ(texts(packing->rows(QString(), QString(), -1), QStringLiteral("KEY")), (QStringList{"A", "C"}));
    // C moves from number 3 to 2, closing the gap that B left.
    EXPECT_EQ(recnos(packing->rows(QString(), QString(), -1)), (QList<qint64>{1, 2}));
    // New records follow the last number after packing, and after zapping
    // begin again at one.
    packing->append(packing->blankRecord());
    EXPECT_EQ(packing->recno(), 3);
    packing->zap();
    EXPECT_EQ(packing->recordCount(), 0);
    packing->append(packing->blankRecord());
    EXPECT_EQ(packing->recno(), 1);
}

TEST_F(PgCursor, valuesKeepTheStorageRules)
{
    // The length is given because the bytes include a zero, where a plain C string would end.
    const QByteArray picture("\x89PNG\r\n\x1a\n\x00\xff", 10);
    auto table = makePg({QStringLiteral("VALUES"),
                         {charField("C", 5), numField("N", 6, 2), numField("W", 4, 0), dateField("D"),
                          logicalField("L"), memoField("M"), pictureField("P")},
                         {}});
    Record values = table->blankRecord();
    // Text longer than its field is cut to the width without an error: seven letters become
    // "abcde".
    values.set(QStringLiteral("C"), QStringLiteral("abcdefg"));
    // Rounded to the field's two decimals, giving 12.35.
    values.set(QStringLiteral("N"), 12.345);
    values.set(QStringLiteral("W"), 42);
    values.set(QStringLiteral("D"), QDate(2024, 2, 29));
    values.set(QStringLiteral("L"), true);
    // The line break and the characters outside Latin-1 must come back unchanged; the last one
    // takes two QChars.
    values.set(QStringLiteral("M"), QStringLiteral("line one\nline two, \u20ac and \U0001F697"));
    values.set(QStringLiteral("P"), picture);
    table->append(values);
    // The second record shows how blanks are read back: spaces to the width, a null date, false
    // and no bytes.
    table->append(table->blankRecord());
    const QVector<Record> rows = table->rows(QString(), QString(), -1);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text(QStringLiteral("C")), QStringLiteral("abcde"));
    EXPECT_DOUBLE_EQ(rows[0].number(QStringLiteral("N")), 12.35);
    EXPECT_DOUBLE_EQ(rows[0].number(QStringLiteral("W")), 42);
    EXPECT_EQ(rows[0].date(QStringLiteral("D")), QDate(2024, 2, 29));
    EXPECT_TRUE(rows[0].logical(QStringLiteral("L")));
    EXPECT_EQ(rows[0].text(QStringLiteral("M")), QStringLiteral("line one\nline two, \u20ac and \U0001F697"));
    EXPECT_EQ(rows[0].bytes(QStringLiteral("P")), picture);
    EXPECT_EQ(rows[1].text(QStringLiteral("C")), QStringLiteral("     "));
    EXPECT_TRUE(rows[1].date(QStringLiteral("D")).isNull());
    EXPECT_FALSE(rows[1].logical(QStringLiteral("L")));
    EXPECT_TRUE(rows[1].bytes(QStringLiteral("P")).isEmpty());

    table->goTop();
    // Five digits do not fit a width of 4. Unlike long text, a number is refused and not cut, and
    // the old value 42 stays.
    EXPECT_EQ(failure([&] { table->replace(QStringLiteral("W"), 12345); }),
              QStringLiteral("value 12345 does not fit width 4,0"));
    EXPECT_DOUBLE_EQ(table->record().number(QStringLiteral("W")), 42);
    // A null date is a valid value and clears the field.
    table->replace(QStringLiteral("D"), QDate());
    EXPECT_TRUE(table->record().date(QStringLiteral("D")).isNull());
}

TEST_F(PgCursor, datesMakeKeysOfEightCharactersAndTagsAndFieldsCanBeAdded)
{
    // The key is 11 characters, 3 of code and 8 of date. A missing date gives eight blanks, which
    // sort before digits, so the undated A comes before the one of 1999.
    auto table = makePg({QStringLiteral("DATED"),
                         {charField("CODE", 3), dateField("EDATE")},
                         {{keyTag, QStringLiteral("CODE || dtos(EDATE)"), false}}});
    for (const auto& [code, date] :
         {std::pair{"B", QDate(2023, 1, 5)}, std::pair{"A", QDate()}, std::pair{"A", QDate(1999, 12, 31)}}) {
        Record values = table->blankRecord();
        values.set(QStringLiteral("CODE"), QString::fromLatin1(code));
        values.set(QStringLiteral("EDATE"), date);
        table->append(values);
    }
    table->setOrder(keyTag);
    QStringList keys;
    for (table->goTop(); !table->eof(); table->skip(1))
        keys.append(table->currentKey());
    EXPECT_EQ(keys, (QStringList{"A          ", "A  19991231", "B  20230105"}));
    // The prefix must hold the code's two filling blanks before the year; it finds the third
    // record appended.
    EXPECT_TRUE(table->seek(QStringLiteral("A  1999")));
    EXPECT_EQ(table->recno(), 3);

    // The records already there get the given value, 10, in the new field.
    table->addField(numField("MILES", 7, 0), 10);
    table->addTag({QStringLiteral("BYMILES"), QStringLiteral("CODE || MILES"), true});
    // Neither change of structure may disturb the order set or the record stood on.
    EXPECT_EQ(table->order(), keyTag);
    EXPECT_EQ(table->recno(), 3);
    EXPECT_DOUBLE_EQ(table->record().number(QStringLiteral("MILES")), 10);
    auto reopened = std::move(table);
    reopened.reset();
    // Opened by its name in small letters, the table still reports the name it was made with.
    auto again = openPg(QStringLiteral("dated"));
    ASSERT_EQ(again->fields().size(), 3);
    ASSERT_EQ(again->tags().size(), 2);
    EXPECT_TRUE(again->tags()[1].descending);
    EXPECT_EQ(again->name(), QStringLiteral("DATED"));
    // At least one plan line for a seek must name an index; with no such line the joined text is
    // empty and the check fails.
    const QStringList plan = again->queryPlan(keyTag);
    EXPECT_TRUE(plan.filter(QStringLiteral("seek: ")).join(QString()).contains(QStringLiteral("Index")))
        << plan.join(u'\n').toStdString();
}

TEST_F(PgCursor, aDefinitionIsRefusedBeforeAnythingIsWritten)
{
    // Gives the first table a record whose survival can be checked.
    makePg({QStringLiteral("KEEP"), {charField("A", 2)}, {}})->append(Record());
    // The second definition has the name of a table that exists and a tag on a field it lacks. The
    // message is compared by its start alone.
    EXPECT_TRUE(failure([&] {
                    makePg({QStringLiteral("KEEP"), {charField("A", 2)}, {{keyTag, QStringLiteral("NOSUCH"), false}}});
                }).startsWith(QStringLiteral("no such column: NOSUCH")));
    // The old table is still whole, so the tag was checked before the existing table was replaced.
    EXPECT_EQ(openPg(QStringLiteral("KEEP"))->recordCount(), 1);
    EXPECT_EQ(failure([&] { openPg(QStringLiteral("NONE")); }), QStringLiteral("table not found"));
}

}  // namespace
}  // namespace velmora::test
