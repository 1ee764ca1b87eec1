// Bulk copies into empty and filled tables, throwaway tables made as such,
// and reading values another SQLite program wrote.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "installed.h"
#include "table_file.h"
#include "table_values.h"

namespace velmora::test {
namespace {

// Both tags are built on KEY, one ascending and one descending, so a single set of records checks
// both directions. The query plans show the same names with a prefix, as tag_K and tag_DOWN.
const QString keyTag = QStringLiteral("K");
const QString downTag = QStringLiteral("DOWN");
const QString keyField = QStringLiteral("KEY");

// Source and target share this structure, so a copy finds each field by name with equal type and
// width. KEY is four wide, which is why a stored key reads back padded, as in "C2  ".
TableDef keyedDef(const QString& name)
{
    return {name,
            {charField("KEY", 4), numField("QTY", 5, 1)},
            {{keyTag, QStringLiteral("KEY"), false}, {downTag, QStringLiteral("KEY"), true}}};
}

class TableBulkCopy : public EngineTest {
protected:
    // The source: C2, A1, B3 (deleted), A0.
    void SetUp() override
    {
        EngineTest::SetUp();
        source = make(keyedDef(QStringLiteral("SOURCE")));
        appendEach(*source, keyField, {"C2", "A1", "B3", "A0"});
        // Record numbers follow the order of appending, so 3 is B3. The assertion stops the setup
        // before the delete could hit another record.
        ASSERT_TRUE(source->goRecord(3));
        source->deleteRecord();
        target = make(keyedDef(QStringLiteral("TARGET")));
    }

    // Keys of the live records as the given tag orders them, compared without their padding.
    QStringList inOrder(const QString& tag) const { return texts(target->rows(tag), keyField); }

    std::unique_ptr<Table> source;
    std::unique_ptr<Table> target;
};

VELMORA_ON_EVERY_ENGINE(TableBulkCopy);

TEST_P(TableBulkCopy, theTagsOfAnEmptyTableGiveItsCopiesInOrderAndStayUpToDate)
{
    // Four records were appended and B3 deleted, so three are copied. With no tag in the selection
    // they keep record order: C2 becomes 1, A1 becomes 2 and A0 becomes 3.
    EXPECT_EQ(target->appendFrom(*source), 3);
    EXPECT_EQ(inOrder(keyTag), (QStringList{"A0", "A1", "C2"}));
    EXPECT_EQ(inOrder(downTag), (QStringList{"C2", "A1", "A0"}));
    const QVector<TagDef> tags = target->tags();
    ASSERT_EQ(tags.size(), 2);
    EXPECT_EQ(tags[0].name, keyTag);
    EXPECT_EQ(tags[1].name, downTag);
    EXPECT_TRUE(tags[1].descending);
    // Sorted rows alone would not prove the index exists, since a plain sort gives the same
    // result. The plan has to name it.
    EXPECT_TRUE(target->queryPlan(keyTag).at(0).contains(QStringLiteral("tag_K")));

    target->setOrder(keyTag);
    // One letter is enough: the seek lands on the first key starting with "C".
    ASSERT_TRUE(target->seek(QStringLiteral("C")));
    EXPECT_EQ(target->record().text(keyField), QStringLiteral("C2  "));
    // Later writes keep the rebuilt tags up to date.
    appendEach(*target, keyField, {"B1"});
    // Record 1 is C2 and the appended B1 is 4. With C2 deleted, walking by the order set above
    // gives A0 (3), A1 (2), B1 (4).
    ASSERT_TRUE(target->goRecord(1));
    target->deleteRecord();
    EXPECT_EQ(inOrder(keyTag), (QStringList{"A0", "A1", "B1"}));
    EXPECT_EQ(walk(*target), (QList<qint64>{3, 2, 4}));
}

TEST_P(TableBulkCopy, copiesIntoATableWithRecordsJoinItsTags)
{
    // A deleted record alone still makes the table one with records.
    for (const QVariantList& there : {QVariantList{"B0"}, QVariantList{}}) {
        // The old table is closed before another is made under the same name.
        target.reset();
        target = make(keyedDef(QStringLiteral("TARGET")));
        appendEach(*target, keyField, {"ZZ"});
        // Deletes ZZ, because the record just appended is the current one. Its key must not turn
        // up in either tag afterwards.
        target->deleteRecord();
        appendEach(*target, keyField, there);
        // With B0 present the tag must merge old and new: A0, A1, B0, C2. Without it the three
        // copies stand alone.
        EXPECT_EQ(target->appendFrom(*source, {.tag = keyTag}), 3);
        QStringList expected{"A0", "A1"};
        if (!there.isEmpty())
            expected.append(QStringLiteral("B0"));
        expected.append(QStringLiteral("C2"));
        EXPECT_EQ(inOrder(keyTag), expected);
        // No two keys are equal, so the descending tag is the exact reverse.
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(inOrder(downTag), expected);
    }
}

TEST_P(TableBulkCopy, aCopyTakingNothingLeavesAnEmptyTablesTagsInPlace)
{
    // No source key starts with Q, so the copy ends with nothing written.
    EXPECT_EQ(target->appendFrom(*source, {.tag = keyTag, .keyPrefix = "Q"}), 0);
    EXPECT_EQ(target->tags().size(), 2);
    // Records added after the empty copy must still reach both tags, which the sorted keys and the
    // plan below check.
    appendEach(*target, keyField, {"B", "A"});
    EXPECT_EQ(inOrder(keyTag), (QStringList{"A", "B"}));
    EXPECT_TRUE(target->queryPlan(downTag).at(0).contains(QStringLiteral("tag_DOWN")));
}

// Throwaway tables' files, and a file another SQLite program wrote.
TEST_F(TableTest, aTableCreatedDisposableReplacesTheOldFileAndKeepsItsWrites)
{
    // What was there before: another structure, with records.
    auto old = make({QStringLiteral("SCRATCH"), {charField("OTHER", 2)}, {}});
    appendEach(*old, QStringLiteral("OTHER"), {"X", "Y"});
    // Closes the old table so that its file can be replaced.
    old.reset();

    const TableDef def = keyedDef(QStringLiteral("SCRATCH"));
    auto table = createDisposableTableFile(pathOf(def.name), def);
    EXPECT_EQ(table->mode(), OpenMode::Exclusive);
    EXPECT_EQ(table->recordCount(), 0);
    ASSERT_EQ(table->fields().size(), 2);
    EXPECT_EQ(table->fields()[0].name, keyField);
    EXPECT_EQ(table->tags().size(), 2);

    // SQLite names its rollback journal after the database file with "-journal" added. Looking for
    // it inside the transaction, after a write, matters because a journal may be gone once the
    // transaction ends.
    const QString journal = pathOf(def.name) + QStringLiteral("-journal");
    table->inTransaction([&] {
        appendEach(*table, keyField, {"B", "A"});
        EXPECT_FALSE(QFile::exists(journal));
    });
    // The exception must pass out of the transaction unchanged and take C with it. The reopened
    // file below therefore holds A and B alone.
    EXPECT_THROW(table->inTransaction([&] {
        appendEach(*table, keyField, {"C"});
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    table.reset();

    auto reopened = openTableFile(pathOf(def.name));
    EXPECT_EQ(texts(reopened->rows(keyTag), keyField), (QStringList{"A", "B"}));
}

TEST_F(TableTest, aDisposableDefinitionSQLiteRefusesLeavesTheOldFileAlone)
{
    auto old = make(keyedDef(QStringLiteral("SCRATCH")));
    appendEach(*old, keyField, {"KEEP"});
    old.reset();
    // The tag is built on NOSUCH, which is not among the fields. The definition keeps the name
    // SCRATCH, so it points at the very file that holds KEEP.
    const TableDef bad{
        QStringLiteral("SCRATCH"), {charField("KEY", 4)}, {{QStringLiteral("BAD"), QStringLiteral("NOSUCH"), false}}};
    EXPECT_THROW(createDisposableTableFile(pathOf(bad.name), bad), TableError);
    auto reopened = openTableFile(pathOf(bad.name));
    EXPECT_EQ(texts(reopened->rows(), keyField), (QStringList{"KEEP"}));
}

// Values the storage rules would never write, put there by another SQLite
// program, read as the engine always read them: as fromStored() makes them
// of what the column holds.
TEST_F(TableTest, valuesAnotherProgramWroteAreReadAsTheStorageRulesReadThem)
{
    ASSERT_TRUE(test::installed("sqlite3", "sqlite3"));
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    const TableDef def{QStringLiteral("ODD"),
                       {charField("C", 4), numField("N", 6, 1), dateField("D"), dateField("WIDE"), dateField("SHORT"),
                        logicalField("L"), pictureField("P")},
                       {}};
    // Makes the file and closes it at once, leaving it free for the other process to write.
    make(def).reset();
    QProcess write;
    write.start(sqlite,
                {pathOf(def.name),
                 QString::fromUtf8("INSERT INTO ODD (C, N, D, WIDE, SHORT, L, P) "
                                   "VALUES (42, '12.5', 20240105, '２０２４-01-05', '2024-1-5', 'yes', 'text')")});
    // The exit code means something only once the process has ended, so the wait comes first. On
    // failure the program's own error text is shown.
    ASSERT_TRUE(write.waitForFinished(30000));
    ASSERT_EQ(write.exitCode(), 0) << write.readAllStandardError().toStdString();

    // What the file holds, by storage class, and what the engine makes of it.
    const QVariantList stored{qint64(42),
                              QStringLiteral("12.5"),
                              qint64(20240105),
                              QString::fromUtf8("２０２４-01-05"),
                              QStringLiteral("2024-1-5"),
                              QStringLiteral("yes"),
                              QStringLiteral("text")};
    // The loop pairs stored[i] with def.fields[i], so the two lists and the INSERT above must keep
    // the same order.
    QVector<QVariant> expected;
    for (int i = 0; i < def.fields.size(); ++i)
        expected.append(table_values::fromStored(def.fields[i], stored[i]));

    auto table = openTableFile(pathOf(def.name));
    // Three ways of reading are held against the same expected values: the current record, whole
    // rows, and rows with named fields. The size checks come before front(), which needs a row to
    // be there.
    EXPECT_EQ(table->record().values(), expected);
    ASSERT_EQ(table->rows().size(), 1);
    EXPECT_EQ(table->rows().front().values(), expected);
    QStringList names;
    for (const FieldDef& field : def.fields)
        names.append(field.name);
    ASSERT_EQ(table->rowsWithFields(names).size(), 1);
    EXPECT_EQ(table->rowsWithFields(names).front().values(), expected);
}

}  // namespace
}  // namespace velmora::test
