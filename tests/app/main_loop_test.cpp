#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <deque>

#include <gtest/gtest.h>

#include "catalogue.h"
#include "ini_file.h"
#include "lock_file.h"
#include "loopback_port.h"
#include "main_loop.h"
#include "peer_process.h"
#include "pg_server.h"
#include "program_end.h"
#include "program_variables.h"
#include "register_moved.h"
#include "register_tables.h"
#include "restore_record.h"
#include "schema.h"
#include "scripted_ui.h"
#include "second_copy.h"
#include "table_transfer.h"
#include "temp_root.h"
#include "unfinished_move.h"

namespace velmora {
namespace {

// Doubles of the register screens: the picker hands out folders from a
// queue and leaves when it is empty; every call is recorded.
class MainLoopTest : public test::TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        savedCurrent = QDir::currentPath();
        // Both paths are set under the temporary root before any pass runs, because opening a
        // register creates these folders.
        pv().tempdir = root() + QStringLiteral("TEMP/Velmora/");
        pv().doclocation = root() + QStringLiteral("$WorkStation/");
        fleet1 = folder(QStringLiteral("VELDATA/FLEET1"));
        fleet2 = folder(QStringLiteral("VELDATA/FLEET2"));
        install();
    }
    // The installed screens capture this fixture, so they are replaced by empty ones before it is
    // destroyed. Opening a folder register makes that folder current, so the earlier current
    // folder is restored before the base class tears down.
    void TearDown() override
    {
        setRegisterScreens({});
        QDir::setCurrent(savedCurrent);
        TempRootTest::TearDown();
    }

    void install()
    {
        RegisterScreens s;
        // An empty queue acts as the user leaving: the location is cleared and false is returned,
        // which makes the loop throw ProgramEnded. A run with one pick therefore records "pick"
        // twice, once for the register and once for leaving.
        s.getDataLocation = [this] {
            calls << QStringLiteral("pick");
            if (picks.empty()) {
                pv().datalocation.clear();
                return false;
            }
            pv().datalocation = picks.front();
            picks.pop_front();
            return true;
        };
        // The user's answer travels back through pv().warning, not through a return value; the
        // loop reads it after this call to decide whether to make the tables.
        s.dataMake = [this] {
            calls << QStringLiteral("datamake");
            pv().warning = createAnswer;
        };
        // The empty Velmora.DBC is what makes the folder count as a register afterwards. This
        // works for folder locations only; the server test that makes a register installs its own
        // version.
        s.makeTables = [this](bool withoutAsking) {
            calls << (withoutAsking ? QStringLiteral("maketabl quiet") : QStringLiteral("maketabl asking"));
            touch(pv().datalocation + QStringLiteral("Velmora.DBC"));
        };
        // The INI file is read at this moment, not after the run, so that a test can prove it was
        // already rewritten when the structure check began.
        s.updateStructure = [this] {
            calls << QStringLiteral("update_stru");
            iniAtStructureCheck = iniBytes();
            if (structureMakesViewOnly)
                pv().userid = QStringLiteral("U");
        };
        // The slash is added because QDir::currentPath() has none at its end while the fleet paths
        // do. The project number is set so that tests can see the loop clear it once the menu
        // returns.
        s.mainMenu = [this] {
            calls << QStringLiteral("menu ") + pv().datalocation;
            currentAtMenu = QDir::currentPath() + u'/';
            useridAtMenu << pv().userid;
            pv().project = QStringLiteral("12345");
        };
        setRegisterScreens(s);
    }

    // Opening with WriteOnly truncates, so an existing file ends up empty. A failed assertion
    // leaves only this helper, not the test that called it.
    static void touch(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A missing INI file and an empty one both give an empty array; tests that care about the
    // difference check that the file exists.
    QByteArray iniBytes() const
    {
        QFile f(pv().inifile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The loop ends only by exception here, so each caller relies on the queue running out or on a
    // message that stops the program.
    void runUntilTheEnd() { EXPECT_THROW(runMainLoop(), ProgramEnded); }

    test::ScriptedUi ui;
    std::deque<QString> picks;
    bool createAnswer = true;
    bool structureMakesViewOnly = false;
    QStringList calls;
    QByteArray iniAtStructureCheck;
    QString currentAtMenu;
    QStringList useridAtMenu;
    QString fleet1;
    QString fleet2;
    QString savedCurrent;
};

// The sole "pick" shows that no other screen was reached, and the absent INI file shows that
// leaving without a choice writes nothing.
TEST_F(MainLoopTest, LeavingThePickerEndsTheProgramWithoutRewritingTheIniFile)
{
    runUntilTheEnd();
    EXPECT_EQ(calls, QStringList{QStringLiteral("pick")});
    EXPECT_FALSE(QFile::exists(pv().inifile));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(MainLoopTest, ExistingRegisterIsCheckedAndShownOnTheMainMenu)
{
    touch(fleet1 + QStringLiteral("Velmora.DBC"));
    picks = {fleet1};
    runUntilTheEnd();

    EXPECT_EQ(calls, (QStringList{QStringLiteral("pick"), QStringLiteral("update_stru"),
                                  QStringLiteral("menu ") + fleet1, QStringLiteral("pick")}));
    EXPECT_EQ(currentAtMenu, fleet1);
    // The base path is the parent of the register's folder: for VELDATA/FLEET1/ it is VELDATA/,
    // with the closing slash kept.
    EXPECT_EQ(pv().base_path, root() + QStringLiteral("VELDATA/"));
    // The INI file is rewritten, with the register in use, before the structure check.
    const QList<QByteArray> lines = iniAtStructureCheck.split('\n');
    // Splitting at the line feed alone leaves the carriage return on the pieces, hence the '\r' in
    // the expected values. Eleven pieces mean ten line feeds.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.at(0), QByteArray("MULTIPLE\r"));
    EXPECT_EQ(lines.at(5), fleet1.toUtf8() + '\r');
    EXPECT_EQ(lines.at(6), (root() + QStringLiteral("VELDATA/")).toUtf8() + '\r');
    EXPECT_TRUE(ui.messages.isEmpty());
}

// A register marked as moved is not opened: the user is told where it went,
// the catalogue row is pointed there, and the picker comes back; the
// register at its new place opens as any other.
TEST_F(MainLoopTest, AMovedRegisterIsNotOpenedAndTheCatalogueIsPointedAtItsNewPlace)
{
    touch(fleet1 + QStringLiteral("Velmora.DBC"));
    touch(fleet2 + QStringLiteral("Velmora.DBC"));
    // The tests that mark a register as moved first create this table in the old register; the
    // tests that only open one do without it.
    Table::create(TableLocation::folder(fleet1), schema::table::VELPM,
                  schema::registerTable(schema::table::VELPM).def());
    markRegisterMoved(fleet1, fleet2);
    // The order matters: the document folder, then the catalogue table, then the row that points
    // at the old place and that the loop is expected to change.
    ASSERT_TRUE(makeDocLocation());
    createCatalogueWhenMissing();
    appendCatalogueRow(*openCatalogueTable(), QStringLiteral("FLEET ONE"), fleet1);
    // The second pick plays the user choosing the register again at its new place. The first pass
    // stops after its message, so two "pick" entries stand together before the structure check.
    picks = {fleet1, fleet2};
    ui.answers = {Answer::Ok};
    runUntilTheEnd();

    EXPECT_EQ(calls, (QStringList{QStringLiteral("pick"), QStringLiteral("pick"), QStringLiteral("update_stru"),
                                  QStringLiteral("menu ") + fleet2, QStringLiteral("pick")}));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Database Moved"));
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("This Database has been moved to:\r\n") + fleet2 +
                                       QStringLiteral("\r\n\r\nNothing more is written here. Pick it again to open "
                                                      "it at its new place."));
    const auto catalogue = openCatalogueTable(OpenMode::ReadOnly);
    EXPECT_EQ(catalogue->record().text(kCataloguePath).trimmed(), fleet2);
}

// A copy left by a move that stopped before the old register was marked is
// not opened (nor offered as a folder for a new register): the user is told
// it is an unfinished copy and of which register. Once that register is
// marked as moved there, the copy opens and its mark is cleared.
TEST_F(MainLoopTest, ACopyLeftByAnUnfinishedMoveIsNotOpenedUntilItsMoveIsDone)
{
    touch(fleet1 + QStringLiteral("Velmora.DBC"));
    Table::create(TableLocation::folder(fleet1), schema::table::VELPM,
                  schema::registerTable(schema::table::VELPM).def());
    struct Case {
        const char* stoppedAt;
        bool container;
    };
    // The copy is tried both without and with its own Velmora.DBC. The first must not be taken for
    // an empty folder, which would call up "datamake", and the second must not be taken for a
    // finished register.
    const Case cases[] = {{"before its first table", false}, {"after its tables", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stoppedAt);
        beginFolderCopyMark(fleet2, fleet1);
        if (c.container) {
            // The file is entered in the mark before it is created, so the folder does not hold it
            // unlisted at any moment.
            addToFolderCopyMark(fleet2, fleet2 + QStringLiteral("Velmora.DBC"));
            touch(fleet2 + QStringLiteral("Velmora.DBC"));
        }
        calls.clear();
        ui.messages.clear();
        picks = {fleet2};
        ui.answers = {Answer::Ok};
        // One pass is enough, and it returns normally: the picker is not asked again, so "pick"
        // appears once and the queue may be left empty.
        mainLoopPass();
        EXPECT_EQ(calls, QStringList{QStringLiteral("pick")});
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("Unfinished Move"));
        EXPECT_TRUE(ui.messages[0].text.startsWith(
            QStringLiteral("This is not a Database yet: it is an unfinished copy of the Database at:\r\n") + fleet1 +
            QStringLiteral("\r\n")))
            << ui.messages[0].text.toStdString();
        // MULTIPLE is the value that stands for no register open; the refused copy must not stay
        // behind as the current location.
        EXPECT_EQ(pv().datalocation, QStringLiteral("MULTIPLE"));
        EXPECT_EQ(unfinishedCopyOf(parseRegisterLocation(fleet2)), fleet1);
    }

    // This mark on the old register completes the move. The same copy, otherwise unchanged, now
    // opens without a message, and opening it clears its own mark, so unfinishedCopyOf gives an
    // empty string.
    markRegisterMoved(fleet1, fleet2);
    calls.clear();
    ui.messages.clear();
    picks = {fleet2};
    mainLoopPass();
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("pick"), QStringLiteral("update_stru"), QStringLiteral("menu ") + fleet2}));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(unfinishedCopyOf(parseRegisterLocation(fleet2)), QString());
}

TEST_F(MainLoopTest, SwitchingRegisterReturnsToThePickerWithNoRegisterOpen)
{
    touch(fleet1 + QStringLiteral("Velmora.DBC"));
    // The lower-case name is deliberate: the register must be recognised whatever the letter case
    // of its Velmora.DBC, also where the file system tells the two apart.
    touch(fleet2 + QStringLiteral("velmora.dbc"));
    picks = {fleet1, fleet2};
    structureMakesViewOnly = true;
    runUntilTheEnd();

    EXPECT_EQ(calls.filter(QStringLiteral("menu")),
              (QStringList{QStringLiteral("menu ") + fleet1, QStringLiteral("menu ") + fleet2}));
    EXPECT_EQ(pv().project, QString());
    EXPECT_EQ(useridAtMenu, (QStringList{QStringLiteral("U"), QStringLiteral("U")}));
}

// A pass resets the location and the project after the menu but leaves userid alone, so the "U"
// set during the structure check outlives the register that caused it.
TEST_F(MainLoopTest, AfterTheMainMenuNoRegisterIsOpenAndViewOnlyRightsStay)
{
    touch(fleet1 + QStringLiteral("Velmora.DBC"));
    picks = {fleet1};
    structureMakesViewOnly = true;
    mainLoopPass();
    EXPECT_EQ(pv().datalocation, QStringLiteral("MULTIPLE"));
    EXPECT_EQ(pv().project, QString());
    EXPECT_EQ(pv().userid, QStringLiteral("U"));
}

// Opening a register also tidies the program's folder: pkzip25.exe is deleted, DEZAR.EXE stays,
// and the DEFAULTS, temporary and document folders, which the test does not create itself, exist
// afterwards.
TEST_F(MainLoopTest, OpeningARegisterPreparesTheProgramsFolders)
{
    touch(fleet1 + QStringLiteral("Velmora.DBC"));
    touch(pv().whereami + QStringLiteral("pkzip25.exe"));
    touch(pv().whereami + QStringLiteral("DEZAR.EXE"));
    picks = {fleet1};
    mainLoopPass();
    EXPECT_FALSE(QFileInfo::exists(pv().whereami + QStringLiteral("pkzip25.exe")));
    EXPECT_TRUE(QFileInfo::exists(pv().whereami + QStringLiteral("DEZAR.EXE")));
    EXPECT_TRUE(QFileInfo(pv().whereami + QStringLiteral("DEFAULTS")).isDir());
    EXPECT_TRUE(QFileInfo(pv().tempdir).isDir());
    EXPECT_TRUE(QFileInfo(pv().doclocation).isDir());
}

TEST_F(MainLoopTest, FolderThatCannotBeCreatedIsIgnored)
{
    touch(fleet1 + QStringLiteral("Velmora.DBC"));
    // An ordinary file stands where the path needs a folder, so "a file/TEMP/" cannot be created.
    // The pass must still reach the menu without a message.
    touch(root() + QStringLiteral("a file"));
    pv().tempdir = root() + QStringLiteral("a file/TEMP/");
    picks = {fleet1};
    EXPECT_NO_THROW(mainLoopPass());
    EXPECT_EQ(calls.filter(QStringLiteral("menu")).size(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(MainLoopTest, NoNewRegisterIsOfferedOverTheRemainsOfOne)
{
    ui.answers.assign(2, Answer::Ok);  // one Ok for each message below
    // Each folder holds a different kind of remains: a table without Velmora.DBC in the first, and
    // a folder set aside by a restore in the second. Either is enough to refuse, and "datamake"
    // must not appear for them.
    touch(fleet1 + QStringLiteral("VELASSET.DBF"));
    ASSERT_TRUE(QDir(fleet2).mkdir(QStringLiteral(".velmora-restore-k3Xq9a")));
    picks = {fleet1, fleet2};
    runUntilTheEnd();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("pick"), QStringLiteral("pick"), QStringLiteral("pick")}));
    ASSERT_EQ(ui.messages.size(), 2);
    for (const test::ShownMessage& shown : ui.messages) {
        EXPECT_EQ(shown.text, QStringLiteral("This folder holds the files of a Velmora Database, but not its Database "
                                             "file Velmora.DBC.\r\nA new Database is not made over them."));
        EXPECT_EQ(shown.title, QStringLiteral("Problem"));
    }
    EXPECT_FALSE(QFileInfo::exists(fleet1 + QStringLiteral("Velmora.DBC")));
}

// A restore whose program and script have ended, having set the register
// aside: the start puts it back before it opens the register.
class InterruptedRestoreTest : public MainLoopTest {
protected:
    // Builds the state in which the register's own folder has no Velmora.DBC: the file lies in the
    // safety folder that the record names, and the record's last step is "aside". The record is
    // flushed and closed when the QFile goes out of scope, before the loop reads it.
    void leaveInterruptedRestore()
    {
        const QString safety = fleet1 + QStringLiteral(".velmora-restore-k3Xq9a/");
        ASSERT_TRUE(QDir().mkpath(safety));
        touch(safety + QStringLiteral("Velmora.DBC"));
        QFile record(fleet1 + QStringLiteral(".velmora-restore"));
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        record.write("token=1\nsafety=.velmora-restore-k3Xq9a\narchive=AB12(Velmora).ZIP\nstep=begun\nstep=aside\n");
    }
};

// The structure check follows the first pick directly, so the undoing happens within that pass.
// Had the loop looked for Velmora.DBC first, it would have found none.
TEST_F(InterruptedRestoreTest, ARestoreLeftByAnEndedProgramIsUndoneBeforeTheRegisterOpens)
{
    ui.answers.push_back(Answer::Ok);
    leaveInterruptedRestore();
    picks = {fleet1};
    runUntilTheEnd();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("pick"), QStringLiteral("update_stru"),
                                  QStringLiteral("menu ") + fleet1, QStringLiteral("pick")}));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("A restore of this Database was interrupted before its files had "
                                                    "been restored.\r\nThe Database has been put back as it was "
                                                    "before the restore."));
    EXPECT_TRUE(QFileInfo::exists(fleet1 + QStringLiteral("Velmora.DBC")));
    EXPECT_FALSE(QFileInfo::exists(fleet1 + QStringLiteral(".velmora-restore")));
}

TEST_F(InterruptedRestoreTest, ARestoreStillRunningStopsTheProgramAsALockDoes)
{
    leaveInterruptedRestore();
    // The script's hold on its record.
    const auto script = RestoreRecordLock::take(fleet1);
    ASSERT_TRUE(script);
    picks = {fleet1};
    ui.answers = {Answer::Cancel};  // either button ends the program
    runUntilTheEnd();
    EXPECT_EQ(calls, QStringList{QStringLiteral("pick")});
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("System Is Locked - Try Later"));
    EXPECT_TRUE(QFileInfo::exists(fleet1 + QStringLiteral(".velmora-restore-k3Xq9a/Velmora.DBC")));
}

// After "datamake" the tables are made with withoutAsking set, and the new register then goes
// through the same structure check and menu as an existing one.
TEST_F(MainLoopTest, EmptyFolderIsMadeARegisterWhenTheUserAgrees)
{
    picks = {fleet1};
    createAnswer = true;
    runUntilTheEnd();
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("pick"), QStringLiteral("datamake"), QStringLiteral("maketabl quiet"),
                           QStringLiteral("update_stru"), QStringLiteral("menu ") + fleet1, QStringLiteral("pick")}));
}

TEST_F(MainLoopTest, DecliningTheNewRegisterReturnsToThePicker)
{
    picks = {fleet1};
    createAnswer = false;
    runUntilTheEnd();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("pick"), QStringLiteral("datamake"), QStringLiteral("pick")}));
    EXPECT_FALSE(QFile::exists(pv().inifile));
    EXPECT_EQ(pv().datalocation, QString());
}

TEST_F(MainLoopTest, CreationQuestionStartsFromYes)
{
    picks = {fleet1};
    // Starting from false proves that the loop itself sets the flag to true before asking. The
    // replacement screen then answers no, so no tables are made. It captures a local variable by
    // reference, which is harmless because TearDown removes the screens without calling them.
    pv().warning = false;
    bool warningWhenAsked = false;
    RegisterScreens s = registerScreens();
    s.dataMake = [&] {
        warningWhenAsked = pv().warning;
        pv().warning = false;
    };
    setRegisterScreens(s);
    mainLoopPass();
    EXPECT_TRUE(warningWhenAsked);
}

// Nobody holds this file, so its mere presence must not count as a lock: it is deleted and the
// register opens.
TEST_F(MainLoopTest, LockFileLeftBehindIsRemovedWithoutAWord)
{
    touch(fleet1 + QStringLiteral("Velmora.DBC"));
    touch(fleet1 + QStringLiteral("LOCKED.DCT"));
    picks = {fleet1};
    mainLoopPass();
    EXPECT_FALSE(QFileInfo::exists(fleet1 + QStringLiteral("LOCKED.DCT")));
    EXPECT_EQ(calls.filter(QStringLiteral("menu")).size(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
}

class HeldLockTest : public MainLoopTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(HeldLockTest, LockHeldByAnotherCopyStopsTheProgramWhicheverButton)
{
    touch(fleet1 + QStringLiteral("Velmora.DBC"));
    const QString lockFile = fleet1 + QStringLiteral("LOCKED.DCT");
    test::SecondCopy other({QStringLiteral("hold-lock"), lockFile});
    // Waiting for "held" ensures that the other process has the lock before the pass starts;
    // without it the two would race.
    ASSERT_EQ(other.firstLine(), QStringLiteral("held"));
    picks = {fleet1};
    ui.answers = {GetParam()};

    EXPECT_THROW(mainLoopPass(), ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("System Is Locked - Try Later"));
    EXPECT_EQ(ui.lastMessage().title, fleet1 + QStringLiteral("LOCKED.DCT exists"));
    EXPECT_EQ(ui.lastMessage().buttons, Buttons::OkCancel);
    EXPECT_EQ(ui.lastMessage().icon, Icon::None);
    EXPECT_EQ(calls, QStringList{QStringLiteral("pick")});
    // This check must come before finish(): a holder that lets go takes its lock file away with
    // it.
    EXPECT_TRUE(QFileInfo::exists(lockFile));
    EXPECT_EQ(other.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, HeldLockTest, ::testing::Values(Answer::Ok, Answer::Cancel));

TEST_F(MainLoopTest, LockFileInAnotherLetterCaseIsTestedToo)
{
    touch(fleet1 + QStringLiteral("Velmora.DBC"));
    // The lock is held by this very process under a lower-case name, and the loop must still find
    // it and stop.
    const auto held = HeldLockFile::acquire(fleet1 + QStringLiteral("locked.dct"));
    ASSERT_TRUE(held);
    picks = {fleet1};
    ui.answers = {Answer::Cancel};  // either button ends the program
    EXPECT_THROW(mainLoopPass(), ProgramEnded);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("System Is Locked - Try Later"));
}

// A register on a server: nothing about folders is done (current folder,
// restore, lock file, base path), and while it is open the register is held
// in use on its server, as another copy (the table peer) finds.
class MainLoopServerTest : public MainLoopTest {
protected:
    QString onServer() const
    {
        // The schema is added with '&', so the connection string must already have a query part.
        return test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name();
    }
    // Both values go into one arg() call, so a percent sign followed by a digit in the connection
    // string is not taken for a place marker.
    QString inUse(const char* how) const { return QStringLiteral("inuse %1 %2").arg(onServer(), QLatin1String(how)); }
    // Makes only the database container, without tables. The member named schema does not hide the
    // namespace here, because a name before '::' is looked up only among namespaces and types.
    void makeRegister() const { Database::create(TableLocation::fromString(onServer()), schema::kDatabaseName); }
    test::PgSchema schema;
    test::PeerProcess other{QStringLiteral(TABLE_PEER_PATH)};
};

TEST_F(MainLoopServerTest, AServerRegisterIsOpenedWithoutAFolderAndHeldInUseMeanwhile)
{
    makeRegister();
    picks = {onServer()};
    // A value that has nothing to do with the server register, so that the later check can tell
    // that the base path was left alone.
    pv().base_path = fleet2;
    QString otherCopyAlone;
    RegisterScreens screens = registerScreens();
    // The recording menu is copied into the wrapper before being replaced, so the call is still
    // logged. The other process asks for sole use while the menu is open and is refused; the same
    // request after the run succeeds, which shows that the hold was released.
    screens.mainMenu = [this, menu = screens.mainMenu, &otherCopyAlone] {
        menu();
        otherCopyAlone = other.send(inUse("alone"));
    };
    setRegisterScreens(screens);
    runUntilTheEnd();

    EXPECT_EQ(calls, (QStringList{QStringLiteral("pick"), QStringLiteral("update_stru"),
                                  QStringLiteral("menu ") + onServer(), QStringLiteral("pick")}));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(otherCopyAlone, QStringLiteral("refused"));
    EXPECT_EQ(other.send(inUse("alone")), QStringLiteral("held"));
    EXPECT_EQ(currentAtMenu, savedCurrent + u'/');
    EXPECT_EQ(pv().base_path, fleet2);
    // A location mistaken for a relative folder path would have left a folder of this name in the
    // current folder.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("postgresql:")));
}

TEST_F(MainLoopServerTest, ARegisterMovedFromTheServerIsNotOpenedAndTheCatalogueFollowsIt)
{
    makeRegister();
    Table::create(TableLocation::fromString(onServer()), schema::table::VELPM,
                  schema::registerTable(schema::table::VELPM).def());
    markRegisterMoved(onServer(), fleet2);
    touch(fleet2 + QStringLiteral("Velmora.DBC"));
    ASSERT_TRUE(makeDocLocation());
    createCatalogueWhenMissing();
    appendCatalogueRow(*openCatalogueTable(), QStringLiteral("FLEET ONE"), onServer());
    picks = {onServer(), fleet2};
    ui.answers = {Answer::Ok};
    runUntilTheEnd();

    EXPECT_EQ(calls, (QStringList{QStringLiteral("pick"), QStringLiteral("pick"), QStringLiteral("update_stru"),
                                  QStringLiteral("menu ") + fleet2, QStringLiteral("pick")}));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Database Moved"));
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("This Database has been moved to:\r\n") + fleet2));
    const auto catalogue = openCatalogueTable(OpenMode::ReadOnly);
    EXPECT_EQ(catalogue->record().text(kCataloguePath).trimmed(), fleet2);
    // The old register was not taken in use while it was looked at.
    EXPECT_EQ(other.send(inUse("alone")), QStringLiteral("held"));
}

TEST_F(MainLoopServerTest, ACopyOnTheServerLeftByAnUnfinishedMoveIsNotOpenedUntilItsMoveIsDone)
{
    touch(fleet1 + QStringLiteral("Velmora.DBC"));
    Table::create(TableLocation::folder(fleet1), schema::table::VELPM,
                  schema::registerTable(schema::table::VELPM).def());
    makeRegister();
    {
        // The source is noted inside the replacement and takes effect with commit(). The block
        // ends the object before the loop looks at the register.
        table_transfer::ServerReplacement copy(TableLocation::fromString(onServer()));
        copy.noteMoveSource(fleet1);
        copy.commit();
    }
    picks = {onServer()};
    ui.answers = {Answer::Ok};
    mainLoopPass();
    EXPECT_EQ(calls, QStringList{QStringLiteral("pick")});
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Unfinished Move"));
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("unfinished copy of the Database at:\r\n") + fleet1));
    EXPECT_EQ(unfinishedCopyOf(parseRegisterLocation(onServer())), fleet1);

    markRegisterMoved(fleet1, onServer());
    calls.clear();
    ui.messages.clear();
    picks = {onServer()};
    mainLoopPass();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("pick"), QStringLiteral("update_stru"),
                                  QStringLiteral("menu ") + onServer()}));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(unfinishedCopyOf(parseRegisterLocation(onServer())), QString());
}

TEST_F(MainLoopServerTest, ARegisterInUseAloneElsewhereStopsTheProgramAsALockDoes)
{
    makeRegister();
    // The peer keeps sole use while the pass runs. There is no lock file on a server, so the
    // message carries the location itself as its title.
    ASSERT_EQ(other.send(inUse("alone")), QStringLiteral("held"));
    picks = {onServer()};
    ui.answers = {Answer::Ok};
    EXPECT_THROW(mainLoopPass(), ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("System Is Locked - Try Later"));
    EXPECT_EQ(ui.lastMessage().title, onServer());
    EXPECT_EQ(calls, QStringList{QStringLiteral("pick")});
}

TEST_F(MainLoopServerTest, ARegisterIsMadeInAnEmptySchemaOnlyWhenTheUserAgrees)
{
    RegisterScreens screens = registerScreens();
    screens.makeTables = [this](bool withoutAsking) {
        calls << (withoutAsking ? QStringLiteral("maketabl quiet") : QStringLiteral("maketabl asking"));
        makeRegister();
    };
    setRegisterScreens(screens);
    const QString current = folder(QStringLiteral("current"));
    QDir::setCurrent(current);
    // Refusal has to come first, as it leaves the schema empty for the second round. After
    // agreement the register exists and the question would not be asked again.
    for (const bool agreed : {false, true}) {
        SCOPED_TRACE(agreed);
        calls.clear();
        createAnswer = agreed;
        picks = {onServer()};
        runUntilTheEnd();
        const QStringList made{
            QStringLiteral("pick"),        QStringLiteral("datamake"),           QStringLiteral("maketabl quiet"),
            QStringLiteral("update_stru"), QStringLiteral("menu ") + onServer(), QStringLiteral("pick")};
        const QStringList refused{QStringLiteral("pick"), QStringLiteral("datamake"), QStringLiteral("pick")};
        EXPECT_EQ(calls, agreed ? made : refused);
        EXPECT_EQ(registerExists(parseRegisterLocation(onServer())), agreed);
    }
    EXPECT_TRUE(ui.messages.isEmpty());
    // The current folder was created empty for this test; hidden entries are counted too, so any
    // file written by treating the location as a folder would show.
    EXPECT_TRUE(QDir(current).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(MainLoopServerTest, AServerThatCannotBeReachedIsSaidAndThePickerComesBack)
{
    const test::LoopbackPort closed(false);
    const QString path = QStringLiteral("postgresql://127.0.0.1:%1/velmora?schema=north").arg(closed.port());
    picks = {path};
    ui.answers = {Answer::Ok};
    runUntilTheEnd();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("pick"), QStringLiteral("pick")}));
    ASSERT_EQ(ui.messages.size(), 1);
    // Only the start of the text is compared, because what follows the first line is not fixed by
    // this test. The second "pick" shows that the failure does not end the program.
    EXPECT_TRUE(ui.lastMessage().text.startsWith(QStringLiteral("The server of the Data Path ") + path +
                                                 QStringLiteral(" cannot be reached.\r\n")))
        << ui.lastMessage().text.toStdString();
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Problem"));
}

// With no screens there is no picker to ask, so the loop shows one message and ends instead of
// going round.
TEST_F(MainLoopTest, WithoutRegisterScreensThePlainMessageShowsAndTheProgramEnds)
{
    ui.answers.push_back(Answer::Ok);
    setRegisterScreens({});
    EXPECT_THROW(runMainLoop(), ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("No register screens are installed yet."));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Velmora"));
    EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
    EXPECT_EQ(ui.lastMessage().icon, Icon::Information);
}

class LockFileTest : public test::TempRootTest {};

TEST_F(LockFileTest, HolderKeepsTheFileUntilItLetsGo)
{
    const QString path = folder(QStringLiteral("reg")) + QStringLiteral("LOCKED.DCT");
    {
        const auto held = HeldLockFile::acquire(path);
        ASSERT_TRUE(held);
        // A second attempt is refused even within the same process, and the removal function
        // reports false and leaves the held file in place.
        EXPECT_FALSE(HeldLockFile::acquire(path));
        EXPECT_FALSE(removeUnheldLockFile(path));
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    // The file is already gone here, so true means that no held lock stands in the way, not that
    // something was deleted.
    EXPECT_TRUE(removeUnheldLockFile(path));
}

TEST_F(LockFileTest, CopyCannotTakeALockAnotherCopyHolds)
{
    const QString path = folder(QStringLiteral("reg")) + QStringLiteral("LOCKED.DCT");
    const auto held = HeldLockFile::acquire(path);
    ASSERT_TRUE(held);
    // The same refusal is checked across processes: the helper program reports "refused" while
    // this test holds the file.
    test::SecondCopy other({QStringLiteral("hold-lock"), path});
    EXPECT_EQ(other.firstLine(), QStringLiteral("refused"));
}

}  // namespace
}  // namespace velmora
