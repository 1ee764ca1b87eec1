// Deleting, packing, changing a table's structure, opening and transactions.

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "engine_fixture.h"

namespace velmora::test {
namespace {

// Changes tables as a whole or record by record and checks contents, record numbers and cursor
// afterwards, in several tests once more after reopening. Most tests start from items(), which
// makes ITEMS with one record per key, so record numbers follow the order of the keys given.
// Deleting and replacing act on the current record, which goRecord, seek or append has to set
// first. The same helpers serve the engine tests and, through a second base fixture, the tests on
// SQLite files.
const QString keyTag = QStringLiteral("K");

// The tables the structure tests use, in a fixture Base (an engine's or the
// SQLite files').
template <class Base>
class TableStructureOf : public Base {
protected:
    // QTY is 3,0 and so ends at 999, which the appendMany test relies on. The false in the tag
    // means ascending.
    TableDef keyedDef() const
    {
        return {QStringLiteral("ITEMS"),
                {charField("KEY", 4), numField("QTY", 3, 0)},
                {{keyTag, QStringLiteral("KEY"), false}}};
    }
    std::unique_ptr<Table> items(const QVariantList& keys)
    {
        // this-> is required because Base is a template parameter: unqualified names are not
        // looked up in such a base class.
        auto table = this->make(keyedDef());
        this->appendEach(*table, QStringLiteral("KEY"), keys);
        return table;
    }
};

using TableStructure = TableStructureOf<EngineTest>;
VELMORA_ON_EVERY_ENGINE(TableStructure);

TEST_P(TableStructure, deletedRecordsAreHiddenEverywhereButCounted)
{
    auto table = items({"A", "B", "C"});
    table->setOrder(keyTag);
    ASSERT_TRUE(table->seek(QStringLiteral("B")));
    table->deleteRecord();

    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_EQ(table->liveCount(), 2);
    EXPECT_EQ(texts(table->rows(keyTag), QStringLiteral("KEY")), (QStringList{"A", "C"}));
    EXPECT_EQ(texts(table->rows(), QStringLiteral("KEY")), (QStringList{"A", "C"}));
    EXPECT_EQ(walk(*table), (QList<qint64>{1, 3}));
    EXPECT_FALSE(table->seek(QStringLiteral("B")));
    EXPECT_FALSE(table->goRecord(2));

    // Still hidden when the file is opened again.
    table.reset();
    auto reopened = open(QStringLiteral("ITEMS"));
    EXPECT_EQ(reopened->liveCount(), 2);
    EXPECT_EQ(reopened->recordCount(), 3);
}

TEST_P(TableStructure, currentRecordDeletedMovesOnWhenRead)
{
    auto table = items({"A", "B", "C"});
    table->setOrder(keyTag);
    ASSERT_TRUE(table->seek(QStringLiteral("B")));
    table->deleteRecord();
    // Reading after the deletion gives the next record in tag order, here C, and makes it current,
    // so the second deletion below hits record 3.
    EXPECT_EQ(table->record().text(QStringLiteral("KEY")), QStringLiteral("C   "));
    EXPECT_EQ(table->recno(), 3);
    table->deleteRecord();
    // C was the last one, so nothing follows: the value read is the field's blank, four spaces,
    // and the table is at its end.
    EXPECT_EQ(table->value(QStringLiteral("KEY")), QVariant(QStringLiteral("    ")));
    EXPECT_TRUE(table->eof());
}

TEST_P(TableStructure, packRemovesDeletedAndRenumbersInRecordOrder)
{
    auto table = items({"D", "A", "C", "B", "E"});
    // Deleting does not renumber, so 3 still means C after record 1 is deleted. A, B and E are
    // left with the numbers 2, 4 and 5, which pack turns into 1, 2 and 3.
    for (qint64 recno : {1, 3}) {
        ASSERT_TRUE(table->goRecord(recno));
        table->deleteRecord();
    }
    table->pack();

    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_EQ(texts(table->rows(), QStringLiteral("KEY")), (QStringList{"A", "B", "E"}));
    EXPECT_EQ(recnos(table->rows()), (QList<qint64>{1, 2, 3}));
    // Tags kept and used.
    EXPECT_EQ(texts(table->rows(keyTag), QStringLiteral("KEY")), (QStringList{"A", "B", "E"}));
    // A plain sort would give the same rows; the plan shows that the tag's index still serves the
    // order.
    EXPECT_TRUE(table->queryPlan(keyTag).at(0).contains(QStringLiteral("tag_K")));
    table->setOrder(keyTag);
    ASSERT_TRUE(table->seek(QStringLiteral("E")));
    EXPECT_EQ(table->recno(), 3);
    // New records go on after the renumbered ones.
    table->append();
    EXPECT_EQ(table->recno(), 4);
}

TEST_P(TableStructure, packJoinsACallersTransaction)
{
    auto table = items({"A", "B"});
    table->inTransaction([&] {
        table->goRecord(1);
        table->deleteRecord();
        // pack runs inside the open transaction and must see the deletion made in it, though
        // nothing is committed yet. B goes from number 2 to 1.
        table->pack();
    });
    EXPECT_EQ(recnos(table->rows()), QList<qint64>{1});
    EXPECT_EQ(texts(table->rows(), QStringLiteral("KEY")), QStringList{"B"});
}

// A workstation that fails or dies before the commit leaves the records and
// their numbering as they were: the next record gets the number after the
// highest kept, never one a kept record has.
TEST_P(TableStructure, packOrZapUndoneLeavesTheRecordsAndTheirNumbering)
{
    // The label is both the trace text and, in capitals, the table's name, so the two operations
    // work on separate tables.
    const std::pair<const char*, std::function<void(Table&)>> cases[] = {
        {"pack", [](Table& table) { table.pack(); }},
        {"zap", [](Table& table) { table.zap(); }},
    };
    for (const auto& [label, work] : cases) {
        SCOPED_TRACE(label);
        TableDef def = keyedDef();
        def.name = QString::fromLatin1(label).toUpper();
        auto table = make(def);
        appendEach(*table, QStringLiteral("KEY"), {"A", "B", "C", "D"});
        // These deletions happen before the transaction and therefore outlast its undoing. Record
        // 4 has the highest number and is deleted but still stored.
        for (qint64 recno : {2, 4}) {
            ASSERT_TRUE(table->goRecord(recno));
            table->deleteRecord();
        }
        EXPECT_THROW(table->inTransaction([&] {
            work(*table);
            // An exception that leaves the callable makes inTransaction undo the work and then
            // reaches the caller, where EXPECT_THROW expects it.
            throw std::runtime_error("stop");
        }),
                     std::runtime_error);
        EXPECT_EQ(recnos(table->rows()), (QList<qint64>{1, 3}));
        EXPECT_EQ(table->recordCount(), 4);
        table->append();
        // After an undone pack the next number must not be 3, and after an undone zap not 1;
        // deleted record 4 still holds its number, so 5 follows.
        EXPECT_EQ(table->recno(), 5);
    }
}

TEST_P(TableStructure, addFieldGivesExistingRowsTheValue)
{
    auto table = items({"A", "B"});
    ASSERT_TRUE(table->goRecord(2));
    // 12 goes to the records that exist now; a record appended later starts from the field's
    // blank, hence the 0 at the end of the list below.
    table->addField(numField("MJRSRVDIST", 2, 0), 12);
    EXPECT_TRUE(table->hasField(QStringLiteral("MJRSRVDIST")));
    EXPECT_EQ(table->recno(), 2);  // the cursor stays
    table->append();
    QList<double> values;
    for (const Record& record : table->rows())
        values.append(record.number(QStringLiteral("MJRSRVDIST")));
    EXPECT_EQ(values, (QList<double>{12, 12, 0}));

    table.reset();
    auto reopened = open(QStringLiteral("ITEMS"));
    ASSERT_EQ(reopened->fields().size(), 3);
    const FieldDef& added = reopened->fields().at(2);
    EXPECT_EQ(added.name, QStringLiteral("MJRSRVDIST"));
    EXPECT_EQ(added.type, FieldType::Numeric);
    EXPECT_EQ(added.width, 2);
    EXPECT_EQ(added.decimals, 0);
}

TEST_P(TableStructure, addFieldRefusesAndChangesNothing)
{
    auto table = items({"A"});
    EXPECT_THROW(table->addField(numField("N", 2, 0), 100), TableError);  // value does not fit
    // Names clash regardless of letter case, so key meets the existing KEY.
    EXPECT_THROW(table->addField(charField("key", 3), QString()), TableError);  // exists
    EXPECT_THROW(table->addField(charField("_X", 3), QString()), TableError);  // not a name
    EXPECT_EQ(table->fields().size(), 2);
    EXPECT_EQ(texts(table->rows(), QStringLiteral("KEY")), QStringList{"A"});
}

TEST_P(TableStructure, tagsAreAddedReplacedRebuiltAndRemoved)
{
    auto table = items({"B", "A"});
    table->addTag({QStringLiteral("BYQTY"), QStringLiteral("KEY"), true});
    EXPECT_EQ(texts(table->rows(QStringLiteral("BYQTY")), QStringLiteral("KEY")), (QStringList{"B", "A"}));
    // The count stays at two, K and BYQTY, and the order of the rows turns from descending to
    // ascending.
    table->addTag({QStringLiteral("byqty"), QStringLiteral("KEY"), false});  // same name: replaced
    EXPECT_EQ(table->tags().size(), 2);
    EXPECT_EQ(texts(table->rows(QStringLiteral("BYQTY")), QStringLiteral("KEY")), (QStringList{"A", "B"}));

    table->rebuildTags();
    EXPECT_EQ(texts(table->rows(keyTag), QStringLiteral("KEY")), (QStringList{"A", "B"}));

    try {
        table->addTag({QStringLiteral("BAD"), QStringLiteral("NOSUCHFIELD || KEY"), false});
        FAIL() << "a key on an unknown field was accepted";
    } catch (const TableError& error) {
        EXPECT_EQ(error.table(), QStringLiteral("ITEMS"));
        // For a bad tag, field() carries the tag's name; the unknown field is found in the reason.
        EXPECT_EQ(error.field(), QStringLiteral("BAD"));
        EXPECT_TRUE(error.reason().contains(QStringLiteral("NOSUCHFIELD"))) << error.what();
    }
    EXPECT_EQ(table->tags().size(), 2);

    // Puts the cursor on A, which was appended second. Removing the tags must drop the chosen
    // order but leave the cursor on record 2.
    table->setOrder(keyTag);
    table->goTop();
    table->removeAllTags();
    EXPECT_TRUE(table->tags().isEmpty());
    EXPECT_EQ(table->order(), QString());
    EXPECT_EQ(table->recno(), 2);
    EXPECT_THROW(table->setOrder(keyTag), TableError);

    table.reset();
    EXPECT_TRUE(open(QStringLiteral("ITEMS"))->tags().isEmpty());
}

TEST_P(TableStructure, zapRemovesEveryRecord)
{
    auto table = items({"A", "B"});
    table->goRecord(1);
    table->deleteRecord();
    // zap takes live and deleted records alike and starts numbering afresh, unlike pack, which
    // goes on after the kept ones.
    table->zap();
    EXPECT_EQ(table->recordCount(), 0);
    EXPECT_TRUE(table->eof());
    table->append();
    EXPECT_EQ(table->recno(), 1);
}

TEST_P(TableStructure, wholeTableOperationsNeedExclusiveUse)
{
    // Closes the table that items() made, so that the shared use below is the sole one.
    items({"A"}).reset();
    auto table = open(QStringLiteral("ITEMS"), OpenMode::Shared);
    const std::function<void(Table&)> operations[] = {
        [](Table& t) { t.pack(); },
        [](Table& t) { t.rebuildTags(); },
        [](Table& t) { t.removeAllTags(); },
        [](Table& t) {
            t.addTag({QStringLiteral("T2"), QStringLiteral("KEY"), false});
        },
        [](Table& t) { t.addField(charField("NEW", 2), QString()); },
        [](Table& t) { t.zap(); },
    };
    for (const auto& operation : operations) {
        try {
            operation(*table);
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining operations are
            // still tried.
            ADD_FAILURE() << "allowed in shared use";
        } catch (const TableError& error) {
            EXPECT_EQ(error.reason(), QStringLiteral("needs exclusive use"));
        }
    }
    EXPECT_EQ(table->tags().size(), 1);
    EXPECT_EQ(table->fields().size(), 2);
    EXPECT_EQ(table->liveCount(), 1);
}

TEST_P(TableStructure, readOnlyUseRefusesWrites)
{
    items({"A"}).reset();
    auto table = open(QStringLiteral("ITEMS"), OpenMode::ReadOnly);
    EXPECT_EQ(table->mode(), OpenMode::ReadOnly);
    EXPECT_EQ(texts(table->rows(), QStringLiteral("KEY")), QStringList{"A"});
    EXPECT_THROW(table->append(), TableError);
    EXPECT_THROW(table->replace(QStringLiteral("KEY"), QStringLiteral("B")), TableError);
    EXPECT_THROW(table->deleteRecord(), TableError);
    EXPECT_EQ(table->liveCount(), 1);
}

TEST_P(TableStructure, unknownFieldIsRefusedNamingTableAndField)
{
    auto table = items({"A"});
    // The field name can come in through a change, a direct read or a read of the whole record;
    // all three have to report the same table, field and reason.
    const std::function<void(Table&)> uses[] = {
        [](Table& t) { t.replace(QStringLiteral("NOPE"), 1); },
        [](Table& t) { t.value(QStringLiteral("NOPE")); },
        [](Table& t) { t.record().value(QStringLiteral("NOPE")); },
    };
    for (const auto& use : uses) {
        try {
            use(*table);
            ADD_FAILURE() << "unknown field accepted";
        } catch (const TableError& error) {
            EXPECT_EQ(error.table(), QStringLiteral("ITEMS"));
            EXPECT_EQ(error.field(), QStringLiteral("NOPE"));
            EXPECT_EQ(error.reason(), QStringLiteral("unknown field"));
        }
    }
}

TEST_P(TableStructure, recordsFromAnotherTableAreMatchedByName)
{
    auto table = items({});
    // OTHER has KEY in second place and wider, so matching by position would put the wrong value
    // in it. EXTRA has no partner in ITEMS and is dropped, QTY gets its blank 0, and XYZ is padded
    // to the four characters of ITEMS, not the six of OTHER.
    auto other = make({QStringLiteral("OTHER"), {charField("EXTRA", 2), charField("KEY", 6)}, {}});
    Record foreign = other->blankRecord();
    foreign.set(QStringLiteral("KEY"), QStringLiteral("XYZ"));
    foreign.set(QStringLiteral("EXTRA"), QStringLiteral("ee"));
    table->append(foreign);
    EXPECT_EQ(table->record().text(QStringLiteral("KEY")), QStringLiteral("XYZ "));
    EXPECT_EQ(table->record().number(QStringLiteral("QTY")), 0);
    Record change = table->record();
    change.set(QStringLiteral("QTY"), 7);
    table->replace(change);
    EXPECT_EQ(table->value(QStringLiteral("QTY")), QVariant(7.0));
}

TEST_P(TableStructure, structureSurvivesReopening)
{
    make({QStringLiteral("SHAPE"),
          {charField("C", 7), numField("N", 12, 2), dateField("D"), logicalField("L"), memoField("M"),
           pictureField("P")},
          {{QStringLiteral("T1"), QStringLiteral("C || dtos(D)"), false},
           {QStringLiteral("T2"), QStringLiteral("dtos(D)"), true}}})
        .reset();
    auto table = open(QStringLiteral("SHAPE"));
    EXPECT_EQ(table->name(), QStringLiteral("SHAPE"));
    const QVector<FieldDef>& fields = table->fields();
    // ASSERT and not EXPECT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(fields.size(), 6);
    const FieldType types[] = {FieldType::Character, FieldType::Numeric, FieldType::Date,
                               FieldType::Logical,   FieldType::Memo,    FieldType::Picture};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(fields[i].type, types[i]) << i;
    EXPECT_EQ(fields[0].width, 7);
    EXPECT_EQ(fields[1].width, 12);
    EXPECT_EQ(fields[1].decimals, 2);
    const QVector<TagDef> tags = table->tags();
    ASSERT_EQ(tags.size(), 2);
    EXPECT_EQ(tags[0].name, QStringLiteral("T1"));
    EXPECT_EQ(tags[0].expression, QStringLiteral("C || dtos(D)"));
    EXPECT_FALSE(tags[0].descending);
    EXPECT_TRUE(tags[1].descending);
}

TEST_P(TableStructure, createRefusesABadDefinitionAndLeavesTheOldTable)
{
    items({"A"}).reset();
    // In turn: a tag on an unknown field, two names that differ in letter case alone, a width of
    // zero, too narrow a number, an unclosed bracket in a tag's key, and no fields. Two decimals
    // need at least width 4, for a digit, the point and the decimals, so 3,2 fails. Each uses the
    // name of the existing table, whose record must survive.
    const TableDef bad[] = {
        {QStringLiteral("ITEMS"), {charField("KEY", 4)}, {{QStringLiteral("T"), QStringLiteral("NOFIELD"), false}}},
        {QStringLiteral("ITEMS"), {charField("KEY", 4), charField("key", 2)}, {}},
        {QStringLiteral("ITEMS"), {charField("KEY", 0)}, {}},
        {QStringLiteral("ITEMS"), {numField("N", 3, 2)}, {}},
        {QStringLiteral("ITEMS"), {charField("KEY", 4)}, {{QStringLiteral("T"), QStringLiteral("dtos(KEY"), false}}},
        {QStringLiteral("ITEMS"), {}, {}},
    };
    for (const TableDef& def : bad)
        EXPECT_THROW(Table::create(location(), QStringLiteral("ITEMS"), def), TableError);
    EXPECT_EQ(open(QStringLiteral("ITEMS"))->liveCount(), 1);
}

TEST_P(TableStructure, transactionKeepsAllOrNothing)
{
    auto table = items({"A"});
    EXPECT_THROW(table->inTransaction([&] {
        table->append();
        table->goRecord(1);
        table->replace(QStringLiteral("KEY"), QStringLiteral("Z"));
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(table->recordCount(), 1);
    EXPECT_EQ(texts(table->rows(), QStringLiteral("KEY")), QStringList{"A"});

    // A failed inner unit undoes only itself.
    table->inTransaction([&] {
        table->append();
        // The inner exception is caught within the outer unit; if it left the outer callable too,
        // the outer append would be undone as well. One record from before and one from the outer
        // unit make 2.
        try {
            table->inTransaction([&] {
                table->append();
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
    });
    EXPECT_EQ(table->recordCount(), 2);
}

TEST_P(TableStructure, appendManyWritesAllOrNothing)
{
    auto table = items({});
    QVector<Record> batch;
    for (const char* key : {"A", "B", "C"}) {
        Record record = table->blankRecord();
        record.set(QStringLiteral("KEY"), QString::fromLatin1(key));
        batch.append(record);
    }
    table->appendMany(batch);
    EXPECT_EQ(table->recno(), 3);
    // The bad record is the middle one, so the first would be acceptable by itself and must still
    // not be kept.
    batch[1].set(QStringLiteral("QTY"), 1000);  // does not fit 3,0
    EXPECT_THROW(table->appendMany(batch), TableError);
    EXPECT_EQ(texts(table->rows(), QStringLiteral("KEY")), (QStringList{"A", "B", "C"}));
}

TEST_P(TableStructure, aMissingTableIsRefusedAndATableIsFoundInAnyLetterCase)
{
    EXPECT_THROW(open(QStringLiteral("MISSING")), TableError);
    EXPECT_FALSE(Table::exists(location(), QStringLiteral("MISSING")));
    items({"A"}).reset();
    EXPECT_TRUE(Table::exists(location(), QStringLiteral("items")));
    EXPECT_EQ(open(QStringLiteral("Items"))->liveCount(), 1);
}

// Table files: what is not a table, and file names in any letter case.
using TableStructureFiles = TableStructureOf<TableTest>;

TEST_F(TableStructureFiles, fileThatIsNotATableIsRefused)
{
    const QString garbage = pathOf(QStringLiteral("JUNK"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    // SQLite takes an empty file for a new, empty database, so SQLite itself would not turn this
    // one away as it does the garbage.
    const QString empty = pathOf(QStringLiteral("EMPTY"));
    QFile(empty).open(QIODevice::WriteOnly);

    for (const QString& path : {garbage, empty}) {
        try {
            openTableFile(path);
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const TableError& error) {
            EXPECT_EQ(error.reason(), QStringLiteral("not a table"));
            EXPECT_EQ(error.table(), QFileInfo(path).completeBaseName());
        }
    }
    EXPECT_EQ(QFileInfo(empty).size(), 0);  // opening wrote nothing
    EXPECT_THROW(open(QStringLiteral("MISSING")), TableError);
    EXPECT_FALSE(tableFileExists(pathOf(QStringLiteral("MISSING"))));
}

TEST_F(TableStructureFiles, fileNameLetterCaseIsIgnored)
{
    items({"A"}).reset();
    ASSERT_TRUE(QFile::rename(pathOf(QStringLiteral("ITEMS")), dataFolder() + QStringLiteral("items.dbf")));
    EXPECT_TRUE(tableFileExists(pathOf(QStringLiteral("ITEMS"))));
    {
        // Asked for by one spelling and found under another: path() gives the name on disk. The
        // inner block closes the table before make() below replaces its file.
        auto table = openTableFile(pathOf(QStringLiteral("ITEMS")));
        EXPECT_EQ(table->path(), dataFolder() + QStringLiteral("items.dbf"));
        EXPECT_EQ(table->liveCount(), 1);
    }
    // Creating replaces the file as it is spelled, not beside it.
    make(keyedDef()).reset();
    EXPECT_FALSE(QFile::exists(pathOf(QStringLiteral("ITEMS"))));
    // A count of 0 shows that the new table took the place of the old one, which had a record.
    EXPECT_EQ(openTableFile(pathOf(QStringLiteral("ITEMS")))->liveCount(), 0);
}

}  // namespace
}  // namespace velmora::test
