// Database containers listing their member tables.

#include <QFile>

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace velmora::test {
namespace {

// Checks that a database container keeps an entry for itself plus one for each table added to it,
// by creating it through Database and comparing entries(), tableNames() and the raw entries table.
// Where a test opens the container again, the first handle has already gone out of scope, so the
// lists come from storage and no earlier use stands in the way. The engine-wide tests reach a
// container by location and name, while those on DatabaseFileTest work on the container's file by
// path.
const QString velmora = QStringLiteral("Velmora");

class DatabaseTest : public EngineTest {};
VELMORA_ON_EVERY_ENGINE(DatabaseTest);

TEST_P(DatabaseTest, newContainerHoldsTheDatabaseEntry)
{
    auto database = Database::create(location(), velmora);
    const QVector<DatabaseEntry> entries = database->entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].objectType, QStringLiteral("Database"));
    EXPECT_EQ(entries[0].objectName, QStringLiteral("Database"));
    // The container's own entry is of type Database, so it counts in entries() but is not listed
    // as a table.
    EXPECT_TRUE(database->tableNames().isEmpty());
    EXPECT_EQ(database->entriesTable().name(), QStringLiteral("Velmora"));
}

TEST_P(DatabaseTest, tablesAreListedOnceInOrderAndRemoved)
{
    {
        auto database = Database::create(location(), velmora);
        // The fourth name differs from the second only in letter case, so it adds nothing: the
        // container's entry and three tables make the 4 entries expected below.
        for (const char* name : {"VELPJ", "VELPM", "VELASSET", "velpm"})
            database->addTable(QString::fromLatin1(name));
    }
    auto database = Database::open(location(), velmora);
    EXPECT_EQ(database->tableNames(), (QStringList{"VELPJ", "VELPM", "VELASSET"}));
    const QVector<DatabaseEntry> entries = database->entries();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[3].objectType, QStringLiteral("Table"));
    EXPECT_EQ(entries[3].objectId, 4);

    database->removeTable(QStringLiteral("velpm"));
    EXPECT_EQ(database->tableNames(), (QStringList{"VELPJ", "VELASSET"}));
    // Removing a table only marks its record deleted: two tables are listed, but the entries table
    // still holds 4 records until a pack.
    EXPECT_EQ(database->entriesTable().recordCount(), 4);
    database->addTable(QStringLiteral("VELUSER"));
    // Ids go on from the highest, here 4, and the removed entry's id is not given out again.
    EXPECT_EQ(database->entries().last().objectId, 5);
}

TEST_P(DatabaseTest, packNeedsExclusiveUseAndDropsRemovedEntries)
{
    {
        auto database = Database::create(location(), velmora);
        database->addTable(QStringLiteral("VELPJ"));
        database->addTable(QStringLiteral("VELHOL"));
        database->removeTable(QStringLiteral("VELPJ"));
    }
    {
        auto shared = Database::open(location(), velmora);
        // A shared handle may not pack, even when nobody else has the container open.
        EXPECT_THROW(shared->pack(), TableError);
    }
    auto database = Database::open(location(), velmora, OpenMode::Exclusive);
    database->pack();
    // Three records were written, for the container, VELPJ and VELHOL; packing drops the removed
    // VELPJ and leaves 2.
    EXPECT_EQ(database->entriesTable().recordCount(), 2);
    EXPECT_EQ(database->tableNames(), QStringList{"VELHOL"});
}

TEST_P(DatabaseTest, aContainerAndATableOfTheSameNameAreKeptApart)
{
    Database::create(location(), velmora)->addTable(QStringLiteral("VELHOL"));
    auto table = make({velmora, {charField("X", 1)}, {}});
    appendEach(*table, QStringLiteral("X"), {"a", "b"});
    table.reset();
    EXPECT_TRUE(Database::exists(location(), QStringLiteral("VELMORA")));
    EXPECT_EQ(Database::open(location(), QStringLiteral("velmora"))->tableNames(), QStringList{"VELHOL"});
    // Both were made under one name, yet the table still has its own two records and the container
    // its own single entry.
    EXPECT_EQ(open(velmora)->liveCount(), 2);

    make({QStringLiteral("PLAIN"), {charField("X", 1)}, {}}).reset();
    EXPECT_FALSE(Database::exists(location(), QStringLiteral("PLAIN")));
    EXPECT_THROW(Database::open(location(), QStringLiteral("PLAIN")), TableError);
}

// The container's file, found in any letter case.
class DatabaseFileTest : public TableTest {
protected:
    QString dbcPath() const { return dataFolder() + QStringLiteral("Velmora.DBC"); }
};

TEST_F(DatabaseFileTest, openFindsTheContainerFileInAnyLetterCase)
{
    // The handle is closed at once, so the file is not in use when it is renamed.
    createDatabaseFile(dbcPath()).reset();
    ASSERT_TRUE(QFile::rename(dbcPath(), dataFolder() + QStringLiteral("VELMORA.dbc")));
    EXPECT_EQ(openDatabaseFile(dbcPath())->entries().size(), 1);
    // The path reported is that of the file found on disk, not the spelling asked for.
    EXPECT_EQ(openDatabaseFile(dbcPath())->path(), dataFolder() + QStringLiteral("VELMORA.dbc"));
}

TEST_F(DatabaseFileTest, aContainerFileHoldingAnotherTableIsRefused)
{
    make({QStringLiteral("PLAIN"), {charField("X", 1)}, {}}).reset();
    // The copy is a sound table under a container's extension, so only its contents can give it
    // away.
    ASSERT_TRUE(QFile::copy(pathOf(QStringLiteral("PLAIN")), dataFolder() + QStringLiteral("PLAIN.DBC")));
    try {
        openDatabaseFile(dataFolder() + QStringLiteral("PLAIN.DBC"));
        ADD_FAILURE() << "opened";
    } catch (const TableError& error) {
        EXPECT_EQ(error.reason(), QStringLiteral("not a database container"));
    }
}

}  // namespace
}  // namespace velmora::test
