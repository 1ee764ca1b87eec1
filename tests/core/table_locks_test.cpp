// Shared and exclusive use between processes and within one, a cursor that
// another process writes under, and a writer killed in the middle of work.

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "table_peer_client.h"

namespace velmora::test {
namespace {

const QString keyTag = QStringLiteral("K");
const QString shared = QStringLiteral("SHARED");

// The shared table and a writer killed mid-work, in a fixture Base (an
// engine's or the SQLite files').
template <class Base>
class TableLocksOf : public Base {
protected:
    void makeTable(const QVariantList& keys = {})
    {
        auto table = this->make({shared, {charField("KEY", 6)}, {{keyTag, QStringLiteral("KEY"), false}}});
        this->appendEach(*table, QStringLiteral("KEY"), keys);
    }
    QString openReason(OpenMode mode) const
    {
        try {
            this->open(shared, mode);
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
    QString peerOpen(TablePeer& peer, const QString& mode) const { return peer.open(this->location(), shared, mode); }

    static constexpr int churnRows = 40;
    static constexpr int memoSize = 200000;  // half a transaction is more than SQLite's page cache

    void makeChurnTable()
    {
        auto table = this->make({shared, {charField("KEY", 6), charField("WIDE", 254), memoField("NOTES")}, {}});
        QVector<Record> batch;
        for (int i = 0; i < churnRows; ++i) {
            Record record = table->blankRecord();
            record.set(QStringLiteral("KEY"), QString::number(i));
            record.set(QStringLiteral("WIDE"), QString(254, u'A'));
            record.set(QStringLiteral("NOTES"), QString(memoSize, u'A'));
            batch.append(record);
        }
        table->appendMany(batch);
    }

    // A peer replaces every row's wide values, transaction after transaction,
    // and is killed once it reports transaction `transaction` under way
    // (with hold, it waits there, so the kill comes mid-transaction for
    // certain; whileHeld then looks on). Every row is then entirely old or
    // entirely new, all rows alike; the fill character is returned.
    QChar killChurn(int transaction, bool hold, const std::function<void()>& whileHeld = {})
    {
        {
            TablePeer peer;
            EXPECT_EQ(peerOpen(peer, QStringLiteral("shared")), QStringLiteral("ready"));
            peer.write(QStringLiteral("churn WIDE NOTES") + (hold ? QStringLiteral(" hold") : QString()));
            QString line;
            do
                line = peer.readLine();
            while (line.startsWith(QStringLiteral("writing ")) &&
                   line != QStringLiteral("writing %1").arg(transaction));
            EXPECT_EQ(line, QStringLiteral("writing %1").arg(transaction));
            if (hold && whileHeld)
                whileHeld();
            peer.kill();
        }
        auto table = this->open(shared);
        const QVector<Record> records = table->rows();
        EXPECT_EQ(records.size(), churnRows);
        if (records.isEmpty())
            return {};
        const QChar fill = records[0].text(QStringLiteral("WIDE")).at(0);
        for (const Record& record : records) {
            EXPECT_EQ(record.text(QStringLiteral("WIDE")), QString(254, fill)) << "record " << record.recno();
            EXPECT_EQ(record.text(QStringLiteral("NOTES")), QString(memoSize, fill)) << "record " << record.recno();
        }
        return fill;
    }
};

using TableLocks = TableLocksOf<EngineTest>;
VELMORA_ON_EVERY_ENGINE(TableLocks);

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

TEST_P(TableLocks, anotherProcessesUseDecidesWhetherATableOpens)
{
    makeTable({"A"});
    for (const LockCase& c : lockCases) {
        TablePeer peer;
        ASSERT_TRUE(peer.started());
        ASSERT_EQ(peerOpen(peer, modeWord(c.held)), QStringLiteral("ready"));
        EXPECT_EQ(openReason(c.wanted), QString::fromLatin1(c.outcome))
            << modeWord(c.held).toStdString() << " then " << modeWord(c.wanted).toStdString();
        EXPECT_EQ(peer.send(QStringLiteral("close")), QStringLiteral("ok"));
        EXPECT_EQ(openReason(OpenMode::Exclusive), QStringLiteral("opened"));
    }
}

TEST_P(TableLocks, thisProcessesUseIsSeenByAnother)
{
    makeTable({"A"});
    for (const LockCase& c : lockCases) {
        auto held = open(shared, c.held);
        TablePeer peer;
        ASSERT_TRUE(peer.started());
        const QString expected = QString::fromLatin1(c.outcome) == QLatin1String("opened")
                                     ? QStringLiteral("ready")
                                     : QStringLiteral("error ") + QString::fromLatin1(c.outcome);
        EXPECT_EQ(peerOpen(peer, modeWord(c.wanted)), expected);
    }
}

TEST_P(TableLocks, rulesWithinOneProcessAreTheSame)
{
    makeTable({"A"});
    for (const LockCase& c : lockCases) {
        auto held = open(shared, c.held);
        EXPECT_EQ(openReason(c.wanted), QString::fromLatin1(c.outcome))
            << modeWord(c.held).toStdString() << " then " << modeWord(c.wanted).toStdString();
    }
}

TEST_P(TableLocks, closingOneOfTwoTablesKeepsTheOthersLock)
{
    makeTable({"A"});
    auto first = open(shared);
    auto second = open(shared);
    second.reset();
    {
        TablePeer peer;
        EXPECT_EQ(peerOpen(peer, QStringLiteral("exclusive")), QStringLiteral("error in use by another user"));
    }
    EXPECT_EQ(first->liveCount(), 1);
    first.reset();
    TablePeer peer;
    EXPECT_EQ(peerOpen(peer, QStringLiteral("exclusive")), QStringLiteral("ready"));
}

TEST_P(TableLocks, killedHolderReleasesItsLock)
{
    makeTable({"A"});
    TablePeer peer;
    ASSERT_EQ(peerOpen(peer, QStringLiteral("exclusive")), QStringLiteral("ready"));
    EXPECT_EQ(openReason(OpenMode::Shared), QStringLiteral("held exclusively elsewhere"));
    peer.kill();
    EXPECT_EQ(openReason(OpenMode::Exclusive), QStringLiteral("opened"));
}

TEST_P(TableLocks, cursorStaysValidWhileAnotherProcessWrites)
{
    makeTable({"B", "D", "F"});  // records 1, 2, 3
    auto table = open(shared);
    table->setOrder(keyTag);
    TablePeer peer;
    ASSERT_EQ(peerOpen(peer, QStringLiteral("shared")), QStringLiteral("ready"));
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

// Two processes giving new records the next code (highest plus one), each
// record in a transaction of its own, at the same time: the transaction
// holds the table for writing from its start, so no code is taken twice.
TEST_P(TableLocks, twoProcessesTakingNextCodesAtOnceNeverTakeTheSameOne)
{
    constexpr int each = 150;
    makeTable();
    TablePeer first;
    TablePeer second;
    for (TablePeer* peer : {&first, &second})
        ASSERT_EQ(peerOpen(*peer, QStringLiteral("shared")), QStringLiteral("ready"));
    for (TablePeer* peer : {&first, &second})
        peer->write(QStringLiteral("nextcode %1 KEY %2").arg(keyTag).arg(each));
    for (TablePeer* peer : {&first, &second})
        EXPECT_EQ(peer->readLine(), QStringLiteral("ok"));
    QStringList codes = texts(open(shared)->rows(keyTag), QStringLiteral("KEY"));
    QStringList expected;
    for (int code = 1; code <= 2 * each; ++code)
        expected.append(QString::number(code).rightJustified(6));
    std::sort(codes.begin(), codes.end(),
              [](const QString& a, const QString& b) { return a.trimmed().toInt() < b.trimmed().toInt(); });
    EXPECT_EQ(codes, expected);
}

// A writer killed in the middle of replacing wide values in many rows in
// one transaction leaves each row entirely old or entirely new: all rows of
// that transaction one or the other.
TEST_P(TableLocks, writerKilledMidWorkLeavesOldOrNewValues)
{
    makeChurnTable();
    EXPECT_EQ(killChurn(1, true), u'A');  // the transaction to B never committed
    for (int transaction : {1, 2, 3, 4, 5})
        killChurn(transaction, false);
}

// The same in the table's file: the writer held mid-transaction has written
// into the file itself, and its journal undoes that.
using TableLocksSqlite = TableLocksOf<TableTest>;

TEST_F(TableLocksSqlite, aWriterKilledAfterWritingIntoTheFileLeavesTheOldValues)
{
    makeChurnTable();
    const QString path = pathOf(shared);
    auto fileBytes = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = fileBytes();
    const QChar fill = killChurn(1, true, [&] {
        EXPECT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0);
        EXPECT_NE(fileBytes(), before);
    });
    EXPECT_EQ(fill, u'A');
}

}  // namespace
}  // namespace velmora::test
