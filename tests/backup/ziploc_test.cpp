/*
 * Checks the dialog that sets where the zip program is, and zipProgramReady(), which opens that
 * dialog when it finds no program. A chosen path goes from the scripted file chooser into two
 * read-only boxes, and on Save from there to pv() and the ini writer. SetUp replaces that writer
 * with one that records into iniWrites, so the tests can tell a change held in memory from one
 * that was written out.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "get_datalocation.h"
#include "modal_steps.h"
#include "program_variables.h"
#include "qt_print.h"
#include "scripted_ui.h"
#include "temp_root.h"
#include "widgets_buttons.h"
#include "widgets_text_box.h"
#include "ziploc.h"

namespace velmora {
namespace {

class ZiplocTest : public test::TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        pv().datalocation = folder(QStringLiteral("VELDATA/AB12"));
        // Both settings are joined into one string at the moment of the call, so a write made
        // before both had their new values would show up in the list.
        setIniWriter([this] {
            iniWrites << pv().zippath + u'|' + pv().zipexe;
            return true;
        });
    }
    void TearDown() override
    {
        // The writer captures this, so it is taken out before the fixture is destroyed. Left in
        // place, it could be called later with a dangling pointer.
        setIniWriter({});
        TempRootTest::TearDown();
    }

    // Creates an empty file, because these tests need a program that exists, not one that runs.
    // ASSERT_TRUE returns from this helper only, so a calling test carries on after a failure
    // here.
    static void touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    test::ScriptedUi ui;
    QStringList iniWrites;
};

TEST_F(ZiplocTest, ShowsTheCurrentSettingsAndTheExplanations)
{
    pv().zippath = QStringLiteral("/opt/zip/");
    pv().zipexe = QStringLiteral("DEZAR.EXE");
    ZIPLOC screen;
    EXPECT_EQ(screen.objectName(), QStringLiteral("ZIPLOC"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Location of DEZAR Program"));
    EXPECT_TRUE(screen.messageLine()->text().isEmpty());
    EXPECT_EQ(screen.locationBox()->text(), QStringLiteral("/opt/zip/"));
    EXPECT_EQ(screen.fileNameBox()->text(), QStringLiteral("DEZAR.EXE"));
    EXPECT_TRUE(screen.locationBox()->isReadOnly());
    EXPECT_TRUE(screen.fileNameBox()->isReadOnly());
    EXPECT_EQ(screen.saveButton()->text(), QStringLiteral("&Save"));
    EXPECT_EQ(screen.chooseButton()->text(), QStringLiteral("..."));
    // The labels are looked up by their text alone, so their order and object names don't matter
    // here.
    QStringList labels;
    for (const QLabel* label : screen.findChildren<QLabel*>())
        labels << label->text();
    for (const QString& text : {
             QStringLiteral("Location of DEZAR Program"),
             QStringLiteral("Location of Executable"),
             QStringLiteral("File Name"),
             QStringLiteral("Velmora Needs to know where the DEZAR program is located before documents CAN BE ISSUED "
                            "ELECTRONICALLY."),
             QStringLiteral("The program must be compatible with DEZAR version 2.31 calling conventions\r\n"
                            "IF NOT AVAILABLE - TRY USING A BATCH FILE TO 'CONVERT'. IF AN ALTERNATIVE PROGRAM IS "
                            "USED CARE SHOULD BE TAKEN TO SELECT ONE THAT CAN:"),
             QStringLiteral("1) Store long filenames.\r\nand\r\n2) Allow use of a specified file list."),
         })
        EXPECT_TRUE(labels.contains(text)) << text.toStdString();
}

// The path is cut after its last slash, backslash or drive colon, and the separator stays with the
// folder: "A:ZIP.EXE" gives "A:" and "ZIP.EXE". Joining the two boxes therefore gives back the
// chosen path.
TEST_F(ZiplocTest, AChosenFileIsSplitIntoItsFolderAndItsName)
{
    const struct {
        QString chosen;
        QString location;
        QString name;
    } cases[] = {
        {QStringLiteral("/opt/tools/DEZAR.EXE"), QStringLiteral("/opt/tools/"), QStringLiteral("DEZAR.EXE")},
        {QStringLiteral("C:\\PROG\\ZIPIT.BAT"), QStringLiteral("C:\\PROG\\"), QStringLiteral("ZIPIT.BAT")},
        {QStringLiteral("A:ZIP.EXE"), QStringLiteral("A:"), QStringLiteral("ZIP.EXE")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        ZIPLOC screen;
        ui.files = {c.chosen};
        // Starting each case away from the data folder makes the currentPath() check below
        // meaningful: the chooser button has to bring the program back there.
        QDir::setCurrent(root());
        screen.chooseButton()->click();
        EXPECT_EQ(screen.locationBox()->text(), c.location);
        EXPECT_EQ(screen.fileNameBox()->text(), c.name);
        // QDir leaves off the trailing slash that datalocation carries, so it is added for the
        // comparison.
        EXPECT_EQ(QDir::currentPath() + u'/', pv().datalocation);
    }
    EXPECT_EQ(ui.fileCaptions.value(0), QStringLiteral("Directory"));
    EXPECT_EQ(ui.fileAcceptLabels.value(0), QStringLiteral("Select"));
    // Choosing fills the boxes only. Without Save the setting stays as it was, even after three
    // choices.
    EXPECT_TRUE(pv().zippath.isEmpty());
}

TEST_F(ZiplocTest, SaveKeepsTheBoxesAndTheCloseButtonDoesNot)
{
    pv().zippath = QStringLiteral("/old/");
    pv().zipexe = QStringLiteral("OLD.EXE");
    {
        // The inner block destroys the screen before the settings are compared, so this also
        // covers anything done while it is being destroyed.
        ZIPLOC screen;
        ui.files = {QStringLiteral("/new/DEZAR.EXE")};
        screen.chooseButton()->click();
        screen.closeButton()->click();
        EXPECT_EQ(screen.result(), QDialog::Rejected);
    }
    EXPECT_EQ(pv().zippath, QStringLiteral("/old/"));
    EXPECT_TRUE(iniWrites.isEmpty());
    {
        ZIPLOC screen;
        ui.files = {QStringLiteral("/new/DEZAR.EXE")};
        screen.chooseButton()->click();
        ui.files = {QString()};  // a cancelled chooser keeps the boxes
        screen.chooseButton()->click();
        screen.saveButton()->click();
        EXPECT_EQ(screen.result(), QDialog::Accepted);
    }
    EXPECT_EQ(pv().zippath, QStringLiteral("/new/"));
    EXPECT_EQ(pv().zipexe, QStringLiteral("DEZAR.EXE"));
    // Comparing the whole list shows that Save wrote once, with both new values already in pv().
    EXPECT_EQ(iniWrites, QStringList{QStringLiteral("/new/|DEZAR.EXE")});
}

TEST_F(ZiplocTest, TheZipProgramTestTakesTheProgramFoldersCopyWhenTheSettingIsMissing)
{
    const QString tools = folder(QStringLiteral("tools"));
    touch(tools + QStringLiteral("MYZIP.EXE"));
    touch(pv().whereami + QStringLiteral("DEZAR.EXE"));
    // The first row keeps a setting whose file exists, although the program folder has a DEZAR.EXE
    // too. The second has no setting, and the third names a file that was never created. Both of
    // those end up with the program folder's copy.
    const struct {
        QString zippath, zipexe;
        QString expectedPath, expectedExe;
    } cases[] = {
        {tools, QStringLiteral("MYZIP.EXE"), tools, QStringLiteral("MYZIP.EXE")},
        {QString(), QString(), pv().whereami, QStringLiteral("DEZAR.EXE")},
        {tools, QStringLiteral("GONE.EXE"), pv().whereami, QStringLiteral("DEZAR.EXE")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zipexe.toStdString());
        pv().zippath = c.zippath;
        pv().zipexe = c.zipexe;
        EXPECT_TRUE(zipProgramReady(QStringLiteral("Can't back-up Without DEZAR")));
        EXPECT_EQ(pv().zippath, c.expectedPath);
        EXPECT_EQ(pv().zipexe, c.expectedExe);
    }
    EXPECT_TRUE(ui.messages.isEmpty());
    // The fallback changes pv() only: the user sees no message and nothing goes to the ini writer.
    EXPECT_TRUE(iniWrites.isEmpty());
}

TEST_F(ZiplocTest, WithoutAnyZipProgramTheUserIsToldAndTheLocationScreenOpens)
{
    ui.answers.assign(2, Answer::Ok);  // one Ok for each message below
    const QString tools = folder(QStringLiteral("tools"));
    touch(tools + QStringLiteral("ZIPIT.BAT"));
    for (const bool chooses : {false, true}) {
        SCOPED_TRACE(chooses);
        // Both settings are emptied on each pass, and this test puts no DEZAR.EXE in the program
        // folder, so neither the setting nor the fallback can supply a program.
        pv().zippath.clear();
        pv().zipexe.clear();
        ui.messages.clear();
        test::ModalSteps steps;
        // The step is queued first because zipProgramReady() does not return until the screen it
        // opens has been closed.
        steps.then(QStringLiteral("ZIPLOC"), [&](QWidget& shown) {
            auto& screen = test::as<ZIPLOC>(shown);
            if (!chooses) {
                screen.closeButton()->click();
                return;
            }
            ui.files = {tools + QStringLiteral("ZIPIT.BAT")};
            screen.chooseButton()->click();
            screen.saveButton()->click();
        });
        // Closing the screen without a choice gives false. Saving an existing ZIPIT.BAT gives
        // true, so the result matches the loop variable.
        EXPECT_EQ(zipProgramReady(QStringLiteral("Can't back-up Without DEZAR")), chooses);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Velmora Needs to know the location of the DEZAR program"));
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Can't back-up Without DEZAR"));
        EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
        EXPECT_EQ(ui.lastMessage().icon, Icon::Exclamation);
        EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("ZIPLOC")});
    }
    EXPECT_EQ(pv().zippath + pv().zipexe, tools + QStringLiteral("ZIPIT.BAT"));
}

}  // namespace
}  // namespace velmora
