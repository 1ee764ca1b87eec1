/*
 * Drives the main menu against a temporary register and checks what it shows, stores and opens.
 * The fixture leaves a register open with its header row and number. A test then writes codes or
 * vehicles, builds the menu, and either calls activate() directly or runs it through exec() or
 * showMainMenu(). Those two block until the menu closes, so the clicks are queued in ModalSteps
 * beforehand, one step for each time a window becomes active. Results are read from the shared
 * state in pv(), the main window's caption, and ui, which supplies the answers and records the
 * messages.
 */
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "assets.h"
#include "assets_model.h"
#include "event_types.h"
#include "menu_fixture.h"
#include "menumain.h"
#include "menuproj.h"
#include "modal_steps.h"
#include "othutils.h"
#include "overview.h"
#include "pg_server.h"
#include "program_end.h"
#include "register_tables.h"
#include "reports.h"
#include "schema.h"
#include "system_codes.h"
#include "table_file.h"
#include "whohad.h"
#include "widgets_buttons.h"
#include "working_tables.h"

namespace velmora {
namespace {

using MenumainTest = test::MenuTest;

TEST_F(MenumainTest, ActivationReadsTheRegistersDaysAndPeriodAndNamesItInTheCaption)
{
    // The codes must be stored before activate(), which reads them into pv(). The period is text
    // set to the right of ten characters: eight spaces and "30" come back as the number 30.
    setCode(QStringLiteral("-2"), QStringLiteral("MON,"));
    setCode(QStringLiteral("-3"), QStringLiteral("        30"));
    MENUMAIN menu(mainWindow.get());
    EXPECT_EQ(menu.objectName(), QStringLiteral("MENUMAIN"));
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Main Menu"));
    EXPECT_EQ(menu.productName()->text(), QStringLiteral("Velmora"));
    EXPECT_TRUE(menu.switchButton()->isHidden());
    EXPECT_TRUE(menu.messageLine()->isReadOnly());
    // The recorder is connected after the menu is built and before it is activated, so it holds
    // just the texts of the activation. textChanged fires on a real change only, so a text set
    // twice in a row would be listed once.
    QStringList shownMessages;
    QObject::connect(menu.messageLine(), &QLineEdit::textChanged,
                     [&](const QString& text) { shownMessages.append(text); });

    // Kept because a register on a server must leave the current folder as it was, while a
    // register folder replaces it.
    const QString before = QDir::currentPath();
    menu.activate();
    EXPECT_EQ(mainWindow->windowTitle(), QStringLiteral("Velmora Project:FLEET1 Name:FIRST FLEET"));
    EXPECT_EQ(pv().date, ui.todayValue);
    EXPECT_EQ(pv().inhibitdays, QStringLiteral("MON,"));
    EXPECT_EQ(pv().warningperiod, 30);
    // A register folder becomes the current folder; a server's address never does.
    EXPECT_EQ(QFileInfo(QDir::currentPath()), QFileInfo(test::registersOnServer() ? before : reg));
    // The order matters as well as the texts. The empty last entry shows that the line is cleared
    // once the tables are open, so no progress text stays behind on the menu.
    EXPECT_EQ(shownMessages, (QStringList{QStringLiteral("Closing Tables ..."), QStringLiteral("Opening Tables ..."),
                                          QStringLiteral("Opening Tables VELPM"), QString()}));
    EXPECT_EQ(menu.versionText()->text(), QStringLiteral("1.01       C"));
    EXPECT_EQ(menu.projectText()->text(), QStringLiteral("FLEET1"));
    // The same button was hidden before activate(); it appears only once a register has been read.
    EXPECT_FALSE(menu.switchButton()->isHidden());
    EXPECT_EQ(menu.switchButton()->text(), QStringLiteral("Switch to an Alternative Database"));
    EXPECT_EQ(menu.otherUtilitiesButton()->text(), QStringLiteral("Other Utilities"));
}

TEST_F(MenumainTest, ActivationOnARegisterOnAServerReadsItsCodesThereAndKeepsTheCurrentFolder)
{
    // Declared before the table and the menu, so it is destroyed after both and the schema object
    // outlives whatever uses its address.
    const test::PgSchema schema;
    pv().datalocation = test::PgServer::shared().conninfo() + QStringLiteral("&schema=") + schema.name();
    {
        // The block lets go of the table before the menu reads the same codes from the server. The
        // values differ from the fallbacks (14 days and SAT,SUN,), so finding them in pv() proves
        // they were read there.
        auto velpm = Table::create(registerLocation(pv().datalocation), schema::table::VELPM,
                                   schema::registerTable(schema::table::VELPM).def());
        SETDESCBYREF(*velpm, QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("TUE,"));
        SETDESCBYREF(*velpm, QStringLiteral("0"), QStringLiteral("-3"), QStringLiteral("        21"));
    }
    // Read as a relative folder, the address would name this one.
    const QString current = folder(QStringLiteral("current"));
    ASSERT_TRUE(QDir::setCurrent(current));
    // Makes a real folder whose relative path is the server's address. A menu that took the
    // address for a folder could then change into it without an error, and the last check would
    // notice. Without this folder such a change would simply fail and go unseen.
    ASSERT_TRUE(QDir().mkpath(pv().datalocation));
    MENUMAIN menu(mainWindow.get());
    menu.activate();
    EXPECT_EQ(pv().inhibitdays, QStringLiteral("TUE,"));
    EXPECT_EQ(pv().warningperiod, 21);
    // folder() returns its path with a closing slash and QDir::currentPath() gives none, so the
    // slash is added before comparing.
    EXPECT_EQ(QDir::currentPath() + u'/', current);
}

TEST_F(MenumainTest, TheStoredWarningPeriodIsTakenUnchangedAndMissingCodesFallBack)
{
    // The fallback of 14 is for a missing row only. A row that exists is taken at its word: "
    // 7" gives 7, while a stored zero, a blank text and "abc" all give 0 and not 14.
    const struct {
        const char* period;  // nullptr: no row
        double expected;
    } periods[] = {{nullptr, 14}, {"         0", 0}, {"", 0}, {"       abc", 0}, {"         7", 7}};
    for (const auto& c : periods) {
        SCOPED_TRACE(c.period ? c.period : "no row");
        // The distance of c from the start of the array is its index, so the cases use the folders
        // P0 to P4. This needs c to be a reference; a copy would have an unrelated address. A
        // folder for each case keeps a code written by one from reaching the next.
        pv().datalocation = reg = makeRegisterFolder(QStringLiteral("VELDATA/P%1").arg(&c - periods));
        if (c.period)
            setCode(QStringLiteral("-3"), QString::fromLatin1(c.period));
        MENUMAIN menu(mainWindow.get());
        menu.activate();
        EXPECT_EQ(pv().warningperiod, c.expected);
        // No case writes code -2, so the days come from the fallback whatever the period holds.
        EXPECT_EQ(pv().inhibitdays, QStringLiteral("SAT,SUN,"));
    }
}

TEST_F(MenumainTest, FixedDaysOfTheCommandLineOverrideTheRegistersDays)
{
    setCode(QStringLiteral("-2"), QStringLiteral("MON,"));
    // Set before activate(), which would otherwise take MON, from the register.
    pv().fixdays = QStringLiteral("WED,");
    MENUMAIN menu(mainWindow.get());
    menu.activate();
    EXPECT_EQ(pv().inhibitdays, QStringLiteral("WED,"));
    // The override lives in pv() only. The stored row must still say MON, because other users of
    // the register read it; trimRight drops the padding of the stored text.
    EXPECT_EQ(trimRight(code(QStringLiteral("-2"))), QStringLiteral("MON,"));
}

TEST_F(MenumainTest, ClosingAScreenOpenedFromTheMenuReadsTheSettingsAgain)
{
    setCode(QStringLiteral("-3"), QStringLiteral("        30"));
    MENUMAIN menu(mainWindow.get());
    menu.activate();
    ASSERT_EQ(pv().warningperiod, 30);

    // Queued before exec(), which returns only when the menu closes. The menu has two steps
    // because it becomes active twice: first when it opens, and again when Other Utilities has
    // closed.
    test::ModalSteps steps;
    steps
        .then(QStringLiteral("MENUMAIN"),
              [&](QWidget&) {
                  // Another workstation changes the settings meanwhile.
                  setCode(QStringLiteral("-3"), QStringLiteral("         0"));
                  setCode(QStringLiteral("-2"), QStringLiteral("TUE,"));
                  // Only the title in memory changes; the header row still says FIRST FLEET.
                  // Seeing RENAMED afterwards shows that the caption was built anew from pv().
                  pv().projtitle = QStringLiteral("RENAMED");
                  menu.otherUtilitiesButton()->click();
              })
        .then(QStringLiteral("OTHUTILS"), [](QWidget& screen) { test::as<OTHUTILS>(screen).closeButton()->click(); })
        .then(QStringLiteral("MENUMAIN"), [&](QWidget&) {
            // The period goes from 30 to a stored zero, which must be kept as 0 and not be
            // replaced by the fallback of 14.
            EXPECT_EQ(pv().warningperiod, 0);
            EXPECT_EQ(pv().inhibitdays, QStringLiteral("TUE,"));
            EXPECT_EQ(mainWindow->windowTitle(), QStringLiteral("Velmora Project:FLEET1 Name:RENAMED"));
            // Switching is what ends exec() with Accepted; without this click the menu would stay
            // open and the test would not return.
            menu.switchButton()->click();
        });
    EXPECT_EQ(menu.exec(), QDialog::Accepted);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(MenumainTest, MainVehicleRegisterMakesTheWorkingTablesAndOpensTheRegister)
{
    // Some of the register's tables were made by the fixture, so only those not there yet are
    // created.
    for (const schema::RegisterTable& table : schema::registerTables()) {
        if (!Table::exists(TableLocation::fromString(reg), table.name))
            Table::create(TableLocation::fromString(reg), table.name, table.def());
    }
    {
        // The block releases the table before the menu and the vehicle screen open it.
        auto velasset = Table::open(TableLocation::fromString(reg), QStringLiteral("VELASSET"));
        Record vehicle = velasset->blankRecord();
        vehicle.set(QStringLiteral("CODE"), QStringLiteral("         1"));
        vehicle.set(QStringLiteral("REGNO"), QStringLiteral("AB12 CDE"));
        velasset->append(vehicle);
    }
    // Checked beforehand so that the working table found at the end can only have come from the
    // run of the menu.
    ASSERT_FALSE(tableFileExists(tablePath(pv().tempdir, motWorkingTable)));
    MENUMAIN menu(mainWindow.get());
    menu.activate();
    EXPECT_EQ(menu.vehicleRegisterButton()->text(), QStringLiteral("Main Vehicle Register"));
    // The explanations are plain labels with no accessor, so the texts of all labels are
    // collected. The match is exact, including the two spaces in "Vehicle  details".
    QStringList explanations;
    for (const QLabel* label : menu.findChildren<QLabel*>())
        explanations.append(label->text());
    EXPECT_TRUE(
        explanations.contains(QStringLiteral("If you are entering or reviewing Vehicle  details, or Incident "
                                             "information. You can click on the 'Main Vehicle Register' button.")));

    test::ModalSteps steps;
    steps.then(QStringLiteral("MENUMAIN"), [&](QWidget&) { menu.vehicleRegisterButton()->click(); })
        .then(QStringLiteral("ASSETS"),
              [](QWidget& screen) {
                  auto& assets = test::as<ASSETS>(screen);
                  EXPECT_EQ(assets.model()->rowCount(), 1);
                  EXPECT_EQ(assets.currentCode(), QStringLiteral("         1"));
                  assets.reject();
              })
        .then(QStringLiteral("MENUMAIN"), [&](QWidget&) { menu.switchButton()->click(); });
    EXPECT_EQ(menu.exec(), QDialog::Accepted);
    // Each working table must exist in the temporary folder and be empty: the vehicle in the
    // register is not copied into them just by opening the screen.
    for (const QString& name : workingTableNames()) {
        auto table = openTableFile(tablePath(pv().tempdir, name));
        EXPECT_EQ(table->liveCount(), 0) << name.toStdString();
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(MenumainTest, ReportsOpensTheReportsMenuBetweenTheRegisterAndOtherUtilities)
{
    for (const schema::RegisterTable& table : schema::registerTables()) {
        if (!Table::exists(TableLocation::fromString(reg), table.name))
            Table::create(TableLocation::fromString(reg), table.name, table.def());
    }
    MENUMAIN menu(mainWindow.get());
    menu.activate();
    EXPECT_EQ(menu.reportsButton()->text(), QStringLiteral("Reports"));
    QStringList explanations;
    for (const QLabel* label : menu.findChildren<QLabel*>())
        explanations.append(label->text());
    EXPECT_TRUE(
        explanations.contains(QStringLiteral("If you need to print a report, you can click on the 'Reports' button.")));
    // Tab order and rows: Switch, Main Vehicle Register, Reports, Other Utilities.
    EXPECT_EQ(menu.vehicleRegisterButton()->nextInFocusChain(), menu.reportsButton());
    EXPECT_EQ(menu.reportsButton()->nextInFocusChain(), menu.otherUtilitiesButton());

    test::ModalSteps steps;
    steps
        .then(QStringLiteral("MENUMAIN"),
              [&](QWidget&) {
                  // Positions are compared inside the step because Qt lays the buttons out when
                  // the dialog is shown; before that their y values mean nothing.
                  EXPECT_LT(menu.vehicleRegisterButton()->y(), menu.reportsButton()->y());
                  EXPECT_LT(menu.reportsButton()->y(), menu.otherUtilitiesButton()->y());
                  // Marks the title so that the last step can tell a caption rebuilt on return
                  // from one left over from the first activation.
                  pv().projtitle = QStringLiteral("RENAMED");
                  menu.reportsButton()->click();
              })
        .then(QStringLiteral("REPORTS"), [](QWidget& screen) { test::as<REPORTS>(screen).closeButton()->click(); })
        .then(QStringLiteral("MENUMAIN"), [&](QWidget&) {
            // Back on the menu, which became active again.
            EXPECT_EQ(mainWindow->windowTitle(), QStringLiteral("Velmora Project:FLEET1 Name:RENAMED"));
            menu.switchButton()->click();
        });
    EXPECT_EQ(menu.exec(), QDialog::Accepted);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(MenumainTest, OverviewAndWhoHadTheVehicleOpenTheirScreensAndComeBackToTheMenu)
{
    for (const schema::RegisterTable& table : schema::registerTables()) {
        if (!Table::exists(TableLocation::fromString(reg), table.name))
            Table::create(TableLocation::fromString(reg), table.name, table.def());
    }
    MENUMAIN menu(mainWindow.get());
    menu.activate();
    EXPECT_EQ(menu.overviewButton()->text(), QStringLiteral("Overview"));
    EXPECT_EQ(menu.whoHadButton()->text(), QStringLiteral("Who Had the Vehicle"));

    test::ModalSteps steps;
    steps.then(QStringLiteral("MENUMAIN"), [&](QWidget&) { menu.overviewButton()->click(); })
        .then(QStringLiteral("OVERVIEW"), [](QWidget& screen) { test::as<OVERVIEW>(screen).quitButton()->click(); })
        .then(QStringLiteral("MENUMAIN"), [&](QWidget&) { menu.whoHadButton()->click(); })
        .then(QStringLiteral("WHOHAD"), [](QWidget& screen) { test::as<WHOHAD>(screen).quitButton()->click(); })
        .then(QStringLiteral("MENUMAIN"), [&](QWidget&) { menu.switchButton()->click(); });
    EXPECT_EQ(menu.exec(), QDialog::Accepted);
    // Two screens make five steps: menu, overview, menu, who had the vehicle, menu. A screen that
    // did not lead back to the menu would leave the count short.
    EXPECT_EQ(steps.seen().size(), 5);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(MenumainTest, QuitAsksAndEndsOnlyOnYes)
{
    MENUMAIN menu(mainWindow.get());
    menu.activate();
    // The answer has to be waiting before the click, because the question is asked and answered
    // within it.
    ui.answers = {Answer::No};
    menu.quitButton()->click();
    ASSERT_EQ(ui.messages.size(), 1);
    const test::ShownMessage shown = ui.lastMessage();
    EXPECT_EQ(shown.text, QStringLiteral("Quit System"));
    EXPECT_EQ(shown.title, QStringLiteral("Exit Now"));
    EXPECT_EQ(shown.buttons, Buttons::YesNo);
    EXPECT_EQ(shown.icon, Icon::Exclamation);
    // Accepted is the result that switching to another register gives, so a refused exit must not
    // leave it behind.
    EXPECT_NE(menu.result(), QDialog::Accepted);

    ui.answers = {Answer::Yes};
    // Goes through reject(), which Qt also calls for the Escape key, so leaving that way asks the
    // same question. On Yes the end of the program reaches the test as an exception.
    EXPECT_THROW(menu.reject(), ProgramEnded);
}

TEST_F(MenumainTest, AConfirmedRegisterSkipsTheSelectionMenu)
{
    // Gives the caption a value the menu would not set, so the check below cannot pass on a
    // leftover. The expected caption has no number or name, since those are added by activate().
    mainWindow->setWindowTitle(QStringLiteral("something else"));
    MENUMAIN menu(mainWindow.get());
    menu.confirmRegister();  // a selection menu would fail the test: nothing drives it
    EXPECT_EQ(mainWindow->windowTitle(), QStringLiteral("Velmora"));
}

TEST_F(MenumainTest, ARegisterJustOpenedIsConfirmedOnTheSelectionMenuFirst)
{
    // An empty number in pv() is what makes the menu ask for confirmation. The header row still
    // holds FLEET1 and FIRST FLEET, and selecting it puts both back, as the number and caption
    // below show.
    pv().project.clear();
    pv().projtitle.clear();
    test::ModalSteps steps;
    steps.then(QStringLiteral("MENUPROJ"), [](QWidget& screen) { test::as<MENUPROJ>(screen).selectButton()->click(); })
        .then(QStringLiteral("MENUMAIN"), [](QWidget& screen) { test::as<MENUMAIN>(screen).switchButton()->click(); });
    showMainMenu(mainWindow.get());
    EXPECT_EQ(steps.seen(), (QStringList{QStringLiteral("MENUPROJ"), QStringLiteral("MENUMAIN")}));
    EXPECT_EQ(pv().project, QStringLiteral("FLEET1"));
    EXPECT_EQ(mainWindow->windowTitle(), QStringLiteral("Velmora Project:FLEET1 Name:FIRST FLEET"));
}

TEST_F(MenumainTest, NoRegisterNumberFromTheSelectionMenuEndsTheProgram)
{
    // Only the number is cleared. Closing the selection menu and answering No leaves it empty, so
    // the program ends; no step for the main menu is queued because it must not appear.
    pv().project.clear();
    test::ModalSteps steps;
    steps.then(QStringLiteral("MENUPROJ"), [](QWidget& screen) { test::as<MENUPROJ>(screen).closeButton()->click(); });
    ui.answers = {Answer::No};  // the shown details are not applied
    EXPECT_THROW(showMainMenu(mainWindow.get()), ProgramEnded);
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Modified Details"));
}

TEST_F(MenumainTest, ActivationWithoutARegisterEndsTheProgram)
{
    MENUMAIN menu(mainWindow.get());
    // Cleared after the menu is built, so it is activate() itself that finds no number and ends
    // the program. It does so before the switch button is shown.
    pv().project.clear();
    EXPECT_THROW(menu.activate(), ProgramEnded);
    EXPECT_TRUE(menu.switchButton()->isHidden());
}

TEST_F(MenumainTest, ViewOnlyRightsKeepOtherUtilitiesOnTheSecondPageAlsoAfterSwitching)
{
    pv().userid = QStringLiteral("U");
    const QString second = makeRegisterFolder(QStringLiteral("VELDATA/FLEET2"));
    // The fixture makes these two tables in the first register only, so the second needs its own.
    for (const QString& name : {QStringLiteral("VELASSET"), QStringLiteral("VELEVENT")})
        Table::create(TableLocation::fromString(second), name, schema::registerTable(name).def());
    // The first pass uses the register opened by the fixture; the second opens FLEET2 and shows a
    // new menu, as happens after switching. The rights belong to the user in pv() and must hold in
    // both.
    for (const QString& number : {QStringLiteral("FLEET1"), QStringLiteral("FLEET2")}) {
        SCOPED_TRACE(number.toStdString());
        if (number == QLatin1String("FLEET2"))
            openRegister(second, number, QStringLiteral("SECOND FLEET"));
        test::ModalSteps steps;
        steps
            .then(QStringLiteral("MENUMAIN"),
                  [](QWidget& menu) { test::as<MENUMAIN>(menu).otherUtilitiesButton()->click(); })
            .then(QStringLiteral("OTHUTILS"),
                  [](QWidget& screen) {
                      auto& utilities = test::as<OTHUTILS>(screen);
                      // With the first page disabled the screen has to move to the second, index
                      // 1; otherwise it would open on a page the user may not use.
                      EXPECT_FALSE(utilities.pages()->isTabEnabled(0));
                      EXPECT_EQ(utilities.pages()->currentIndex(), 1);
                      utilities.closeButton()->click();
                  })
            .then(QStringLiteral("MENUMAIN"), [](QWidget& menu) { test::as<MENUMAIN>(menu).switchButton()->click(); });
        showMainMenu(mainWindow.get());
        EXPECT_EQ(steps.seen(),
                  (QStringList{QStringLiteral("MENUMAIN"), QStringLiteral("OTHUTILS"), QStringLiteral("MENUMAIN")}));
    }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Adds a vehicle with a chosen renewal date to the fixture's register, so that a test can decide
// whether anything is overdue.
class MenumainRenewalsTest : public test::MenuTest {
protected:
    void addVehicle(const QDate& nextMot)
    {
        auto velasset = Table::open(TableLocation::fromString(reg), QStringLiteral("VELASSET"));
        Record vehicle = velasset->blankRecord();
        // The code is fixed, so a second call without emptying the table first would add another
        // vehicle with the same code.
        vehicle.set(QStringLiteral("CODE"), QStringLiteral("         1"));
        vehicle.set(QStringLiteral("REGNO"), QStringLiteral("AB12 CDE"));
        vehicle.set(QStringLiteral("NEXTMOT"), nextMot);
        velasset->append(vehicle);
    }
};

TEST_F(MenumainRenewalsTest, AnythingOverdueOpensRenewalsDueOnceAfterTheRegisterIsSelected)
{
    for (const schema::RegisterTable& table : schema::registerTables()) {
        if (!Table::exists(TableLocation::fromString(reg), table.name))
            Table::create(TableLocation::fromString(reg), table.name, table.def());
    }
    // One day before the test's own today is the smallest amount overdue. Using ui.todayValue and
    // not the real date keeps the result the same on whatever day it runs.
    addVehicle(ui.todayValue.addDays(-1));
    pv().project.clear();
    test::ModalSteps steps;
    steps.then(QStringLiteral("MENUPROJ"), [](QWidget& screen) { test::as<MENUPROJ>(screen).selectButton()->click(); })
        .then(QStringLiteral("RENEWALS"), [](QWidget& screen) { screen.close(); })
        .then(QStringLiteral("MENUMAIN"),
              [](QWidget& screen) { test::as<MENUMAIN>(screen).vehicleRegisterButton()->click(); })
        .then(QStringLiteral("ASSETS"), [](QWidget& screen) { screen.close(); })
        .then(QStringLiteral("MENUMAIN"), [](QWidget& screen) { test::as<MENUMAIN>(screen).switchButton()->click(); });
    showMainMenu(mainWindow.get());
    // The second MENUMAIN follows the return from the vehicle screen. No RENEWALS comes before it,
    // which shows that the offer belongs to the start and is not repeated on each activation.
    EXPECT_EQ(steps.seen(), (QStringList{"MENUPROJ", "RENEWALS", "MENUMAIN", "ASSETS", "MENUMAIN"}));
}

struct NoOfferCase {
    const char* name;
    // Days added to today: 0 falls due today and is not overdue yet, -1 was due yesterday.
    int nextMotFromToday;
    bool offered;
};

TEST_F(MenumainRenewalsTest, NothingOverdueOrTheOfferSwitchedOffGoesStraightToTheMenu)
{
    const NoOfferCase cases[] = {{"due today, not overdue", 0, true}, {"overdue, offer switched off", -1, false}};
    for (const NoOfferCase& c : cases) {
        // Empties the table so that only this case's vehicle counts. The exclusive handle is a
        // temporary and is gone at the end of the statement, before addVehicle opens the table
        // again.
        Table::open(TableLocation::fromString(reg), QStringLiteral("VELASSET"), OpenMode::Exclusive)->zap();
        addVehicle(ui.todayValue.addDays(c.nextMotFromToday));
        // The stored setting says "not offered", so the case's value is turned round: offered =
        // false stores true. It is written in both cases, so neither relies on what was there
        // before.
        setFlag(schema::setting::renewalsNotOffered, !c.offered);
        test::ModalSteps steps;
        steps.then(QStringLiteral("MENUMAIN"),
                   [](QWidget& screen) { test::as<MENUMAIN>(screen).switchButton()->click(); });
        showMainMenu(mainWindow.get());
        EXPECT_EQ(steps.seen(), QStringList{"MENUMAIN"}) << c.name;
    }
}

TEST_F(MenumainRenewalsTest, RenewalsDueOpensFromTheMenu)
{
    // No vehicle is added, so nothing is overdue: the button opens the screen on request, whatever
    // the automatic offer would do.
    MENUMAIN menu(mainWindow.get());
    menu.activate();
    EXPECT_EQ(menu.renewalsButton()->text(), QStringLiteral("Renewals Due"));
    test::ModalSteps steps;
    steps.then(QStringLiteral("MENUMAIN"), [&](QWidget&) { menu.renewalsButton()->click(); })
        .then(QStringLiteral("RENEWALS"), [](QWidget& screen) { screen.close(); })
        .then(QStringLiteral("MENUMAIN"), [&](QWidget&) { menu.switchButton()->click(); });
    EXPECT_EQ(menu.exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace velmora
