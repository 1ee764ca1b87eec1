/*
 * Runs the making of a register's tables under faults: a lock already taken, damaged files, a
 * table lacking a field, a file open elsewhere, and a process killed halfway. The tests on a used
 * register record its contents first, bring in the fault, run, and compare. A lock that cannot be
 * had comes back as a result value, while an unusable file comes back as a ProgramError naming it.
 * The fixture opens tables exclusively, so a handle or peer process that holds one must be gone
 * before the contents are read again.
 */
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include "error_report.h"
#include "lock_file.h"
#include "make_tables_fixture.h"
#include "peer_process.h"
#include "table_file.h"

namespace velmora {
namespace {

using test::MakeTablesTest;

class MakeTablesFaultsTest : public MakeTablesTest {
protected:
    // What a used register holds before a failed run, to compare after it.
    struct Before {
        // Counts deleted records too. A used register has two header records, OLD (deleted) and
        // FLEET1, so a pack that reached the disk would show as 1 instead of 2.
        qint64 headerRecords = 0;
        // Live rows only, by table name. A pack alone leaves these equal, which is why the header
        // count is kept beside them.
        QMap<QString, test::Rows> rows;
    };

    // Opens every register table, so it has to run while all of them are still readable and nobody
    // else holds one.
    Before remember()
    {
        Before before;
        before.headerRecords = open(QStringLiteral("VELPJ"))->recordCount();
        before.rows = registerRows();
        return before;
    }

    // Nothing written: the deleted header row still there, every register
    // table as it was, the archive not deleted, no lock file left.
    void expectUnchanged(const Before& before, const QStringList& damaged = {})
    {
        // A damaged table cannot be opened for comparison, so the caller names it and it is left
        // out here.
        for (const schema::RegisterTable& t : schema::registerTables()) {
            if (!damaged.contains(t.name)) {
                EXPECT_EQ(rowsOf(*open(t.name)), before.rows.value(t.name)) << t.name.toStdString();
            }
        }
        if (!damaged.contains(QStringLiteral("VELPJ"))) {
            EXPECT_EQ(open(QStringLiteral("VELPJ"))->recordCount(), before.headerRecords);
        }
        // A run that completes deletes the archive, so finding it shows that the clean-up was not
        // reached.
        EXPECT_TRUE(QFileInfo::exists(reg + QStringLiteral("BACKUP.ZIP")));
        EXPECT_FALSE(QFileInfo::exists(lockFile()));
    }

    // The run fails with an error naming the file; returns its message.
    QString expectFailureNaming(const QString& fileName)
    {
        // Other exception types pass through and fail the test on their own. Any returned result,
        // Locked included, counts as not having failed.
        try {
            make();
        } catch (const ProgramError& error) {
            const QString message = QString::fromStdString(error.what());
            EXPECT_TRUE(message.contains(fileName)) << message.toStdString();
            return message;
        }
        // ADD_FAILURE rather than FAIL, because FAIL returns without a value and cannot be used in
        // a function that returns a QString. The caller carries on with an empty message.
        ADD_FAILURE() << "the run did not fail";
        return {};
    }
};

// The lock must be noticed under either spelling, also where file names are case-sensitive. The
// empty progress list shows that the run turns back before it announces any work.
TEST_F(MakeTablesFaultsTest, LockHeldByAnotherRunChangesNothing)
{
    makeUsedRegister();
    const Before before = remember();
    for (const char* spelling : {"LOCKED.DCT", "locked.dct"}) {
        auto held = HeldLockFile::acquire(reg + QLatin1String(spelling));
        ASSERT_TRUE(held);
        EXPECT_EQ(make(), MakeTablesResult::Locked) << spelling;
        EXPECT_TRUE(progress.shown.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(reg + QLatin1String(spelling)));
        // Gives up the lock before the next spelling is tried, so each pass meets one held file.
        held.reset();
        EXPECT_EQ(open(QStringLiteral("VELPJ"))->recordCount(), before.headerRecords);
        EXPECT_TRUE(QFileInfo::exists(reg + QStringLiteral("BACKUP.ZIP")));
    }
}

// The lock file is the only file afterwards, so the lock is tested before the container or a table
// is created.
TEST_F(MakeTablesFaultsTest, LockedNewFolderGetsNoDatabase)
{
    auto held = HeldLockFile::acquire(lockFile());
    ASSERT_TRUE(held);
    EXPECT_EQ(make(), MakeTablesResult::Locked);
    EXPECT_EQ(QDir(reg).entryList(QDir::Files), QStringList{QStringLiteral("LOCKED.DCT")});
}

// The file alone does not block a run; somebody has to hold it. Here it is merely written and
// closed, so the run goes ahead and clears it away at the end.
TEST_F(MakeTablesFaultsTest, LockFileLeftByAnEndedRunIsTakenOverAndRemoved)
{
    writeFile(lockFile(), "");
    EXPECT_EQ(make(), MakeTablesResult::Done);
    EXPECT_FALSE(QFileInfo::exists(lockFile()));
    EXPECT_TRUE(QFileInfo::exists(reg + QStringLiteral("Velmora.DBC")));
}

// The register folder does not exist, so there is nowhere to put the lock file. The run reports
// this as a result of its own and does not create the folder.
TEST_F(MakeTablesFaultsTest, LockThatCannotBeCreatedChangesNothing)
{
    reg = root() + QStringLiteral("missing/");
    EXPECT_EQ(make(), MakeTablesResult::LockNotCreated);
    EXPECT_FALSE(QFileInfo::exists(reg));
    EXPECT_TRUE(progress.shown.isEmpty());
}

// Trailing blanks go first, then a slash is added unless the text already ends in a slash, a
// backslash or a drive colon. Thus "/data/fleet  " gains a slash while "A:" stays as it is.
TEST_F(MakeTablesFaultsTest, FolderTextIsTrimmedAndEndsInASeparator)
{
    EXPECT_EQ(makeTablesFolder(QStringLiteral("/data/fleet/   ")), QStringLiteral("/data/fleet/"));
    EXPECT_EQ(makeTablesFolder(QStringLiteral("/data/fleet  ")), QStringLiteral("/data/fleet/"));
    EXPECT_EQ(makeTablesFolder(QStringLiteral("F:\\FLEET\\")), QStringLiteral("F:\\FLEET\\"));
    EXPECT_EQ(makeTablesFolder(QStringLiteral("A:")), QStringLiteral("A:"));
}

// Keeps the start of the table and drops the later rows. A failed assertion here ends only this
// helper, not the test that called it.
void truncateToHalf(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.resize(file.size() / 2));
}

// Cuts only a file longer than 1000 bytes; resize() would lengthen a shorter one.
void truncateToFirstBytes(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.resize(1000));
}

void overwriteWithText(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("DBASE III+ and not at all what it claims to be\n");
}

TEST_F(MakeTablesFaultsTest, DamagedOrForeignFileFailsNamingItWithNothingWritten)
{
    struct Case {
        const char* file;
        std::function<void(const QString&)> damage;
    };
    // VELASSET is cut at two places, and VELHOL is the last table a run handles, so its failure
    // must also hold back the work on all tables before it.
    const Case cases[] = {
        {"VELASSET.DBF", truncateToHalf},
        {"VELASSET.DBF", truncateToFirstBytes},
        {"VELEVENT.DBF", overwriteWithText},
        {"VELHOL.DBF", overwriteWithText},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Gives each case its own folder, so damage from one does not reach the next.
        reg = folder(QStringLiteral("case%1").arg(++n));
        makeUsedRegister();
        // Enough vehicles that half of the file loses rows.
        {
            auto assets = open(QStringLiteral("VELASSET"));
            // One transaction for all 2000 rows. Their codes run from 100 to 2099, right-aligned
            // in ten characters, and so do not meet codes 1 to 5 of the used register. The
            // enclosing block closes the table before remember() opens it again.
            assets->inTransaction([&] {
                for (int i = 0; i < 2000; ++i)
                    append(*assets, {{{"CODE", QStringLiteral("%1").arg(100 + i, 10)}, {"REGNO", "R"}}});
            });
        }
        const Before before = remember();
        c.damage(reg + QLatin1String(c.file));
        expectFailureNaming(QLatin1String(c.file));
        // The base name turns "VELASSET.DBF" into "VELASSET", the form in which the schema names
        // its tables.
        expectUnchanged(before, {QFileInfo(QLatin1String(c.file)).completeBaseName()});
    }
}

// A file that cannot be opened gives the same empty array as one of zero length.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Leaves the file in place with no content, which is a different case from a container that is
// missing.
void emptyTheFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.resize(0));
}

// The old file must go first because QFile::copy() does not overwrite. The result is a well-formed
// table that lacks a container's structure.
void copyAnotherTableOver(const QString& path)
{
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QFileInfo(path).path() + QStringLiteral("/VELHOL.DBF"), path));
}

// The tables do not depend on the container: a damaged one is made anew,
// listing them, and every record is kept.
TEST_F(MakeTablesFaultsTest, DamagedContainerIsMadeAnewKeepingEveryRecord)
{
    const struct {
        const char* damage;
        std::function<void(const QString&)> spoil;
    } cases[] = {
        {"zero length", emptyTheFile},
        {"overwritten with text", overwriteWithText},
        {"cut short", truncateToFirstBytes},
        {"a table that is no container", copyAnotherTableOver},
    };
    QStringList names;
    for (const schema::RegisterTable& t : schema::registerTables())
        names.append(t.name);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        reg = folder(QStringLiteral("case%1").arg(++n));
        makeUsedRegister();
        // Taken before the container is spoiled, and compared after the run with what the tables
        // then hold.
        const QMap<QString, test::Rows> before = registerRows();
        c.spoil(reg + QStringLiteral("Velmora.DBC"));
        progress.shown.clear();

        ASSERT_EQ(make(), MakeTablesResult::Done);
        // The first text tells the two paths apart: with a usable container a run would begin with
        // "VELPJ: Packing...". value(0) gives an empty string if nothing was shown, so the check
        // fails cleanly instead of reading past the end.
        EXPECT_EQ(progress.shown.value(0), QStringLiteral("message: Creating Database"));
        EXPECT_EQ(openDatabaseFile(reg + QStringLiteral("Velmora.DBC"))->tableNames(), names);
        EXPECT_EQ(registerRows(), before);
        // Finds containers by extension in any letter case, so a spare copy of the damaged one
        // left beside the new one would be caught.
        EXPECT_EQ(QDir(reg).entryList({QStringLiteral("*.DBC")}, QDir::Files, QDir::Name | QDir::IgnoreCase),
                  QStringList{QStringLiteral("Velmora.DBC")});
    }
}

// The container could be made anew, but VELHOL cannot be read. The run must find that out before
// it replaces the container.
TEST_F(MakeTablesFaultsTest, DamagedContainerStaysAsItWasWhenATableFailsToo)
{
    makeUsedRegister();
    const Before before = remember();
    truncateToFirstBytes(reg + QStringLiteral("Velmora.DBC"));
    overwriteWithText(pathOf(QStringLiteral("VELHOL")));
    // Read after the damage, since the damaged bytes are what must still be there when the run has
    // failed.
    const QByteArray container = contentOf(reg + QStringLiteral("Velmora.DBC"));
    expectFailureNaming(QStringLiteral("VELHOL.DBF"));
    EXPECT_EQ(contentOf(reg + QStringLiteral("Velmora.DBC")), container);
    expectUnchanged(before, {QStringLiteral("VELHOL")});
}

TEST_F(MakeTablesFaultsTest, TableWithoutAFieldTheSchemaNeedsFailsNamingIt)
{
    struct Case {
        const char* table;
        FieldDef replacement;  // the schema's fields with this one's name changed or retyped
        const char* field;
    };
    // ETYPE goes missing by being renamed to KIND. HDATE keeps its name but becomes text, so the
    // check has to cover types as well as names.
    const Case cases[] = {
        {"VELEVENT", {QStringLiteral("KIND"), FieldType::Character, 3, 0}, "ETYPE"},
        {"VELHOL", {QStringLiteral("HDATE"), FieldType::Character, 8, 0}, "HDATE"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        reg = folder(QStringLiteral("case%1").arg(++n));
        makeUsedRegister();
        TableDef def = schema::registerTable(QLatin1String(c.table)).def();
        // Index expressions could refer to the field about to be replaced, so the table is made
        // without tags.
        def.tags.clear();
        for (FieldDef& f : def.fields) {
            if (f.name == QLatin1String(c.field))
                f = c.replacement;
        }
        createTableFile(pathOf(QLatin1String(c.table)), def);
        // Taken after the exchange, unlike in the damage tests: the changed table is still
        // readable, so it is compared too and no table is left out.
        const Before before = remember();
        const QString message = expectFailureNaming(QLatin1String(c.table) + QStringLiteral(".DBF"));
        EXPECT_TRUE(message.contains(QLatin1String(c.field))) << message.toStdString();
        expectUnchanged(before);
    }
}

// The folder holds no files at all afterwards, neither a table nor the container nor the lock
// file. The default tables must therefore be checked before the register's own are created.
TEST_F(MakeTablesFaultsTest, DamagedDefaultTableFailsBeforeTheRegisterIsMade)
{
    QDir().mkpath(defaults);
    overwriteWithText(defaults + QStringLiteral("VELPM.DBF"));
    expectFailureNaming(QStringLiteral("DEFAULTS/VELPM.DBF"));
    EXPECT_TRUE(QDir(reg).entryList(QDir::Files).isEmpty());
}

TEST_F(MakeTablesFaultsTest, RegisterOpenInAnotherProcessFailsNamingTheFileWithNothingWritten)
{
    for (const char* file : {"VELASSET.DBF", "Velmora.DBC", "VELHOL.DBF"}) {
        SCOPED_TRACE(file);
        // Five letters are enough to keep the folders apart: VELAS, Velmo and VELHO.
        reg = folder(QLatin1String(file).left(5));
        makeUsedRegister();
        const Before before = remember();
        {
            // The peer lives only in this block. Waiting for "ready" makes sure the file is held
            // before the run starts, and leaving the block ends the hold so that expectUnchanged()
            // can open the tables.
            test::PeerProcess peer(QStringLiteral(MAKE_TABLES_PEER_PATH));
            ASSERT_TRUE(peer.started());
            ASSERT_EQ(peer.send(QStringLiteral("hold ") + reg + QLatin1String(file)), QStringLiteral("ready"));
            const QString message = expectFailureNaming(QLatin1String(file));
            EXPECT_TRUE(message.contains(QStringLiteral("in use"))) << message.toStdString();
        }
        expectUnchanged(before);
    }
}

// Provides a register large enough for a run in a peer process to be stopped with its work half
// written.
class MakeTablesKilledTest : public MakeTablesTest {
protected:
    // A used register with a container member of its own and enough
    // attachments that packing them spills into the file before the commit.
    void makeLargeRegister()
    {
        makeUsedRegister();
        auto attachments = open(QStringLiteral("VELATT"));
        attachments->inTransaction([&] {
            for (int i = 0; i < 20000; ++i)
                append(*attachments, {{{"ASSETNO", QStringLiteral("%1").arg(i % 50, 10)},
                                       {"ETYPE", "SRV"},
                                       {"EDATE", QDate(2020, 1, 1).addDays(i % 900)},
                                       {"ATTFILE", QStringLiteral("invoice number %1 of the garage").arg(i)},
                                       {"COMMENTS", QString(200, u'c')}}});
            // Deletes records 1, 4, 7 and so on up to 19999, which is 6667 of them, leaving 13333.
            // With the gaps spread over the file, packing has to move records along its whole
            // length.
            for (qint64 recno = 1; recno <= 20000; recno += 3) {
                attachments->goRecord(recno);
                attachments->deleteRecord();
            }
        });
        auto extra =
            createTableFile(pathOf(QStringLiteral("EXTRA")),
                            {QStringLiteral("EXTRA"), {{QStringLiteral("NAME"), FieldType::Character, 10, 0}}, {}});
        // One deleted and one live row, so EXTRA too has something for a pack to remove.
        append(*extra, {{{"NAME", "A"}}, {{"NAME", "B"}}});
        remove(*extra, {1});
        openDatabaseFile(reg + QStringLiteral("Velmora.DBC"), OpenMode::Exclusive)->addTable(QStringLiteral("EXTRA"));
    }
};

TEST_F(MakeTablesKilledTest, KilledInTheMiddleLeavesEveryRecordAndTagAndALockTheNextStartRemoves)
{
    struct Case {
        const char* box;
        const char* text;
        const char* openJournal;  // the table whose transaction the kill interrupts
    };
    // The stops fall at the first table, in the middle, at the last table and among the further
    // members. The last case names no journal, so that check is skipped for it.
    const Case cases[] = {
        {"VELPJ", "Indexing...", "VELPJ"},
        {"VELATT", "Indexing VELATT1...", "VELATT"},
        {"VELHOL", "Indexing...", "VELHOL"},
        {"Others", "EXTRA...", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        reg = folder(QStringLiteral("case%1").arg(++n));
        makeLargeRegister();
        const QMap<QString, test::Rows> before = registerRows();
        const test::Rows extraBefore = rowsOf(*openTableFile(pathOf(QStringLiteral("EXTRA"))));
        {
            test::PeerProcess peer(QStringLiteral(MAKE_TABLES_PEER_PATH));
            ASSERT_TRUE(peer.started());
            // The peer answers when its run shows the given text in the given box, so the kill
            // falls at a known step and not after a timed wait.
            ASSERT_EQ(peer.send(QStringLiteral("make %1 %2 %3").arg(reg, QLatin1String(c.box), QLatin1String(c.text))),
                      QStringLiteral("at %1 %2").arg(QLatin1String(c.box), QLatin1String(c.text)));
            peer.kill();
        }
        // Looked for before any table is opened here. The journal beside the table shows that the
        // kill really struck inside its transaction.
        if (c.openJournal) {
            EXPECT_TRUE(QFileInfo::exists(pathOf(QLatin1String(c.openJournal)) + QStringLiteral("-journal")));
        }
        ASSERT_TRUE(QFileInfo::exists(lockFile()));
        // The lock file outlives the killed process but has no holder any more, so it may be
        // removed.
        EXPECT_TRUE(removeUnheldLockFile(lockFile()));
        EXPECT_FALSE(QFileInfo::exists(lockFile()));

        EXPECT_EQ(registerRows(), before);
        EXPECT_EQ(rowsOf(*openTableFile(pathOf(QStringLiteral("EXTRA")))), extraBefore);
        // Equal rows do not prove the indexes whole. Each schema tag must still exist and must
        // list as many rows as the table had live ones.
        for (const schema::RegisterTable& t : schema::registerTables()) {
            auto table = open(t.name);
            for (const TagDef& tag : t.tags) {
                EXPECT_NO_THROW(table->setOrder(tag.name)) << tag.name.toStdString();
                EXPECT_EQ(table->rows(tag.name).size(), before.value(t.name).size()) << tag.name.toStdString();
            }
        }

        // A later run must finish the interrupted work. VELATT then holds 13333 records, its live
        // count, so the deleted ones are gone.
        ASSERT_EQ(make(), MakeTablesResult::Done);
        EXPECT_EQ(registerRows(), before);
        EXPECT_EQ(open(QStringLiteral("VELATT"))->recordCount(), before.value(QStringLiteral("VELATT")).size());
    }
}

}  // namespace
}  // namespace velmora
