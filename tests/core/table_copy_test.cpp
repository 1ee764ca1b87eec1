// Copying records from one table file into another, and throwaway tables.

#include <QFile>

#include <gtest/gtest.h>

#include "table_file.h"
#include "table_fixture.h"
#include "table_peer_client.h"

namespace velmora::test {
namespace {

const QString keyTag = QStringLiteral("K");
const QString downTag = QStringLiteral("DOWN");
const QString keyField = QStringLiteral("KEY");
const QString kindField = QStringLiteral("KIND");

TableDef itemsDef(const QString& name)
{
    return {name,
            {charField("KEY", 4), charField("KIND", 3), numField("QTY", 5, 1)},
            {{keyTag, QStringLiteral("KEY"), false}, {downTag, QStringLiteral("KEY"), true}}};
}

class TableCopy : public TableTest {
protected:
    // The source: record 3 is deleted.
    void SetUp() override
    {
        TableTest::SetUp();
        source = make(itemsDef(QStringLiteral("SOURCE")));
        const QList<QPair<const char*, const char*>> rows{{"B1", "X"}, {"A2", "Y"}, {"A9", "X"},
                                                          {"A1", "X"}, {"C1", "Z"}, {"A1", "Y"}};
        for (const auto& [key, kind] : rows) {
            Record record = source->blankRecord();
            record.set(keyField, QString::fromLatin1(key));
            record.set(kindField, QString::fromLatin1(kind));
            record.set(QStringLiteral("QTY"), 1.5);
            source->append(record);
        }
        ASSERT_TRUE(source->goRecord(3));
        source->deleteRecord();
        target = make(itemsDef(QStringLiteral("TARGET")));
    }

    std::unique_ptr<Table> source;
    std::unique_ptr<Table> target;
};

struct SelectionCase {
    const char* name;
    RecordSelection selection;
    QStringList keys;  // KEY/KIND of the copies in record order
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class TableCopySelection : public TableCopy, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(TableCopySelection, copiesTheSelectedLiveRecordsInTheTagsOrder)
{
    const SelectionCase& c = GetParam();
    EXPECT_EQ(target->appendFrom(*source, c.selection), c.keys.size());
    QStringList copied;
    for (const Record& record : target->rows())
        copied.append(record.text(keyField).trimmed() + u'/' + record.text(kindField).trimmed());
    EXPECT_EQ(copied, c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, TableCopySelection,
    ::testing::Values(
        SelectionCase{"everyRecordInRecordOrder", {}, {"B1/X", "A2/Y", "A1/X", "C1/Z", "A1/Y"}},
        SelectionCase{"inATagsOrderEqualKeysByRecord", {.tag = keyTag}, {"A1/X", "A1/Y", "A2/Y", "B1/X", "C1/Z"}},
        SelectionCase{"descendingTag", {.tag = downTag}, {"C1/Z", "B1/X", "A2/Y", "A1/X", "A1/Y"}},
        SelectionCase{"keyPrefix", {.tag = keyTag, .keyPrefix = "A"}, {"A1/X", "A1/Y", "A2/Y"}},
        SelectionCase{"noKeyWithThePrefix", {.tag = keyTag, .keyPrefix = "D"}, {}},
        SelectionCase{"fieldValue", {.tag = keyTag, .keyPrefix = "A", .field = "KIND", .values = {"X"}}, {"A1/X"}},
        SelectionCase{"fieldValuesPaddedAsStored",
                      {.tag = keyTag, .field = "kind", .values = {"Y  ", "Z"}},
                      {"A1/Y", "A2/Y", "C1/Z"}},
        SelectionCase{"exceptFieldValues",
                      {.tag = keyTag, .field = "KIND", .values = {"X", "Z"}, .except = true},
                      {"A1/Y", "A2/Y"}},
        SelectionCase{"noValuesTakesNone", {.field = "KIND"}, {}},
        SelectionCase{
            "exceptNoValuesTakesAll", {.field = "KIND", .except = true}, {"B1/X", "A2/Y", "A1/X", "C1/Z", "A1/Y"}}),
    [](const ::testing::TestParamInfo<SelectionCase>& instance) { return instance.param.name; });

TEST_F(TableCopy, everyKindOfValueIsCopiedAsStored)
{
    const TableDef def{QStringLiteral("ALL"),
                       {charField("NAME", 6), numField("WHOLE", 6, 0), numField("PART", 8, 2), dateField("DAY"),
                        dateField("NODAY"), logicalField("YES"), memoField("NOTES"), pictureField("PHOTO")},
                       {}};
    auto from = createTableFile(tablePath(folder(QStringLiteral("a")), def.name), def);
    Record record = from->blankRecord();
    record.set(QStringLiteral("NAME"), QStringLiteral("Zoë"));
    record.set(QStringLiteral("WHOLE"), -42);
    record.set(QStringLiteral("PART"), 12.25);
    record.set(QStringLiteral("DAY"), QDate(2099, 12, 31));
    record.set(QStringLiteral("YES"), true);
    record.set(QStringLiteral("NOTES"), QStringLiteral("line one\nline two"));
    record.set(QStringLiteral("PHOTO"), QByteArray("\x00\x01\xff", 3));
    from->append(record);
    // The same table name in another folder.
    auto into = createTableFile(tablePath(folder(QStringLiteral("b")), def.name), def);

    EXPECT_EQ(into->appendFrom(*from), 1);
    EXPECT_EQ(into->record().values(), from->record().values());
    EXPECT_EQ(from->liveCount(), 1);
}

TEST_F(TableCopy, fieldsAreMatchedByNameAndThoseTheSourceLacksAreBlank)
{
    auto other =
        make({QStringLiteral("OTHER"), {numField("QTY", 5, 1), charField("NOTE", 5), charField("key", 4)}, {}});
    EXPECT_EQ(other->appendFrom(*source, {.tag = keyTag, .keyPrefix = "C"}), 1);
    const Record copy = other->record();
    EXPECT_EQ(copy.text(QStringLiteral("KEY")), QStringLiteral("C1  "));
    EXPECT_EQ(copy.number(QStringLiteral("QTY")), 1.5);
    EXPECT_EQ(copy.text(QStringLiteral("NOTE")), QStringLiteral("     "));
}

TEST_F(TableCopy, theLastCopyBecomesCurrentAndRecordsFollowThoseThere)
{
    appendEach(*target, keyField, {"OLD"});
    EXPECT_EQ(target->appendFrom(*source, {.tag = keyTag, .keyPrefix = "A"}), 3);
    EXPECT_EQ(target->recno(), 4);
    EXPECT_EQ(target->record().text(keyField), QStringLiteral("A2  "));
    EXPECT_EQ(texts(target->rows(), keyField), (QStringList{"OLD", "A1", "A1", "A2"}));
    // Nothing copied: the cursor stays.
    EXPECT_EQ(target->appendFrom(*source, {.tag = keyTag, .keyPrefix = "Q"}), 0);
    EXPECT_EQ(target->recno(), 4);
}

TEST_F(TableCopy, refusesWhatCannotBeCopiedAndWritesNothing)
{
    auto wider = make({QStringLiteral("WIDER"), {charField("KEY", 5)}, {}});
    auto numbers = make({QStringLiteral("NUMBERS"), {numField("QTY", 5, 2)}, {}});
    auto typed = make({QStringLiteral("TYPED"), {dateField("KIND")}, {}});
    struct Refusal {
        const char* name;
        Table* into;
        RecordSelection selection;
        QString field;  // what TableError names
    };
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
        try {
            r.into->appendFrom(*source, r.selection);
            ADD_FAILURE() << "copied";
        } catch (const TableError& error) {
            EXPECT_EQ(error.field(), r.field);
        }
        EXPECT_EQ(r.into->recordCount(), 0);
    }
    EXPECT_THROW(source->appendFrom(*source), TableError);
    source.reset();
    auto once = openTableFile(pathOf(QStringLiteral("SOURCE")));
    auto twice = openTableFile(pathOf(QStringLiteral("source")));
    EXPECT_THROW(twice->appendFrom(*once), TableError);
    EXPECT_EQ(once->liveCount(), 5);
}

TEST_F(TableCopy, notInsideATransactionOfEitherTable)
{
    target->inTransaction([&] { EXPECT_THROW(target->appendFrom(*source), TableError); });
    source->inTransaction([&] { EXPECT_THROW(target->appendFrom(*source), TableError); });
    EXPECT_EQ(target->recordCount(), 0);
    // Neither is left in a transaction: both still write.
    EXPECT_EQ(target->appendFrom(*source), 5);
    source->append();
}

TEST_F(TableCopy, aReadOnlyTableIsNotWritten)
{
    target.reset();
    auto readOnly = openTableFile(pathOf(QStringLiteral("TARGET")), OpenMode::ReadOnly);
    EXPECT_THROW(readOnly->appendFrom(*source), TableError);
}

TEST_F(TableCopy, aSourceThisProgramHoldsExclusivelyIsReadAndStaysItsOwn)
{
    // The fixture made the source exclusively and has written it.
    ASSERT_EQ(source->mode(), OpenMode::Exclusive);
    EXPECT_EQ(target->appendFrom(*source, {.tag = keyTag}), 5);
    source->append();
    EXPECT_EQ(source->liveCount(), 6);
    TablePeer peer;
    ASSERT_TRUE(peer.started());
    EXPECT_NE(peer.open(location(), QStringLiteral("SOURCE"), QStringLiteral("shared")), QStringLiteral("ready"));
}

TEST_F(TableCopy, theSourceIsLeftFreeForOtherProcessesToWrite)
{
    source.reset();
    auto shared = openTableFile(pathOf(QStringLiteral("SOURCE")), OpenMode::Shared);
    EXPECT_EQ(target->appendFrom(*shared), 5);
    TablePeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_EQ(peer.open(location(), QStringLiteral("SOURCE"), QStringLiteral("shared")), QStringLiteral("ready"));
    EXPECT_EQ(peer.send(QStringLiteral("append KEY D1")), QStringLiteral("ok 7"));
    // The next copy sees what the other process wrote.
    EXPECT_EQ(target->appendFrom(*shared, {.tag = keyTag, .keyPrefix = "D"}), 1);
}

TEST_F(TableCopy, aRefillReplacesEveryRecordByTheSelectionAndStandsOnTheFirst)
{
    target->setOrder(keyTag);
    appendEach(*target, keyField, {"ZZ", "YY"});
    const struct {
        RecordSelection selection;
        qint64 copied;
        QStringList keys;  // in the tag's order
    } refills[] = {
        {{.tag = keyTag, .keyPrefix = "A"}, 3, {"A1", "A1", "A2"}},
        {{.tag = keyTag, .keyPrefix = "A", .field = kindField, .values = {"Y"}}, 2, {"A1", "A2"}},
        {{.tag = keyTag, .keyPrefix = "Q"}, 0, {}},
        {{.tag = keyTag, .field = kindField, .values = {"Y"}, .except = true}, 3, {"A1", "B1", "C1"}},
    };
    for (const auto& refill : refills) {
        EXPECT_EQ(target->refillFrom(*source, refill.selection), refill.copied);
        EXPECT_EQ(texts(target->rows(keyTag), keyField), refill.keys);
        EXPECT_EQ(target->liveCount(), refill.copied);
        EXPECT_EQ(target->eof(), refill.copied == 0);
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
    EXPECT_EQ(target->appendFrom(*other), 1);
    EXPECT_EQ(texts(target->rows(keyTag), keyField), (QStringList{"A1", "B1", "C1", "O1"}));
    EXPECT_EQ(target->refillFrom(*other), 1);
    EXPECT_EQ(texts(target->rows(keyTag), keyField), (QStringList{"O1"}));
}

TEST_F(TableCopy, aRefillSeesWhatOtherProcessesWroteAndLeavesThemFreeToWrite)
{
    source.reset();
    auto shared = openTableFile(pathOf(QStringLiteral("SOURCE")), OpenMode::Shared);
    EXPECT_EQ(target->refillFrom(*shared, {.tag = keyTag, .keyPrefix = "D"}), 0);
    TablePeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_EQ(peer.open(location(), QStringLiteral("SOURCE"), QStringLiteral("shared")), QStringLiteral("ready"));
    for (const char* key : {"D1", "D2"}) {
        // The source stays attached to the target between refills, unlocked.
        EXPECT_TRUE(peer.send(QStringLiteral("append KEY %1").arg(QString::fromLatin1(key))).startsWith(u"ok"));
        EXPECT_EQ(target->refillFrom(*shared, {.tag = keyTag, .keyPrefix = "D"}),
                  QString::fromLatin1(key) == u"D1" ? 1 : 2);
    }
    EXPECT_EQ(peer.send(QStringLiteral("delete 7")), QStringLiteral("ok"));
    EXPECT_EQ(texts(target->rows(keyTag), keyField), (QStringList{"D1", "D2"}));
    EXPECT_EQ(target->refillFrom(*shared, {.tag = keyTag, .keyPrefix = "D"}), 1);
    EXPECT_EQ(texts(target->rows(keyTag), keyField), (QStringList{"D2"}));
}

TEST_F(TableCopy, aRefillNeedsATableInExclusiveUseAndNoOpenTransaction)
{
    appendEach(*target, keyField, {"ZZ"});
    target.reset();
    auto shared = openTableFile(pathOf(QStringLiteral("TARGET")), OpenMode::Shared);
    EXPECT_THROW(shared->refillFrom(*source), TableError);
    EXPECT_EQ(shared->liveCount(), 1);
    shared.reset();
    target = openTableFile(pathOf(QStringLiteral("TARGET")), OpenMode::Exclusive);
    target->inTransaction([&] { EXPECT_THROW(target->refillFrom(*source), TableError); });
    EXPECT_THROW(target->refillFrom(*target), TableError);
    EXPECT_EQ(target->liveCount(), 1);
}

class DisposableTable : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        table = make(itemsDef(QStringLiteral("SCRATCH")));
        table->makeDisposable();
    }
    std::unique_ptr<Table> table;
};

TEST_F(DisposableTable, writesNeedNoJournalFileAndAreKept)
{
    const QString journal = pathOf(QStringLiteral("SCRATCH")) + QStringLiteral("-journal");
    table->inTransaction([&] {
        appendEach(*table, keyField, {"A", "B"});
        EXPECT_FALSE(QFile::exists(journal));
    });
    table.reset();
    auto reopened = openTableFile(pathOf(QStringLiteral("SCRATCH")));
    EXPECT_EQ(texts(reopened->rows(keyTag), keyField), (QStringList{"A", "B"}));
}

TEST_F(DisposableTable, aFailedTransactionIsStillUndoneWhole)
{
    appendEach(*table, keyField, {"A"});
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
    table.reset();
    auto shared = openTableFile(pathOf(QStringLiteral("SCRATCH")), OpenMode::Shared);
    EXPECT_THROW(shared->makeDisposable(), TableError);
}

}  // namespace
}  // namespace velmora::test
