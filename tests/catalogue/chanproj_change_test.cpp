/*
 * Runs changeDatabaseNumber() as a user would meet it and checks the messages, the number stored
 * in the tables and the paths in the catalogue. Answers are queued in ui before the call, and the
 * messages are compared afterwards in the order shown. A full run asks for confirmation, writes
 * the number to the tables, offers to rename the folder when its name can follow, points the
 * catalogue at the new place and ends with ProgramEnded. A refused number or a No to the first
 * question returns normally instead. Because the tables are written before the rename, a declined
 * or failed rename leaves the new number in the old folder.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "chanproj_change.h"
#include "chanproj_fixture.h"
#include "chanproj_peer_client.h"
#include "pg_server.h"
#include "program_end.h"
#include "scripted_ui.h"
#include "table.h"
#include "table_file.h"

namespace velmora {
namespace {

// One message box as the user should see it. expectMessages() compares the four parts separately,
// so a failure names the part that differs.
struct Expected {
    QString text;
    QString title;
    Buttons buttons;
    Icon icon;
};

// The first question of a change. Anything before it is a refusal, and a No to it leaves the
// register as it was.
const Expected sure{QStringLiteral("Change Database Number"), QStringLiteral("Are You Sure"), Buttons::YesNo,
                    Icon::Exclamation};
// The last message when the tables have been changed, whatever became of the folder. A table that
// can't be changed leads to the standard error report instead.
const Expected quit{QStringLiteral("Sorry - You Now Have To Exit and ReLoad Velmora System"), QStringLiteral("Quit"),
                    Buttons::Ok, Icon::None};
// Shown once the folder has moved, even if the catalogue could not be made to follow.
const Expected changed{QStringLiteral("Data Location Changed on this workstation for Velmora only.\r\n"
                                      "You must check other workstations manually."),
                       QStringLiteral("Changed"), Buttons::Ok, Icon::Exclamation};
// Two failures share this text and differ in the title: "System Problem" when the rename itself
// fails, "Problem" when it reports success but the new folder holds no register.
const QString unable = QStringLiteral("Unable to change Data Location.\r\n\r\n"
                                      "If you need to do this you will have to do it manually.");

// Both paths appear in full and with their closing separator, just as the renamer receives them.
Expected offer(const QString& from, const QString& to)
{
    return {QStringLiteral("Attempt to Change Data Location:\r\nFrom:") + from + QStringLiteral("\r\nTo:") + to,
            QStringLiteral("Change Data Location"), Buttons::YesNo, Icon::Exclamation};
}

class ChangeNumberTest : public test::ChanprojTest {
protected:
    // Runs the change to the end of the program.
    void changeTo(const QString& number, const FolderRenamer& renamer = renameFolderOnDisk)
    {
        EXPECT_THROW(changeDatabaseNumber(number, status(), renamer), ProgramEnded);
    }
    // Runs the change when it is to stop with the screen still open.
    void refusedChangeTo(const QString& number) { EXPECT_NO_THROW(changeDatabaseNumber(number, status())); }
    // The callback writes into this fixture's statuses, so it must not be kept beyond the test.
    std::function<void(const QString&)> status()
    {
        return [this](const QString& text) { statuses.append(text); };
    }

    void expectMessages(const QVector<Expected>& expected) const
    {
        // A difference in count ends this helper here, before the loop could index past the end of
        // the messages; the calling test itself goes on.
        ASSERT_EQ(ui.messages.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(ui.messages[i].text, expected[i].text) << i;
            EXPECT_EQ(ui.messages[i].title, expected[i].title) << i;
            EXPECT_EQ(ui.messages[i].buttons, expected[i].buttons) << i;
            EXPECT_EQ(ui.messages[i].icon, expected[i].icon) << i;
        }
    }
    // Reads the first VELPJ record from disk at every call, so it shows what was really stored.
    // With no rows, value(0) gives an empty string, which fails the comparison instead of
    // crashing.
    QString number(const QString& folder) const
    {
        return column(folder, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")).value(0);
    }

    // Tests fill answers in the order in which the messages will come and afterwards read messages
    // for what was shown.
    test::ScriptedUi ui;
    QStringList statuses;
};

TEST_F(ChangeNumberTest, RefusalsKeepTheScreenOpenWithNothingChanged)
{
    ui.answers.assign(5, Answer::Ok);  // one Ok for each message below
    // Where the Data Path points during the case: at the register made below, at a folder without
    // one, or at a server schema without one.
    enum class Where { Register, EmptyFolder, EmptySchema };
    struct Case {
        QString number;
        Where where;
        QString text;
    };
    // Trailing blanks don't count: "AB12" followed by six blanks is still the current number, and
    // a number of blanks alone counts as not entered. CD34 differs from the current AB12, so those
    // two cases get past the comparison and reach the check for a database.
    const Case cases[] = {
        {QStringLiteral("AB12"), Where::Register, QStringLiteral("Current and New Project Numbers are the same!")},
        {QStringLiteral("AB12      "), Where::Register,
         QStringLiteral("Current and New Project Numbers are the same!")},
        {QStringLiteral("    "), Where::Register, QStringLiteral("Database Must Be Entered")},
        {QStringLiteral("CD34"), Where::EmptyFolder, QStringLiteral("Velmora Database Does Not Exist")},
        {QStringLiteral("CD34"), Where::EmptySchema, QStringLiteral("Velmora Database Does Not Exist")},
    };
    const QString reg = makeRegister(QStringLiteral("VELDATA/AB12"), QStringLiteral("AB12"));
    const QString empty = folder(QStringLiteral("EMPTY"));
    const test::PgSchema schema;
    const QString emptySchema = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name();
    for (const Case& c : cases) {
        ui.messages.clear();
        // Set anew for each case, since makeRegister() left the Data Path at its own register. The
        // current number stays AB12 throughout.
        pv().datalocation = c.where == Where::Register ? reg : c.where == Where::EmptyFolder ? empty : emptySchema;
        refusedChangeTo(c.number);
        expectMessages({{c.text, QStringLiteral("Error"), Buttons::Ok, Icon::Exclamation}});
        EXPECT_EQ(number(reg), QStringLiteral("AB12")) << c.text.toStdString();
    }
    // statuses is not cleared between the cases, so this covers all five: a refusal comes before
    // the first progress text.
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(ChangeNumberTest, AnsweringNoToAreYouSureChangesNothing)
{
    const QString reg = makeRegister(QStringLiteral("VELDATA/AB12"), QStringLiteral("AB12"));
    // One answer is enough, because a No ends the change at once with neither a folder question
    // nor the Quit message.
    ui.answers = {Answer::No};

    refusedChangeTo(QStringLiteral("CD34"));

    expectMessages({sure});
    EXPECT_EQ(number(reg), QStringLiteral("AB12"));
}

TEST_F(ChangeNumberTest, AFolderNamedAfterTheNumberIsRenamedAndTheCatalogueFollows)
{
    const QString reg = makeRegister(QStringLiteral("PROG/VELDATA/AB12"), QStringLiteral("AB12"));
    const QString moved = root() + QStringLiteral("PROG/VELDATA/CD34/");
    const QString elsewhere = root() + QStringLiteral("ELSEWHERE/");
    // One row points at the register and one at an unrelated folder; the first must follow the
    // move and the second must stay as it is.
    makeCatalogue({{QStringLiteral("FLEET AB12"), reg}, {QStringLiteral("OTHER"), elsewhere}});
    // In order: go ahead, rename the folder, then Ok for the "Changed" and "Quit" messages.
    ui.answers = {Answer::Yes, Answer::Yes, Answer::Ok, Answer::Ok};

    changeTo(QStringLiteral("CD34"));

    expectMessages({sure, offer(reg, moved), changed, quit});
    EXPECT_FALSE(QFileInfo::exists(reg));
    EXPECT_EQ(number(moved), QStringLiteral("CD34"));
    // The paths come back in description order, so the FLEET row is first whatever its path has
    // become.
    EXPECT_EQ(cataloguePaths(), (QStringList{moved, elsewhere}));
    // The tables are reported in the order in which makeRegisterAt() added them to the container.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Changing Database Number..."),
                                     QStringLiteral("Changing Database Number:VELPJ"),
                                     QStringLiteral("Changing Database Number:VELPM"),
                                     QStringLiteral("Changing Database Number:VELASSET"),
                                     QStringLiteral("Database Number Change Completed")}));
    // The working directory must not be left anywhere below the temporary root, where the
    // register's old folder has just gone.
    EXPECT_FALSE(QDir::currentPath().startsWith(root()));
}

// A register on a server gets the new number in its tables as a folder's
// does; it has no folder to rename, so its Data Path and the catalogue's
// row stay as they are, even when the old number is part of the path.
TEST_F(ChangeNumberTest, ARegisterOnAServerGetsTheNewNumberWithNoFolderQuestion)
{
    const test::PgSchema schema;
    const QString reg = makeRegisterAt(test::PgServer::shared().conninfo() +
                                           QStringLiteral("&application_name=AB12&schema=") + schema.name(),
                                       QStringLiteral("AB12"));
    {
        // A second record with the old number shows that every row of a table is changed, not just
        // the first. The scope closes the table before the change starts.
        auto header = Table::open(registerLocation(reg), QStringLiteral("VELPJ"), OpenMode::Shared);
        Record second = header->blankRecord();
        second.set(QStringLiteral("PROJECTNO"), QStringLiteral("AB12"));
        header->append(second);
    }
    makeCatalogue({{QStringLiteral("FLEET AB12"), reg}});
    // Two answers for two messages: no folder question comes between the confirmation and the end.
    ui.answers = {Answer::Yes, Answer::Ok};

    changeTo(QStringLiteral("CD34"));

    expectMessages({sure, quit});
    EXPECT_EQ(column(reg, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")), (QStringList{"CD34", "CD34"}));
    EXPECT_EQ(cataloguePaths(), QStringList{reg});
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Changing Database Number..."),
                                     QStringLiteral("Changing Database Number:VELPJ"),
                                     QStringLiteral("Changing Database Number:VELPM"),
                                     QStringLiteral("Changing Database Number:VELASSET"),
                                     QStringLiteral("Database Number Change Completed")}));
}

TEST_F(ChangeNumberTest, ARenameTheSystemRefusesKeepsTheNewNumber)
{
    // The numbers carry a character that the temporary root's name never has.
    const QString reg = makeRegister(QStringLiteral("DATA_1/VELDATA/_1"), QStringLiteral("_1"));
    makeCatalogue({{QStringLiteral("FLEET 1"), reg}});
    ui.answers = {Answer::Yes, Answer::Yes, Answer::Ok, Answer::Ok};

    changeTo(QStringLiteral("_2"));

    // Both occurrences are replaced; DATA_2 does not exist, so the rename fails.
    const QString proposed = root() + QStringLiteral("DATA_2/VELDATA/_2/");
    expectMessages(
        {sure, offer(reg, proposed), {unable, QStringLiteral("System Problem"), Buttons::Ok, Icon::Exclamation}, quit});
    // The tables had their new number before the rename was tried, and it is not taken back. The
    // catalogue still names the old folder, which is where the register still is.
    EXPECT_EQ(number(reg), QStringLiteral("_2"));
    EXPECT_EQ(cataloguePaths(), QStringList{reg});
}

TEST_F(ChangeNumberTest, ARenamedFolderWithoutTheRegisterIsAProblem)
{
    const QString reg = makeRegister(QStringLiteral("VELDATA/AB12"), QStringLiteral("AB12"));
    makeCatalogue({{QStringLiteral("FLEET AB12"), reg}});
    ui.answers = {Answer::Yes, Answer::Yes, Answer::Ok, Answer::Ok};
    QStringList renames;
    // A rename that reports success but leaves no register in the new folder.
    const auto emptyTarget = [&](const QString& from, const QString& to) {
        renames << from << to;
        return QDir().mkpath(to);
    };

    changeTo(QStringLiteral("CD34"), emptyTarget);

    const QString moved = root() + QStringLiteral("VELDATA/CD34/");
    // Exactly one pair: the renamer is called once, from the register's folder to the folder that
    // was offered.
    EXPECT_EQ(renames, (QStringList{reg, moved}));
    expectMessages(
        {sure, offer(reg, moved), {unable, QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation}, quit});
    EXPECT_EQ(number(reg), QStringLiteral("CD34"));
    EXPECT_EQ(cataloguePaths(), QStringList{reg});
}

TEST_F(ChangeNumberTest, NoFolderQuestionWhenTheFolderCannotFollowTheNumber)
{
    struct Case {
        QString relative;
        QString oldNumber;
        QString newNumber;
        bool newFolderExists;
    };
    // Three reasons for not asking. In "AB/AB12" the new number AB is already part of the path;
    // FLEET is not named after the number; and in the last case the folder TAKEN/CD34 exists
    // already.
    const Case cases[] = {
        {QStringLiteral("AB/AB12"), QStringLiteral("AB12"), QStringLiteral("AB"), false},
        {QStringLiteral("VELDATA/FLEET"), QStringLiteral("AB12"), QStringLiteral("CD34"), false},
        {QStringLiteral("TAKEN/AB12"), QStringLiteral("AB12"), QStringLiteral("CD34"), true},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        // Besides making the files, this sets the current number and the Data Path for the round,
        // so the cases don't depend on each other.
        const QString reg = makeRegister(c.relative, c.oldNumber);
        const QString proposed = folderForNumber(reg, c.oldNumber, c.newNumber);
        if (c.newFolderExists)
            QDir().mkpath(proposed);
        // Assigned, not appended, so that no answer left over from an earlier round can be used up
        // here.
        ui.answers = {Answer::Yes, Answer::Yes};

        changeTo(c.newNumber);

        expectMessages({sure, quit});
        EXPECT_EQ(number(reg), c.newNumber) << c.relative.toStdString();
        EXPECT_TRUE(QFileInfo::exists(reg + schema::kDatabaseFile)) << c.relative.toStdString();
        if (c.newFolderExists) {
            // The folder that was in the way must stay empty; nothing of the register may have
            // been moved into it.
            EXPECT_TRUE(QDir(proposed).isEmpty()) << c.relative.toStdString();
        }
    }
}

TEST_F(ChangeNumberTest, DecliningTheRenameKeepsFolderAndCatalogue)
{
    const QString reg = makeRegister(QStringLiteral("VELDATA/AB12"), QStringLiteral("AB12"));
    makeCatalogue({{QStringLiteral("FLEET AB12"), reg}});
    // The No concerns only the folder. The number is already in the tables by then and stays
    // there, and the run still ends with the Quit message.
    ui.answers = {Answer::Yes, Answer::No, Answer::Ok};

    changeTo(QStringLiteral("CD34"));

    const QString moved = root() + QStringLiteral("VELDATA/CD34/");
    expectMessages({sure, offer(reg, moved), quit});
    EXPECT_EQ(number(reg), QStringLiteral("CD34"));
    EXPECT_FALSE(QFileInfo::exists(moved));
    EXPECT_EQ(cataloguePaths(), QStringList{reg});
}

TEST_F(ChangeNumberTest, ACatalogueInUseElsewhereKeepsTheOldFolderButTheMoveIsReported)
{
    const QString reg = makeRegister(QStringLiteral("VELDATA/AB12"), QStringLiteral("AB12"));
    makeCatalogue({{QStringLiteral("FLEET AB12"), reg}});
    test::ChanprojPeer peer;
    ASSERT_TRUE(peer.started());
    // Even shared use by another process keeps the catalogue from being rewritten. The peer must
    // answer "ready" before the change starts, or the table might not be held yet.
    ASSERT_EQ(peer.send(QStringLiteral("hold ") + catalogueTablePath()), QStringLiteral("ready"));
    ui.answers = {Answer::Yes, Answer::Yes, Answer::Ok, Answer::Ok};

    changeTo(QStringLiteral("CD34"));

    const QString moved = root() + QStringLiteral("VELDATA/CD34/");
    expectMessages({sure, offer(reg, moved), changed, quit});
    EXPECT_EQ(number(moved), QStringLiteral("CD34"));
    // The folder has moved by the time the catalogue turns out to be in use, so its row keeps the
    // old path while the user is told of the change.
    EXPECT_EQ(cataloguePaths(), QStringList{reg});
}

TEST_F(ChangeNumberTest, AFolderAnotherProcessHoldsOpenIsMovedWithNothingLost)
{
    const QString reg = makeRegister(QStringLiteral("VELDATA/AB12"), QStringLiteral("AB12"));
    makeCatalogue({{QStringLiteral("FLEET AB12"), reg}});
    test::ChanprojPeer peer;
    ASSERT_TRUE(peer.started());
    // The peer has VELPJ open for shared use, which stops neither the writing of the new number
    // nor the renaming of the folder that holds the file.
    ASSERT_EQ(peer.send(QStringLiteral("hold ") + tablePath(reg, QStringLiteral("VELPJ"))), QStringLiteral("ready"));
    ui.answers = {Answer::Yes, Answer::Yes, Answer::Ok, Answer::Ok};

    changeTo(QStringLiteral("CD34"));

    const QString moved = root() + QStringLiteral("VELDATA/CD34/");
    expectMessages({sure, offer(reg, moved), changed, quit});
    EXPECT_EQ(cataloguePaths(), QStringList{moved});
    // The other process still reads the register through the files it holds.
    EXPECT_EQ(peer.send(QStringLiteral("read PROJECTNO")), QStringLiteral("value CD34"));
    // Its writes cannot go to the old place, which no longer exists; the register keeps what it had.
    EXPECT_TRUE(peer.send(QStringLiteral("write PROJTITLE LOST")).startsWith(QStringLiteral("error")));
    EXPECT_EQ(number(moved), QStringLiteral("CD34"));
    // The title proves two things: the peer's LOST never reached the moved register, and a number
    // change leaves PROJTITLE alone although it contains the old number.
    EXPECT_EQ(column(moved, QStringLiteral("VELPJ"), QStringLiteral("PROJTITLE")),
              QStringList{QStringLiteral("FLEET AB12")});
    EXPECT_FALSE(QFileInfo::exists(reg));
}

TEST_F(ChangeNumberTest, ATableThatCannotBeChangedGetsTheStandardReportAndNoFolderQuestion)
{
    const QString reg = makeRegister(QStringLiteral("VELDATA/AB12"), QStringLiteral("AB12"));
    auto database = openDatabaseFile(reg + schema::kDatabaseFile);
    // Listing BROKEN in the container makes it one of the tables the change has to deal with. The
    // reset closes the container again before the change needs it.
    database->addTable(QStringLiteral("BROKEN"));
    database.reset();
    QFile broken(tablePath(reg, QStringLiteral("BROKEN")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' can't be read as a table, so the change fails on this one while the others
    // are in order.
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    ui.answers = {Answer::Yes, Answer::Yes};

    changeTo(QStringLiteral("CD34"));

    // Confirmation and error report, nothing else: the run ends without a folder question and
    // without the usual Quit message.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages[1].text.startsWith(QStringLiteral("Sorry! An Error Has Occurred: ")));
    EXPECT_TRUE(ui.messages[1].text.contains(QStringLiteral("Procedure:CHANPROJ")));
    // VELPJ was added before BROKEN, yet it must still hold the old number, so a table that fails
    // may not leave this one changed.
    EXPECT_EQ(number(reg), QStringLiteral("AB12"));
    EXPECT_TRUE(QFileInfo::exists(reg));
}

}  // namespace
}  // namespace velmora
