// What locks mean on a server beyond what every engine shares: session
// locks that stack and outlive rollbacks, statements under savepoints, and
// a writer killed while it holds the table's write lock.

#include <gtest/gtest.h>

#include "pg_sql.h"
#include "pg_table_fixture.h"
#include "table_peer_client.h"

namespace velmora::test {
namespace {

// Drives the server locks at two levels: raw sessions that take, stack and release numbered locks,
// and table engines whose open modes and writes depend on such locks. Contention needs a second
// session, so each lock check pairs a holder with another connection, a further engine or a peer
// client. Failures are compared by the reason text that failure() returns, with "done" standing
// for no error. Engines release what they hold when destroyed, so scopes, resets and temporaries
// decide which later opens can succeed.
const QString table = QStringLiteral("SHARED");
const QString codeTag = QStringLiteral("BYCODE");

class PgLocks : public PgTableTest {
protected:
    void makeTable(const QVariantList& codes = {})
    {
        // The engine is local, so its hold on the table ends on return and a later exclusive open
        // is not refused because of it. Without codes the table starts empty.
        auto made = makePg({table, {charField("CODE", 10)}, {{codeTag, QStringLiteral("CODE"), false}}});
        appendEach(*made, QStringLiteral("CODE"), codes);
    }
    QString openReason(OpenMode mode) const
    {
        // The engine returned by openPg is a temporary that dies within the lambda, so a
        // successful probe leaves nothing held.
        return failure([&] { openPg(table, mode); });
    }
    QString peerOpen(TablePeer& peer) const { return peer.open(where(), table, QStringLiteral("shared")); }
};

TEST_F(PgLocks, sessionLocksStackAreGivenBackOneByOneAndOutliveARollback)
{
    const QString conninfo = PgServer::shared().conninfo();
    pg_sql::Connection holder(conninfo, table);
    pg_sql::Connection other(conninfo, table);
    const qint64 key = 4711;
    ASSERT_TRUE(holder.tryLock(key, true));
    // The same session gets the lock again and now holds it twice. The first unlock leaves one
    // hold, so the other session is still refused; only the second unlock frees the key.
    ASSERT_TRUE(holder.tryLock(key, true));
    EXPECT_FALSE(other.tryLock(key, false));
    holder.unlock(key, true);
    EXPECT_FALSE(other.tryLock(key, false));
    holder.unlock(key, true);
    ASSERT_TRUE(other.tryLock(key, false));
    other.unlock(key, false);
    {
        // Leaving this scope without commit rolls the transaction back. The lock belongs to the
        // session, not to the transaction, so the other session is still refused afterwards.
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
    // The appended record went with the rollback, leaving the one made by makeTable, while the
    // exclusive hold on the table survived it.
    EXPECT_EQ(exclusive->recordCount(), 1);
    EXPECT_EQ(openReason(OpenMode::Shared), QStringLiteral("held exclusively elsewhere"));
}

// Tables opened at once: by names as given, and what fails first.
struct OpenAllCase {
    QStringList names;
    const char* failure;  // "done" when all open
};

TEST_F(PgLocks, tablesOpenedAtOnceAreEachOpenedAndLockedOrNoneStaysOpen)
{
    // B is stored before A so that record order and tag order differ: the first record is B, the
    // first key is A.
    makeTable({"B", "A"});
    makePg({QStringLiteral("OTHER"), {charField("NAME", 4)}, {}}).reset();
    makePg({QStringLiteral("HELD"), {charField("NAME", 4)}, {}}).reset();
    auto held = openPg(QStringLiteral("HELD"), OpenMode::Exclusive);

    auto opened = PgTableEngine::openAll(where(), {QStringLiteral("shared"), QStringLiteral("Other")});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0]->name(), table);
    EXPECT_EQ(opened[1]->name(), QStringLiteral("OTHER"));
    EXPECT_EQ(opened[1]->fields().front().name, QStringLiteral("NAME"));
    // Setting the order does not move the cursor, which stays on B; goTop then goes to the first
    // key, A.
    opened[0]->setOrder(codeTag);
    EXPECT_EQ(opened[0]->record().text(QStringLiteral("CODE")).trimmed(), QStringLiteral("B"));
    opened[0]->goTop();
    EXPECT_EQ(opened[0]->record().text(QStringLiteral("CODE")).trimmed(), QStringLiteral("A"));
    EXPECT_EQ(openReason(OpenMode::Exclusive), QStringLiteral("in use by another user"));
    // These engines hold SHARED, and the exclusive opens in the loop below would be refused while
    // they live.
    opened.clear();

    // The first two cases hold the same names in a different order: the table that fails first in
    // the list gives the reason. An empty list opens nothing and is no error.
    const OpenAllCase cases[] = {
        {{table, QStringLiteral("MISSING"), QStringLiteral("HELD")}, "table not found"},
        {{table, QStringLiteral("HELD"), QStringLiteral("MISSING")}, "held exclusively elsewhere"},
        {{QStringLiteral("OTHER"), table}, "done"},
        {{}, "done"},
    };
    for (const OpenAllCase& c : cases) {
        EXPECT_EQ(failure([&] { PgTableEngine::openAll(where(), c.names); }), QString::fromLatin1(c.failure))
            << c.names.join(u' ').toStdString();
        // What did open was closed again: nothing holds the table.
        EXPECT_EQ(failure([&] { openPg(table, OpenMode::Exclusive); }), QStringLiteral("done"));
    }
}

TEST_F(PgLocks, aBatchStopsAtItsFirstFailureButKeepsTheSessionLockTakenBefore)
{
    const QString conninfo = PgServer::shared().conninfo();
    pg_sql::Connection db(conninfo, table);
    pg_sql::Connection other(conninfo, table);
    const qint64 key = 4712;
    const std::string missing = "SELECT n FROM no_such_table WHERE n = $1";
    const std::string plus = "SELECT $1::int + 1";
    // Each statement gets a result, even those after the failure: the second gives 1 + 1 = 2, the
    // third fails, and the fourth, valid in itself, fails because the batch has stopped.
    std::vector<pg_sql::Result> results =
        db.runAll({pg_sql::tryLockStatement(key, true), {plus, {1}}, {missing, {1}}, {plus, {2}}});
    ASSERT_EQ(results.size(), 4u);
    EXPECT_TRUE(results[0].logical(0, 0));
    EXPECT_EQ(results[1].integer(0, 0), 2);
    EXPECT_TRUE(results[2].failed());
    EXPECT_TRUE(results[3].failed());
    EXPECT_TRUE(failure([&] { db.raise(std::move(results[2]), missing); }).contains(QStringLiteral("no_such_table")));
    // The lock taken by the first statement is still held although a later one failed, so it has
    // to be unlocked explicitly below.
    EXPECT_FALSE(other.tryLock(key, false));

    // What the batch prepared is kept; what failed is prepared afresh.
    EXPECT_EQ(db.run(plus, {41}).integer(0, 0), 42);
    EXPECT_EQ(db.run("SELECT $1::int * 2", {21}).integer(0, 0), 42);
    EXPECT_TRUE(db.runAll({{missing, {1}}})[0].failed());
    db.unlock(key, true);
    EXPECT_TRUE(other.tryLock(key, false));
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
        // The last argument guards the statement with a savepoint. The duplicate 1 is then undone
        // alone and 2 can still be inserted, so the commit keeps two rows; without it the server
        // would refuse everything up to the rollback.
        db.run(insert, {1}, true);
        EXPECT_TRUE(failure([&] { db.run(insert, {1}, true); }).contains(QStringLiteral("duplicate key")));
        db.run(insert, {2}, true);
        transaction.commit();
    }
    EXPECT_EQ(db.exec(QStringLiteral("SELECT count(*) FROM %1").arg(t)).integer(0, 0), 2);
    // Unguarded, the failure spoils the transaction, and its commit says so.
    pg_sql::Transaction spoilt(db);
    EXPECT_TRUE(failure([&] { db.run(insert, {1}); }).contains(QStringLiteral("duplicate key")));
    // PostgreSQL answers COMMIT in a failed transaction with a rollback rather than an error, so
    // commit has to notice this and throw, or the loss would pass silently.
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
                          // A number of eleven digits goes to a field of ten characters; the
                          // replace raises no error, so this unit counts as done and its record
                          // stays.
                          codes->replace(QStringLiteral("CODE"), 12345678901LL);
                      });
                  }),
                  QStringLiteral("done"));
        // The error is caught inside the outer unit, which therefore goes on and commits. Of three
        // appends, the outer one and the first nested one remain, giving 2.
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

TEST_F(PgLocks, aWriterKilledMidTransactionLeavesTheOldStateAndItsLocks)
{
    // All records start alike, so a single changed one would show in the comparisons below.
    makeTable({"AAAAAAAAAA", "AAAAAAAAAA", "AAAAAAAAAA", "AAAAAAAAAA"});
    TablePeer writer;
    ASSERT_TRUE(writer.started());
    ASSERT_EQ(peerOpen(writer), QStringLiteral("ready"));
    // The reply arrives while the peer is still inside its transaction, so the checks that follow
    // run against uncommitted writes.
    EXPECT_EQ(writer.send(QStringLiteral("churn CODE hold")), QStringLiteral("writing 1"));
    // Meanwhile the table is read as it was, and not written.
    auto reader = openPg(table);
    EXPECT_EQ(texts(reader->rows(QString(), QString(), -1), QStringLiteral("CODE")),
              QStringList(4, QStringLiteral("AAAAAAAAAA")));
    reader->goTop();
    EXPECT_EQ(failure([&] { reader->replace(QStringLiteral("CODE"), QStringLiteral("C")); }),
              QStringLiteral("in use by another user, busy too long"));
    // The reader is dropped as well, since its own shared hold would defeat every exclusive open
    // below.
    writer.kill();
    reader.reset();
    // The server lets the dead session's locks go as its socket closes.
    std::unique_ptr<PgTableEngine> exclusive;
    // The server may notice the dead session late, so a refused open is retried after 0.1 seconds,
    // up to 100 times, which allows about ten seconds of waiting.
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

}  // namespace
}  // namespace velmora::test
