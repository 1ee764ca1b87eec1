// A whole register copied between a folder and a server, both ways: the
// same tables, record numbers, deleted records and values, byte for byte;
// a value the server cannot store stops the copy with the target as it was.

#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "make_tables_fixture.h"
#include "pg_server.h"
#include "pg_sql.h"
#include "register_transfer.h"

namespace velmora {
namespace {

using register_transfer::TableCounts;
using register_transfer::TransferError;

// A table file read as SQLite holds it: every row of every table of the
// file (the engine's own tables too), each value as its storage class and
// its bytes.
QStringList storedContent(const QString& path)
{
    sqlite3* db = nullptr;
    // EXPECT and not ASSERT, as GoogleTest's fatal checks need a function that returns void.
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    QStringList tables;
    sqlite3_stmt* list = nullptr;
    // Sorted by name, so two files with the same tables give the same list whatever order they
    // were created in.
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0))));
    sqlite3_finalize(list);
    QStringList content;
    for (const QString& table : tables) {
        // Ordered by the first column, so that the row order does not depend on how the file was
        // written.
        const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY 1";
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            QString row = table + u':';
            for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                // The type is read before the blob: SQLite leaves the type undefined once a value
                // has been converted, and fetching a number as a blob converts it.
                const int type = sqlite3_column_type(rows, c);
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(rows, c));
                // The type number and the bytes in hex: text "A" gives " 3/41", integer 1 gives "
                // 1/31" from its text form, and NULL gives " 5/" with no bytes. NULL and an empty
                // text therefore stay apart.
                row += QStringLiteral(" %1/%2").arg(type).arg(
                    QString::fromLatin1(QByteArray(bytes, sqlite3_column_bytes(rows, c)).toHex()));
            }
            content.append(row);
        }
        // Each statement is finalized before the close, which SQLite refuses while one is still
        // open.
        sqlite3_finalize(rows);
    }
    QStringList indexes;
    sqlite3_stmt* index = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' ORDER BY name", -1, &index,
                       nullptr);
    // Indexes are added by name, so one missing from the copy is noticed too.
    while (sqlite3_step(index) == SQLITE_ROW)
        content.append(QStringLiteral("index: ") +
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(index, 0))));
    sqlite3_finalize(index);
    sqlite3_close(db);
    return content;
}

// Runs one statement on a table file as SQLite takes it.
void rawUpdate(const QString& path, const QByteArray& sql)
{
    // Going past Table is the point: it lets a test store values and damage that are not to be had
    // through the program's own code.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and freed by its own function, which accepts null when
    // there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// The register's table files in a folder: the container and the eight.
QStringList registerFiles()
{
    QStringList files{schema::kDatabaseFile};
    for (const schema::RegisterTable& table : schema::registerTables())
        files.append(table.name + QStringLiteral(".DBF"));
    return files;
}

// Turns counts into text such as "VELASSET 4/2", live before deleted, so that a failed comparison
// prints something readable.
QString countsText(const QVector<TableCounts>& counts)
{
    QStringList lines;
    for (const TableCounts& c : counts)
        lines.append(QStringLiteral("%1 %2/%3").arg(c.table).arg(c.live).arg(c.deleted));
    return lines.join(u", ");
}

// A folder register in use, with every kind of value, deleted records here
// and there, and a schema of its own on the run's server to copy it into.
class RegisterTransferTest : public test::MakeTablesTest {
protected:
    void SetUp() override
    {
        // The base sets up the folders, then makeUsedRegister() fills the register; the records
        // added below get the numbers that follow, 6 for the vehicle.
        MakeTablesTest::SetUp();
        QDir().mkpath(defaults);
        makeUsedRegister();
        auto assets = open(QStringLiteral("VELASSET"));
        QByteArray picture;
        // 3000 bytes run through the 256 values more than eleven times, so a byte changed or cut
        // off at a NUL would show.
        for (int i = 0; i < 3000; ++i)
            picture.append(char(i % 256));  // every byte value, NUL included
        append(*assets, {{{"CODE", "         6"},
                          {"REGNO", QStringLiteral("\u00c9T\u00c9 \u20ac\U0001F697")},
                          {"PHOTO", picture},
                          {"COMMENTS", QStringLiteral("Two lines\r\nand 'quotes' \\ \"too\"")},
                          {"DATEREG", QDate(1999, 12, 31)}}});
        auto events = open(QStringLiteral("VELEVENT"));
        // Values that are easily bent on the way: a mileage beyond 32 bits, and 0.1, which has no
        // exact binary form.
        append(*events, {{{"ASSETNO", "         6"},
                          {"COST", 1234.56},
                          {"MILEAGE", 123456789012.0},
                          {"FLAG", true},
                          {"RENEWAL", QDate(2030, 1, 2)}},
                         {{"ASSETNO", "         6"}, {"COST", 0.1}, {"ETYPE", "SRV"}}});
        // A deleted record at the very start of the events, so that copying has to keep both its
        // place and its mark.
        remove(*events, {1});
        server = parseRegisterLocation(test::PgServer::shared().conninfo() + QStringLiteral("&schema=") +
                                       schemaOnServer.name());
        ASSERT_TRUE(server.isServer());
        back = folder(QStringLiteral("back"));
    }

    // Runs the work and returns the error's text, or "done" if none came. Only TransferError is
    // caught; another exception goes on to GoogleTest and fails the test.
    static QString failure(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const TransferError& error) {
            // what() and text must agree, so callers may show either one.
            EXPECT_EQ(QString::fromStdString(error.what()), error.text);
            return error.text;
        }
        return QStringLiteral("done");
    }

    test::PgSchema schemaOnServer;
    RegisterLocation server;
    QString back;
};

TEST_F(RegisterTransferTest, AFolderRegisterCopiedToAServerAndBackHoldsTheSameFilesByteForByte)
{
    const QVector<TableCounts> here = register_transfer::countRecords(parseRegisterLocation(reg));
    // The container and the eight tables, with the container first.
    ASSERT_EQ(here.size(), 9);
    EXPECT_EQ(here[0], (TableCounts{QStringLiteral("Velmora.DBC"), 9, 0}));

    // The counts are checked twice, as the copy reports them and as a fresh count finds them at
    // the target.
    const QVector<TableCounts> there = register_transfer::copyFolderToServer(reg, server);
    EXPECT_EQ(countsText(there), countsText(here));
    EXPECT_EQ(countsText(register_transfer::countRecords(server)), countsText(here));

    const QVector<TableCounts> returned = register_transfer::copyServerToFolder(server, back);
    EXPECT_EQ(countsText(returned), countsText(here));
    EXPECT_EQ(countsText(register_transfer::countRecords(parseRegisterLocation(back))), countsText(here));
    for (const QString& file : registerFiles()) {
        const QStringList original = storedContent(reg + file);
        // An original that could not be read would be an empty list and would match an equally
        // empty copy.
        ASSERT_FALSE(original.isEmpty()) << file.toStdString();
        EXPECT_EQ(storedContent(back + file), original) << file.toStdString();
    }
    // The copy is a register as any other: its tables open and read.
    auto vehicles = Table::open(TableLocation::folder(back), QStringLiteral("VELASSET"));
    // Six vehicles with two deleted. Record 2 is one of the deleted ones: goRecord() does not go
    // to it, but it still takes up its number, so the new vehicle is found at 6.
    EXPECT_EQ(vehicles->liveCount(), 4);
    EXPECT_FALSE(vehicles->goRecord(2));
    ASSERT_TRUE(vehicles->goRecord(6));
    EXPECT_EQ(vehicles->record().text(QStringLiteral("REGNO")).trimmed(),
              QStringLiteral("\u00c9T\u00c9 \u20ac\U0001F697"));

    // A second copy replaces the first on the server, and the server's
    // record numbers go on after the highest one.
    EXPECT_EQ(countsText(register_transfer::copyFolderToServer(reg, server)), countsText(here));
    auto onServer = Table::open(server.tables(), QStringLiteral("VELASSET"));
    onServer->append();
    // The highest number is 6, so 7 is next. A counter left where the copy found it would give out
    // a number already in use.
    EXPECT_EQ(onServer->recno(), 7);
}

TEST_F(RegisterTransferTest, AValueTheServerCannotStoreStopsTheCopyNamingItAndLeavesTheServerAsItWas)
{
    // A good copy first, so that there is a state on the server which the failed copies could
    // spoil.
    ASSERT_EQ(failure([&] { register_transfer::copyFolderToServer(reg, server); }), QStringLiteral("done"));
    const QString before = countsText(register_transfer::countRecords(server));
    struct Case {
        const char* what;
        QString file;
        QByteArray sql;
        QStringList named;
    };
    // The first text has zero bytes in it, which PostgreSQL does not take in text; the second has
    // FF, a byte that occurs nowhere in UTF-8. The third fails at the last table, after the others
    // have had their turn. The named parts must all appear in the error.
    const Case cases[] = {
        {"a NUL in a memo",
         QStringLiteral("VELEVENT.DBF"),
         "UPDATE VELEVENT SET COMMENTS = CAST(x'41004200' AS TEXT) WHERE _recno = 3",
         {"VELEVENT.COMMENTS", "record 3", "NUL"}},
        {"bytes that are no UTF-8 in a character field",
         QStringLiteral("VELASSET.DBF"),
         "UPDATE VELASSET SET REGNO = CAST(x'41FF42' AS TEXT) WHERE _recno = 2",
         {"VELASSET.REGNO", "record 2", "UTF-8"}},
        {"a damaged last table", QStringLiteral("VELHOL.DBF"), "DROP TABLE _fields", {"VELHOL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString saved = reg + QStringLiteral("saved");
        // QFile::copy() does not overwrite, so an old saved file has to go first.
        QFile::remove(saved);
        ASSERT_TRUE(QFile::copy(reg + c.file, saved));
        // Something to lose as well: a vehicle more, deleted by the copy.
        {
            auto assets = open(QStringLiteral("VELASSET"));
            assets->append();
        }
        // Written after the block above has closed its table, and straight into the file.
        rawUpdate(reg + c.file, c.sql);
        const QString refused = failure([&] { register_transfer::copyFolderToServer(reg, server); });
        for (const QString& part : c.named)
            EXPECT_TRUE(refused.contains(part)) << refused.toStdString();
        // The folder now has more vehicles than the server, so a copy that had kept VELASSET
        // before failing would change these counts.
        EXPECT_EQ(countsText(register_transfer::countRecords(server)), before);
        // rename() does not replace a file either. With the good file back, the next case fails
        // for its own reason and not for this one.
        QFile::remove(reg + c.file);
        ASSERT_TRUE(QFile::rename(saved, reg + c.file));
    }
}

TEST_F(RegisterTransferTest, ACopyFromTheServerThatFailsLeavesTheFolderEmpty)
{
    ASSERT_EQ(failure([&] { register_transfer::copyFolderToServer(reg, server); }), QStringLiteral("done"));
    // The last table's structure can no longer be read.
    test::PgServer::shared().exec(
        QStringLiteral("UPDATE \"%1\"._fields SET type = 'X' WHERE tbl = 'VELHOL'").arg(schemaOnServer.name()));
    const QString refused = failure([&] { register_transfer::copyServerToFolder(server, back); });
    EXPECT_TRUE(refused.contains(QStringLiteral("VELHOL"))) << refused.toStdString();
    // Hidden files are listed as well, so a leftover with a dotted name would also fail the test.
    EXPECT_EQ(QDir(back).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(RegisterTransferTest, AFolderHoldingRegisterTablesOrAServerWithoutARegisterIsRefused)
{
    // Nothing has been copied yet, so the schema exists but has no register in it.
    EXPECT_TRUE(failure([&] {
                    register_transfer::copyServerToFolder(server, back);
                }).contains(QStringLiteral("holds no register")));
    ASSERT_EQ(failure([&] { register_transfer::copyFolderToServer(reg, server); }), QStringLiteral("done"));
    // The target is the source folder itself, full of tables: the copy must refuse it and not
    // write over them.
    EXPECT_TRUE(failure([&] {
                    register_transfer::copyServerToFolder(server, reg);
                }).contains(QStringLiteral("already holds the register table")));
    // The refused copy at the start left nothing in back, so as a source it holds no register.
    EXPECT_TRUE(failure([&] {
                    register_transfer::copyFolderToServer(back, server);
                }).contains(QStringLiteral("holds no register")));
}

TEST_F(RegisterTransferTest, TheCopyFromTheServerIsOneStateWhileAnotherConnectionWrites)
{
    // Many events, so that the copy takes a while; each write adds a
    // vehicle and an event together.
    {
        auto events = open(QStringLiteral("VELEVENT"));
        QVector<Record> many;
        for (int i = 0; i < 20000; ++i) {
            Record event = events->blankRecord();
            event.set(QStringLiteral("COMMENTS"), QStringLiteral("event %1").arg(i));
            many.append(event);
        }
        // One call for the 20000 records instead of as many single appends.
        events->appendMany(many);
    }
    ASSERT_EQ(failure([&] { register_transfer::copyFolderToServer(reg, server); }), QStringLiteral("done"));
    const auto start = register_transfer::countRecords(server);
    // Entries 3 and 4 are VELASSET and VELEVENT, as checked on the copy below. Each write adds one
    // record to both, so the difference stays the same in every committed state; deleted records
    // count too.
    const qint64 gap = start[4].live + start[4].deleted - start[3].live - start[3].deleted;  // events - vehicles

    // Both are shared with the writer thread, hence atomic.
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    std::thread writer([&] {
        // The writer has a connection of its own, so its commits come from outside the copy's
        // transaction.
        pg_sql::Connection db(server.connection, QStringLiteral("writer"));
        const QString s = schemaOnServer.name();
        // One transaction for the two inserts: no other connection can see the vehicle without its
        // event.
        const QString pair = QStringLiteral("BEGIN; INSERT INTO \"%1\".velasset DEFAULT VALUES; "
                                            "INSERT INTO \"%1\".velevent DEFAULT VALUES; COMMIT")
                                 .arg(s);
        while (!stop) {
            db.exec(pair);
            ++written;
        }
    });
    // Waits until the writer is well under way, so that the copy does not start before it.
    while (written < 5)
        std::this_thread::yield();
    const int before = written;
    QVector<TableCounts> copied;
    // failure() catches the copy's error here, so the lines that stop and join the writer are
    // still reached.
    const QString result = failure([&] { copied = register_transfer::copyServerToFolder(server, back); });
    // Taken before the writer is told to stop, so the difference counts writes made while the copy
    // ran.
    const int after = written;
    stop = true;
    writer.join();
    // Checked after the join: a failed ASSERT leaves the test, and destroying a thread not yet
    // joined would end the whole program.
    ASSERT_EQ(result, QStringLiteral("done"));
    ASSERT_EQ(copied[3].table, QStringLiteral("VELASSET"));
    ASSERT_EQ(copied[4].table, QStringLiteral("VELEVENT"));
    EXPECT_GT(after, before);  // the writer went on during the copy
    // Had the two tables been read at different moments, the pairs written in between would be in
    // one and not the other, and the gap would differ.
    EXPECT_EQ(copied[4].live + copied[4].deleted - copied[3].live - copied[3].deleted, gap);
}

}  // namespace
}  // namespace velmora
