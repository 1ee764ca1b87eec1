// Back-up and restore of a register kept on a server, against the test
// run's PostgreSQL server: its archive holds the same table files a folder
// register's does, and archives go both ways between folders and servers.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include "backup.h"
#include "backup_fixture.h"
#include "date_text.h"
#include "peer_process.h"
#include "pg_server.h"
#include "pg_sql.h"
#include "program_end.h"
#include "register_location.h"
#include "register_tables.h"
#include "register_transfer.h"
#include "restore.h"
#include "restore_archive.h"
#include "server_register_lock.h"
#include "system_codes.h"
#include "widgets_text_box.h"

namespace velmora {
namespace register_transfer {
// GoogleTest finds this by the namespace of its argument, so it has to stand beside TableCounts.
// It makes a failed comparison of counts readable.
inline void PrintTo(const TableCounts& counts, std::ostream* os)
{
    *os << counts.table.toStdString() << ' ' << counts.live << " live, " << counts.deleted << " deleted";
}
}  // namespace register_transfer

namespace {

using register_transfer::TableCounts;

// Every record of every register table as a line of text: the table, the
// record number, each value (pictures in hex).
using RegisterRows = QStringList;

// Keeps two registers side by side: the fixture's in the folder reg and one on the server. backUp
// and restore take the location to work on, while target stays the same, so an archive made from
// one can be restored into the other.
class ServerBackupTest : public test::BackupTest {
protected:
    void SetUp() override
    {
        // Comes first, since it prepares the folders and the ui that the rest builds on.
        BackupTest::SetUp();
        // The tests share one server, and the schema in the location keeps this test's tables
        // apart from the others.
        server = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name();
        makeRegister(server);
        serverTables = parseRegisterLocation(server).tables();
    }

    // Reads a folder and a server in the same way, so rows from the two kinds of register can be
    // compared directly. The record number is part of the line, so records that came back
    // renumbered show up as different.
    static RegisterRows rowsAt(const TableLocation& where)
    {
        RegisterRows all;
        for (const schema::RegisterTable& t : schema::registerTables()) {
            const auto table = Table::open(where, t.name, OpenMode::Shared);
            for (const Record& record : table->rows()) {
                QString line = t.name + u' ' + QString::number(record.recno());
                // Bytes turned straight into text could lose or change values; hex keeps each one.
                for (const QVariant& value : record.values())
                    line += QStringLiteral(" | ") + (value.typeId() == QMetaType::QByteArray
                                                         ? QString::fromLatin1(value.toByteArray().toHex())
                                                         : value.toString());
                all.append(line);
            }
        }
        return all;
    }

    // Sets live and deleted records apart for each table, which the lines of rowsAt do not spell
    // out.
    static QVector<TableCounts> countsAt(const QString& path)
    {
        return register_transfer::countRecords(parseRegisterLocation(path));
    }

    // Deleting marks the record and leaves it in the table: it drops out of the live count but
    // stays in the record count.
    static void deleteRecord(const TableLocation& where, const QString& name, qint64 recno)
    {
        const auto table = Table::open(where, name);
        ASSERT_TRUE(table->goRecord(recno));
        table->deleteRecord();
    }

    QString storedBackupDate(const TableLocation& where) const
    {
        // The stored text may carry blanks at its end; trimming lets a test compare the date
        // itself or ask whether there is none.
        return GETDESCBYREF(*Table::open(where, QStringLiteral("VELPM")), QStringLiteral("0"), QStringLiteral("BK"))
            .trimmed();
    }

    // Backs up the register at dataPath into target.
    void backUp(const QString& dataPath)
    {
        // The screen takes its register from this global, so it has to be set before the screen is
        // made.
        pv().datalocation = dataPath;
        BACKUP screen;
        screen.backUpData();
        ASSERT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Completed"));
        ui.scriptsRun.clear();
        // Messages go as well, so that a test can count those of its restore from zero.
        ui.messages.clear();
    }

    // Restores the register at dataPath from target, answering Yes and then
    // Ok to the given number of messages; true when the program ended.
    bool restore(const QString& dataPath, int messages, QString* line = nullptr)
    {
        pv().datalocation = dataPath;
        // Replaces whatever an earlier call left in the queue. The count leaves out the
        // confirmation: with 2 the queue is Yes, Ok, Ok.
        ui.answers = {Answer::Yes};
        ui.answers.insert(ui.answers.end(), messages, Answer::Ok);
        RESTORE screen;
        bool ended = false;
        try {
            screen.restoreData();
        } catch (const ProgramEnded&) {
            ended = true;
        }
        // Copied out before the screen goes; a caller that does not need the line passes nothing.
        if (line)
            *line = screen.messageLine()->text();
        return ended;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& shown : ui.messages)
            texts << shown.text;
        return texts;
    }

    test::PgSchema schema;
    QString server;
    // The same place as server, already parsed, for the calls that open tables directly.
    TableLocation serverTables;
};

TEST_F(ServerBackupTest, TheArchiveOfAServerRegisterHoldsItsTablesAsTheTableFilesOfAFolderRegister)
{
    addVehicles(30, QStringLiteral("S"), serverTables);
    deleteRecord(serverTables, QStringLiteral("VELASSET"), 5);
    // As backed up: the date of the back-up is stored after it.
    const RegisterRows backedUp = rowsAt(serverTables);
    // Counted before the back-up too, so that the deleted record is compared as well as the live
    // ones.
    const QVector<TableCounts> counted = countsAt(server);
    pv().datalocation = server;
    // A fixed day whose day and month differ, which shows that the stored text puts the day first.
    ui.todayValue = QDate(2026, 3, 4);
    BACKUP screen;
    EXPECT_EQ(screen.dataBox()->text(), server);
    // Pressed as a user would, so the button's connection to the back-up is tested along with it.
    screen.actionButton()->click();

    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Completed"));
    // Two separate questions: whether the archive can be read to its end, and whether it is
    // accepted as the archive of a register.
    EXPECT_TRUE(archiveIsWhole(archiveInTarget()));
    EXPECT_TRUE(registerArchiveFiles(archiveInTarget()).has_value());
    EXPECT_EQ(temporaryFiles(), QStringList());
    EXPECT_EQ(storedBackupDate(serverTables), QStringLiteral("04/03/2026"));

    // Opened by the SQLite engine: the same records under the same numbers,
    // the deleted one too.
    const QString extracted = unzipped(archiveInTarget(), QStringLiteral("extracted"));
    ASSERT_FALSE(extracted.isEmpty());
    // The database file and one .DBF for each register table, with nothing else. Names are put in
    // capitals on both sides, so their case does not matter.
    QStringList expected{schema::kDatabaseFile.toUpper()};
    for (const schema::RegisterTable& t : schema::registerTables())
        expected << t.name + QStringLiteral(".DBF");
    QStringList held = QDir(extracted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (QString& name : held)
        name = name.toUpper();
    expected.sort();
    held.sort();
    EXPECT_EQ(held, expected);
    EXPECT_EQ(rowsAt(TableLocation::folder(extracted)), backedUp);
    const auto assets = openTableFile(tablePath(extracted, QStringLiteral("VELASSET")), OpenMode::ReadOnly);
    // Thirty vehicles with one deleted: 30 records, 29 of them live.
    EXPECT_EQ(assets->recordCount(), 30);
    EXPECT_EQ(assets->liveCount(), 29);
    EXPECT_EQ(countsAt(extracted), counted);
}

TEST_F(ServerBackupTest, AServerRegistersArchiveRestoresIntoAFolderRegisterThatOpens)
{
    addVehicles(12, QStringLiteral("S"), serverTables);
    deleteRecord(serverTables, QStringLiteral("VELASSET"), 2);
    const RegisterRows backedUp = rowsAt(serverTables);
    const QVector<TableCounts> counted = countsAt(server);
    backUp(server);
    // Three vehicles in the folder register that the archive does not have; they must be gone
    // after the restore.
    addVehicles(3, QStringLiteral("F"));

    QString line;
    EXPECT_TRUE(restore(reg, 1, &line));
    EXPECT_EQ(line, QStringLiteral("Restore Completed"));
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Sorry - You Now Have To Exit and ReLoad Velmora System"));

    const RegisterLocation folder = parseRegisterLocation(reg);
    EXPECT_TRUE(registerExists(folder));
    // The restored folder opens as one database with as many tables as a register has.
    EXPECT_EQ(Database::open(folder.tables(), QStringLiteral("Velmora"))->tableNames().size(),
              schema::registerTables().size());
    EXPECT_EQ(rowsAt(folder.tables()), backedUp);
    EXPECT_EQ(countsAt(reg), counted);
    // Written to as the program writes to it.
    addVehicles(1, QStringLiteral("AFTER"));
    // Twelve vehicles less the deleted one leave 11 live, and the one just added makes 12.
    EXPECT_EQ(open(QStringLiteral("VELASSET"))->liveCount(), 12);
}

TEST_F(ServerBackupTest, AFolderRegistersArchiveRestoresIntoAServerRegisterListingTheFilesLeftOut)
{
    addVehicles(20);
    deleteRecord(TableLocation::folder(reg), QStringLiteral("VELASSET"), 7);
    // One file beside the tables and one two folders down, so that the list of files left out has
    // to give paths and not just names.
    writeFile(reg + QStringLiteral("LOGO.BMP"), "a logo");
    QDir(reg).mkpath(QStringLiteral("attachments/2026"));
    writeFile(reg + QStringLiteral("attachments/2026/letter.txt"), "a letter");
    const RegisterRows backedUp = rowsAt(TableLocation::folder(reg));
    const QVector<TableCounts> counted = countsAt(reg);
    backUp(reg);
    // These must be replaced by the archive's records, not kept beside them.
    addVehicles(4, QStringLiteral("S"), serverTables);
    // This workstation has the register open, as the program has.
    const auto ours = ServerRegisterInUse::take(serverTables, false);
    ASSERT_TRUE(ours);

    QString line;
    // Two messages after the confirmation: the files left out, and the closing one.
    EXPECT_TRUE(restore(server, 2, &line));
    EXPECT_EQ(line, QStringLiteral("Restore Completed"));
    ASSERT_EQ(ui.messages.size(), 3);
    // The files are named by their path inside the archive, one to a line in brackets.
    EXPECT_EQ(ui.messages.at(1).text, QStringLiteral("A Database on a server keeps only its tables. These files of "
                                                     "the Back-Up File have not been restored:\r\n"
                                                     "[attachments/2026/letter.txt]\r\n[LOGO.BMP]"));
    EXPECT_EQ(ui.messages.at(1).title, QStringLiteral("Restore Data"));
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Sorry - You Now Have To Exit and ReLoad Velmora System"));
    EXPECT_EQ(rowsAt(serverTables), backedUp);
    EXPECT_EQ(countsAt(server), counted);
    // A restore to a server unpacks in the temporary folder first, and neither the unpacked files
    // nor the copy of the archive may stay there.
    EXPECT_FALSE(QFileInfo::exists(pv().tempdir + QStringLiteral("RESTORE")));
    EXPECT_FALSE(QFileInfo::exists(pv().tempdir + QStringLiteral("AB12(Velmora).ZIP")));
}

TEST_F(ServerBackupTest, ARestoreIsRefusedWhileAnotherWorkstationHasTheServerRegisterOpen)
{
    backUp(reg);
    addVehicles(4, QStringLiteral("S"), serverTables);
    const RegisterRows before = rowsAt(serverTables);
    // A second connection plays the other workstation. It lives to the end of the test, so the
    // lock is still held while the restore runs and while the rows are compared.
    pg_sql::Connection other(test::PgServer::shared().conninfo(), QStringLiteral("Velmora.LCK"));
    // The key is made from the schema and the lock's name, so it concerns this test's register and
    // not another one on the same server.
    ASSERT_TRUE(other.tryLock(pg_sql::lockKey(schema.name(), QStringLiteral("Velmora.LCK")), false));

    QString line;
    EXPECT_FALSE(restore(server, 1, &line));
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Cannot Update - the Project is in use by another User"));
    EXPECT_EQ(ui.messages.back().title, QStringLiteral("Problem"));
    EXPECT_TRUE(ui.scriptsRun.isEmpty());
    EXPECT_EQ(rowsAt(serverTables), before);
}

TEST_F(ServerBackupTest, ARestoreThatFailsAnywhereLeavesTheServerRegisterAsItWas)
{
    addVehicles(10);
    // A late register table holds a text the server cannot store: the
    // tables before it are written first.
    QString last;
    QString field;
    // The inner break leaves the search of one table's fields, not the loop over the tables. So
    // last ends as the last table that has a character field, and field as the first such field in
    // it.
    for (const schema::RegisterTable& t : schema::registerTables()) {
        const auto table = open(t.name);
        for (const FieldDef& f : table->fields()) {
            if (f.type == FieldType::Character) {
                last = t.name;
                field = f.name;
                break;
            }
        }
    }
    {
        const auto table = open(last);
        Record record = table->blankRecord();
        // PostgreSQL text cannot hold a zero character, while the folder register's table takes
        // it. The back-up therefore succeeds and the failure comes when the server is written.
        record.set(field, QStringLiteral("before") + QChar(u'\0') + QStringLiteral("after"));
        table->append(record);
    }
    backUp(reg);
    addVehicles(6, QStringLiteral("S"), serverTables);
    const RegisterRows before = rowsAt(serverTables);
    const QByteArray good = bytesOf(archiveInTarget());

    // The three cases fail at different points: while writing the server, while unpacking, and
    // while examining the archive. The first expects the name of the table in the message, so the
    // user learns where it stopped.
    const struct {
        const char* name;
        QByteArray archive;
        QString zipProgram;
        QByteArray zipBody;
        QString message;
    } cases[] = {
        {"a value the server cannot store", good, {}, {}, last},
        {"an archive the zip program cannot unpack", good, QStringLiteral("FAILS.BAT"), "exit 1\n",
         QStringLiteral("could not be unpacked")},
        {"a damaged archive", good.left(good.size() / 2), {}, {}, QStringLiteral("can not be used")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(archiveInTarget(), c.archive);
        // Set back for each case, or the failing program of the second case would still be in use
        // in the third.
        pv().zipexe = QStringLiteral("DEZAR.EXE");
        if (!c.zipProgram.isEmpty())
            useZipProgram(c.zipProgram, c.zipBody);
        ui.messages.clear();
        // The program goes on after these failures, unlike a failed extraction into a folder
        // register, which ends it.
        EXPECT_FALSE(restore(server, 1));
        ASSERT_EQ(ui.messages.size(), 2);
        EXPECT_TRUE(ui.messages.back().text.contains(c.message)) << ui.messages.back().text.toStdString();
        // The message promises this, and the comparison of the rows below holds it to its word.
        EXPECT_TRUE(ui.messages.back().text.endsWith(QStringLiteral("Nothing has been changed.")));
        EXPECT_EQ(rowsAt(serverTables), before);
        EXPECT_FALSE(QFileInfo::exists(pv().tempdir + QStringLiteral("RESTORE")));
    }
}

// The session of a back-up sets no statement or idle timeout of its own,
// so a role's or a database's cannot reach it; the server still ends its
// work when told to, as its timeouts would: cancelled (what its statement
// timeout does) or ended (what its idle-in-transaction timeout does) while
// the back-up waits for a table another session holds. The back-up says so
// and the last good archive stays.
TEST_F(ServerBackupTest, AServerEndingTheBackUpsReadIsReportedPlainlyAndTheLastGoodArchiveStays)
{
    addVehicles(8, QStringLiteral("S"), serverTables);
    backUp(server);
    const QByteArray good = bytesOf(archiveInTarget());
    const TableLocation velpm = serverTables;
    // Empties the date that the good back-up has just stored, so a date found at the end could
    // have come from the failed one alone.
    SETDESCBYREF(*Table::open(velpm, QStringLiteral("VELPM")), QStringLiteral("0"), QStringLiteral("BK"), QString());
    const QString conninfo = test::PgServer::shared().conninfo();

    const struct {
        const char* name;
        const char* end;
        QString said;
    } cases[] = {
        {"cancelled", "pg_cancel_backend", QStringLiteral("the server's statement timeout")},
        {"ended", "pg_terminate_backend", QStringLiteral("the server's idle-in-transaction timeout")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        ui.answers = {Answer::Ok};
        pg_sql::Connection holder(conninfo, QStringLiteral("holder"));
        // Holds the table against readers as well, so the back-up has to wait when it comes to it.
        // The lock goes at the end of the case, when holding is destroyed, which happens before
        // its connection closes.
        pg_sql::Transaction holding(
            holder, QStringLiteral("LOCK TABLE \"%1\".velasset IN ACCESS EXCLUSIVE MODE").arg(schema.name()));
        std::atomic<bool> ended{false};
        // backUpData keeps this thread busy until it returns, so the waiting session has to be
        // ended from another thread with a connection of its own.
        std::thread server([&] {
            pg_sql::Connection admin(conninfo, QStringLiteral("admin"));
            // Looks for a lock in the test's schema that has been asked for but not granted, and
            // calls the function of the case on the session waiting for it. Finding the session
            // and ending it are thus one statement.
            const std::string waiting =
                QStringLiteral("SELECT %1(l.pid) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                               "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE NOT l.granted AND "
                               "n.nspname = $1")
                    .arg(QLatin1String(c.end))
                    .toStdString();
            // Asks up to 1000 times with 10 milliseconds between, so about ten seconds at the
            // least. The limit lets the thread finish even when no session comes to wait, and the
            // check on ended then fails.
            for (int i = 0; i < 1000 && !ended; ++i) {
                ended = admin.run(waiting, {schema.name()}).rows() > 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        BACKUP screen;
        screen.backUpData();
        // Joined before the checks below, since an ASSERT that left the test with the thread still
        // joinable would end the whole process.
        server.join();
        EXPECT_TRUE(ended);
        EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Back-Up Unsuccessful"));
        ASSERT_EQ(ui.messages.size(), 1);
        const QString text = ui.messages.front().text;
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("The Database could not be read from its server for the Back-Up:\r\n")));
        EXPECT_TRUE(text.contains(c.said)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nThe last good Back-Up File is kept.")));
        EXPECT_EQ(ui.messages.front().title, QStringLiteral("Error"));
        EXPECT_TRUE(ui.scriptsRun.isEmpty());
        // Compared byte for byte: the new archive must not have taken the place of the old one,
        // even in part.
        EXPECT_EQ(bytesOf(archiveInTarget()), good);
        EXPECT_EQ(temporaryFiles(), QStringList());
        EXPECT_TRUE(storedBackupDate(serverTables).isEmpty());
    }
}

// The restore run by a program of its own, killed while its transaction on
// the server waits for a table that another session holds: the server
// undoes what it had written, and the register is as it was.
TEST_F(ServerBackupTest, ARestoreKilledWhileWritingTheServerLeavesTheRegisterAsItWas)
{
    addVehicles(40);
    backUp(reg);
    addVehicles(5, QStringLiteral("S"), serverTables);
    const RegisterRows before = rowsAt(serverTables);
    const QVector<TableCounts> counted = countsAt(server);

    test::PeerProcess program(
        QStringLiteral(BACKUP_RUN_PEER),
        {QStringLiteral("restore"), server, QStringLiteral("AB12"), target, pv().zippath + pv().zipexe}, true);
    ASSERT_TRUE(program.started());
    // Its messages and what the restore script shows come first (the
    // script's last pause ends its line).
    QString said;
    // Stops at the step wanted, at the end of the program or when no answer comes; the ASSERT
    // after it tells the first from the other two.
    do {
        said = program.readLine();
    } while (!said.endsWith(QLatin1String("step unpacked")) && !said.startsWith(QLatin1String("done")) &&
             said != QLatin1String("<no answer>"));
    ASSERT_TRUE(said.endsWith(QLatin1String("step unpacked"))) << said.toStdString();

    // Every register table but the first is held, so the restore writes
    // the first and then waits.
    const QString conninfo = test::PgServer::shared().conninfo();
    // The program is waiting at "unpacked" for its "go", so the locks can be taken before it
    // writes to the server.
    pg_sql::Connection holder(conninfo, QStringLiteral("holder"));
    QStringList held;
    // The server keeps the table names in small letters, and quoted names have to match that
    // exactly.
    for (const schema::RegisterTable& t : schema::registerTables().mid(1))
        held << u'"' + schema.name() + QStringLiteral("\".\"") + t.name.toLower() + u'"';
    // Held by pointer so that the locks can be let go at a chosen moment, after the kill and
    // before the end of the test.
    auto holding = std::make_unique<pg_sql::Transaction>(
        holder, QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(held.join(QStringLiteral(", "))));
    program.write(QStringLiteral("go"));

    // A connection of its own, outside the holder's open transaction, to look at the locks while
    // they are held.
    pg_sql::Connection watcher(conninfo, QStringLiteral("watcher"));
    const std::string waiting = "SELECT l.pid FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                                "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE NOT l.granted AND n.nspname = $1";
    qint64 pid = 0;
    // A process number of 0 means that no waiting session has been found yet. Once found it is
    // kept, because the checks below follow that same session.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const pg_sql::Result found = watcher.run(waiting, {schema.name()});
            if (found.rows() > 0)
                pid = found.integer(0, 0);
            return pid != 0;
        },
        4000));
    // By then it has written the first table.
    const std::string wrote = "SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                              "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE l.pid = $1 AND l.granted "
                              "AND l.mode = 'RowExclusiveLock' AND n.nspname = $2 AND c.relname = $3";
    // Inserting, updating or deleting takes a RowExclusiveLock and keeps it until the transaction
    // ends. Finding one on the first table shows that the session has written there and has not
    // yet committed.
    EXPECT_EQ(watcher.run(wrote, {pid, schema.name(), schema::registerTables().first().name.toLower()}).integer(0, 0),
              1);
    // The kill comes before the locks are released; the other way round, the restore could go on
    // and commit.
    program.killGroup();
    holding.reset();
    // The killed program's server session ends once it has the lock.
    const std::string alive = "SELECT count(*) FROM pg_stat_activity WHERE pid = $1";
    // While the session lives, its transaction may still hold locks on the tables, so the rows are
    // read after it has gone from the server's list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.run(alive, {pid}).integer(0, 0) == 0; }, 60000));

    // The first table had already been written when the program was killed, so equal rows show
    // that the server undid that too.
    EXPECT_EQ(rowsAt(serverTables), before);
    EXPECT_EQ(countsAt(server), counted);
}

}  // namespace
}  // namespace velmora
