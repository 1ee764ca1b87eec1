/*
 * Checks the Other Utilities screen: its pages and rights, the printer choice, saving settings as
 * defaults, and the screens its buttons open. Most tests build the screen, queue ModalSteps for
 * whatever will open, and then click; each click blocks until the opened screen is closed by its
 * step. Answers to questions wait in ui.answers, and the messages shown are read from ui
 * afterwards. Outcomes are looked up in three places: the shared settings in pv(), the INI file,
 * and the tables of the register or of the DEFAULTS folder.
 */
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "backup.h"
#include "chanproj.h"
#include "checkupdatelocation.h"
#include "drivers.h"
#include "editproj.h"
#include "editproj_day_toggle.h"
#include "get_datalocation.h"
#include "ini_file.h"
#include "make_tables.h"
#include "maketabl.h"
#include "menu_fixture.h"
#include "menuproj.h"
#include "modal_steps.h"
#include "online_update.h"
#include "othutils.h"
#include "othutils_defaults.h"
#include "othutils_printer.h"
#include "program_places.h"
#include "restore.h"
#include "schema.h"
#include "script_runner.h"
#include "sound_resources.h"
#include "table.h"
#include "table_file.h"
#include "widgets_buttons.h"
#include "widgets_number_box.h"
#include "widgets_text_box.h"
#include "ziploc.h"

namespace velmora {
namespace {

// Adds a known list of printers to the menu fixture, with helpers that read back the INI file, the
// shown messages and the button captions.
class OthutilsTest : public test::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The function reads the member each time it is called, so a test may change the list
        // later. It holds a pointer to this fixture and must not outlive it; the base TearDown
        // replaces it with an empty source.
        setPrinterSource([this] { return printers; });
    }

    // Line 4 of the INI file (the printer); empty when no file was written.
    static QString iniPrinterLine()
    {
        QFile file(pv().inifile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // value(3) counts from zero and gives an empty text when the file has fewer lines, where
        // at(3) would be out of range.
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")).value(3);
    }

    static void expectMessage(const test::ShownMessage& shown, const QString& text, const QString& title,
                              Buttons buttons)
    {
        // Separate EXPECT checks, so one wrong part does not hide the others. The icon is fixed
        // here because the messages checked through this helper share it.
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.title, title);
        EXPECT_EQ(shown.buttons, buttons);
        EXPECT_EQ(shown.icon, Icon::Exclamation);
    }

    static QStringList buttonCaptions(QWidget* page)
    {
        // Captions come in the order findChildren meets the buttons, so comparing lists checks
        // that order as well as the texts. They keep their "&" marks, which makes a changed access
        // key fail too.
        QStringList captions;
        for (const QPushButton* button : page->findChildren<QPushButton*>())
            captions << button->text();
        return captions;
    }

    // Ends with a slash because table paths and addHeader take it as a folder to which names are
    // added.
    QString defaults() const { return pv().whereami + QStringLiteral("DEFAULTS/"); }

    QVector<InstalledPrinter> printers{{QStringLiteral("Office"), QString()}, {QStringLiteral("PDF"), QString()}};
};

TEST_F(OthutilsTest, FourPagesWithTheButtonsOfTheScreensThatExist)
{
    OTHUTILS screen;
    EXPECT_EQ(screen.objectName(), QStringLiteral("OTHUTILS"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Other Utilities"));
    QTabWidget* pages = screen.pages();
    ASSERT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("&Advanced Settings / Utilities"));
    // A single "&" marks the access key and "&&" shows one real ampersand, so this tab reads
    // "Import / Export Back-Up & Restore".
    EXPECT_EQ(pages->tabText(1), QStringLiteral("&Import / Export Back-Up && Restore"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("System Updates"));
    EXPECT_EQ(buttonCaptions(pages->widget(0)),
              (QStringList{QStringLiteral("Select &Printer"), QStringLiteral("&Change Database No."),
                           QStringLiteral("Pack and Reinde&x"), QStringLiteral("Change Project Details"),
                           QStringLiteral("&Drivers")}));
    EXPECT_EQ(
        buttonCaptions(pages->widget(1)),
        (QStringList{QStringLiteral("&Save Settings as Defaults for New Projects"), QStringLiteral("&Restore Data"),
                     QStringLiteral("&Back-Up Data"), QStringLiteral("Location of &Zip program")}));
    EXPECT_EQ(buttonCaptions(pages->widget(2)), (QStringList{QStringLiteral("Location to Check for &Updates (locally)"),
                                                             QStringLiteral("Check On-line for Updates")}));
    EXPECT_EQ(pages->tabText(3), QStringLiteral("I&mport and Export"));
    EXPECT_EQ(buttonCaptions(pages->widget(3)),
              (QStringList{QStringLiteral("Export &Vehicles"), QStringLiteral("&Export Events"),
                           QStringLiteral("Export &Drivers"), QStringLiteral("Export Driver Assi&gnments"),
                           QStringLiteral("Import Ve&hicles"), QStringLiteral("Impor&t Events"),
                           QStringLiteral("Export Re&newals Calendar")}));
    EXPECT_TRUE(pages->isTabEnabled(0));
}

TEST_F(OthutilsTest, ViewOnlyRightsLeaveTheExportsButNotTheImports)
{
    pv().userid = QStringLiteral("U");
    OTHUTILS screen;
    // Called directly, so the effect of the rights can be checked without showing the screen.
    screen.applyRights();
    QStringList enabled;
    for (const QPushButton* button : screen.interchangeButtons()) {
        if (button->isEnabled())
            enabled << button->text();
    }
    // Import Vehicles and Import Events are the two captions left out: exporting only reads the
    // register, while importing would change it.
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("Export &Vehicles"), QStringLiteral("&Export Events"),
                                    QStringLiteral("Export &Drivers"), QStringLiteral("Export Driver Assi&gnments"),
                                    QStringLiteral("Export Re&newals Calendar")}));
}

TEST_F(OthutilsTest, ViewOnlyRightsDisableTheFirstPageEachTimeTheScreenBecomesActive)
{
    pv().userid = QStringLiteral("U");
    // Queued before exec(), since the question comes up inside the step. No means nothing is
    // saved; the click is there only to put a message up and return to the screen.
    ui.answers = {Answer::No};
    OTHUTILS screen;
    test::ModalSteps steps;
    steps.then(QStringLiteral("OTHUTILS"), [](QWidget& shown) {
        auto& utilities = test::as<OTHUTILS>(shown);
        EXPECT_FALSE(utilities.pages()->isTabEnabled(0));
        EXPECT_EQ(utilities.pages()->currentIndex(), 1);
        utilities.saveDefaultsButton()->click();
        // Checked again after the question has closed, because coming back to the screen must not
        // enable the first page or move to it.
        EXPECT_FALSE(utilities.pages()->isTabEnabled(0));
        EXPECT_EQ(utilities.pages()->currentIndex(), 1);
        utilities.closeButton()->click();
    });
    screen.exec();
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("OTHUTILS")});
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Are You Sure"));
}

TEST_F(OthutilsTest, SelectPrinterCanChooseTheSystemDefault)
{
    // Both the stored name and the printer in use start as Office, so the change to the default
    // shows in each.
    pv().printername = QStringLiteral("Office");
    setPrintingPrinter(QStringLiteral("Office"));
    ui.answers = {Answer::Yes};
    OTHUTILS screen;
    screen.selectPrinterButton()->click();
    expectMessage(ui.lastMessage(), QStringLiteral("Do you want to select the 'Windows DEFAULT' Printer"),
                  QStringLiteral("Select Default"), Buttons::YesNo);
    // Yes settles the choice, so the system's printer dialog must not open.
    EXPECT_EQ(ui.printerSelections, 0);
    // The default is kept in two forms: the word DEFAULT in the settings and the INI file, and an
    // empty name for the printer in use.
    EXPECT_EQ(pv().printername, QStringLiteral("DEFAULT"));
    EXPECT_TRUE(printingPrinter().isEmpty());
    EXPECT_EQ(iniPrinterLine(), QStringLiteral("DEFAULT"));
}

TEST_F(OthutilsTest, SelectPrinterTakesThePrinterPickedInTheSystemDialog)
{
    // The pick is given to the dialog in advance. No refuses the default, which is what leads on
    // to the dialog.
    ui.printers = {QStringLiteral("Office")};
    ui.answers = {Answer::No};
    OTHUTILS screen;
    screen.selectPrinterButton()->click();
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Do you want to select the 'Windows DEFAULT' Printer"));
    EXPECT_EQ(ui.printerSelections, 1);
    EXPECT_EQ(pv().printername, QStringLiteral("Office"));
    EXPECT_EQ(printingPrinter(), QStringLiteral("Office"));
    EXPECT_EQ(iniPrinterLine(), QStringLiteral("Office"));
    // Picks the printer that is already in use: this still counts as a selection, so the result is
    // true even though nothing changes.
    ui.printers = {QStringLiteral("Office")};
    EXPECT_TRUE(SETPRINTER());
}

TEST_F(OthutilsTest, APrinterSelectionThatPicksNoInstalledPrinterChangesNothing)
{
    pv().printername = QStringLiteral("PDF");
    setPrintingPrinter(QStringLiteral("PDF"));
    // Three ways to end without a printer: no value at all, an empty name, and "Gone", which is
    // not in the fixture's list of Office and PDF.
    for (const std::optional<QString>& picked : {std::optional<QString>(), std::optional<QString>(QString()),
                                                 std::optional<QString>(QStringLiteral("Gone"))}) {
        ui.printers = {picked};
        EXPECT_FALSE(SETPRINTER());
        EXPECT_EQ(pv().printername, QStringLiteral("PDF"));
        EXPECT_EQ(printingPrinter(), QStringLiteral("PDF"));
        // No INI file exists before the loop, so finding one would mean that a failed selection
        // had written the settings.
        EXPECT_FALSE(QFile::exists(pv().inifile));
    }
}

TEST_F(OthutilsTest, SaveSettingsAsDefaultsAsksFirst)
{
    OTHUTILS screen;
    ui.answers = {Answer::No};
    screen.saveDefaultsButton()->click();
    ASSERT_EQ(ui.messages.size(), 1);
    expectMessage(ui.lastMessage(), QStringLiteral("Save current Database settings as defaults for new Databases"),
                  QStringLiteral("Are You Sure"), Buttons::YesNo);
    // Both tables are looked for, since after No neither the header nor the codes may have been
    // copied.
    EXPECT_FALSE(tableFileExists(tablePath(defaults(), QStringLiteral("VELPJ"))));
    EXPECT_FALSE(tableFileExists(tablePath(defaults(), QStringLiteral("VELPM"))));
}

TEST_F(OthutilsTest, SaveSettingsAsDefaultsReplacesTheDefaultsWithTheRegistersRows)
{
    const QByteArray logo = test::pictureBytes(QSize(20, 10));
    {
        auto velpj = open(QStringLiteral("VELPJ"));
        // replace() writes to the current row, so the table is placed on the header row first. The
        // block then releases the table before it is copied.
        velpj->goTop();
        velpj->replace(QStringLiteral("LOGO"), logo);
    }
    setCode(QStringLiteral("-1"), QStringLiteral("1.01"));
    setCode(QStringLiteral("DT"), QStringLiteral("US"));
    // One row with its flag set, so that the comparison below covers flags and not just texts.
    setFlag(QStringLiteral("AI"), true);
    // Earlier defaults are replaced, not added to.
    folder(QStringLiteral("program/DEFAULTS"));
    // The returned table is dropped at once. Keeping it would hold the file open and make the copy
    // fail, which a later test does on purpose.
    createTableFile(tablePath(defaults(), QStringLiteral("VELPJ")),
                    schema::registerTable(QStringLiteral("VELPJ")).def());
    addHeader(QStringLiteral("OLD"), QStringLiteral("OLD DEFAULTS"), {}, defaults());

    // Two answers are used up in order: Yes to the question and Ok to the closing message.
    ui.answers = {Answer::Yes, Answer::Ok};
    saveSettingsAsDefaults();
    expectMessage(ui.lastMessage(), QStringLiteral("Saved Database Settings"), QStringLiteral("Ok"), Buttons::Ok);

    const QVector<Record> savedHeaders = headers(defaults());
    // Appending would leave two header rows, OLD and FLEET1; replacing leaves one.
    ASSERT_EQ(savedHeaders.size(), 1);
    EXPECT_EQ(trimRight(savedHeaders[0].text(QStringLiteral("PROJECTNO"))), QStringLiteral("FLEET1"));
    EXPECT_EQ(savedHeaders[0].bytes(QStringLiteral("LOGO")), logo);
    // Each row becomes one text of code, description and T or F, so the row set with AI ends in T.
    // Comparing the two lists finds a row that is missing, added, changed or in another place.
    QStringList registerCodes, savedCodes;
    for (const Record& row : open(QStringLiteral("VELPM"))->rows(QStringLiteral("VELPM")))
        registerCodes << row.text(QStringLiteral("CODE")) + row.text(QStringLiteral("DESCRIP")) +
                             (row.logical(QStringLiteral("FLAG")) ? u'T' : u'F');
    for (const Record& row : open(QStringLiteral("VELPM"), defaults())->rows(QStringLiteral("VELPM")))
        savedCodes << row.text(QStringLiteral("CODE")) + row.text(QStringLiteral("DESCRIP")) +
                          (row.logical(QStringLiteral("FLAG")) ? u'T' : u'F');
    EXPECT_EQ(savedCodes, registerCodes);
}

TEST_F(OthutilsTest, ACopyThatFailsIsPassedOverAndTheSavedMessageStillShows)
{
    folder(QStringLiteral("program/DEFAULTS"));
    // Another program holds the default codes for its own use.
    auto held = createTableFile(tablePath(defaults(), QStringLiteral("VELPM")),
                                schema::registerTable(QStringLiteral("VELPM")).def());
    // The table stays open in held until the test ends, so the copy of the codes cannot replace it
    // while the header can still be copied.
    ui.answers = {Answer::Yes, Answer::Ok};
    saveSettingsAsDefaults();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Saved Database Settings"));
    EXPECT_EQ(headers(defaults()).size(), 1);
    // The held table is still empty: the copy that failed left no rows in it.
    EXPECT_EQ(held->liveCount(), 0);
}

TEST_F(OthutilsTest, WithoutTheRegistersOwnTablesNoSavedMessageShows)
{
    // Here it is the source that is gone, not the target that is busy, and the two end
    // differently: a busy target is passed over, a missing source stops the closing message.
    test::dropFromRegister(QStringLiteral("VELPM"));
    ui.answers = {Answer::Yes};
    saveSettingsAsDefaults();
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Are You Sure"));
    // The header has been copied even so, so the defaults may be left with a header and no codes
    // from this register.
    EXPECT_EQ(headers(defaults()).size(), 1);
}

TEST_F(OthutilsTest, ANewRegisterStartsFromTheSavedDefaults)
{
    // The logo is followed all the way: from this register to the defaults, into the new
    // register's tables, and through the saving of its number.
    const QByteArray logo = test::pictureBytes(QSize(20, 10));
    {
        auto velpj = open(QStringLiteral("VELPJ"));
        velpj->goTop();
        velpj->replace(QStringLiteral("LOGO"), logo);
    }
    setCode(QStringLiteral("-1"), QStringLiteral("1.01"));
    setCode(QStringLiteral("-3"), QStringLiteral("        45"));
    ui.answers = {Answer::Yes, Answer::Ok};
    saveSettingsAsDefaults();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Saved Database Settings"));

    // makeTables reports its progress through this interface; the empty bodies let it run without
    // a screen.
    struct : MakeTablesProgress {
        void message(const QString&) override {}
        void tableText(const QString&, const QString&) override {}
        void othersText(const QString&) override {}
    } quiet;
    const QString fresh = folder(QStringLiteral("VELDATA/FLEET9"));
    ASSERT_EQ(makeTables(fresh, defaults(), quiet), MakeTablesResult::Done);
    // Moves both the program and the test's helpers to the new register, so code() and headers()
    // below read there. The number is cleared because the new register has not been given one yet.
    pv().datalocation = reg = fresh;
    pv().project.clear();
    // Code -1 is not carried over: 1.01 was saved, yet the new register starts at 1.00. The period
    // of 45 is taken from the defaults as it stands.
    EXPECT_EQ(trimRight(code(QStringLiteral("-1"))), QStringLiteral("1.00"));
    EXPECT_EQ(trimRight(code(QStringLiteral("-3"))), QStringLiteral("        45"));

    MENUPROJ details;
    details.numberBox()->setText(QStringLiteral("FLEET9"));
    details.saveButton()->click();
    const QVector<Record> rows = headers();
    // Saving the number must leave a single header row, and that row must still hold the logo that
    // came from the defaults.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(trimRight(rows[0].text(QStringLiteral("PROJECTNO"))), QStringLiteral("FLEET9"));
    EXPECT_EQ(rows[0].bytes(QStringLiteral("LOGO")), logo);
}

TEST_F(OthutilsTest, ChangeProjectDetailsReloadsTheRegistersSettingsAfterwards)
{
    OTHUTILS screen;
    test::ModalSteps steps;
    // The details are typed and saved while the click below is blocked; once it returns, pv() must
    // already hold the new values without the menu being activated.
    steps.then(QStringLiteral("EDITPROJ"), [](QWidget& shown) {
        auto& details = test::as<EDITPROJ>(shown);
        details.titleBox()->setText(QStringLiteral("NEW TITLE"));
        details.warningPeriodBox()->setText(QStringLiteral("30"));
        details.warningDistanceBox()->setText(QStringLiteral("0"));
        details.dayToggle(3)->button()->click();  // Wednesday off
        details.saveButton()->click();
    });
    screen.changeDetailsButton()->click();
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("EDITPROJ")});
    EXPECT_EQ(pv().projtitle, QStringLiteral("NEW TITLE"));
    EXPECT_EQ(pv().warningperiod, 30);
    // The 0 typed for the distance comes back as 1000, so zero is not kept here, unlike a warning
    // period of zero, which is.
    EXPECT_EQ(pv().warningdistance, 1000);
    // Saturday and Sunday were off before, and the click adds Wednesday. The days are listed in
    // week order from Sunday, not in the order they were chosen.
    EXPECT_EQ(pv().inhibitdays, QStringLiteral("SUN,WED,SAT,"));
}

TEST_F(OthutilsTest, ChangeDatabaseNumberAndPackOpenTheirScreens)
{
    OTHUTILS screen;
    test::ModalSteps steps;
    // One queue serves both clicks. The first click returns only when its screen has closed, so
    // the second screen meets the second step.
    steps.then(QStringLiteral("CHANPROJ"), [](QWidget& shown) { test::as<CHANPROJ>(shown).closeButton()->click(); })
        .then(QStringLiteral("MAKETABL"), [](QWidget& shown) { test::as<MAKETABL>(shown).closeButton()->click(); });
    screen.changeNumberButton()->click();
    screen.packButton()->click();
    EXPECT_EQ(steps.seen(), (QStringList{QStringLiteral("CHANPROJ"), QStringLiteral("MAKETABL")}));
}

TEST_F(OthutilsTest, DriversOpensTheDriversRegister)
{
    // MenuTest itself adds only VELASSET and VELEVENT, so the drivers' table is made before the
    // screen is opened.
    test::createInRegister(QStringLiteral("VELDRIVE"), schema::registerTable(QStringLiteral("VELDRIVE")).def());
    OTHUTILS screen;
    test::ModalSteps steps;
    steps.then(QStringLiteral("DRIVERS"), [](QWidget& shown) { test::as<DRIVERS>(shown).closeButton()->click(); });
    screen.driversButton()->click();
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("DRIVERS")});
}

TEST_F(OthutilsTest, TheUpdateButtonsOpenTheirScreens)
{
    OTHUTILS screen;
    test::ModalSteps steps;
    steps
        .then(QStringLiteral("CHECKUPDATELOCATION"),
              [](QWidget& shown) { test::as<CHECKUPDATELOCATION>(shown).closeButton()->click(); })
        .then(QStringLiteral("ONLINEUPDATE"),
              [](QWidget& shown) { test::as<ONLINEUPDATE>(shown).closeButton()->click(); });
    screen.updateLocationButton()->click();
    screen.onlineUpdateButton()->click();
    EXPECT_EQ(steps.seen(), (QStringList{QStringLiteral("CHECKUPDATELOCATION"), QStringLiteral("ONLINEUPDATE")}));
}

TEST_F(OthutilsTest, AnInstalledProgramSaysItsUpdatesComeFromThePackageManager)
{
    // The portable case has to come first: the marker file stays in the program folder once
    // written, so the other order would make both passes look installed.
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "installed" : "portable");
        if (installed) {
            // Nothing is written into the marker; that it exists is enough. The file is closed at
            // the end of this block, before the screen is built.
            QFile marker(pv().whereami + installMarkerName());
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        }
        OTHUTILS screen;
        QWidget* page = screen.pages()->widget(2);
        const auto* note = page->findChild<QLabel*>(QStringLiteral("packageUpdates"));
        // The note is found by its object name and must be missing altogether in a portable
        // program, not merely hidden.
        EXPECT_EQ(note != nullptr, installed);
        if (note) {
            EXPECT_EQ(note->text(), QStringLiteral("Velmora is installed on this computer as a program of its own: "
                                                   "its updates come from the system's package manager, so it does "
                                                   "not look for updates itself."));
        }
        // Without the marker both buttons work; with it both are off, in keeping with the note.
        EXPECT_EQ(screen.updateLocationButton()->isEnabled(), !installed);
        EXPECT_EQ(screen.onlineUpdateButton()->isEnabled(), !installed);
    }
}

// The back-up page: the zip program test before the back-up and restore
// screens, and the zip program's location.
class OthutilsBackupTest : public OthutilsTest {
protected:
    void SetUp() override
    {
        // The base is set up first, since it provides the folders and settings in pv() that the
        // rest relies on.
        OthutilsTest::SetUp();
        // Installs the real INI writer so that saved locations reach the file iniLines() reads.
        setIniWriter(UPDATE_INIFILE);
        // Scripts are really run in a shell, so the back-up test below gets an actual archive and
        // not a pretended one.
        ui.scriptRunner = [](const QString& script) { return runShellScript(script, ScriptConsole{}); };
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the writer is removed while the fixture it writes
        // for is still there.
        setIniWriter({});
        OthutilsTest::TearDown();
    }

    void writeZipProgram() const
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and fails later for want of the program. WhenMissing leaves a file that is already there
        // alone.
        ASSERT_TRUE(writeSoundRow(QStringLiteral("DEZAR"), pv().whereami + QStringLiteral("DEZAR.EXE"),
                                  SoundWrite::WhenMissing, programPermissions()));
    }

    static QStringList iniLines()
    {
        // A file that cannot be opened gives an empty list, so callers check the size before using
        // at(). A line end at the close of the file adds one empty entry to the count.
        QFile file(pv().inifile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    }
};

TEST_F(OthutilsBackupTest, RestoreDataWithDezarInTheProgramFolderOpensTheRestoreScreenDirectly)
{
    writeZipProgram();
    OTHUTILS screen;
    test::ModalSteps steps;
    steps.then(QStringLiteral("RESTORE"), [](QWidget& shown) { test::as<RESTORE>(shown).closeButton()->click(); });
    screen.restoreButton()->click();
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("RESTORE")});
    EXPECT_TRUE(ui.messages.isEmpty());
    // The click itself fills in the folder and file name in pv(): finding the program beside this
    // one needs no question and no visit to the location screen.
    EXPECT_EQ(pv().zippath, pv().whereami);
    EXPECT_EQ(pv().zipexe, QStringLiteral("DEZAR.EXE"));
}

TEST_F(OthutilsBackupTest, WithoutAZipProgramTheLocationScreenOpensInsteadOfEitherScreen)
{
    ui.answers.assign(2, Answer::Ok);  // one Ok for each message below
    OTHUTILS screen;
    test::ModalSteps steps;
    steps.then(QStringLiteral("ZIPLOC"), [](QWidget& shown) { test::as<ZIPLOC>(shown).closeButton()->click(); })
        .then(QStringLiteral("ZIPLOC"), [](QWidget& shown) { test::as<ZIPLOC>(shown).closeButton()->click(); });
    // Each button brings up the message and then the location screen. Closing that screen without
    // a location must not lead on to the back-up or restore screen, and the second click has to
    // ask again.
    screen.backupButton()->click();
    screen.restoreButton()->click();
    EXPECT_EQ(steps.seen(), (QStringList{QStringLiteral("ZIPLOC"), QStringLiteral("ZIPLOC")}));
    ASSERT_EQ(ui.messages.size(), 2);
    // Both buttons share one message, so restoring also shows the title about backing up.
    for (const auto& shown : ui.messages)
        expectMessage(shown, QStringLiteral("Velmora Needs to know the location of the DEZAR program"),
                      QStringLiteral("Can't back-up Without DEZAR"), Buttons::Ok);
}

TEST_F(OthutilsBackupTest, LocationOfZipProgramShowsTheProgramFoldersDezarAndSavesIt)
{
    writeZipProgram();
    OTHUTILS screen;
    test::ModalSteps steps;
    steps.then(QStringLiteral("ZIPLOC"), [this](QWidget& shown) {
        auto& location = test::as<ZIPLOC>(shown);
        // The boxes are filled before anything is typed, so saving straight away stores what was
        // found.
        EXPECT_EQ(location.locationBox()->text(), pv().whereami);
        EXPECT_EQ(location.fileNameBox()->text(), QStringLiteral("DEZAR.EXE"));
        location.saveButton()->click();
    });
    screen.zipLocationButton()->click();
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("ZIPLOC")});
    EXPECT_TRUE(ui.messages.isEmpty());
    const QStringList lines = iniLines();
    ASSERT_EQ(lines.size(), 11);
    // Positions count from zero: the eighth line holds the folder and the ninth the file name.
    EXPECT_EQ(lines.at(7), pv().whereami);
    EXPECT_EQ(lines.at(8), QStringLiteral("DEZAR.EXE"));
}

TEST_F(OthutilsBackupTest, ABackUpFromOtherUtilitiesKeepsItsFolderAndTheZipProgramInTheIniFile)
{
    writeZipProgram();
    // A whole register: only an archive that restores one counts as a back-up.
    struct : MakeTablesProgress {
        void message(const QString&) override {}
        void tableText(const QString&, const QString&) override {}
        void othersText(const QString&) override {}
    } quiet;
    // The fixture has only some of the tables, so the rest are made here before the back-up
    // starts.
    ASSERT_EQ(makeTables(pv().datalocation, QString(), quiet), MakeTablesResult::Done);
    const QString target = folder(QStringLiteral("media"));
    OTHUTILS screen;
    test::ModalSteps steps;
    QString line;
    steps.then(QStringLiteral("BACKUP"), [&](QWidget& shown) {
        auto& backup = test::as<BACKUP>(shown);
        // The folder must be waiting before the pick button is clicked, because the choice is made
        // within that click; the back-up then needs the chosen folder.
        ui.folders = {target};
        backup.pickButton()->click();
        backup.actionButton()->click();
        // The text is copied while the screen is still open, since the checks run after it has
        // closed.
        line = backup.messageLine()->text();
        backup.closeButton()->click();
    });
    screen.backupButton()->click();
    EXPECT_EQ(line, QStringLiteral("Back-Up Completed"));
    // The archive is named after the register's number, so FLEET1 appears in the file name.
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("FLEET1(Velmora).ZIP")));
    const QStringList lines = iniLines();
    ASSERT_EQ(lines.size(), 11);
    // The second line keeps the back-up folder, so the choice outlasts the screen; the zip
    // program's two lines are written along with it.
    EXPECT_EQ(lines.at(1), target);
    EXPECT_EQ(lines.at(7), pv().whereami);
    EXPECT_EQ(lines.at(8), QStringLiteral("DEZAR.EXE"));
}

}  // namespace
}  // namespace velmora
