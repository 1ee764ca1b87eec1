// The Move Database screen: where the open register is to go, typed or
// picked, asked first, and the move's outcome told in the program's words.

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "chanproj_fixture.h"
#include "movedata.h"
#include "peer_process.h"
#include "pg_server.h"
#include "program_end.h"
#include "register_lock.h"
#include "register_moved.h"
#include "register_tables.h"
#include "scripted_ui.h"
#include "server_register_lock.h"
#include "widgets_buttons.h"
#include "widgets_text_box.h"

namespace velmora {
namespace {

class MovedataScreenTest : public test::ChanprojTest {
protected:
    void SetUp() override
    {
        ChanprojTest::SetUp();
        reg = makeRegister(QStringLiteral("VELDATA/AB12"), QStringLiteral("AB12"));
        makeCatalogue({{QStringLiteral("FLEET AB12"), reg}});
        server = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name();
    }
    test::PgSchema schema;
    QString reg;
    QString server;
    test::ScriptedUi ui;
};

TEST_F(MovedataScreenTest, ShowsTheRegistersPlaceAndTakesAFolderFromThePicker)
{
    MOVEDATA screen;
    screen.show();
    QApplication::processEvents();
    EXPECT_EQ(screen.objectName(), QStringLiteral("MOVEDATA"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Move Database"));
    EXPECT_EQ(screen.dataPathBox()->text(), reg);
    EXPECT_TRUE(screen.dataPathBox()->isReadOnly());
    EXPECT_TRUE(screen.moveToBox()->text().isEmpty());
    EXPECT_EQ(screen.moveToBox()->maxLength(), 250);
    EXPECT_EQ(screen.moveButton()->text().remove(u'&'), QStringLiteral("Move Database"));

    ui.folders = {root() + QStringLiteral("NEW/")};
    screen.chooseButton()->click();
    EXPECT_EQ(screen.moveToBox()->text(), root() + QStringLiteral("NEW/"));
    ui.folders = {QString()};  // cancelled: the box keeps what it had
    screen.chooseButton()->click();
    EXPECT_EQ(screen.moveToBox()->text(), root() + QStringLiteral("NEW/"));
}

TEST_F(MovedataScreenTest, NothingIsMovedWithoutAPlaceOrAYes)
{
    struct Case {
        QString typed;
        std::deque<Answer> answers;
        QString shown;
    };
    const Case cases[] = {
        {QString(), {Answer::Ok}, QStringLiteral("Enter where the Database is to go.")},
        {QStringLiteral("C:\\VELDATA"), {Answer::Ok}, QStringLiteral("The Data Path C:\\VELDATA names no folder")},
        {QStringLiteral("postgresql://fleet:secret@db.example.com/velmora?schema=x"),
         {Answer::Ok},
         QStringLiteral("password")},
        {server,
         {Answer::No},
         QStringLiteral("Move this Database\r\nFrom: ") + reg + QStringLiteral("\r\nTo: ") + server},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        MOVEDATA screen;
        screen.moveToBox()->setText(c.typed);
        ui.messages.clear();
        ui.answers = c.answers;
        screen.moveDatabase();
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.messages[0].text.contains(c.shown)) << ui.messages[0].text.toStdString();
        EXPECT_FALSE(registerExists(parseRegisterLocation(server)));
        EXPECT_EQ(cataloguePaths(), QStringList{reg});
    }
}

// This copy has the register open, as it has while its menus are shown:
// that does not stand in the way of its own move.
TEST_F(MovedataScreenTest, AMovedRegisterIsToldAndTheProgramEnds)
{
    const auto open = RegisterInUse::take(reg, false);
    ASSERT_NE(open, nullptr);
    MOVEDATA screen;
    screen.moveToBox()->setText(server);
    ui.answers = {Answer::Yes, Answer::Ok};
    EXPECT_THROW(screen.moveDatabase(), ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[1].title, QStringLiteral("Quit"));
    EXPECT_EQ(ui.messages[1].text,
              QStringLiteral("Database Moved To:\r\n") + server +
                  QStringLiteral("\r\n\r\nSorry - You Now Have To Exit and ReLoad Velmora System"));
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Database Move Completed"));
    EXPECT_EQ(cataloguePaths(), QStringList{server});
    EXPECT_EQ(registerMovedTo(reg), server);
}

TEST_F(MovedataScreenTest, ARegisterOnAServerThisCopyHasOpenMovesToAFolder)
{
    makeRegisterAt(server, QStringLiteral("CD34"));
    makeCatalogue({{QStringLiteral("FLEET CD34"), server}});
    const auto open = ServerRegisterInUse::take(parseRegisterLocation(server).tables(), false);
    ASSERT_NE(open, nullptr);
    const QString folder = root() + QStringLiteral("VELDATA/CD34/");
    MOVEDATA screen;
    EXPECT_EQ(screen.dataPathBox()->text(), server);
    screen.moveToBox()->setText(folder);
    ui.answers = {Answer::Yes, Answer::Ok};
    EXPECT_THROW(screen.moveDatabase(), ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Move this Database\r\nFrom: ") + server + QStringLiteral("\r\nTo: ") + folder);
    EXPECT_EQ(ui.messages[1].text,
              QStringLiteral("Database Moved To:\r\n") + folder +
                  QStringLiteral("\r\n\r\nSorry - You Now Have To Exit and ReLoad Velmora System"));
    EXPECT_EQ(cataloguePaths(), (QStringList{reg, folder}));
    EXPECT_EQ(registerMovedTo(server), folder);
    EXPECT_EQ(column(folder, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")), QStringList{"CD34"});
}

TEST_F(MovedataScreenTest, AMoveRefusedOrInUseIsToldAndTheRegisterStays)
{
    test::PeerProcess peer(QStringLiteral(MOVE_PEER_PATH));
    ASSERT_EQ(peer.send(QStringLiteral("inuse ") + reg), QStringLiteral("held"));
    MOVEDATA screen;
    screen.moveToBox()->setText(server);
    ui.answers = {Answer::Yes, Answer::Ok};
    screen.moveDatabase();
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Cannot Move - the Project is in use by another User"));
    EXPECT_EQ(ui.messages[1].title, QStringLiteral("Problem"));

    screen.moveToBox()->setText(root() + QStringLiteral("ELSEWHERE/"));
    ui.messages.clear();
    ui.answers = {Answer::Yes, Answer::Ok};
    screen.moveDatabase();
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[1].text,
              QStringLiteral("Unable to Move Database.\r\n\r\nA register moves from a folder to a server, or from a "
                             "server to a folder.\r\n\r\nThe Database is still at ") +
                  reg);
    EXPECT_EQ(cataloguePaths(), QStringList{reg});
    EXPECT_EQ(registerMovedTo(reg), QString());
}

}  // namespace
}  // namespace velmora
