/*
 * Drives the CHECKUPDATELOCATION dialog through its buttons and checks what ends up in its box, in
 * pv().updatelocation and in the INI file. The picker and Clear change the box alone; Save carries
 * the box into the setting and the file, and leaving by the close button or Esc keeps the old
 * setting. Picker answers are queued in ui.folders before the click that uses them. One test joins
 * the dialog to READ_INIFILE and checkLocalUpdate, following the saved value into the next start.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include "checkupdatelocation.h"
#include "get_datalocation.h"
#include "ini_file.h"
#include "local_update_check.h"
#include "modal_steps.h"
#include "qt_print.h"
#include "update_fixture.h"
#include "widgets_access_keys.h"
#include "widgets_buttons.h"
#include "widgets_text_box.h"

namespace velmora {
namespace {

const QString title = QStringLiteral("Location to Check for System Updates");

class CheckUpdateLocationTest : public test::UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        pv().datalocation = folder(QStringLiteral("VELDATA/AB12"));
        // The tests that read the INI file back after Save rely on this writer being installed.
        setIniWriter(UPDATE_INIFILE);
    }
    void TearDown() override
    {
        setIniWriter({});
        UpdateTest::TearDown();
    }

    // The INI file's lines as written.
    QStringList iniLines() const
    {
        QFile file(pv().inifile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Empty lines are kept, and a line end after the last line would add an empty element. The
        // eleven elements expected after Save therefore mean ten line ends, with line eleven
        // closing the file.
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    }
};

TEST_F(CheckUpdateLocationTest, ShowsTheSettingInADisplayOnlyBox)
{
    pv().updatelocation = QStringLiteral("/net/updates/");
    CHECKUPDATELOCATION screen;
    EXPECT_EQ(screen.objectName(), QStringLiteral("CHECKUPDATELOCATION"));
    EXPECT_EQ(screen.windowTitle(), title);
    EXPECT_TRUE(screen.messageLine()->text().isEmpty());
    EXPECT_EQ(screen.locationBox()->text(), QStringLiteral("/net/updates/"));
    EXPECT_TRUE(screen.locationBox()->isReadOnly());
    EXPECT_EQ(screen.chooseButton()->text(), QStringLiteral("..."));
    EXPECT_EQ(screen.clearButton()->text(), QStringLiteral("Clear"));
    EXPECT_EQ(screen.saveButton()->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(screen.closeButton()->text().isEmpty());
    int titled = 0;
    for (const QLabel* label : screen.findChildren<QLabel*>())
        titled += label->text() == title ? 1 : 0;
    EXPECT_EQ(titled, 2) << "the heading and the box's label";
}

// The start folder is passed on even when the folder itself is missing, as long as its drive
// exists; otherwise the picker gets an empty start. ui.folders stays empty here, which stands for
// a cancelled picker.
TEST_F(CheckUpdateLocationTest, ThePickerStartsInTheBoxsFolderWhenItsDriveExists)
{
    const QString existing = folder(QStringLiteral("share/updates"));
    const struct {
        const char* name;
        QString box;
        QString start;
    } cases[] = {
        {"an existing folder", existing, existing},
        {"a missing folder on an existing drive", root() + QStringLiteral("gone/"), root() + QStringLiteral("gone/")},
        {"a drive that does not exist", QStringLiteral("Q:\\UPDATES\\"), QString()},
        {"an empty box", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pv().updatelocation = c.box;
        ui.folderStarts.clear();
        CHECKUPDATELOCATION screen;
        // Moves away from datalocation first, so that the last check in the loop shows the click
        // itself made it the current folder.
        QDir::setCurrent(root());
        screen.chooseButton()->click();
        // A list of one entry also shows that the picker opened once; an empty start still counts
        // as an entry.
        EXPECT_EQ(ui.folderStarts, QStringList{c.start});
        EXPECT_EQ(screen.locationBox()->text(), c.box) << "a cancelled picker keeps the box";
        EXPECT_EQ(QDir::currentPath() + u'/', pv().datalocation);
    }
    EXPECT_EQ(ui.folderCaptions.value(0), title);
}

// The separator is added only where it is missing: "/net/updates/" stays as it is, "/net/other"
// becomes "/net/other/". One dialog takes both picks, so the second also has to replace the first.
TEST_F(CheckUpdateLocationTest, APickedFolderReplacesTheBoxWithItsTrailingSeparator)
{
    pv().updatelocation = QStringLiteral("/old/");
    CHECKUPDATELOCATION screen;
    for (const auto& [picked, shown] : {
             std::pair{QStringLiteral("/net/updates/"), QStringLiteral("/net/updates/")},
             std::pair{QStringLiteral("/net/other"), QStringLiteral("/net/other/")},
         }) {
        ui.folders = {picked};
        screen.chooseButton()->click();
        EXPECT_EQ(screen.locationBox()->text(), shown);
    }
    EXPECT_EQ(pv().updatelocation, QStringLiteral("/old/")) << "nothing is kept before Save";
}

TEST_F(CheckUpdateLocationTest, SaveKeepsTheBoxInLineElevenOfTheIniFile)
{
    pv().updatelocation = QStringLiteral("/old/");
    CHECKUPDATELOCATION screen;
    ui.folders = {updates};
    screen.chooseButton()->click();
    screen.saveButton()->click();
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_EQ(pv().updatelocation, updates);
    const QStringList lines = iniLines();
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.at(10), updates);
    // Emptied so that the value expected below can only come from the file.
    pv().updatelocation.clear();
    READ_INIFILE();
    EXPECT_EQ(pv().updatelocation, updates);
}

TEST_F(CheckUpdateLocationTest, TheCloseButtonAndEscLeaveWithoutSaving)
{
    pv().updatelocation = QStringLiteral("/old/");
    {
        CHECKUPDATELOCATION screen;
        screen.clearButton()->click();
        screen.closeButton()->click();
        EXPECT_EQ(screen.result(), QDialog::Rejected);
    }
    // The steps are queued before the dialog is shown, because the modal call does not return
    // until the dialog has been closed.
    test::ModalSteps steps;
    steps.then(QStringLiteral("CHECKUPDATELOCATION"), [&](QWidget& shown) {
        auto& screen = test::as<CHECKUPDATELOCATION>(shown);
        screen.clearButton()->click();
        QTest::keyClick(&screen, Qt::Key_Escape);
    });
    showCheckUpdateLocation();
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("CHECKUPDATELOCATION")});
    EXPECT_EQ(pv().updatelocation, QStringLiteral("/old/"));
    // The file's absence shows that leaving wrote nothing, not just that the old value was written
    // again.
    EXPECT_FALSE(QFile::exists(pv().inifile));
}

// Cleared and saved, the setting is empty at the next start, so the check
// there no longer hands over to the newer program.
TEST_F(CheckUpdateLocationTest, ClearingAndSavingSwitchesTheCheckOffFromTheNextStart)
{
    const QDateTime running(QDate(2026, 3, 10), QTime(14, 30, 0));
    writeFile(pv().whereami + QStringLiteral("Velmora.EXE"), "running", running);
    writeFile(updates + QStringLiteral("Velmora.EXE"), "update", running.addDays(1));
    writeUpdater();
    pv().updatelocation = updates;
    // The placeholder "not read" has to be replaced by READ_INIFILE, so a value left in memory
    // cannot pass for one read from the file.
    const auto nextStart = [this] {
        pv().updatelocation = QStringLiteral("not read");
        READ_INIFILE();
        return ends(checkLocalUpdate);
    };
    {
        // Saving without a change comes first as the counter-check: these files do lead to a
        // hand-over, so the later refusal is due to the cleared setting.
        CHECKUPDATELOCATION screen;
        screen.saveButton()->click();
    }
    EXPECT_TRUE(nextStart()) << "saved as it was, the check still hands over";
    // Removes the traces of the first hand-over, which would otherwise be taken for a second one
    // below.
    QFile::remove(pv().whereami + QStringLiteral("Velmora.PAR"));
    starts.clear();
    {
        CHECKUPDATELOCATION screen;
        screen.clearButton()->click();
        EXPECT_TRUE(screen.locationBox()->text().isEmpty());
        screen.saveButton()->click();
    }
    // The default "missing" tells a file without a line eleven from one whose line eleven is
    // empty.
    EXPECT_EQ(iniLines().value(10, QStringLiteral("missing")), QString());
    EXPECT_FALSE(nextStart());
    EXPECT_TRUE(pv().updatelocation.isEmpty());
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_FALSE(handOff().has_value());
}

TEST_F(CheckUpdateLocationTest, NoAccessKeyIsCarriedTwice)
{
    CHECKUPDATELOCATION screen;
    EXPECT_THAT(sharedAccessKeys(&screen), ::testing::IsEmpty());
}

}  // namespace
}  // namespace velmora
