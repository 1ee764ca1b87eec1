// A walk through a tag that goes on where it stands, and the record a read
// keeps, while other connections and other processes write.

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "installed.h"
#include "table_peer_client.h"

namespace velmora::test {
namespace {

const QString keyTag = QStringLiteral("K");
const QString keyField = QStringLiteral("KEY");

// The walked table, in a fixture Base (an engine's or the SQLite files').
template <class Base>
class TableWalkOf : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        auto made = this->make({QStringLiteral("WALKED"),
                                {charField("KEY", 6), charField("NOTE", 6)},
                                {{keyTag, QStringLiteral("KEY"), false}}});
        this->appendEach(*made, keyField, {"A", "C", "E", "G"});  // records 1 to 4
    }
    std::unique_ptr<Table> openInOrder() const
    {
        auto table = this->open(QStringLiteral("WALKED"));
        table->setOrder(keyTag);
        return table;
    }
    static QString key(Table& table) { return table.record().text(keyField).trimmed(); }
};

using TableWalk = TableWalkOf<EngineTest>;
VELMORA_ON_EVERY_ENGINE(TableWalk);

// The walk's hold on the SQLite file, seen by the sqlite3 program.
class TableWalkSqlite : public TableWalkOf<TableTest> {
protected:
    // Another program commits one statement, waiting at most a moment for
    // locks; its exit code (0 when committed).
    int commitElsewhere(const QString& sql) const
    {
        QProcess shell;
        shell.start(sqlite,
                    {QStringLiteral("-cmd"), QStringLiteral(".timeout 300"), pathOf(QStringLiteral("WALKED")), sql});
        EXPECT_TRUE(shell.waitForFinished(30000));
        return shell.exitCode();
    }

    QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
};

TEST_F(TableWalkSqlite, anotherProgramCommitsOnceControlIsBackInTheEventLoopAndTheWalkSeesIt)
{
    ASSERT_TRUE(test::installed("sqlite3", "sqlite3"));
    auto table = openInOrder();
    table->goTop();
    table->skip();
    ASSERT_EQ(key(*table), QStringLiteral("C"));
    // The walk stands on its record: its read lock keeps a commit out.
    const QString insert = QStringLiteral("INSERT INTO WALKED (KEY, NOTE) VALUES ('D     ', '      ')");
    EXPECT_NE(commitElsewhere(insert), 0);
    // Back in the event loop it lets go; the walk goes on from where it was
    // and finds the record committed meanwhile.
    QCoreApplication::processEvents();
    EXPECT_EQ(commitElsewhere(insert), 0);
    table->skip();
    EXPECT_EQ(key(*table), QStringLiteral("D"));
    table->skip();
    EXPECT_EQ(key(*table), QStringLiteral("E"));
    table->skip(-1);
    EXPECT_EQ(key(*table), QStringLiteral("D"));
    QCoreApplication::processEvents();
    EXPECT_EQ(commitElsewhere(QStringLiteral("UPDATE WALKED SET _deleted = 1 WHERE KEY = 'C     '")), 0);
    table->skip(-1);
    EXPECT_EQ(key(*table), QStringLiteral("A"));
}

TEST_P(TableWalk, aWriteOfThisProcessDuringAWalkNeedNotWaitForIt)
{
    auto walker = openInOrder();
    auto writer = openInOrder();
    walker->goTop();
    walker->skip();
    ASSERT_EQ(key(*walker), QStringLiteral("C"));
    // No return to the event loop in between: the write lets the walk go.
    Record record = writer->blankRecord();
    record.set(keyField, QStringLiteral("D"));
    writer->append(record);
    ASSERT_TRUE(writer->seek(QStringLiteral("E")));
    writer->deleteRecord();
    walker->skip();
    EXPECT_EQ(key(*walker), QStringLiteral("D"));
    walker->skip();
    EXPECT_EQ(key(*walker), QStringLiteral("G"));
    walker->skip();
    EXPECT_TRUE(walker->eof());
}

TEST_P(TableWalk, aRecordReadIsReadAgainOnceAnotherConnectionHasWrittenIt)
{
    auto reader = openInOrder();
    auto writer = openInOrder();
    ASSERT_TRUE(reader->seek(QStringLiteral("E")));
    EXPECT_EQ(reader->value(QStringLiteral("NOTE")).toString().trimmed(), QString());

    ASSERT_TRUE(writer->seek(QStringLiteral("E")));
    writer->replace(QStringLiteral("NOTE"), QStringLiteral("FIRST"));
    EXPECT_EQ(reader->record().text(QStringLiteral("NOTE")).trimmed(), QStringLiteral("FIRST"));
    writer->replace(QStringLiteral("NOTE"), QStringLiteral("SECOND"));
    EXPECT_EQ(reader->value(QStringLiteral("NOTE")).toString().trimmed(), QStringLiteral("SECOND"));

    // A record this table writes itself is read as written.
    reader->replace(QStringLiteral("NOTE"), QStringLiteral("OWN"));
    EXPECT_EQ(reader->record().text(QStringLiteral("NOTE")).trimmed(), QStringLiteral("OWN"));
    // A write undone with its transaction leaves the record as it was.
    EXPECT_THROW(reader->inTransaction([&] {
        reader->replace(QStringLiteral("NOTE"), QStringLiteral("UNDONE"));
        EXPECT_EQ(reader->record().text(QStringLiteral("NOTE")).trimmed(), QStringLiteral("UNDONE"));
        throw TableError(QStringLiteral("WALKED"), QString(), QStringLiteral("stop"));
    }),
                 TableError);
    EXPECT_EQ(reader->record().text(QStringLiteral("NOTE")).trimmed(), QStringLiteral("OWN"));

    // Deleted by the other connection: reading it moves on.
    ASSERT_TRUE(writer->seek(QStringLiteral("E")));
    writer->deleteRecord();
    EXPECT_EQ(key(*reader), QStringLiteral("G"));
}

TEST_P(TableWalk, aRecordReadIsReadAgainOnceAnotherProcessHasWrittenIt)
{
    auto reader = openInOrder();
    TablePeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_EQ(peer.open(location(), QStringLiteral("WALKED"), QStringLiteral("shared")), QStringLiteral("ready"));
    ASSERT_TRUE(reader->seek(QStringLiteral("C")));
    EXPECT_EQ(key(*reader), QStringLiteral("C"));
    ASSERT_EQ(peer.send(QStringLiteral("replace 2 NOTE PEER")), QStringLiteral("ok"));
    EXPECT_EQ(reader->record().text(QStringLiteral("NOTE")).trimmed(), QStringLiteral("PEER"));
    ASSERT_EQ(peer.send(QStringLiteral("replace 2 KEY F")), QStringLiteral("ok"));
    EXPECT_EQ(key(*reader), QStringLiteral("F"));
    // The walk goes on from the record's new place in the order.
    reader->skip();
    EXPECT_EQ(key(*reader), QStringLiteral("G"));
}

}  // namespace
}  // namespace velmora::test
