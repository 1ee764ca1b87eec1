// Shared and exclusive use between processes and within one, a cursor that
// another process writes under, and a writer killed in the middle of work.

#include <QFile>

#include <gtest/gtest.h>

#include "table_fixture.h"
#include "table_peer_client.h"

namespace velmora::test {
namespace {

const QString keyTag = QStringLiteral("K");

class TableLocks : public TableTest {
protected:
    QString path() const { return pathOf(QStringLiteral("SHARED")); }
    void makeTable(const QVariantList& keys = {})
    {
        auto table = make({QStringLiteral("SHARED"), {charField("KEY", 6)}, {{keyTag, QStringLiteral("KEY"), false}}});
        appendEach(*table, QStringLiteral("KEY"), keys);
    }
    QString openReason(OpenMode mode) const
    {
        try {
            Table::open(path(), mode);
        } catch (const TableError& error) {
            return error.reason();
        }
        return QStringLiteral("opened");
    }
    static QString modeWord(OpenMode mode)
    {
        return mode == OpenMode::Exclusive  ? QStringLiteral("exclusive")
               : mode == OpenMode::ReadOnly ? QStringLiteral("readonly")
                                            : QStringLiteral("shared");
    }
};

struct LockCase {
    OpenMode held;
    OpenMode wanted;
    const char* outcome;  // "opened" or the reason
};

const LockCase lockCases[] = {
    {OpenMode::Shared, OpenMode::Shared, "opened"},
    {OpenMode::Shared, OpenMode::ReadOnly, "opened"},
    {OpenMode::ReadOnly, OpenMode::Shared, "opened"},
    {OpenMode::Shared, OpenMode::Exclusive, "in use by another user"},
    {OpenMode::ReadOnly, OpenMode::Exclusive, "in use by another user"},
    {OpenMode::Exclusive, OpenMode::Shared, "held exclusively elsewhere"},
    {OpenMode::Exclusive, OpenMode::ReadOnly, "held exclusively elsewhere"},
    {OpenMode::Exclusive, OpenMode::Exclusive, "in use by another user"},
};

TEST_F(TableLocks, anotherProcessesUseDecidesWhetherATableOpens)
{
    makeTable({"A"});
    for (const LockCase& c : lockCases) {
        TablePeer peer;
        ASSERT_TRUE(peer.started());
        ASSERT_EQ(peer.send(QStringLiteral("open %1 %2").arg(path(), modeWord(c.held))), QStringLiteral("ready"));
        EXPECT_EQ(openReason(c.wanted), QString::fromLatin1(c.outcome))
            << modeWord(c.held).toStdString() << " then " << modeWord(c.wanted).toStdString();
        EXPECT_EQ(peer.send(QStringLiteral("close")), QStringLiteral("ok"));
        EXPECT_EQ(openReason(OpenMode::Exclusive), QStringLiteral("opened"));
    }
}

TEST_F(TableLocks, thisProcessesUseIsSeenByAnother)
{
    makeTable({"A"});
    for (const LockCase& c : lockCases) {
        auto held = Table::open(path(), c.held);
        TablePeer peer;
        ASSERT_TRUE(peer.started());
        const QString expected = QString::fromLatin1(c.outcome) == QLatin1String("opened")
                                     ? QStringLiteral("ready")
                                     : QStringLiteral("error ") + QString::fromLatin1(c.outcome);
        EXPECT_EQ(peer.send(QStringLiteral("open %1 %2").arg(path(), modeWord(c.wanted))), expected);
    }
}

TEST_F(TableLocks, rulesWithinOneProcessAreTheSame)
{
    makeTable({"A"});
    for (const LockCase& c : lockCases) {
        auto held = Table::open(path(), c.held);
        EXPECT_EQ(openReason(c.wanted), QString::fromLatin1(c.outcome))
            << modeWord(c.held).toStdString() << " then " << modeWord(c.wanted).toStdString();
    }
}

TEST_F(TableLocks, closingOneOfTwoTablesKeepsTheOthersLock)
{
    makeTable({"A"});
    auto first = Table::open(path());
    auto second = Table::open(path());
    second.reset();
    {
        TablePeer peer;
        EXPECT_EQ(peer.send(QStringLiteral("open %1 exclusive").arg(path())),
                  QStringLiteral("error in use by another user"));
    }
    EXPECT_EQ(first->liveCount(), 1);
    first.reset();
    TablePeer peer;
    EXPECT_EQ(peer.send(QStringLiteral("open %1 exclusive").arg(path())), QStringLiteral("ready"));
}

TEST_F(TableLocks, killedHolderReleasesItsLock)
{
    makeTable({"A"});
    TablePeer peer;
    ASSERT_EQ(peer.send(QStringLiteral("open %1 exclusive").arg(path())), QStringLiteral("ready"));
    EXPECT_EQ(openReason(OpenMode::Shared), QStringLiteral("held exclusively elsewhere"));
    peer.kill();
    EXPECT_EQ(openReason(OpenMode::Exclusive), QStringLiteral("opened"));
}

TEST_F(TableLocks, cursorStaysValidWhileAnotherProcessWrites)
{
    makeTable({"B", "D", "F"});  // records 1, 2, 3
    auto table = Table::open(path());
    table->setOrder(keyTag);
    TablePeer peer;
    ASSERT_EQ(peer.send(QStringLiteral("open %1 shared").arg(path())), QStringLiteral("ready"));
    auto key = [&] { return table->record().text(QStringLiteral("KEY")).trimmed(); };

    table->goTop();
    ASSERT_EQ(key(), QStringLiteral("B"));
    ASSERT_EQ(peer.send(QStringLiteral("append KEY C")), QStringLiteral("ok 4"));
    table->skip();
    EXPECT_EQ(key(), QStringLiteral("C"));  // the new record in its place

    ASSERT_EQ(peer.send(QStringLiteral("delete 2")), QStringLiteral("ok"));  // D
    table->skip();
    EXPECT_EQ(key(), QStringLiteral("F"));

    ASSERT_EQ(peer.send(QStringLiteral("append KEY A")), QStringLiteral("ok 5"));
    ASSERT_EQ(peer.send(QStringLiteral("delete 4")), QStringLiteral("ok"));  // C
    table->skip(-1);
    EXPECT_EQ(key(), QStringLiteral("B"));
    table->skip(-1);
    EXPECT_EQ(key(), QStringLiteral("A"));

    // The current record deleted over there: reading it moves on.
    ASSERT_EQ(peer.send(QStringLiteral("delete 5")), QStringLiteral("ok"));
    EXPECT_EQ(key(), QStringLiteral("B"));
    EXPECT_EQ(table->recno(), 1);
    EXPECT_THROW(
        {
            ASSERT_EQ(peer.send(QStringLiteral("delete 1")), QStringLiteral("ok"));
            table->replace(QStringLiteral("KEY"), QStringLiteral("X"));
        },
        TableError);

    // Past the end, then a record appended over there is the last one.
    table->goBottom();
    table->skip();
    ASSERT_TRUE(table->eof());
    ASSERT_EQ(peer.send(QStringLiteral("append KEY Z")), QStringLiteral("ok 6"));
    table->skip(-1);
    EXPECT_EQ(key(), QStringLiteral("Z"));
    // A key changed over there moves that record in the order.
    ASSERT_EQ(peer.send(QStringLiteral("replace 3 KEY AA")), QStringLiteral("ok"));
    EXPECT_EQ(texts(table->rows(keyTag), QStringLiteral("KEY")), (QStringList{"AA", "Z"}));
    table->goTop();
    EXPECT_EQ(key(), QStringLiteral("AA"));
    EXPECT_EQ(table->liveCount(), 2);
}

// A writer killed in the middle of replacing wide values in many rows in
// one transaction leaves each row entirely old or entirely new: all rows of
// that transaction one or the other.
TEST_F(TableLocks, writerKilledMidWorkLeavesOldOrNewValues)
{
    constexpr int rows = 40;
    const int memoSize = 200000;  // half a transaction is more than SQLite's page cache
    {
        auto table =
            make({QStringLiteral("SHARED"), {charField("KEY", 6), charField("WIDE", 254), memoField("NOTES")}, {}});
        QVector<Record> batch;
        for (int i = 0; i < rows; ++i) {
            Record record = table->blankRecord();
            record.set(QStringLiteral("KEY"), QString::number(i));
            record.set(QStringLiteral("WIDE"), QString(254, u'A'));
            record.set(QStringLiteral("NOTES"), QString(memoSize, u'A'));
            batch.append(record);
        }
        table->appendMany(batch);
    }
    // The first round holds the peer in the middle of its first transaction
    // for certain; the others kill it at a point of a run of transactions.
    const struct {
        int transaction;
        bool hold;
    } rounds[] = {{1, true}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}};
    auto fileBytes = [&] {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const auto& round : rounds) {
        const QByteArray before = fileBytes();
        {
            TablePeer peer;
            ASSERT_EQ(peer.send(QStringLiteral("open %1 shared").arg(path())), QStringLiteral("ready"));
            peer.write(QStringLiteral("churn WIDE NOTES") + (round.hold ? QStringLiteral(" hold") : QString()));
            QString line;
            do
                line = peer.readLine();
            while (line.startsWith(QStringLiteral("writing ")) &&
                   line != QStringLiteral("writing %1").arg(round.transaction));
            ASSERT_EQ(line, QStringLiteral("writing %1").arg(round.transaction));
            if (round.hold) {
                // Under way, and already written into the table file itself.
                EXPECT_GT(QFileInfo(path() + QStringLiteral("-journal")).size(), 0);
                EXPECT_NE(fileBytes(), before);
            }
            peer.kill();
        }
        auto table = Table::open(path());
        const QVector<Record> records = table->rows();
        ASSERT_EQ(records.size(), rows);
        const QChar fill = records[0].text(QStringLiteral("WIDE")).at(0);
        for (const Record& record : records) {
            EXPECT_EQ(record.text(QStringLiteral("WIDE")), QString(254, fill)) << "record " << record.recno();
            EXPECT_EQ(record.text(QStringLiteral("NOTES")), QString(memoSize, fill)) << "record " << record.recno();
        }
        if (round.hold) {
            EXPECT_EQ(fill, u'A');  // the transaction to B never committed
        }
    }
}

}  // namespace
}  // namespace velmora::test
