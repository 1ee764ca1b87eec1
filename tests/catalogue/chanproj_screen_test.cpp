/*
 * Drives the change-number screen through its widgets and checks what it shows, what it asks and
 * what then stands in the register's tables. Each test begins with a newly made register AB12,
 * while ui plays back queued answers and records the messages in the order they appear. Answers
 * have to be queued before the call that asks for them. A change that runs to its end leaves by
 * throwing ProgramEnded, so those tests expect the exception first and read the tables back
 * afterwards.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include "chanproj.h"
#include "chanproj_fixture.h"
#include "modal_steps.h"
#include "pg_server.h"
#include "program_end.h"
#include "scripted_ui.h"
#include "widgets_access_keys.h"
#include "widgets_buttons.h"
#include "widgets_text_box.h"

namespace velmora {
namespace {

class ChanprojScreenTest : public test::ChanprojTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because makeRegister builds the register below the root
        // folder it provides.
        ChanprojTest::SetUp();
        reg = makeRegister(QStringLiteral("VELDATA/AB12"), QStringLiteral("AB12"));
    }
    QString reg;
    test::ScriptedUi ui;
};

TEST_F(ChanprojScreenTest, ARegisterOnAServerOpensTheScreenWithItsDataPath)
{
    const test::PgSchema schema;
    // The schema is joined on with an ampersand, so conninfo() has to carry a query part already.
    const QString onServer = makeRegisterAt(
        test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name(), QStringLiteral("AB12"));
    test::ModalSteps steps;
    QString shownPath;
    // The step must be queued before showChangeNumberScreen(), which returns only once the screen
    // is closed. It copies the path out while the screen still exists, and its reject() is what
    // lets the call return.
    steps.then(QStringLiteral("CHANPROJ"), [&](QWidget& shown) {
        auto& screen = static_cast<CHANPROJ&>(shown);
        shownPath = screen.dataPathBox()->text();
        screen.reject();
    });
    showChangeNumberScreen();
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("CHANPROJ")});
    EXPECT_EQ(shownPath, onServer);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ChanprojScreenTest, OpensWithTheCurrentNumberAndTheRegisterFolder)
{
    CHANPROJ screen;
    screen.show();
    QApplication::processEvents();

    EXPECT_EQ(screen.objectName(), QStringLiteral("CHANPROJ"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Change Database Number"));
    auto* heading = screen.findChild<QLabel*>(QStringLiteral("heading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("Change Database Number"));
    EXPECT_TRUE(screen.messageLine()->text().isEmpty());
    EXPECT_EQ(screen.newNumberBox()->text(), QStringLiteral("AB12"));
    EXPECT_EQ(screen.newNumberBox()->maxLength(), 10);
    EXPECT_TRUE(screen.newNumberBox()->upperCase());
    EXPECT_EQ(screen.dataPathBox()->text(), reg);
    EXPECT_TRUE(screen.dataPathBox()->isReadOnly());
    // The access key marker is removed, so the caption is checked without fixing which letter
    // carries the key.
    EXPECT_EQ(screen.changeButton()->text().remove(u'&'), QStringLiteral("Change Database Number"));
    EXPECT_TRUE(screen.closeButton()->text().isEmpty());
}

TEST_F(ChanprojScreenTest, TypedNumbersBecomeUpperCaseAndTheButtonAsksFirst)
{
    CHANPROJ screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    screen.newNumberBox()->setFocus();
    // With AB12 selected, the typed characters replace it instead of being added to it.
    screen.newNumberBox()->selectAll();
    QTest::keyClicks(screen.newNumberBox(), QStringLiteral("cd34"));
    EXPECT_EQ(screen.newNumberBox()->text(), QStringLiteral("CD34"));
    // No to the only question stops the change before anything is written: the screen stays open
    // and VELPJ still holds AB12.
    ui.answers = {Answer::No};

    screen.changeButton()->click();

    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Are You Sure"));
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(column(reg, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")), QStringList{QStringLiteral("AB12")});
}

TEST_F(ChanprojScreenTest, TheChangeShowsItsStepsOnTheMessageLineAndEndsTheProgram)
{
    CHANPROJ screen;
    screen.newNumberBox()->setText(QStringLiteral("CD34"));
    // Yes starts the change, No declines moving the data folder, and Ok closes the Quit message.
    // Declining the move also leaves out the Changed message, so three answers are enough here.
    ui.answers = {Answer::Yes, Answer::No, Answer::Ok};

    EXPECT_THROW(screen.changeNumber(), ProgramEnded);

    // The screen outlives the exception, so its message line still shows the last step reported.
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Database Number Change Completed"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Quit"));
    EXPECT_EQ(column(reg, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")), QStringList{QStringLiteral("CD34")});
}

// A folder of exactly 200 characters, folders of 40 inside the root, ending in name/.
QString deepFolder(const QString& root, const QString& name)
{
    // The 1 stands for the slash that makeRegister adds after the name. With a root of 20
    // characters and AB12, wanted is 175, and 20 + 175 + 4 + 1 gives 200. The root and name
    // together must stay below 199, or there is no room for the closing slash.
    const qsizetype wanted = 200 - root.size() - name.size() - 1;
    QString middle(wanted, u'D');
    // Slashes fall at 39, 79, 119 and so on. Stopping before wanted - 2 keeps at least one letter
    // ahead of the closing slash, so two slashes never meet.
    for (qsizetype i = 39; i < wanted - 2; i += 40)
        middle[i] = u'/';
    middle[wanted - 1] = u'/';
    return middle + name;
}

TEST_F(ChanprojScreenTest, ADeepRegisterIsShownWholeAndRenumberedInItsOwnFolder)
{
    const QString deep = makeRegister(deepFolder(root(), QStringLiteral("AB12")), QStringLiteral("AB12"));
    ASSERT_EQ(deep.size(), 200);
    // Taking off the five characters of AB12/ leaves the parent folder, in which the renumbered
    // folder is expected.
    const QString moved = deep.chopped(5) + QStringLiteral("CD34/");
    makeCatalogue({{QStringLiteral("FLEET AB12"), deep}});
    CHANPROJ screen;
    EXPECT_EQ(screen.dataPathBox()->text(), deep);
    screen.newNumberBox()->setText(QStringLiteral("CD34"));
    // Yes to the change, Yes to the move, then Ok to Changed and Ok to Quit, which makes the four
    // messages counted below.
    ui.answers = {Answer::Yes, Answer::Yes, Answer::Ok, Answer::Ok};

    EXPECT_THROW(screen.changeNumber(), ProgramEnded);

    ASSERT_EQ(ui.messages.size(), 4);
    EXPECT_EQ(ui.messages[1].text,
              QStringLiteral("Attempt to Change Data Location:\r\nFrom:") + deep + QStringLiteral("\r\nTo:") + moved);
    EXPECT_EQ(ui.messages[2].title, QStringLiteral("Changed"));
    EXPECT_EQ(column(moved, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")), QStringList{QStringLiteral("CD34")});
    // The catalogue row was made with the old folder, so finding only the new one shows that the
    // row followed the move.
    EXPECT_EQ(cataloguePaths(), QStringList{moved});
}

TEST_F(ChanprojScreenTest, TheChangeWorksOnTheRegisterNotOnTheBoxText)
{
    const QString other = makeRegister(QStringLiteral("OTHER/EF56"), QStringLiteral("EF56"));
    // Making the second register comes first; the current register is then set explicitly to the
    // first one.
    pv().datalocation = reg;
    pv().project = QStringLiteral("AB12");
    CHANPROJ screen;
    // Read-only stops typing but not setText(), so the box can be made to name a different
    // register from the one in pv().
    screen.dataPathBox()->setText(other);
    screen.newNumberBox()->setText(QStringLiteral("CD34"));
    ui.answers = {Answer::Yes, Answer::No, Answer::Ok};

    EXPECT_THROW(screen.changeNumber(), ProgramEnded);

    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Sorry - You Now Have To Exit and ReLoad Velmora System"));
    EXPECT_EQ(column(reg, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")), QStringList{QStringLiteral("CD34")});
    EXPECT_EQ(column(other, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")), QStringList{QStringLiteral("EF56")});
}

TEST_F(ChanprojScreenTest, TheCloseButtonAndEscLeaveWithoutChanges)
{
    for (const bool escape : {false, true}) {
        CHANPROJ screen;
        screen.newNumberBox()->setText(QStringLiteral("CD34"));
        screen.show();
        QApplication::setActiveWindow(&screen);
        if (escape)
            QTest::keyClick(screen.newNumberBox(), Qt::Key_Escape);
        else
            screen.closeButton()->click();
        // A dialog that has not finished also reports Rejected, so the visibility check after this
        // one is what shows that it really closed.
        EXPECT_EQ(screen.result(), QDialog::Rejected) << escape;
        EXPECT_FALSE(screen.isVisible()) << escape;
    }
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(column(reg, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")), QStringList{QStringLiteral("AB12")});
}

TEST_F(ChanprojScreenTest, NoAccessKeyIsCarriedTwice)
{
    CHANPROJ screen;
    EXPECT_THAT(sharedAccessKeys(&screen), ::testing::IsEmpty());
}

}  // namespace
}  // namespace velmora
