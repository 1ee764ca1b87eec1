#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include "editproj.h"
#include "menuproj.h"
#include "menuproj_rules.h"
#include "modal_steps.h"
#include "pg_server.h"
#include "register_details_fixture.h"
#include "register_tables.h"
#include "table_file.h"
#include "widgets_access_keys.h"
#include "widgets_buttons.h"
#include "widgets_text_box.h"

namespace velmora {
namespace {

using test::ShownMessage;

class MenuprojTest : public test::RegisterDetailsTest {
protected:
    static void expectMessage(const ShownMessage& shown, const QString& text, const QString& title,
                              Buttons buttons = Buttons::Ok)
    {
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.title, title);
        EXPECT_EQ(shown.buttons, buttons);
        EXPECT_EQ(shown.icon, Icon::Exclamation);
    }

    static void expectExistingState(const MENUPROJ& screen)
    {
        EXPECT_EQ(screen.messageLine()->text(),
                  QStringLiteral("Click 'Select Database' to continue, or 'Edit Database' to set Defaults "));
        EXPECT_FALSE(screen.numberBox()->isEnabled());
        EXPECT_FALSE(screen.titleBox()->isEnabled());
        EXPECT_TRUE(screen.saveButton()->isHidden());
        EXPECT_FALSE(screen.selectButton()->isHidden());
        EXPECT_FALSE(screen.editButton()->isHidden());
        EXPECT_TRUE(screen.selectButton()->isEnabled());
    }

    static QString closeQuestion()
    {
        return QStringLiteral("You May Have Modified The Database Details.\r\nDo you want to apply them from Now");
    }
};

TEST(RegisterNumberCleaning, ReplacesTheCharactersAFolderKeyCannotHoldAndFitsTheField)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"FLEET1", "FLEET1    "}, {"ACCOUNTS.2024", "ACCOUNTS_2"}, {"A B&C/D\\E", "A_B_C_D_E "},
        {"X+Y.Z", "X_Y_Z     "},  {"  LEAD   ", "__LEAD    "},     {"", "          "},
        {"   ", "          "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanRegisterNumber(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;
}

TEST(RegisterNumberProposal, IsTheLastFolderOfTheRegisterPath)
{
    EXPECT_EQ(proposedRegisterNumber(QStringLiteral("/data/VELDATA/ACCOUNTS.2024/")), QStringLiteral("ACCOUNTS.2024"));
    EXPECT_EQ(proposedRegisterNumber(QStringLiteral("C:\\APP\\VELDATA\\FLEET1\\")), QStringLiteral("FLEET1"));
    EXPECT_EQ(proposedRegisterNumber(QStringLiteral("postgresql://fleet@db/velmora?schema=depot2&sslmode=require")),
              QStringLiteral("depot2"));
}

// The screen on a register kept on a server: its tables are the schema's.
TEST_F(MenuprojTest, ANewRegisterOnAServerIsOfferedItsSchemaAsItsNumber)
{
    const test::PgSchema schema;
    pv().datalocation = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name();
    for (const QString& name : {QStringLiteral("VELPJ"), QStringLiteral("VELPM")})
        Table::create(registerLocation(pv().datalocation), name, schema::registerTable(name).def());
    pv().projtitle = QStringLiteral("Depot two");
    MENUPROJ screen;
    EXPECT_EQ(screen.numberBox()->text(), schema.name().toUpper().left(10));
    EXPECT_EQ(screen.titleBox()->text(), QStringLiteral("DEPOT TWO"));
    EXPECT_TRUE(screen.numberBox()->isEnabled());
}

TEST_F(MenuprojTest, NewRegisterAsksForNumberAndTitleProposingFolderAndCatalogueDescription)
{
    if (test::registersOnServer())
        GTEST_SKIP() << "proposes the folder's name; a schema's name as the number is tested apart";
    pv().datalocation = reg = makeRegisterFolder(QStringLiteral("VELDATA/accounts.2024"));
    pv().projtitle = QStringLiteral("Accounts fleet");
    MENUPROJ screen;
    EXPECT_EQ(screen.objectName(), QStringLiteral("MENUPROJ"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Select Database"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("heading"))->text(), QStringLiteral("Database Selection Menu"));
    EXPECT_EQ(screen.messageLine()->text(),
              QStringLiteral("Complete Database No. & Title - Then Click on 'Save Database Details' to Save."));
    EXPECT_EQ(screen.numberBox()->text(), QStringLiteral("ACCOUNTS.2"));
    EXPECT_EQ(screen.titleBox()->text(), QStringLiteral("ACCOUNTS FLEET"));
    EXPECT_TRUE(screen.numberBox()->isEnabled());
    EXPECT_TRUE(screen.titleBox()->isEnabled());
    EXPECT_FALSE(screen.saveButton()->isHidden());
    EXPECT_TRUE(screen.editButton()->isHidden());
    EXPECT_TRUE(screen.selectButton()->isHidden());
    EXPECT_EQ(screen.saveButton()->text(), accessCaption(QStringLiteral("Save Database Details"), u'S'));
    EXPECT_FALSE(screen.modified());

    // Leaving the number box cleans it.
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    screen.numberBox()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.numberBox()->hasFocus(); }));
    screen.titleBox()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.titleBox()->hasFocus(); }));
    EXPECT_EQ(screen.numberBox()->text(), QStringLiteral("ACCOUNTS_2"));
}

TEST_F(MenuprojTest, SaveRefusesAnEmptyOrExistingNumberAndWritesNothing)
{
    ui.answers.assign(2, Answer::Ok);  // one Ok for each message below
    addHeader(QString(), QString());  // a header row without a number comes first
    addHeader(QStringLiteral("FLEET2"), QStringLiteral("SECOND"));
    MENUPROJ screen;
    ASSERT_FALSE(screen.saveButton()->isHidden());

    screen.numberBox()->setText(QStringLiteral("   "));
    screen.saveButton()->click();
    expectMessage(ui.lastMessage(), QStringLiteral("Database Must Be Entered"), QStringLiteral("Error"));

    screen.numberBox()->setText(QStringLiteral("FLEET2"));
    screen.saveButton()->click();
    expectMessage(ui.lastMessage(), QStringLiteral("Database Already Exists"), QStringLiteral("Error"));

    EXPECT_EQ(headers().size(), 2);
    EXPECT_FALSE(test::RegisterDetailsTest::flag(QStringLiteral("BK")));
    EXPECT_TRUE(pv().project.isEmpty());
    EXPECT_FALSE(screen.modified());
    EXPECT_FALSE(screen.saveButton()->isHidden());
}

TEST_F(MenuprojTest, SaveAddsTheHeaderFromTheDefaultsAndTheFirstCodes)
{
    const QString defaults = folder(QStringLiteral("program/DEFAULTS"));
    createTableFile(tablePath(defaults, QStringLiteral("VELPJ")), schema::registerTable(QStringLiteral("VELPJ")).def());
    const QByteArray logo = test::pictureBytes(QSize(40, 20));
    addHeader(QStringLiteral("OLDFLEET"), QStringLiteral("OLD TITLE"), logo, defaults);

    for (const bool backupwarning : {true, false}) {
        SCOPED_TRACE(backupwarning);
        pv().datalocation = reg =
            makeRegisterFolder(backupwarning ? QStringLiteral("VELDATA/A") : QStringLiteral("VELDATA/B"));
        pv().project.clear();
        pv().backupwarning = backupwarning;
        MENUPROJ screen;
        screen.numberBox()->setText(QStringLiteral("NEW.1"));
        screen.titleBox()->setText(QStringLiteral("NEW FLEET"));
        screen.saveButton()->click();

        EXPECT_TRUE(ui.messages.isEmpty());
        const QVector<Record> rows = headers();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].text(QStringLiteral("PROJECTNO")), QStringLiteral("NEW_1     "));
        EXPECT_EQ(trimRight(rows[0].text(QStringLiteral("PROJTITLE"))), QStringLiteral("NEW FLEET"));
        EXPECT_EQ(rows[0].bytes(QStringLiteral("LOGO")), logo);
        EXPECT_EQ(pv().project, QStringLiteral("NEW_1"));
        EXPECT_EQ(flag(QStringLiteral("BK")), backupwarning);
        EXPECT_EQ(trimRight(code(QStringLiteral("DT"))), QStringLiteral("UK"));
        expectExistingState(screen);
        EXPECT_EQ(screen.numberBox()->text(), QStringLiteral("NEW_1"));
        EXPECT_TRUE(screen.modified());
    }
}

TEST_F(MenuprojTest, SaveWithoutDefaultsAddsABlankHeaderAndLeavesExistingCodesAlone)
{
    setFlag(QStringLiteral("BK"), true);
    setCode(QStringLiteral("DT"), QStringLiteral("US"));
    pv().backupwarning = false;
    MENUPROJ screen;
    screen.numberBox()->setText(QStringLiteral("FLEET1"));
    screen.saveButton()->click();

    const QVector<Record> rows = headers();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].bytes(QStringLiteral("LOGO")).isEmpty());
    EXPECT_TRUE(flag(QStringLiteral("BK")));
    EXPECT_EQ(trimRight(code(QStringLiteral("DT"))), QStringLiteral("US"));
}

TEST_F(MenuprojTest, ExistingRegisterShowsItsHeaderAndOffersSelectAndEdit)
{
    addHeader(QStringLiteral("FLEET1"), QStringLiteral("FIRST FLEET"));
    for (const char* userid : {"C", "U"}) {
        SCOPED_TRACE(userid);
        pv().userid = QString::fromLatin1(userid);
        MENUPROJ screen;
        expectExistingState(screen);
        EXPECT_EQ(screen.numberBox()->text(), QStringLiteral("FLEET1"));
        EXPECT_EQ(screen.titleBox()->text(), QStringLiteral("FIRST FLEET"));
        EXPECT_EQ(screen.editButton()->isEnabled(), pv().userid == QLatin1String("C"));
    }
}

TEST_F(MenuprojTest, SelectLoadsTheRegisterAndCloses)
{
    addHeader(QStringLiteral("FLEET1"), QStringLiteral("FIRST FLEET"));
    setCode(QStringLiteral("-3"), QStringLiteral("        21"));
    setCode(QStringLiteral("DT"), QStringLiteral("US"));
    MENUPROJ screen;
    screen.selectButton()->click();
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_EQ(pv().project, QStringLiteral("FLEET1"));
    EXPECT_EQ(pv().projtitle, QStringLiteral("FIRST FLEET"));
    EXPECT_EQ(pv().warningperiod, 21);
    EXPECT_TRUE(pv().americanDates);
}

TEST_F(MenuprojTest, SelectWithoutANumberIsRefused)
{
    ui.answers.push_back(Answer::Ok);
    MENUPROJ screen;
    screen.selectDatabase();
    expectMessage(ui.lastMessage(), QStringLiteral("Sorry, You Must have a Database to go further"),
                  QStringLiteral("Select a Database"));
    EXPECT_NE(screen.result(), QDialog::Accepted);
    EXPECT_TRUE(pv().project.isEmpty());
}

TEST_F(MenuprojTest, ClosingOnFirstDisplayAsksAndNoLeavesNoRegister)
{
    addHeader(QStringLiteral("FLEET1"), QStringLiteral("FIRST FLEET"));
    MENUPROJ screen;
    ui.answers = {Answer::No};
    screen.closeButton()->click();
    expectMessage(ui.lastMessage(), closeQuestion(), QStringLiteral("Modified Details"), Buttons::YesNo);
    EXPECT_EQ(screen.result(), QDialog::Rejected);
    EXPECT_TRUE(pv().project.isEmpty());
}

TEST_F(MenuprojTest, ClosingWithYesAppliesTheShownRegistersSettings)
{
    addHeader(QStringLiteral("FLEET1"), QStringLiteral("FIRST FLEET"));
    setCode(QStringLiteral("-2"), QStringLiteral("MON,"));
    setCode(QStringLiteral("DT"), QStringLiteral("US"));
    setFlag(QStringLiteral("BK"), false);
    const struct {
        const char* fixdays;
        const char* inhibitdays;
    } cases[] = {{"", "MON,"}, {"FRI,", "FRI,"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixdays);
        pv().project.clear();
        pv().fixdays = QString::fromLatin1(c.fixdays);
        pv().americanDates = false;
        pv().backupwarning = true;
        ui.answers = {Answer::Yes};
        MENUPROJ screen;
        screen.reject();
        EXPECT_EQ(pv().project, QStringLiteral("FLEET1"));
        EXPECT_EQ(pv().projtitle, QStringLiteral("FIRST FLEET"));
        EXPECT_EQ(pv().inhibitdays, QString::fromLatin1(c.inhibitdays));
        EXPECT_TRUE(pv().americanDates);
        EXPECT_FALSE(pv().backupwarning);
    }
}

TEST_F(MenuprojTest, ClosingWithYesOnAHeaderWithoutNumberLeavesNoRegister)
{
    ui.answers = {Answer::Yes};
    MENUPROJ screen;
    screen.reject();
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(pv().project.isEmpty());
}

TEST_F(MenuprojTest, ClosingAnUnchangedConfirmedRegisterAsksNothing)
{
    addHeader(QStringLiteral("FLEET1"), QStringLiteral("FIRST FLEET"));
    pv().project = QStringLiteral("FLEET1");
    MENUPROJ screen;
    screen.reject();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(pv().project, QStringLiteral("FLEET1"));
}

TEST_F(MenuprojTest, EditDetailsWorksOnTheShownRegisterAndMarksTheDetailsModified)
{
    addHeader(QStringLiteral("FLEET1"), QStringLiteral("FIRST FLEET"));
    MENUPROJ screen;
    QString projectSeen;
    test::ModalSteps steps;
    steps.then(QStringLiteral("EDITPROJ"), [&](QWidget& shown) {
        auto& details = test::as<EDITPROJ>(shown);
        projectSeen = pv().project;
        details.titleBox()->setText(QStringLiteral("RENAMED FLEET"));
        details.saveButton()->click();
    });
    screen.editButton()->click();

    EXPECT_EQ(projectSeen, QStringLiteral("FLEET1"));
    EXPECT_TRUE(pv().project.isEmpty());  // as before the call
    EXPECT_TRUE(screen.modified());
    EXPECT_EQ(screen.titleBox()->text(), QStringLiteral("RENAMED FLEET"));
    expectExistingState(screen);

    // The details may have changed, so closing asks even with a register set.
    pv().project = QStringLiteral("FLEET1");
    ui.answers = {Answer::No};
    screen.reject();
    expectMessage(ui.lastMessage(), closeQuestion(), QStringLiteral("Modified Details"), Buttons::YesNo);
}

TEST_F(MenuprojTest, NoAccessKeyIsSharedForANewOrAnExistingRegister)
{
    {
        MENUPROJ screen;
        EXPECT_THAT(sharedAccessKeys(&screen), ::testing::IsEmpty());
    }
    addHeader(QStringLiteral("FLEET1"), QStringLiteral("FIRST FLEET"));
    MENUPROJ screen;
    EXPECT_THAT(sharedAccessKeys(&screen), ::testing::IsEmpty());
}

}  // namespace
}  // namespace velmora
