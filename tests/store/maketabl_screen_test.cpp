/*
 * Runs the MAKETABL dialog against real registers, in a folder or in a server schema, and checks
 * what the user is shown and what is left behind. A test that expects the program to end calls
 * doIt() directly and catches ProgramEnded, while one that expects the screen to close goes
 * through execWhile, which acts from inside the modal loop. Message boxes go to the scripted ui,
 * so answers have to be queued before the run and messages are read after it. The screen takes its
 * place from pv().datalocation, while the fixture's helpers go by reg, so a test that uses both
 * sets both.
 */
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gmock/gmock.h>

#include <functional>

#include "lock_file.h"
#include "make_tables_fixture.h"
#include "maketabl.h"
#include "modal_steps.h"
#include "peer_process.h"
#include "pg_server.h"
#include "program_end.h"
#include "program_variables.h"
#include "register_tables.h"
#include "scripted_ui.h"
#include "server_register_lock.h"
#include "table_file.h"
#include "widgets_access_keys.h"
#include "widgets_buttons.h"

namespace velmora {
namespace {

class MaketablScreenTest : public test::MakeTablesTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so that the value it leaves in reg is the one copied to the
        // program variable.
        MakeTablesTest::SetUp();
        pv().datalocation = reg;
    }

    // Shows the screen modally; act runs while it is open, polled until it
    // returns true. A screen that does not close in time fails the test.
    static int execWhile(MAKETABL& screen, const std::function<bool()>& act)
    {
        // exec() blocks until the screen closes, so the timer is what lets act click buttons
        // meanwhile: it fires from the event loop that exec() runs.
        QTimer poll;
        int waited = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The short circuit keeps act from running before the screen is up or while another
            // modal window is in front of it.
            if (QApplication::activeModalWidget() == &screen && act())
                poll.stop();
            // This counts ticks, not milliseconds: 6000 ticks of 10 ms are about a minute. An act
            // that always returns false leaves the timer running, so this limit then guards a
            // screen that should close by itself.
            if (++waited > 6000) {
                ADD_FAILURE() << "the screen stayed open";
                screen.reject();
            }
        });
        poll.start(10);
        return screen.exec();
    }

    // Gathers the boxes in a fixed order, so that a whole run is compared with one list and a
    // count in the wrong box shows up as a difference.
    static QStringList boxTexts(const MAKETABL& screen)
    {
        QStringList texts;
        for (const char* box :
             {"VELPJ", "VELPM", "VELASSET", "VELEVENT", "VELATT", "VELDRIVE", "VELUSER", "VELHOL", "Others"})
            texts.append(screen.box(QLatin1String(box))->text());
        return texts;
    }

    test::ScriptedUi ui;
};

TEST_F(MaketablScreenTest, ScreenShowsWhereTheDatabaseIsAndTheLabelledBoxes)
{
    MAKETABL screen(false);
    EXPECT_EQ(screen.objectName(), QStringLiteral("MAKETABL"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Make Tables"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("Make/Index Tables"));
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Database in: ") + reg);
    const QStringList labels = {"Project General Details",
                                "System Codes",
                                "Cars",
                                "Events",
                                "Attachments",
                                "Drivers",
                                "Car Users",
                                "Calendar",
                                "Others"};
    const QStringList boxes = {"VELPJ",    "VELPM",   "VELASSET", "VELEVENT", "VELATT",
                               "VELDRIVE", "VELUSER", "VELHOL",   "Others"};
    // Filled in the order of the boxes, not of the labels on the screen, so the comparison below
    // ties each label to its own box. A box with no label, or with two, also breaks it.
    QStringList shownLabels;
    for (const QString& box : boxes) {
        QLineEdit* edit = screen.box(box);
        ASSERT_NE(edit, nullptr) << box.toStdString();
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_TRUE(edit->text().isEmpty());
        for (QLabel* label : screen.findChildren<QLabel*>()) {
            if (label->buddy() == edit)
                shownLabels.append(label->text());
        }
    }
    EXPECT_EQ(shownLabels, labels);
    EXPECT_EQ(screen.doItButton()->text(), QStringLiteral("Do It!"));
    // focusWidget() gives the child that would get the focus, so this holds although the screen
    // has not been shown.
    EXPECT_EQ(screen.focusWidget(), screen.doItButton());
    EXPECT_TRUE(screen.closeButton()->text().isEmpty());
    EXPECT_FALSE(screen.closeButton()->icon().isNull());
}

TEST_F(MaketablScreenTest, CloseButtonLeavesWithoutDoingAnything)
{
    MAKETABL screen(false);
    const int result = execWhile(screen, [&] {
        screen.closeButton()->click();
        return true;
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // An empty folder means that not even a lock file was made.
    EXPECT_TRUE(QDir(reg).isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(MaketablScreenTest, MaintenanceRunPacksAndEndsTheProgramWithTheRestartMessage)
{
    const test::PgSchema schema;
    // The schema is added with an ampersand, which relies on conninfo() already having a query
    // part.
    const QString onServer = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name();
    // The braces copy both strings before the first pass, so the assignment to reg inside the loop
    // does not change what is looped over.
    for (const QString& where : {reg, onServer}) {
        // Has to be worked out before reg is overwritten: in the second pass reg still names the
        // folder, and comparing it with the server's location gives false.
        const bool folder = where == reg;
        SCOPED_TRACE(folder ? "folder" : "server");
        reg = pv().datalocation = where;
        // Each pass starts with no messages and adds one answer, so the count of one below holds
        // for the pass and not for the whole loop.
        ui.messages.clear();
        ui.answers.push_back(Answer::Ok);
        makeUsedRegister();
        // As the main loop holds the register while it is open.
        std::unique_ptr<ServerRegisterInUse> held;
        if (!folder)
            held = ServerRegisterInUse::take(registerLocation(reg), false);
        MAKETABL screen(false);
        screen.show();
        // Called directly and not by a click, so the exception reaches the check without passing
        // through Qt's event loop, which does not support that.
        EXPECT_THROW(screen.doIt(), ProgramEnded);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Sorry - You Now Have To Exit and ReLoad Velmora System"));
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Quit"));
        EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
        EXPECT_EQ(ui.lastMessage().icon, Icon::None);
        // The used register starts with 5 records here, as the tests of failed runs below find, so
        // packing has taken out 2.
        EXPECT_EQ(open(QStringLiteral("VELASSET"))->recordCount(), 3);
        // The backup and the lock are files beside the tables, so they are looked for only when
        // the register is a folder. A run that succeeds leaves neither.
        if (folder) {
            EXPECT_FALSE(QFileInfo::exists(reg + QStringLiteral("BACKUP.ZIP")));
            EXPECT_FALSE(QFileInfo::exists(lockFile()));
        }
        const QString none = QStringLiteral("Done:       0 Records");
        EXPECT_EQ(boxTexts(screen),
                  (QStringList{"Done:       1 Records", "Done:       1 Records", "Done:       3 Records",
                               "Done:       2 Records", none, none, none, none, ""}));
        // The box written last has the focus.
        EXPECT_EQ(screen.focusWidget(), screen.box(QStringLiteral("VELHOL")));
    }
}

TEST_F(MaketablScreenTest, AutomaticRunMakesTheRegisterAndClosesByItself)
{
    pv().doitnow = true;
    MAKETABL screen(true);
    // The act does nothing, so the screen has to start the work and close on its own. Accepted
    // also tells this apart from the time limit, which rejects the screen.
    const int result = execWhile(screen, [] { return false; });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_FALSE(pv().doitnow);
    EXPECT_EQ(screen.doItButton()->text(), QStringLiteral("Continue"));
    // The screen is closed by now and isVisible() would be false for any child. isVisibleTo() asks
    // whether the button would show if the screen did.
    EXPECT_FALSE(screen.closeButton()->isVisibleTo(&screen));
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Creating Tables"));
    const QString none = QStringLiteral("Done:       0 Records");
    // A fresh register is not quite empty: VELPM gets one record during the make.
    EXPECT_EQ(boxTexts(screen), (QStringList{none, "Done:       1 Records", none, none, none, none, none, none, ""}));
    // Goes by the schema's own list and not by the boxes, so a table added to the schema is
    // checked here without a change.
    for (const schema::RegisterTable& t : schema::registerTables())
        EXPECT_TRUE(tableFileExists(pathOf(t.name))) << t.name.toStdString();
}

TEST_F(MaketablScreenTest, AutomaticRunMakesARegisterOnAServer)
{
    const test::PgSchema schema;
    // Only the program variable moves to the server. reg still names the folder, so the checks
    // below go by pv().datalocation.
    pv().datalocation = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name();
    pv().doitnow = true;
    MAKETABL screen(true);
    EXPECT_EQ(execWhile(screen, [] { return false; }), QDialog::Accepted);
    EXPECT_TRUE(ui.messages.isEmpty());
    const QString none = QStringLiteral("Done:       0 Records");
    EXPECT_EQ(boxTexts(screen), (QStringList{none, "Done:       1 Records", none, none, none, none, none, none, ""}));
    EXPECT_TRUE(registerExists(parseRegisterLocation(pv().datalocation)));
}

TEST_F(MaketablScreenTest, PackingARegisterOnAServerThatAnotherCopyHasOpenGivesTheStandardReport)
{
    const test::PgSchema schema;
    reg = pv().datalocation = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name();
    makeUsedRegister();
    ui.answers = {Answer::Ok};
    // This hold alone does not stop a pack, as the maintenance test shows. It is the second
    // process below that makes the run fail.
    const auto held = ServerRegisterInUse::take(registerLocation(reg), false);  // as the main loop holds it
    {
        test::PeerProcess other(QStringLiteral(TABLE_PEER_PATH));
        // Waiting for the answer makes sure that the other process has its hold before doIt()
        // starts; otherwise the two would race.
        ASSERT_EQ(other.send(QStringLiteral("inuse %1 shared").arg(registerLocation(reg).toString())),
                  QStringLiteral("held"));
        MAKETABL screen(false);
        EXPECT_THROW(screen.doIt(), ProgramEnded);
    }
    ASSERT_EQ(ui.messages.size(), 1);
    const QString report = ui.lastMessage().text;
    EXPECT_TRUE(report.startsWith(QStringLiteral("Sorry! An Error Has Occurred: "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("in use by another user"))) << report.toStdString();
    // The line end is part of the text, so a longer procedure name that begins the same way would
    // not pass.
    EXPECT_TRUE(report.contains(QStringLiteral("Procedure:MAKETABL\r\n"))) << report.toStdString();
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Error"));
    // All 5 records are still there, so the refusal came before anything was packed.
    EXPECT_EQ(open(QStringLiteral("VELASSET"))->recordCount(), 5);
}

TEST_F(MaketablScreenTest, AutomaticRunThroughTheProcedureSetsAndClearsTheRunMode)
{
    // No answer is queued and no timer watches, so the procedure has to finish and close its
    // screen unaided.
    showMakeTables(true);
    EXPECT_FALSE(pv().doitnow);
    EXPECT_TRUE(QFileInfo::exists(reg + QStringLiteral("Velmora.DBC")));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(MaketablScreenTest, LockedRegisterIsRefusedAndTheCloseButtonLetsTheUserLeave)
{
    ui.answers.assign(2, Answer::Ok);  // one Ok for each message below
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic" : "maintenance");
        ui.messages.clear();
        // Taken afresh in each pass and let go at its end, so the second pass can acquire the same
        // file again.
        auto held = HeldLockFile::acquire(lockFile());
        ASSERT_TRUE(held);
        pv().doitnow = automatic;
        MAKETABL screen(automatic);
        // The automatic run starts by itself, while the maintenance run needs a click. Once a
        // message has been recorded the first condition is false, so Do It! is not clicked again
        // while the act waits for the close button, which an automatic run hides at first.
        const int result = execWhile(screen, [&] {
            if (!automatic && ui.messages.isEmpty())
                screen.doItButton()->click();
            if (ui.messages.isEmpty() || !screen.closeButton()->isVisible())
                return false;
            screen.closeButton()->click();
            return true;
        });
        EXPECT_EQ(result, QDialog::Rejected);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Unable to Lock System"));
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Error"));
        EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
        EXPECT_EQ(ui.lastMessage().icon, Icon::None);
        EXPECT_FALSE(pv().doitnow);
        // The one file is the lock that the test itself holds, so the refused run has made no
        // tables.
        EXPECT_EQ(QDir(reg).entryList(QDir::Files), QStringList{QStringLiteral("LOCKED.DCT")});
    }
}

TEST_F(MaketablScreenTest, LockThatCannotBeCreatedEndsTheProgram)
{
    ui.answers.push_back(Answer::Ok);
    // The folder is never made, so no lock file can be created in it. The message is the same as
    // for a lock held by someone else, but there the screen stays open and here the program ends.
    pv().datalocation = root() + QStringLiteral("missing/");
    MAKETABL screen(false);
    EXPECT_THROW(screen.doIt(), ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Unable to Lock System"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Error"));
    EXPECT_EQ(ui.lastMessage().icon, Icon::None);
}

TEST_F(MaketablScreenTest, RegisterOpenInAnotherProcessGivesTheStandardReportAndEndsTheProgram)
{
    ui.answers.push_back(Answer::Ok);
    makeUsedRegister();
    {
        test::PeerProcess peer(QStringLiteral(MAKE_TABLES_PEER_PATH));
        ASSERT_TRUE(peer.started());
        // The peer answers only after it has opened the table, so VELEVENT is in shared use before
        // the run begins.
        ASSERT_EQ(peer.send(QStringLiteral("hold ") + pathOf(QStringLiteral("VELEVENT"))), QStringLiteral("ready"));
        MAKETABL screen(false);
        EXPECT_THROW(screen.doIt(), ProgramEnded);
    }
    ASSERT_EQ(ui.messages.size(), 1);
    const QString report = ui.lastMessage().text;
    EXPECT_TRUE(report.startsWith(QStringLiteral("Sorry! An Error Has Occurred: "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("VELEVENT.DBF"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Procedure:MAKETABL\r\n"))) << report.toStdString();
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Error"));
    // The lock file is gone although the run failed, so a later run is not refused because of it.
    EXPECT_FALSE(QFileInfo::exists(lockFile()));
    EXPECT_EQ(open(QStringLiteral("VELASSET"))->recordCount(), 5);
    // The backup stays after a failed run, whereas a successful one leaves none.
    EXPECT_TRUE(QFileInfo::exists(reg + QStringLiteral("BACKUP.ZIP")));
}

TEST_F(MaketablScreenTest, ForeignTableFileGivesTheStandardReportNamingIt)
{
    ui.answers.push_back(Answer::Ok);
    makeUsedRegister();
    // Plain text takes the place of the table, so the file is there but cannot be read as one.
    writeFile(pathOf(QStringLiteral("VELDRIVE")), "name,licence\nSMITH,123\n");
    MAKETABL screen(false);
    EXPECT_THROW(screen.doIt(), ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.lastMessage().text.contains(QStringLiteral("VELDRIVE.DBF"))) << ui.lastMessage().text.toStdString();
    EXPECT_EQ(open(QStringLiteral("VELASSET"))->recordCount(), 5);
}

// No access key is carried twice by controls shown and enabled together,
// in a maintenance run and in an automatic one (its buttons hidden).
TEST_F(MaketablScreenTest, NoAccessKeyIsCarriedTwiceInEitherRun)
{
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "automatic" : "maintenance");
        MAKETABL screen(automatic);
        screen.show();
        // Confirms that the two passes really differ in which buttons show, since the check below
        // concerns only controls that are shown and enabled.
        EXPECT_EQ(screen.doItButton()->isVisible(), !automatic);
        EXPECT_THAT(sharedAccessKeys(&screen), ::testing::IsEmpty());
        screen.hide();
    }
}

}  // namespace
}  // namespace velmora
