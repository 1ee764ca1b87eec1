/*
 * Drives the STRUCTUR dialog and UPDATE_STRU(), which shows it when the stored version calls for
 * it, on a temporary register folder. The StructurScreen tests build the dialog with a version and
 * click its buttons without running it modally; the StructureCheck tests call UPDATE_STRU() and
 * let a ModalScreenDriver act on the modal screen. Message boxes are recorded by ScriptedUi, and
 * the tests that expect one queue its answer first. Results are read back from the dialog, pv(),
 * the recorded messages and the files on disk.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include "peer_process.h"
#include "program_end.h"
#include "scripted_ui.h"
#include "structur.h"
#include "structure_fixture.h"
#include "widgets_access_keys.h"

namespace velmora {
namespace {

// The screen's own text ends lines with CR LF, while a QPlainTextEdit gives back plain LF, so
// comparing the two needs this replaced.
const QString kCrlf = QStringLiteral("\r\n");
const QString kNotUpToDate = QStringLiteral("Database Structure Not up-to-date, Update It Now\r\n");
const QString kOutOfDate = QStringLiteral("This copy of the system is out-of-date.\r\n"
                                          "Contact support to get it updated ASAP. \r\n"
                                          "Your User Rights Have been set to View Only.\r\n");

// Shown and usable, or hidden and unusable.
bool offered(const QPushButton* button, const QWidget& screen)
{
    // isVisibleTo() tells whether the button would show if the screen did, so this works on a
    // dialog that has not been shown; isVisible() would be false there.
    return button->isVisibleTo(&screen) && button->isEnabled();
}
bool withdrawn(const QPushButton* button, const QWidget& screen)
{
    // Stricter than the negation of offered(): a button that is hidden but still enabled satisfies
    // neither.
    return !button->isVisibleTo(&screen) && !button->isEnabled();
}

class StructurScreen : public test::StructureTest {
protected:
    // As a fixture member it is in place before a test body builds its screen, and it outlives
    // that screen.
    test::ScriptedUi ui;
};

TEST_F(StructurScreen, ShowsTheVersionsTheFolderAndWhatTheUserCanDo)
{
    // The program's version is 1.01. An empty or unreadable version such as ABC is treated like an
    // older one, so the update is offered; only 1.02 and 2.5 count as newer.
    const struct {
        QString stored;
        QString text;
        bool newer;
    } cases[] = {
        {QStringLiteral("1.00"), kNotUpToDate, false}, {QString(), kNotUpToDate, false},
        {QStringLiteral("0.90"), kNotUpToDate, false}, {QStringLiteral("ABC"), kNotUpToDate, false},
        {QStringLiteral("1.02"), kOutOfDate, true},    {QStringLiteral("2.5"), kOutOfDate, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Set again in each round because a newer version leaves U behind; without it the 2.5 case
        // would pass on the value left by 1.02.
        pv().userid = QStringLiteral("C");
        STRUCTUR screen(c.stored);
        EXPECT_EQ(screen.objectName(), QStringLiteral("STRUCTUR"));
        EXPECT_EQ(screen.windowTitle(), QStringLiteral("Updating Database Structure"));
        // The stored version follows the colon directly, so with no version the line ends at the
        // colon.
        EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("System Version: 1.01  Database Version:") + c.stored);
        EXPECT_EQ(screen.folderLine()->text(), reg);
        EXPECT_EQ(screen.folderLine()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_EQ(screen.text(), c.text);
        EXPECT_EQ(screen.textArea()->toPlainText(), QString(c.text).replace(kCrlf, QStringLiteral("\n")));
        EXPECT_TRUE(screen.textArea()->isReadOnly());
        // The ampersand marks the access key and is not part of the caption being checked.
        EXPECT_EQ(screen.updateButton()->text().remove(u'&'), QStringLiteral("Update Structure Now"));
        EXPECT_EQ(screen.doneButton()->text().remove(u'&'), QStringLiteral("Done"));
        EXPECT_EQ(screen.exitButton()->text().remove(u'&'), QStringLiteral("Exit System"));
        EXPECT_TRUE(offered(screen.exitButton(), screen));
        // A newer register can be entered without an update, but with the user id changed to U. An
        // older one leaves two ways on, updating or exiting, since Done stays withdrawn.
        if (c.newer) {
            EXPECT_TRUE(offered(screen.doneButton(), screen));
            EXPECT_TRUE(withdrawn(screen.updateButton(), screen));
            EXPECT_EQ(pv().userid, QStringLiteral("U"));
        } else {
            EXPECT_TRUE(offered(screen.updateButton(), screen));
            EXPECT_TRUE(withdrawn(screen.doneButton(), screen));
            EXPECT_EQ(pv().userid, QStringLiteral("C"));
        }
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(StructurScreen, UpdateStructureNowUpgradesTheRegisterAndOffersDone)
{
    makeRegister();
    addRecords();
    // An archive in the register folder, to show that the upgrade started from the screen clears
    // it too.
    writeFile(reg + QStringLiteral("FLEET1(Velmora).ZIP"), "archive");
    STRUCTUR screen(QStringLiteral("1.00"));
    screen.updateButton()->click();

    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Updating Database Structure from 1.00 to 1.01      "));
    // The progress line ends in a lone CR, which text() keeps as it came; the text area shows it
    // as a line break like the CR LF before it.
    EXPECT_EQ(screen.text(), kNotUpToDate + QStringLiteral("Updating structure 1.01\rUpdate Completed"));
    EXPECT_EQ(
        screen.textArea()->toPlainText(),
        QStringLiteral("Database Structure Not up-to-date, Update It Now\nUpdating structure 1.01\nUpdate Completed"));
    EXPECT_TRUE(offered(screen.doneButton(), screen));
    EXPECT_TRUE(withdrawn(screen.updateButton(), screen));
    EXPECT_TRUE(offered(screen.exitButton(), screen));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(storedVersion(), QStringLiteral("1.01"));
    EXPECT_EQ(fieldsOf(QStringLiteral("VELASSET")), schemaFields(QStringLiteral("VELASSET"), schema::kStructure101));
    EXPECT_FALSE(QFile::exists(lockFile()));
    EXPECT_FALSE(QFile::exists(reg + QStringLiteral("FLEET1(Velmora).ZIP")));

    // Done is what gives the caller Accepted, here without the dialog ever having been shown.
    screen.doneButton()->click();
    EXPECT_EQ(screen.result(), QDialog::Accepted);
}

TEST_F(StructurScreen, AnUpgradeFromAnUnknownVersionStillEndsWithUpdateCompleted)
{
    // There is no upgrade step from 0.90, so the tables and the version stay as they are and no
    // "Updating structure" line appears. The run still counts as completed, and Done is offered.
    makeRegister(QStringLiteral("0.90"));
    STRUCTUR screen(QStringLiteral("0.90"));
    screen.updateButton()->click();
    EXPECT_EQ(screen.text(), kNotUpToDate + QStringLiteral("Update Completed"));
    EXPECT_EQ(storedVersion(), QStringLiteral("0.90"));
    EXPECT_EQ(fieldsOf(QStringLiteral("VELASSET")), schemaFields(QStringLiteral("VELASSET"), schema::kStructure100));
    EXPECT_TRUE(offered(screen.doneButton(), screen));
}

TEST_F(StructurScreen, ALockedRegisterEndsTheProgram)
{
    ui.answers.push_back(Answer::Ok);
    makeRegister();
    // An empty file is enough: its presence blocks the upgrade, whatever it contains.
    writeFile(lockFile(), {});
    STRUCTUR screen(QStringLiteral("1.00"));
    // In the tests the end of the program arrives as a ProgramEnded exception, which passes out
    // through click().
    EXPECT_THROW(screen.updateButton()->click(), ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Unable to Lock System"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Error"));
    EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
    EXPECT_EQ(ui.lastMessage().icon, Icon::None);
    EXPECT_EQ(storedVersion(), QStringLiteral("1.00"));
}

TEST_F(StructurScreen, ARegisterInUseElsewhereEndsTheProgram)
{
    ui.answers.push_back(Answer::Ok);
    makeRegister();
    test::PeerProcess peer(QStringLiteral(STRUCTURE_PEER_PATH));
    ASSERT_TRUE(peer.started());
    // The reply is awaited so that the other process already has the container open when the
    // update is clicked. The peer must stay alive until after the click, or the file would be free
    // again.
    ASSERT_EQ(peer.send(QStringLiteral("hold ") + reg + schema::kDatabaseFile), QStringLiteral("ready"));
    STRUCTUR screen(QStringLiteral("1.00"));
    EXPECT_THROW(screen.updateButton()->click(), ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Cannot Update - the Project is in use by another User"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Problem"));
    EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
    EXPECT_EQ(ui.lastMessage().icon, Icon::Exclamation);
    EXPECT_EQ(storedVersion(), QStringLiteral("1.00"));
    // A lock file left behind here would make the next attempt stop with "Unable to Lock System"
    // even after the other user has gone.
    EXPECT_FALSE(QFile::exists(lockFile()));
}

TEST_F(StructurScreen, ADamagedTableGetsTheStandardReportNamingIt)
{
    ui.answers.push_back(Answer::Ok);
    makeRegister();
    // Replaces the whole table with text that has no table header, so opening it fails during the
    // upgrade.
    writeFile(pathOf(QStringLiteral("VELEVENT")), "not a table at all");
    STRUCTUR screen(QStringLiteral("1.00"));
    EXPECT_THROW(screen.updateButton()->click(), ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.lastMessage().text.startsWith(QStringLiteral("Sorry! An Error Has Occurred: ")))
        << ui.lastMessage().text.toStdString();
    EXPECT_TRUE(ui.lastMessage().text.contains(QStringLiteral("Details:VELEVENT")))
        << ui.lastMessage().text.toStdString();
    EXPECT_TRUE(ui.lastMessage().text.contains(QStringLiteral("Procedure:STRUCTUR")))
        << ui.lastMessage().text.toStdString();
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Error"));
    // VELPM itself is intact, so the version can still be read and shows that the upgrade did not
    // get as far as storing a new one.
    EXPECT_EQ(storedVersion(), QStringLiteral("1.00"));
    EXPECT_FALSE(QFile::exists(lockFile()));
}

TEST_F(StructurScreen, ExitSystemEndsTheProgramInEveryState)
{
    makeRegister();
    // These two cover the screen with the update offered and with Done offered; the third state,
    // after a finished upgrade, follows the loop and is why a real register is needed.
    for (const QString& stored : {QStringLiteral("1.00"), QStringLiteral("1.02")}) {
        STRUCTUR screen(stored);
        EXPECT_THROW(screen.exitButton()->click(), ProgramEnded) << stored.toStdString();
    }
    STRUCTUR upgraded(QStringLiteral("1.00"));
    upgraded.updateButton()->click();
    EXPECT_THROW(upgraded.exitButton()->click(), ProgramEnded);
}

TEST_F(StructurScreen, EscapeDoesNotLeaveTheScreen)
{
    STRUCTUR screen(QStringLiteral("1.02"));
    // The screen has to be really shown, or isVisible() would say nothing about Escape. Version
    // 1.02 is used because Done is offered there without an upgrade.
    screen.show();
    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_TRUE(screen.isVisible());
    screen.doneButton()->click();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Accepted);
}

// Tests of the check made when a register is opened. They go through UPDATE_STRU(), so the screen
// appears only if that function decides to show it.
class StructureCheck : public test::StructureTest {
protected:
    // UPDATE_STRU with act run on each STRUCTUR it shows; the number shown.
    int check(const std::function<void(STRUCTUR&)>& act = {})
    {
        // The driver must exist before UPDATE_STRU() is called: that call does not return while
        // the modal screen is open, and the driver's timer acts from within the screen's event
        // loop.
        test::ModalScreenDriver driver(QStringLiteral("STRUCTUR"), [&](QWidget& screen) {
            if (act)
                act(static_cast<STRUCTUR&>(screen));
            else
                ADD_FAILURE() << "the structure screen was shown";
            // Closes a screen that act left open, or that should not have appeared, so that
            // UPDATE_STRU() returns and the test fails instead of hanging.
            if (screen.isVisible())
                static_cast<QDialog&>(screen).done(QDialog::Rejected);
        });
        UPDATE_STRU();
        return driver.shown();
    }

    static void updateAndLeave(STRUCTUR& screen)
    {
        // The order matters: Done is disabled until the upgrade has finished, and click() does
        // nothing on a disabled button.
        screen.updateButton()->click();
        screen.doneButton()->click();
    }

    test::ScriptedUi ui;
};

TEST_F(StructureCheck, ARegisterAt101OpensWithoutTheScreen)
{
    makeRegister(QStringLiteral("1.01"));
    // Called without act, check() also records a failure if the screen appears, so the count is
    // not the only guard.
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(pv().userid, QStringLiteral("C"));
}

TEST_F(StructureCheck, AnOlderRegisterIsUpgradedOnceAndThenOpensWithoutTheScreen)
{
    for (const std::optional<QString>& version :
         {std::optional<QString>(QStringLiteral("1.00")), std::optional<QString>()}) {
        SCOPED_TRACE(version ? "1.00" : "no version row");
        // Each round starts from an empty folder of the same name, so pv().datalocation from
        // SetUp() still points at it.
        QDir(reg).removeRecursively();
        reg = folder(QStringLiteral("FLEET1"));
        makeRegister(version);
        QString shownVersion;
        EXPECT_EQ(check([&](STRUCTUR& screen) {
                      shownVersion = screen.messageLine()->text();
                      updateAndLeave(screen);
                  }),
                  1);
        EXPECT_EQ(shownVersion,
                  QStringLiteral("System Version: 1.01  Database Version:") + version.value_or(QString()));
        EXPECT_EQ(storedVersion(), QStringLiteral("1.01"));
        // The second opening finds 1.01 stored and needs no screen, which shows that the upgrade
        // was written to disk.
        EXPECT_EQ(check(), 0);
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(StructureCheck, AnUnknownOlderVersionIsOfferedTheScreenAgainAtEachOpening)
{
    makeRegister(QStringLiteral("0.90"));
    // The upgrade completes without moving 0.90 forward, so the second opening meets the same
    // version and shows the screen once more.
    EXPECT_EQ(check(updateAndLeave), 1);
    EXPECT_EQ(check(updateAndLeave), 1);
    EXPECT_EQ(storedVersion(), QStringLiteral("0.90"));
}

TEST_F(StructureCheck, ANewerRegisterGivesViewOnlyRightsThatLastUntilTheProgramEnds)
{
    makeRegister(QStringLiteral("1.02"));
    EXPECT_EQ(check([](STRUCTUR& screen) { screen.doneButton()->click(); }), 1);
    EXPECT_EQ(pv().userid, QStringLiteral("U"));
    EXPECT_EQ(storedVersion(), QStringLiteral("1.02"));
    EXPECT_EQ(fieldsOf(QStringLiteral("VELASSET")), schemaFields(QStringLiteral("VELASSET"), schema::kStructure100));

    // Switching to a register at 1.01 keeps them.
    pv().datalocation = folder(QStringLiteral("FLEET2"));
    // makeRegister() builds in reg while UPDATE_STRU() goes by pv().datalocation, so both have to
    // move to the new folder.
    reg = pv().datalocation;
    makeRegister(QStringLiteral("1.01"));
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(pv().userid, QStringLiteral("U"));
}

TEST_F(StructureCheck, ADamagedVersionTableGetsTheStandardReport)
{
    ui.answers.push_back(Answer::Ok);
    makeRegister();
    // VELPM holds the version, so the failure comes while it is being read, before the screen
    // could be shown.
    writeFile(pathOf(QStringLiteral("VELPM")), "not a table at all");
    test::ModalScreenDriver driver(QStringLiteral("STRUCTUR"), [](QWidget&) { ADD_FAILURE() << "screen shown"; });
    EXPECT_THROW(UPDATE_STRU(), ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.lastMessage().text.contains(QStringLiteral("Details:VELPM"))) << ui.lastMessage().text.toStdString();
    // The report names UPDATE_STRU here, whereas a failure during the update click names STRUCTUR.
    EXPECT_TRUE(ui.lastMessage().text.contains(QStringLiteral("Procedure:UPDATE_STRU")))
        << ui.lastMessage().text.toStdString();
}

// No access key is carried twice by controls shown and enabled together,
// with the upgrade offered (an older register) or Done (a newer one).
TEST_F(StructurScreen, NoAccessKeyIsCarriedTwiceWhicheverButtonIsOffered)
{
    for (const QString& stored : {QStringLiteral("1.00"), QStringLiteral("1.02")}) {
        SCOPED_TRACE(stored.toStdString());
        STRUCTUR screen(stored);
        // The two visibilities must differ, so exactly one of these buttons takes part in the
        // access key check at a time.
        EXPECT_NE(screen.updateButton()->isVisibleTo(&screen), screen.doneButton()->isVisibleTo(&screen));
        EXPECT_THAT(sharedAccessKeys(&screen), ::testing::IsEmpty());
    }
}

}  // namespace
}  // namespace velmora
