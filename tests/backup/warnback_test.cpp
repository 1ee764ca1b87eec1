/*
 * Exercises the back-up reminder dialog against a VELPM table created in a temporary folder. Each
 * test that opens a screen hands it that table, and the Ok tests then look at both places where
 * the choice is kept: backupwarning in memory and the BK flag in the table. SetUp turns both on,
 * so finding them off proves that the dialog cleared them.
 */
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "program_variables.h"
#include "schema.h"
#include "system_codes.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"
#include "warnback.h"

namespace velmora {
namespace {

class WarnbackTest : public test::TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        velpm = createTableFile(tablePath(folder(QStringLiteral("reg")), QStringLiteral("VELPM")),
                                schema::registerTable(QStringLiteral("VELPM")).def());
        SETFLAGBYREF(*velpm, "0", "BK", true);
        pv().backupwarning = true;
    }
    // Kept in the fixture so that it outlives the screens, which are locals of the tests and take
    // it by reference.
    std::unique_ptr<Table> velpm;
};

TEST_F(WarnbackTest, TextSaysSinceWhenWhenADateIsStored)
{
    EXPECT_EQ(WARNBACK::reminderText(QStringLiteral("01/12/2026")),
              QStringLiteral("This project has not been backed up since 01/12/2026.\r\n\r\n"
                             "You should back it up as soon as possible.\r\n\r\n"
                             "The back-up and restore features can be selected from the utilities menu.\r\n"));
    // With no date the sentence ends at "backed up" and the word "since" goes too. Only the
    // opening is compared.
    EXPECT_TRUE(
        WARNBACK::reminderText(QString()).startsWith(QStringLiteral("This project has not been backed up.\r\n")));
}

TEST_F(WarnbackTest, ShowsCaptionTextAndAClearBoxWithOkFocused)
{
    WARNBACK screen(*velpm, QString());
    screen.show();
    // Queued show and activation events have to run before hasFocus() below can be true.
    QApplication::processEvents();
    EXPECT_EQ(screen.objectName(), QStringLiteral("WARNBACK"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Back Up Not Done"));
    EXPECT_EQ(screen.dontShowAgain()->text().remove(u'&'), QStringLiteral("Don't show me this again"));
    EXPECT_FALSE(screen.dontShowAgain()->isChecked());
    EXPECT_EQ(screen.okButton()->text().remove(u'&'), QStringLiteral("Ok"));
    EXPECT_TRUE(screen.okButton()->hasFocus());
    auto* text = screen.findChild<QPlainTextEdit*>(QStringLiteral("reminder"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
}

TEST_F(WarnbackTest, OkWithTheBoxTickedSwitchesTheReminderOff)
{
    WARNBACK screen(*velpm, QString());
    screen.dontShowAgain()->setChecked(true);
    screen.okButton()->click();
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_FALSE(pv().backupwarning);
    EXPECT_FALSE(GETFLAGBYREF(*velpm, "0", "BK"));
}

TEST_F(WarnbackTest, OkWithTheBoxClearKeepsTheReminder)
{
    WARNBACK screen(*velpm, QString());
    screen.okButton()->click();
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_TRUE(pv().backupwarning);
    EXPECT_TRUE(GETFLAGBYREF(*velpm, "0", "BK"));
}

TEST_F(WarnbackTest, AltDTicksTheBox)
{
    WARNBACK screen(*velpm, QString());
    screen.show();
    QApplication::setActiveWindow(&screen);
    QTest::keyClick(&screen, Qt::Key_D, Qt::AltModifier);
    // Qt animates a click made by an access key, so the tick can land after keyClick() returns.
    // qWaitFor() keeps the event loop running until then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.dontShowAgain()->isChecked(); }));
}

}  // namespace
}  // namespace velmora
