// Copying records from one table into another, by the engine's own copy
// and row by row as between two engines, and throwaway tables.

#include <QFile>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "table_engine.h"
#include "table_peer_client.h"
#include "table_row_copy.h"

namespace velmora::test {
namespace {

// Field and tag names shared by the tests. KIND is not in any tag, so selecting by it has to look
// at the records themselves.
const QString keyTag = QStringLiteral("K");
const QString downTag = QStringLiteral("DOWN");
const QString keyField = QStringLiteral("KEY");
const QString kindField = QStringLiteral("KIND");

// Both tags use KEY alone, so records with the same key are told apart by nothing but their record
// number. The ordering tests depend on that.
TableDef itemsDef(const QString& name)
{
    return {name,
            {charField("KEY", 4), charField("KIND", 3), numField("QTY", 5, 1)},
            {{keyTag, QStringLiteral("KEY"), false}, {downTag, QStringLiteral("KEY"), true}}};
}

// How a copy goes: as the table does it (inside the engine when both
// tables are its own), or row by row as between two engines.
struct CopyPath {
    // Names the path when a test parameter is printed.
    const char* name;
    // The members are plain function pointers, which the lambdas in copyPaths can fill because
    // they capture nothing. Both paths share one signature per operation, so a test body need not
    // know which one it runs.
    qint64 (*appendFrom)(Table& into, const Table& from, const RecordSelection& selection);
    qint64 (*refillFrom)(Table& into, const Table& from, const RecordSelection& selection);
    qint64 (*appendSelected)(Table& into, const Table& from, const QString& tag, const RecordFilter& filter,
                             const KeepGoing& keepGoing);
    void (*copyTo)(const Table& from, const TableLocation& destination);
    QVector<Record> (*rowsSelected)(const Table& from, const QStringList& fields, const RecordFilter& filter);
};

// GoogleTest finds this overload by argument-dependent lookup and prints the path's name in place
// of the raw bytes of the struct.
void PrintTo(const CopyPath& path, std::ostream* os) { *os << path.name; }

// Both entries must give the same results, errors included, since each test below runs with both.
// A further operation needs a member in CopyPath and a lambda in both entries, in the order the
// members are declared.
const CopyPath copyPaths[] = {
    {"ByTheTable",
     [](Table& into, const Table& from, const RecordSelection& selection) { return into.appendFrom(from, selection); },
     [](Table& into, const Table& from, const RecordSelection& selection) { return into.refillFrom(from, selection); },
     [](Table& into, const Table& from, const QString& tag, const RecordFilter& filter, const KeepGoing& keepGoing) {
         return into.appendSelected(from, tag, filter, keepGoing);
     },
     [](const Table& from, const TableLocation& destination) { from.copyTo(destination); },
     [](const Table& from, const QStringList& fields, const RecordFilter& filter) {
         return from.rowsSelected(fields, filter);
     }},
    {"RowByRow",
     [](Table& into, const Table& from, const RecordSelection& selection) {
         return table_row_copy::appendFrom(engineOf(into), engineOf(from), selection);
     },
     [](Table& into, const Table& from, const RecordSelection& selection) {
         return table_row_copy::refillFrom(engineOf(into), engineOf(from), selection);
     },
     [](Table& into, const Table& from, const QString& tag, const RecordFilter& filter, const KeepGoing& keepGoing) {
         return table_row_copy::appendSelected(engineOf(into), engineOf(from), tag, filter, keepGoing);
     },
     [](const Table& from, const TableLocation& destination) { table_row_copy::copyTo(engineOf(from), destination); },
     [](const Table& from, const QStringList& fields, const RecordFilter& filter) {
         return table_row_copy::rowsSelected(engineOf(from), fields, filter);
     }},
};

// Runs each TEST_P once per engine and copy path. The helpers forward to the path under test; a
// test calling Table's own copy methods directly would check the same path twice.
class TableCopy : public EngineCaseTest<CopyPath> {
protected:
    // The source: record 3 is deleted.
    void SetUp() override
    {
        EngineCaseTest<CopyPath>::SetUp();
        source = make(itemsDef(QStringLiteral("SOURCE")));
        // Record numbers run from 1 in this order: B1/X, A2/Y, A9/X, A1/X, C1/Z, A1/Y. A1 occurs
        // twice, as 4 and 6, to show how equal keys are ordered.
        const QList<QPair<const char*, const char*>> rows{{"B1", "X"}, {"A2", "Y"}, {"A9", "X"},
                                                          {"A1", "X"}, {"C1", "Z"}, {"A1", "Y"}};
        for (const auto& [key, kind] : rows) {
            Record record = source->blankRecord();
            record.set(keyField, QString::fromLatin1(key));
            record.set(kindField, QString::fromLatin1(kind));
            record.set(QStringLiteral("QTY"), 1.5);
            source->append(record);
        }
        // Record 3 is A9/X. It would match the prefix "A" and the kind X, so a copy that failed to
        // skip deleted records would show it.
        ASSERT_TRUE(source->goRecord(3));
        source->deleteRecord();
        target = make(itemsDef(QStringLiteral("TARGET")));
    }

    // The default selection has no tag and no condition, which takes the live records in record
    // order.
    qint64 appendFrom(Table& into, const Table& from, const RecordSelection& selection = {}) const
    {
        return testCase().appendFrom(into, from, selection);
    }
    qint64 refillFrom(Table& into, const Table& from, const RecordSelection& selection = {}) const
    {
        return testCase().refillFrom(into, from, selection);
    }
    qint64 appendSelected(Table& into, const Table& from, const QString& tag, const RecordFilter& filter,
                          const KeepGoing& keepGoing = {}) const
    {
        return testCase().appendSelected(into, from, tag, filter, keepGoing);
    }
    // KEY/KIND of each live record of table in record order.
    static QStringList keysAndKinds(const Table& table)
    {
        // Trimming both parts turns "A1  " and "X  " into "A1/X"; a blank KIND leaves "A1/".
        QStringList copied;
        for (const Record& record : table.rows())
            copied.append(record.text(keyField).trimmed() + u'/' + record.text(kindField).trimmed());
        return copied;
    }

    std::unique_ptr<Table> source;
    std::unique_ptr<Table> target;
};

// Combines the engines with the two copy paths.
VELMORA_ON_EVERY_ENGINE_WITH(TableCopy, ::testing::ValuesIn(copyPaths));

TEST_P(TableCopy, copiesTheSelectedLiveRecordsInTheTagsOrder)
{
    // Equal keys stay in record order even under the descending tag: A1/X (4) comes before A1/Y
    // (6). A list of record numbers is a set, not an order: {6, 3, 1} gives B1/X then A1/Y, with 3
    // dropped as deleted. Under the key tag, 1 and 6 come out as A1/Y, B1/X. The field name
    // matches in any case, and "Z" matches the stored "Z  ".
    const struct {
        const char* name;
        RecordSelection selection;
        QStringList keys;  // KEY/KIND of the copies in record order
    } cases[] = {
        {"every record in record order", {}, {"B1/X", "A2/Y", "A1/X", "C1/Z", "A1/Y"}},
        {"in a tag's order, equal keys by record", {.tag = keyTag}, {"A1/X", "A1/Y", "A2/Y", "B1/X", "C1/Z"}},
        {"descending tag", {.tag = downTag}, {"C1/Z", "B1/X", "A2/Y", "A1/X", "A1/Y"}},
        {"key prefix", {.tag = keyTag, .keyPrefix = "A"}, {"A1/X", "A1/Y", "A2/Y"}},
        {"no key with the prefix", {.tag = keyTag, .keyPrefix = "D"}, {}},
        {"field value", {.tag = keyTag, .keyPrefix = "A", .field = "KIND", .values = {"X"}}, {"A1/X"}},
        {"field values padded as stored",
         {.tag = keyTag, .field = "kind", .values = {"Y  ", "Z"}},
         {"A1/Y", "A2/Y", "C1/Z"}},
        {"except field values",
         {.tag = keyTag, .field = "KIND", .values = {"X", "Z"}, .except = true},
         {"A1/Y", "A2/Y"}},
        {"no values takes none", {.field = "KIND"}, {}},
        {"except no values takes all", {.field = "KIND", .except = true}, {"B1/X", "A2/Y", "A1/X", "C1/Z", "A1/Y"}},
        {"record numbers", {.recnos = {6, 3, 1}}, {"B1/X", "A1/Y"}},
        {"record numbers in a tag's order", {.tag = keyTag, .recnos = {1, 6}}, {"A1/Y", "B1/X"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh target for each case, so that its records are exactly the copies of that case.
        target.reset();
        target = make(itemsDef(QStringLiteral("TARGET")));
        // The returned count and the records found are checked apart; either could be wrong alone.
        EXPECT_EQ(appendFrom(*target, *source, c.selection), c.keys.size());
        EXPECT_EQ(keysAndKinds(*target), c.keys);
    }
}

TEST_P(TableCopy, everyKindOfValueIsCopiedAsStored)
{
    const TableDef def{QStringLiteral("ALL"),
                       {charField("NAME", 6), numField("WHOLE", 6, 0), numField("PART", 8, 2), dateField("DAY"),
                        dateField("NODAY"), logicalField("YES"), memoField("NOTES"), pictureField("PHOTO")},
                       {}};
    // The two tables share a name and differ only in location, so the copy must not mistake one
    // for the other.
    auto from = Table::create(location(), def.name, def);
    Record record = from->blankRecord();
    // Six code points but seven UTF-16 units, as the last character lies outside the basic plane.
    // NODAY is not set at all and has to arrive blank.
    record.set(QStringLiteral("NAME"), QString::fromUtf8("Zoë €😀"));
    record.set(QStringLiteral("WHOLE"), -42);
    record.set(QStringLiteral("PART"), 12.25);
    record.set(QStringLiteral("DAY"), QDate(2099, 12, 31));
    record.set(QStringLiteral("YES"), true);
    // The line break and the two trailing spaces must both survive the copy.
    record.set(QStringLiteral("NOTES"), QStringLiteral("line one\nline two  "));
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // string at once.
    record.set(QStringLiteral("PHOTO"), QByteArray("\x00\x01\xff", 3));
    from->append(record);
    // The same table name in another location.
    auto into = Table::create(otherLocation(), def.name, def);

    EXPECT_EQ(appendFrom(*into, *from), 1);
    // The appended record is current in the source and the copied one in the target, so the two
    // can be compared directly.
    EXPECT_EQ(into->record().values(), from->record().values());
    EXPECT_EQ(from->liveCount(), 1);
}

TEST_P(TableCopy, fieldsAreMatchedByNameAndThoseTheSourceLacksAreBlank)
{
    // The fields stand in another order, "key" is in lower case, NOTE is missing from the source
    // and the source's KIND is missing here. Matching by position would put keys into QTY.
    auto other =
        make({QStringLiteral("OTHER"), {numField("QTY", 5, 1), charField("NOTE", 5), charField("key", 4)}, {}});
    EXPECT_EQ(appendFrom(*other, *source, {.tag = keyTag, .keyPrefix = "C"}), 1);
    const Record copy = other->record();
    EXPECT_EQ(copy.text(QStringLiteral("KEY")), QStringLiteral("C1  "));
    EXPECT_EQ(copy.number(QStringLiteral("QTY")), 1.5);
    // A field the source lacks gets its blank value, for a text field five wide five spaces.
    EXPECT_EQ(copy.text(QStringLiteral("NOTE")), QStringLiteral("     "));
}

TEST_P(TableCopy, theLastCopyBecomesCurrentAndRecordsFollowThoseThere)
{
    appendEach(*target, keyField, {"OLD"});
    EXPECT_EQ(appendFrom(*target, *source, {.tag = keyTag, .keyPrefix = "A"}), 3);
    // OLD is record 1 and the copies follow as 2 to 4 in the tag's order: A1, A1, A2. The last
    // one, A2, is the current record.
    EXPECT_EQ(target->recno(), 4);
    EXPECT_EQ(target->record().text(keyField), QStringLiteral("A2  "));
    EXPECT_EQ(texts(target->rows(), keyField), (QStringList{"OLD", "A1", "A1", "A2"}));
    // Nothing copied: the cursor stays.
    EXPECT_EQ(appendFrom(*target, *source, {.tag = keyTag, .keyPrefix = "Q"}), 0);
    EXPECT_EQ(target->recno(), 4);
}

TEST_P(TableCopy, refusesWhatCannotBeCopiedAndWritesNothing)
{
    // Each of these three tables has one field that shares a name with the source but differs in
    // one respect: width, decimals or type.
    auto wider = make({QStringLiteral("WIDER"), {charField("KEY", 5)}, {}});
    auto numbers = make({QStringLiteral("NUMBERS"), {numField("QTY", 5, 2)}, {}});
    auto typed = make({QStringLiteral("TYPED"), {dateField("KIND")}, {}});
    // The pointer does not own the table; the tables are declared before the list and outlive it.
    struct Refusal {
        const char* name;
        Table* into;
        RecordSelection selection;
        QString field;  // what TableError names
    };
    // A prefix without a tag has no field to blame, so its error names an empty one. "many" is
    // refused because QTY is numeric.
    const QList<Refusal> refusals{
        {"widthDiffers", wider.get(), {}, "KEY"},
        {"decimalsDiffer", numbers.get(), {}, "QTY"},
        {"typeDiffers", typed.get(), {}, "KIND"},
        {"unknownTag", target.get(), {.tag = "NOPE"}, "NOPE"},
        {"prefixWithoutTag", target.get(), {.keyPrefix = "A"}, ""},
        {"unknownConditionField", target.get(), {.field = "NOPE", .values = {"X"}}, "NOPE"},
        {"valueTheFieldCannotHold", target.get(), {.field = "QTY", .values = {"many"}}, "QTY"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // EXPECT_THROW would not give access to the error, and the field it names is part of what
        // is checked.
        try {
            appendFrom(*r.into, *source, r.selection);
            ADD_FAILURE() << "copied";
        } catch (const TableError& error) {
            EXPECT_EQ(error.field(), r.field);
        }
        // The refusal has to come before the first write, leaving the target empty.
        EXPECT_EQ(r.into->recordCount(), 0);
    }
    EXPECT_THROW(appendFrom(*source, *source), TableError);
    // The fixture holds the table exclusively, so it is closed before being opened twice. The two
    // handles are separate objects and their names differ in case, yet the copy must see that they
    // are one table.
    source.reset();
    auto once = open(QStringLiteral("SOURCE"));
    auto twice = open(QStringLiteral("source"));
    EXPECT_THROW(appendFrom(*twice, *once), TableError);
    EXPECT_EQ(once->liveCount(), 5);
}

TEST_P(TableCopy, notInsideATransactionOfEitherTable)
{
    // EXPECT_THROW catches the error inside the lambda, so the transaction itself ends normally.
    // The refusal must not disturb it.
    target->inTransaction([&] { EXPECT_THROW(appendFrom(*target, *source), TableError); });
    source->inTransaction([&] { EXPECT_THROW(appendFrom(*target, *source), TableError); });
    EXPECT_EQ(target->recordCount(), 0);
    // Neither is left in a transaction: both still write.
    EXPECT_EQ(appendFrom(*target, *source), 5);
    source->append();
}

TEST_P(TableCopy, aReadOnlyTableIsNotWritten)
{
    // The writable handle is closed first, leaving the read-only one as the one in use.
    target.reset();
    auto readOnly = open(QStringLiteral("TARGET"), OpenMode::ReadOnly);
    EXPECT_THROW(appendFrom(*readOnly, *source), TableError);
}

TEST_P(TableCopy, aSourceThisProgramHoldsExclusivelyIsReadAndStaysItsOwn)
{
    // The fixture made the source exclusively and has written it.
    ASSERT_EQ(source->mode(), OpenMode::Exclusive);
    EXPECT_EQ(appendFrom(*target, *source, {.tag = keyTag}), 5);
    // The source must still be writable after the copy. Its five live records and this blank one
    // make six.
    source->append();
    EXPECT_EQ(source->liveCount(), 6);
    TablePeer peer;
    ASSERT_TRUE(peer.started());
    // Another process asks for shared use and must not get it. Had the copy given up the exclusive
    // hold on the source, the peer would answer "ready".
    EXPECT_NE(peer.open(location(), QStringLiteral("SOURCE"), QStringLiteral("shared")), QStringLiteral("ready"));
}

TEST_P(TableCopy, theSourceIsLeftFreeForOtherProcessesToWrite)
{
    // The exclusive handle from the fixture has to go before the table can be opened for sharing.
    source.reset();
    auto shared = open(QStringLiteral("SOURCE"), OpenMode::Shared);
    EXPECT_EQ(appendFrom(*target, *shared), 5);
    TablePeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_EQ(peer.open(location(), QStringLiteral("SOURCE"), QStringLiteral("shared")), QStringLiteral("ready"));
    // The new record gets number 7, since the deleted A9 still takes up number 3. The append
    // succeeding shows that the copy left no lock on the source.
    EXPECT_EQ(peer.send(QStringLiteral("append KEY D1")), QStringLiteral("ok 7"));
    // The next copy sees what the other process wrote.
    EXPECT_EQ(appendFrom(*target, *shared, {.tag = keyTag, .keyPrefix = "D"}), 1);
}

TEST_P(TableCopy, aRefillReplacesEveryRecordByTheSelectionAndStandsOnTheFirst)
{
    // With this order in use, the first record after a refill is the one with the lowest key,
    // which the check on the current record relies on.
    target->setOrder(keyTag);
    // Neither key occurs in the source, so any trace of the old records would show in the first
    // refill.
    appendEach(*target, keyField, {"ZZ", "YY"});
    // The refills run one after another on the same target, so each must clear what the one before
    // left. Kind Y under prefix "A" gives A1 (6) and A2 (2); everything except Y gives A1 (4), B1
    // and C1. The empty selection still removes the old records.
    const struct {
        RecordSelection selection;
        qint64 copied;
        QStringList keys;  // in the tag's order
    } refills[] = {
        {{.tag = keyTag, .keyPrefix = "A"}, 3, {"A1", "A1", "A2"}},
        {{.tag = keyTag, .keyPrefix = "B"}, 1, {"B1"}},
        {{.tag = keyTag, .keyPrefix = "A", .field = kindField, .values = {"Y"}}, 2, {"A1", "A2"}},
        {{.tag = keyTag, .keyPrefix = "Q"}, 0, {}},
        {{.tag = keyTag, .field = kindField, .values = {"Y"}, .except = true}, 3, {"A1", "B1", "C1"}},
    };
    for (const auto& refill : refills) {
        EXPECT_EQ(refillFrom(*target, *source, refill.selection), refill.copied);
        EXPECT_EQ(texts(target->rows(keyTag), keyField), refill.keys);
        EXPECT_EQ(target->liveCount(), refill.copied);
        // After an empty refill there is no record to stand on, so the table is at its end.
        EXPECT_EQ(target->eof(), refill.copied == 0);
        // front() needs a non-empty list, and there is no current record to read when nothing was
        // copied.
        if (refill.copied > 0) {
            EXPECT_EQ(target->record().text(keyField).trimmed(), refill.keys.front());
        }
    }
    // The tags stay in place and in use.
    EXPECT_EQ(target->tags().size(), 2);
    EXPECT_TRUE(target->queryPlan(keyTag).at(0).contains(QStringLiteral("tag_K")));
    // Another kind of copy from another source still works afterwards.
    auto other = make(itemsDef(QStringLiteral("OTHER")));
    appendEach(*other, keyField, {"O1"});
    // An append after a refill adds to the records there: O1 joins A1, B1 and C1. The refill that
    // follows replaces all four.
    EXPECT_EQ(appendFrom(*target, *other), 1);
    EXPECT_EQ(texts(target->rows(keyTag), keyField), (QStringList{"A1", "B1", "C1", "O1"}));
    EXPECT_EQ(refillFrom(*target, *other), 1);
    EXPECT_EQ(texts(target->rows(keyTag), keyField), (QStringList{"O1"}));
}

TEST_P(TableCopy, aRefillAfterEitherTableGainsAFieldCopiesByTheNewStructure)
{
    const QString note = QStringLiteral("NOTE");
    // This first refill comes before any change of structure, so anything kept from it for reuse,
    // such as a list of fields, would be out of date in the next ones.
    EXPECT_EQ(refillFrom(*target, *source, {.tag = keyTag, .keyPrefix = "B"}), 1);
    // Only the target has the field: it is blank in the copies.
    target->addField(charField(note, 2), QStringLiteral("T"));
    EXPECT_EQ(refillFrom(*target, *source, {.tag = keyTag, .keyPrefix = "C"}), 1);
    EXPECT_EQ(texts(target->rows(keyTag), note), QStringList{""});
    // Both have it: the source's values are copied.
    source->addField(charField(note, 2), QStringLiteral("S"));
    EXPECT_EQ(refillFrom(*target, *source, {.tag = keyTag, .keyPrefix = "B"}), 1);
    EXPECT_EQ(texts(target->rows(keyTag), note), QStringList{"S"});
}

TEST_P(TableCopy, aRefillSeesWhatOtherProcessesWroteAndLeavesThemFreeToWrite)
{
    source.reset();
    auto shared = open(QStringLiteral("SOURCE"), OpenMode::Shared);
    // Nothing has a D key yet. This refill comes before the peer writes, so the later ones must
    // read the source afresh.
    EXPECT_EQ(refillFrom(*target, *shared, {.tag = keyTag, .keyPrefix = "D"}), 0);
    TablePeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_EQ(peer.open(location(), QStringLiteral("SOURCE"), QStringLiteral("shared")), QStringLiteral("ready"));
    for (const char* key : {"D1", "D2"}) {
        // The source stays free for others between refills.
        EXPECT_TRUE(peer.send(QStringLiteral("append KEY %1").arg(QString::fromLatin1(key))).startsWith(u"ok"));
        // The first round finds D1 alone, the second D1 and D2.
        EXPECT_EQ(refillFrom(*target, *shared, {.tag = keyTag, .keyPrefix = "D"}),
                  QString::fromLatin1(key) == u"D1" ? 1 : 2);
    }
    // The source started with six records, so D1 is number 7 and D2 number 8. The target keeps
    // both until it is refilled, and then drops D1.
    EXPECT_EQ(peer.send(QStringLiteral("delete 7")), QStringLiteral("ok"));
    EXPECT_EQ(texts(target->rows(keyTag), keyField), (QStringList{"D1", "D2"}));
    EXPECT_EQ(refillFrom(*target, *shared, {.tag = keyTag, .keyPrefix = "D"}), 1);
    EXPECT_EQ(texts(target->rows(keyTag), keyField), (QStringList{"D2"}));
}

TEST_P(TableCopy, aRefillNeedsATableInExclusiveUseAndNoOpenTransaction)
{
    // One record whose survival shows that none of the refused refills emptied the table first.
    appendEach(*target, keyField, {"ZZ"});
    target.reset();
    auto shared = open(QStringLiteral("TARGET"), OpenMode::Shared);
    EXPECT_THROW(refillFrom(*shared, *source), TableError);
    EXPECT_EQ(shared->liveCount(), 1);
    // The shared handle is closed before the table is opened exclusively.
    shared.reset();
    target = open(QStringLiteral("TARGET"), OpenMode::Exclusive);
    target->inTransaction([&] { EXPECT_THROW(refillFrom(*target, *source), TableError); });
    // A table cannot be refilled from itself: clearing it would remove the records to be copied.
    EXPECT_THROW(refillFrom(*target, *target), TableError);
    EXPECT_EQ(target->liveCount(), 1);
}

TEST_P(TableCopy, aFilteredCopyTakesTheRecordsOfAnyGroupWhoseTestsAllHold)
{
    // QTY: B1 1.5, A2 0, A1 2, C1 7, A1 (KIND blank) 1.5 after these changes.
    for (const auto& [recno, qty] : {std::pair{2, 0.0}, {4, 2.0}, {5, 7.0}}) {
        ASSERT_TRUE(source->goRecord(recno));
        source->replace(QStringLiteral("QTY"), qty);
    }
    ASSERT_TRUE(source->goRecord(6));
    source->replace(kindField, QString());
    // An invalid QVariant as either end leaves that side open.
    auto within = [](const char* field, QVariant from, QVariant to) {
        return FieldTest{QString::fromLatin1(field), FieldTest::Kind::Within, from, to};
    };
    auto blank = [](const char* field) { return FieldTest{QString::fromLatin1(field), FieldTest::Kind::Blank}; };
    // The outer list holds groups, of which one must match; within a group every test must hold. A
    // range skips blanks: up to 2 takes 1.5 and 2 but not A2's 0. An end that is itself blank is
    // open, so 2 to 0 means 2 and up, giving A1/X (2) and C1/Z (7). For text, "A" to "A1" takes
    // both A1 records and leaves out A2.
    const struct {
        const char* name;
        QString tag;
        RecordFilter filter;
        QStringList keys;  // KEY/KIND of the copies in record order
    } cases[] = {
        {"blank number", {}, {{blank("QTY")}}, {"A2/Y"}},
        {"blank text", {}, {{blank("KIND")}}, {"A1/"}},
        {"within both ends", keyTag, {{within("QTY", 1.5, 2)}}, {"A1/X", "A1/", "B1/X"}},
        {"open lower end", {}, {{within("QTY", QVariant(), 2)}}, {"B1/X", "A1/X", "A1/"}},
        {"blank end is open", {}, {{within("QTY", 2, 0)}}, {"A1/X", "C1/Z"}},
        {"text range padded as stored", {}, {{within("KEY", "A", "A1")}}, {"A1/X", "A1/"}},
        {"every test of a group", {}, {{within("QTY", 1, 9), within("KIND", "X", "X")}}, {"B1/X", "A1/X"}},
        {"any group", downTag, {{blank("QTY")}, {within("KEY", "C", QVariant())}}, {"C1/Z", "A2/Y"}},
        {"no group takes none", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target.reset();
        target = make(itemsDef(QStringLiteral("TARGET")));
        EXPECT_EQ(appendSelected(*target, *source, c.tag, c.filter), c.keys.size());
        EXPECT_EQ(keysAndKinds(*target), c.keys);
    }
    // An unknown field in a test and an unknown tag are both errors, not selections that match
    // nothing.
    EXPECT_THROW(appendSelected(*target, *source, {}, {{blank("NOPE")}}), TableError);
    EXPECT_THROW(appendSelected(*target, *source, QStringLiteral("NOPE"), {{blank("QTY")}}), TableError);
}

TEST_P(TableCopy, aFilteredReadGivesTheNamedFieldsOfTheRecordsTakenInRecordOrder)
{
    // QTY: B1 1.5, A2 0, A1 2, C1 1.5, A1 1.5 after this change.
    ASSERT_TRUE(source->goRecord(4));
    source->replace(QStringLiteral("QTY"), 2.0);
    ASSERT_TRUE(source->goRecord(2));
    source->replace(QStringLiteral("QTY"), 0.0);
    const auto within = [](const char* field, QVariant from, QVariant to) {
        return FieldTest{QString::fromLatin1(field), FieldTest::Kind::Within, from, to};
    };
    // {{}} is one group without tests, which every live record meets, while {} has no group and
    // takes none. The range 1.6 to 2 leaves out 1.5 and finds record 4. In "any group", C1 (5)
    // comes from the first group and both Y records (2, 6) from the second, and the result is in
    // record order, not group by group.
    const struct {
        const char* name;
        RecordFilter filter;
        QList<qint64> recnos;
    } cases[] = {
        {"every live record", {{}}, {1, 2, 4, 5, 6}},
        {"a range of numbers", {{within("QTY", 1.6, 2)}}, {4}},
        {"a number from 1 up", {{within("QTY", 1, QVariant())}}, {1, 4, 5, 6}},
        {"every test of a group", {{within("QTY", 1, 9), within("KEY", "A", "A1")}}, {4, 6}},
        {"any group", {{within("KEY", "C", QVariant())}, {within("KIND", "Y", "Y")}}, {2, 5, 6}},
        {"no group takes none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The records read keep their numbers in the source, so gaps such as the deleted 3 remain
        // visible.
        EXPECT_EQ(recnos(testCase().rowsSelected(*source, {keyField}, c.filter)), c.recnos);
    }
    // KIND is tested but not asked for, so it may decide which records are taken without appearing
    // in them. The fields come in the order asked for and with the table's own spelling: "qty"
    // comes back as QTY.
    const QVector<Record> read =
        testCase().rowsSelected(*source, {QStringLiteral("qty"), keyField}, {{within("KIND", "Y", "Y")}});
    ASSERT_EQ(read.size(), 2);
    ASSERT_EQ(read.front().fields().size(), 2);
    EXPECT_EQ(read.front().fields().at(0).name, QStringLiteral("QTY"));
    // The first record read is A2 (2), whose quantity was set to 0, and the second is the later A1
    // (6).
    EXPECT_EQ(read.front().number(QStringLiteral("QTY")), 0.0);
    EXPECT_EQ(read.back().text(keyField), QStringLiteral("A1  "));
    EXPECT_EQ(read.back().fieldIndex(kindField), -1);
    // An unknown name is refused both among the fields to read and in a test.
    EXPECT_THROW(testCase().rowsSelected(*source, {QStringLiteral("NOPE")}, {{}}), TableError);
    EXPECT_THROW(testCase().rowsSelected(*source, {keyField}, {{within("NOPE", 1, 2)}}), TableError);
}

TEST_P(TableCopy, aFilteredCopyAsksOncePerLiveRecordInOrderAndStopsWhereTold)
{
    int asked = 0;
    // Says yes to the first three questions and no to the fourth. The question comes before the
    // record is copied, so four are asked and three records stay; stopping does not undo them.
    const KeepGoing threeOnly = [&] { return ++asked <= 3; };
    const RecordFilter everyOne{{}};
    EXPECT_EQ(appendSelected(*target, *source, keyTag, everyOne, threeOnly), 3);
    EXPECT_EQ(keysAndKinds(*target), (QStringList{"A1/X", "A1/Y", "A2/Y"}));
    EXPECT_EQ(asked, 4);

    asked = 0;
    // This one does not stop the copy, so the count shows how often it is asked: five times, with
    // no question for the deleted A9 or after the last record.
    EXPECT_EQ(appendSelected(*target, *source, {}, everyOne, [&] { return ++asked > 0; }), 5);
    EXPECT_EQ(asked, 5);
}

TEST_P(TableCopy, aWholeCopyIntoAnotherLocationIsATableOfTheSameStructureAndRecords)
{
    source->setOrder(keyTag);
    testCase().copyTo(*source, otherLocation());
    // Appended after the copy, so the source has six live records while the copy must still have
    // five.
    source->append();  // the source is still in use
    auto copy = Table::open(otherLocation(), QStringLiteral("SOURCE"));
    EXPECT_EQ(copy->name(), QStringLiteral("SOURCE"));
    EXPECT_EQ(copy->fields().size(), source->fields().size());
    EXPECT_EQ(copy->tags().size(), 2);
    // Reading by the descending tag shows that the copy has working tags as well as records. The
    // order set on the source does not matter here.
    EXPECT_EQ(texts(copy->rows(downTag), keyField), (QStringList{"C1", "B1", "A2", "A1", "A1"}));
    EXPECT_EQ(copy->liveCount(), 5);
}

TEST_P(TableCopy, aWholeCopyIntoItsOwnLocationIsRefusedAndLeavesTheTable)
{
    // The copy keeps the table's name, so in the same location it would land on the source itself.
    EXPECT_THROW(testCase().copyTo(*source, location()), TableError);
    EXPECT_EQ(source->liveCount(), 5);
    // Closing and opening again checks the table as stored, not just the handle that was in use.
    source.reset();
    EXPECT_EQ(open(QStringLiteral("SOURCE"))->liveCount(), 5);
}

// Not tied to an engine parameter: these tests work on a table file directly. The table is made in
// the ordinary way and then turned disposable, unlike one created disposable from the start.
class DisposableTable : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        table = make(itemsDef(QStringLiteral("SCRATCH")));
        // Needs the exclusive use that a newly made table has.
        table->makeDisposable();
    }
    std::unique_ptr<Table> table;
};

TEST_F(DisposableTable, writesNeedNoJournalFileAndAreKept)
{
    // The name SQLite would give a rollback journal for this file. It is looked for while the
    // transaction is open and has written, when it would exist.
    const QString journal = pathOf(QStringLiteral("SCRATCH")) + QStringLiteral("-journal");
    table->inTransaction([&] {
        appendEach(*table, keyField, {"A", "B"});
        EXPECT_FALSE(QFile::exists(journal));
    });
    // Closed and reopened so that the records are read back from the file.
    table.reset();
    auto reopened = openTableFile(pathOf(QStringLiteral("SCRATCH")));
    EXPECT_EQ(texts(reopened->rows(keyTag), keyField), (QStringList{"A", "B"}));
}

TEST_F(DisposableTable, aFailedTransactionIsStillUndoneWhole)
{
    appendEach(*table, keyField, {"A"});
    // The append and the zap both have to be undone. Emptying the table is the harder case, as A
    // was there before the transaction and must come back although no journal file is used.
    EXPECT_THROW(table->inTransaction([&] {
        appendEach(*table, keyField, {"B"});
        table->zap();
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(texts(table->rows(), keyField), (QStringList{"A"}));
}

TEST_F(DisposableTable, onlyForATableInExclusiveUse)
{
    // The fixture's exclusive handle is closed so that the file can be opened for sharing, where
    // the change must be refused.
    table.reset();
    auto shared = openTableFile(pathOf(QStringLiteral("SCRATCH")), OpenMode::Shared);
    EXPECT_THROW(shared->makeDisposable(), TableError);
}

}  // namespace
}  // namespace velmora::test
