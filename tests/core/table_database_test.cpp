// Database containers listing their member tables.

#include <QFile>

#include <gtest/gtest.h>

#include "table_file.h"
#include "table_fixture.h"

namespace velmora::test {
namespace {

class DatabaseTest : public TableTest {
protected:
    QString dbcPath() const { return dataFolder() + QStringLiteral("Velmora.DBC"); }
};

TEST_F(DatabaseTest, newContainerHoldsTheDatabaseEntry)
{
    auto database = createDatabaseFile(dbcPath());
    const QVector<DatabaseEntry> entries = database->entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].objectType, QStringLiteral("Database"));
    EXPECT_EQ(entries[0].objectName, QStringLiteral("Database"));
    EXPECT_TRUE(database->tableNames().isEmpty());
    EXPECT_EQ(database->entriesTable().name(), QStringLiteral("Velmora"));
}

TEST_F(DatabaseTest, tablesAreListedOnceInOrderAndRemoved)
{
    {
        auto database = createDatabaseFile(dbcPath());
        for (const char* name : {"VELPJ", "VELPM", "VELASSET", "velpm"})
            database->addTable(QString::fromLatin1(name));
    }
    auto database = openDatabaseFile(dbcPath());
    EXPECT_EQ(database->tableNames(), (QStringList{"VELPJ", "VELPM", "VELASSET"}));
    const QVector<DatabaseEntry> entries = database->entries();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[3].objectType, QStringLiteral("Table"));
    EXPECT_EQ(entries[3].objectId, 4);

    database->removeTable(QStringLiteral("velpm"));
    EXPECT_EQ(database->tableNames(), (QStringList{"VELPJ", "VELASSET"}));
    EXPECT_EQ(database->entriesTable().recordCount(), 4);
    database->addTable(QStringLiteral("VELUSER"));
    EXPECT_EQ(database->entries().last().objectId, 5);
}

TEST_F(DatabaseTest, packNeedsExclusiveUseAndDropsRemovedEntries)
{
    {
        auto database = createDatabaseFile(dbcPath());
        database->addTable(QStringLiteral("VELPJ"));
        database->addTable(QStringLiteral("VELHOL"));
        database->removeTable(QStringLiteral("VELPJ"));
    }
    {
        auto shared = openDatabaseFile(dbcPath());
        EXPECT_THROW(shared->pack(), TableError);
    }
    auto database = openDatabaseFile(dbcPath(), OpenMode::Exclusive);
    database->pack();
    EXPECT_EQ(database->entriesTable().recordCount(), 2);
    EXPECT_EQ(database->tableNames(), QStringList{"VELHOL"});
}

TEST_F(DatabaseTest, openFindsTheContainerInAnyLetterCaseAndRefusesOtherTables)
{
    createDatabaseFile(dbcPath()).reset();
    ASSERT_TRUE(QFile::rename(dbcPath(), dataFolder() + QStringLiteral("VELMORA.dbc")));
    EXPECT_EQ(openDatabaseFile(dbcPath())->entries().size(), 1);

    make({QStringLiteral("PLAIN"), {charField("X", 1)}, {}}).reset();
    EXPECT_THROW(openDatabaseFile(pathOf(QStringLiteral("PLAIN"))), TableError);
}

}  // namespace
}  // namespace velmora::test
