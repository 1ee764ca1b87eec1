// Shared and exclusive use on a server, transactions with their savepoints
// and write lock, between the connections of one process and between two
// processes, and a writer killed in the middle of its work.

#include <gtest/gtest.h>

#include "peer_process.h"
#include "pg_sql.h"
#include "pg_table_fixture.h"

namespace velmora::test {
namespace {

const QString table = QStringLiteral("SHARED");
const QString codeTag = QStringLiteral("BYCODE");

class PgPeer : public PeerProcess {
public:
    PgPeer() : PeerProcess(QStringLiteral(PG_TABLE_PEER_PATH), {PgServer::shared().conninfo()}) {}
};

class PgLocks : public PgTableTest {
protected:
    void makeTable(const QVariantList& codes = {})
    {
        auto made = makePg({table, {charField("CODE", 10)}, {{codeTag, QStringLiteral("CODE"), false}}});
        appendEach(*made, QStringLiteral("CODE"), codes);
    }
    QString openReason(OpenMode mode) const
    {
        return failure([&] { openPg(table, mode); });
    }
    static QString modeWord(OpenMode mode)
    {
        return mode == OpenMode::Exclusive  ? QStringLiteral("exclusive")
               : mode == OpenMode::ReadOnly ? QStringLiteral("readonly")
                                            : QStringLiteral("shared");
    }
    QString openCommand(OpenMode mode) const
    {
        return QStringLiteral("open %1 %2 %3").arg(where().schema(), table, modeWord(mode));
    }
};

struct LockCase {
    OpenMode held;
    OpenMode wanted;
    const char* outcome;  // "done" or the reason
};

const LockCase lockCases[] = {
    {OpenMode::Shared, OpenMode::Shared, "done"},
    {OpenMode::Shared, OpenMode::ReadOnly, "done"},
    {OpenMode::ReadOnly, OpenMode::Shared, "done"},
    {OpenMode::Shared, OpenMode::Exclusive, "in use by another user"},
    {OpenMode::ReadOnly, OpenMode::Exclusive, "in use by another user"},
    {OpenMode::Exclusive, OpenMode::Shared, "held exclusively elsewhere"},
    {OpenMode::Exclusive, OpenMode::ReadOnly, "held exclusively elsewhere"},
    {OpenMode::Exclusive, OpenMode::Exclusive, "in use by another user"},
};

TEST_F(PgLocks, anotherUseDecidesWhetherATableOpensInThisProcessOrAnother)
{
    makeTable({"1"});
    for (const LockCase& c : lockCases) {
        const std::string label = modeWord(c.held).toStdString() + " then " + modeWord(c.wanted).toStdString();
        {
            auto held = openPg(table.toLower(), c.held);
            EXPECT_EQ(openReason(c.wanted), QString::fromLatin1(c.outcome)) << label;
        }
        PgPeer peer;
        ASSERT_TRUE(peer.started());
        ASSERT_EQ(peer.send(openCommand(c.held)), QStringLiteral("ready"));
        EXPECT_EQ(openReason(c.wanted), QString::fromLatin1(c.outcome)) << label << " (another process)";
        EXPECT_EQ(peer.send(QStringLiteral("close")), QStringLiteral("ok"));
        EXPECT_EQ(openReason(OpenMode::Exclusive), QStringLiteral("done")) << label;
    }
}

TEST_F(PgLocks, sessionLocksStackAreGivenBackOneByOneAndOutliveARollback)
{
    const QString conninfo = PgServer::shared().conninfo();
    pg_sql::Connection holder(conninfo, table);
    pg_sql::Connection other(conninfo, table);
    const qint64 key = 4711;
    ASSERT_TRUE(holder.tryLock(key, true));
    ASSERT_TRUE(holder.tryLock(key, true));
    EXPECT_FALSE(other.tryLock(key, false));
    holder.unlock(key, true);
    EXPECT_FALSE(other.tryLock(key, false));
    holder.unlock(key, true);
    ASSERT_TRUE(other.tryLock(key, false));
    other.unlock(key, false);
    {
        pg_sql::Transaction undone(holder);
        ASSERT_TRUE(holder.tryLock(key, true));
    }
    EXPECT_FALSE(other.tryLock(key, false));

    // A table held exclusively stays so after a transaction of it fails.
    makeTable({"1"});
    auto exclusive = openPg(table, OpenMode::Exclusive);
    EXPECT_EQ(failure([&] {
                  exclusive->inTransaction([&] {
                      exclusive->append(exclusive->blankRecord());
                      throw TableError(table, QString(), QStringLiteral("given up"));
                  });
              }),
              QStringLiteral("given up"));
    EXPECT_EQ(exclusive->recordCount(), 1);
    EXPECT_EQ(openReason(OpenMode::Shared), QStringLiteral("held exclusively elsewhere"));
}

TEST_F(PgLocks, aFailedStatementInATransactionLeavesTheRestToGoOn)
{
    pg_sql::Connection db(PgServer::shared().conninfo(), table);
    const QString t = QStringLiteral("%1.points").arg(where().schema());
    db.exec(
        QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1; CREATE TABLE %2 (n int PRIMARY KEY)").arg(where().schema(), t));
    const std::string insert = QStringLiteral("INSERT INTO %1 VALUES ($1)").arg(t).toStdString();
    {
        pg_sql::Transaction transaction(db);
        db.run(insert, {1}, true);
        EXPECT_TRUE(failure([&] { db.run(insert, {1}, true); }).contains(QStringLiteral("duplicate key")));
        db.run(insert, {2}, true);
        transaction.commit();
    }
    EXPECT_EQ(db.exec(QStringLiteral("SELECT count(*) FROM %1").arg(t)).integer(0, 0), 2);
    // Unguarded, the failure spoils the transaction, and its commit says so.
    pg_sql::Transaction spoilt(db);
    EXPECT_TRUE(failure([&] { db.run(insert, {1}); }).contains(QStringLiteral("duplicate key")));
    EXPECT_EQ(failure([&] { spoilt.commit(); }), QStringLiteral("the transaction failed and was undone"));
    EXPECT_EQ(db.exec(QStringLiteral("SELECT count(*) FROM %1").arg(t)).integer(0, 0), 2);

    // A nested unit that fails is undone alone.
    makeTable();
    auto codes = openPg(table);
    codes->inTransaction([&] {
        codes->append(codes->blankRecord());
        EXPECT_EQ(failure([&] {
                      codes->inTransaction([&] {
                          codes->append(codes->blankRecord());
                          codes->replace(QStringLiteral("CODE"), 12345678901LL);
                      });
                  }),
                  QStringLiteral("done"));
        EXPECT_EQ(failure([&] {
                      codes->inTransaction([&] {
                          codes->append(codes->blankRecord());
                          throw TableError(table, QString(), QStringLiteral("given up"));
                      });
                  }),
                  QStringLiteral("given up"));
    });
    EXPECT_EQ(codes->liveCount(), 2);
}

TEST_F(PgLocks, twoProcessesTakingTheNextCodeAtOnceGetDifferentCodes)
{
    makeTable();
    PgPeer first;
    PgPeer second;
    ASSERT_TRUE(first.started() && second.started());
    ASSERT_EQ(first.send(openCommand(OpenMode::Shared)), QStringLiteral("ready"));
    ASSERT_EQ(second.send(openCommand(OpenMode::Shared)), QStringLiteral("ready"));
    const int each = 25;
    first.write(QStringLiteral("nextcode %1 CODE %2").arg(codeTag).arg(each));
    second.write(QStringLiteral("nextcode %1 CODE %2").arg(codeTag).arg(each));
    EXPECT_EQ(first.readLine(), QStringLiteral("ok"));
    EXPECT_EQ(second.readLine(), QStringLiteral("ok"));
    QStringList expected;
    for (int code = 1; code <= 2 * each; ++code)
        expected.append(QString::number(code).rightJustified(10));
    QStringList codes;
    for (const Record& record : openPg(table)->rows(codeTag, QString(), -1))
        codes.append(record.text(QStringLiteral("CODE")));
    EXPECT_EQ(codes, expected);
}

TEST_F(PgLocks, aWriterKilledMidTransactionLeavesTheOldStateAndItsLocks)
{
    makeTable({"AAAAAAAAAA", "AAAAAAAAAA", "AAAAAAAAAA", "AAAAAAAAAA"});
    PgPeer writer;
    ASSERT_TRUE(writer.started());
    ASSERT_EQ(writer.send(openCommand(OpenMode::Shared)), QStringLiteral("ready"));
    EXPECT_EQ(writer.send(QStringLiteral("churn CODE hold")), QStringLiteral("writing 1"));
    // Meanwhile the table is read as it was, and not written.
    auto reader = openPg(table);
    EXPECT_EQ(texts(reader->rows(QString(), QString(), -1), QStringLiteral("CODE")),
              QStringList(4, QStringLiteral("AAAAAAAAAA")));
    reader->goTop();
    EXPECT_EQ(failure([&] { reader->replace(QStringLiteral("CODE"), QStringLiteral("C")); }),
              QStringLiteral("in use by another user, busy too long"));
    writer.kill();
    reader.reset();
    // The server lets the dead session's locks go as its socket closes.
    std::unique_ptr<PgTableEngine> exclusive;
    for (int tries = 0; !exclusive && tries < 100; ++tries) {
        try {
            exclusive = openPg(table, OpenMode::Exclusive);
        } catch (const TableError&) {
            ::usleep(100000);
        }
    }
    ASSERT_TRUE(exclusive);
    EXPECT_EQ(texts(exclusive->rows(QString(), QString(), -1), QStringLiteral("CODE")),
              QStringList(4, QStringLiteral("AAAAAAAAAA")));
}

TEST_F(PgLocks, aCursorSeesWhatAnotherProcessWroteAndMovesOnFromWhatItDeleted)
{
    makeTable({"1", "2", "3"});
    auto reader = openPg(table);
    reader->setOrder(codeTag);
    ASSERT_TRUE(reader->seek(QStringLiteral("2")));
    EXPECT_EQ(reader->record().text(QStringLiteral("CODE")).trimmed(), QStringLiteral("2"));
    PgPeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_EQ(peer.send(openCommand(OpenMode::Shared)), QStringLiteral("ready"));
    EXPECT_EQ(peer.send(QStringLiteral("replace 2 CODE 2b")), QStringLiteral("ok"));
    EXPECT_EQ(reader->record().text(QStringLiteral("CODE")).trimmed(), QStringLiteral("2b"));
    EXPECT_EQ(peer.send(QStringLiteral("delete 2")), QStringLiteral("ok"));
    EXPECT_EQ(failure([&] { reader->replace(QStringLiteral("CODE"), QStringLiteral("X")); }),
              QStringLiteral("the record was deleted by another user"));
    EXPECT_EQ(reader->record().text(QStringLiteral("CODE")).trimmed(), QStringLiteral("3"));
    EXPECT_EQ(reader->recno(), 3);
}

}  // namespace
}  // namespace velmora::test
