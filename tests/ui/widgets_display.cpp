/*
 * Checks the helpers that build parts of a screen, then the functions that choose a folder. The
 * first group puts controls on the fixture's dialog and works them with keys and clicks or
 * inspects their layout. The second group uses real temporary folders, because the results depend
 * on what exists on disk. The working folder and the program variables belong to the whole
 * process, so the folder fixture puts them back after each test.
 */
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "location_picking.h"
#include "widgets_buttons.h"
#include "widgets_display.h"
#include "widgets_fixture.h"
#include "widgets_layout.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

using DisplayTest = WidgetsTest;

TEST_F(DisplayTest, TheMessageLineShowsWhatTheScreenWritesAndTakesNothingFromTheUser)
{
    auto* box = add(new TextBox);
    QLineEdit* line = add(makeMessageLine(dialog_));
    show();
    EXPECT_EQ(line->objectName(), QStringLiteral("message"));
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_FALSE(line->hasFrame());
    EXPECT_EQ(line->focusPolicy(), Qt::NoFocus);

    line->setText(QStringLiteral("Working..."));
    box->setFocus();
    QTest::mouseClick(line, Qt::LeftButton);
    // The keys are sent straight to the line whether or not it has the focus, so it is the
    // read-only state that has to stop them.
    QTest::keyClicks(line, QStringLiteral("xyz"));
    EXPECT_EQ(line->text(), QStringLiteral("Working..."));
    EXPECT_EQ(QApplication::focusWidget(), box) << "a click on the line leaves the focus where it was";
}

TEST_F(DisplayTest, ADisplayBoxShowsItsValueAndRefusesTyping)
{
    TextBox* box = add(makeDisplayBox(QStringLiteral("location"), QStringLiteral("/srv/updates/"), dialog_));
    show();
    EXPECT_EQ(box->objectName(), QStringLiteral("location"));
    EXPECT_EQ(box->text(), QStringLiteral("/srv/updates/"));
    EXPECT_TRUE(box->isReadOnly());

    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("/srv/updates/"));
    // Read-only holds back the user's editing only; setText from code still goes through.
    box->setText(QStringLiteral("/srv/other/"));
    EXPECT_EQ(box->text(), QStringLiteral("/srv/other/")) << "the screen still sets it";
}

TEST_F(DisplayTest, TheActionRowPutsTheActionAtTheLeftAndCloseAtTheRight)
{
    auto* action = makeButton(QStringLiteral("Save"), u'S', dialog_);
    auto* close = new CloseButton(dialog_);
    QHBoxLayout* row = makeActionRow(action, close);
    // The row has no parent until it is added here. From then on the dialog's layout owns it.
    layout_->addLayout(row);
    // The extra width gives the stretch something to fill. At the natural width the two buttons
    // could be closer than the 100 pixels checked below.
    dialog_->resize(500, dialog_->sizeHint().height());
    show();
    // Action, stretch and close button make three items. The ASSERT comes first because itemAt
    // gives null past the end, and the lines below dereference it.
    ASSERT_EQ(row->count(), 3);
    EXPECT_EQ(row->itemAt(0)->widget(), action);
    EXPECT_NE(row->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(row->itemAt(2)->widget(), close);
    EXPECT_LT(action->geometry().right(), close->geometry().left() - 100) << "the stretch keeps them apart";
}

TEST_F(DisplayTest, AnInlineRowLinesUpWithTheCellsAroundIt)
{
    QWidget* row = add(makeInlineRow(dialog_));
    ASSERT_NE(qobject_cast<QHBoxLayout*>(row->layout()), nullptr);
    EXPECT_EQ(row->parentWidget(), dialog_);
    // A layout's default margins would push the row's controls in from the edges of the
    // neighbouring cells.
    EXPECT_EQ(row->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
}

TEST_F(DisplayTest, TabMovesThroughTheControlsInTheOrderGiven)
{
    // Added in one order, chained in another.
    auto* first = add(new TextBox);
    auto* second = add(new TextBox);
    auto* third = add(new QPushButton(QStringLiteral("Go")));
    // The chain is the reverse of the order in which the controls were added, so the default Tab
    // order cannot pass by chance.
    chainTabOrder({third, second, first});
    show();
    third->setFocus();
    QTest::keyClick(third, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);
    // Going back from the last control checks that the links hold in both directions.
    QTest::keyClick(first, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST(LocationPicking, ThePickerStartsAtTheLocationOnlyWhenItsDriveIsThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.path() + QStringLiteral("/updates/");
    ASSERT_TRUE(QDir().mkpath(existing));
    // The location comes back unchanged even when its last folder is missing, as long as the drive
    // is there. An empty result means no starting folder.
    const struct {
        const char* name;
        QString location;
        QString start;
    } cases[] = {
        {"an existing folder", existing, existing},
        {"a missing folder on an existing drive", dir.path() + QStringLiteral("/gone/"),
         dir.path() + QStringLiteral("/gone/")},
        {"a drive that does not exist", QStringLiteral("Q:\\UPDATES\\"), QString()},
        {"no location", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pickerStartFolder(c.location), c.start);
    }
}

// Gives each test its own temporary folder and restores the working folder and the program
// variables, both of which the tests change.
class ReturnToDataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramVariables();
        saved_ = QDir::currentPath();
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override
    {
        // The working folder is moved out before dir_ is destroyed, since some systems refuse to
        // delete a folder that is in use as the working folder.
        QDir::setCurrent(saved_);
        resetProgramVariables();
    }

    // Creates the folder and returns its path with a closing slash. QDir::currentPath() has none,
    // so the tests append one before comparing.
    QString made(const QString& name) const
    {
        const QString path = dir_.path() + u'/' + name + u'/';
        QDir().mkpath(path);
        return path;
    }

    QTemporaryDir dir_;
    QString saved_;
};

TEST_F(ReturnToDataFolder, TheRegistersFolderBecomesTheWorkingFolderAgain)
{
    pv().datalocation = made(QStringLiteral("FLEET1"));
    // Moving away first matters, as the check would otherwise prove nothing if the working folder
    // were already the right one.
    QDir::setCurrent(made(QStringLiteral("elsewhere")));
    returnToDataFolder();
    EXPECT_EQ(QDir::currentPath() + u'/', pv().datalocation);
}

TEST_F(ReturnToDataFolder, AMissingRegisterFolderLeavesTheWorkingFolderAlone)
{
    const QString elsewhere = made(QStringLiteral("elsewhere"));
    QDir::setCurrent(elsewhere);
    // No register, or one on a server, names no folder, even where a
    // folder of that name is at hand.
    const QString server = QStringLiteral("postgresql://fleet@db/velmora?schema=north");
    // The names are created below the current working folder, so code that took them as relative
    // paths would find them and move. The slashes in the server text make mkpath build several
    // nested folders.
    for (const QString& relative : {QStringLiteral("MULTIPLE"), server})
        ASSERT_TRUE(QDir(elsewhere).mkpath(relative));
    // The working folder is not set again between rounds, so each value has to leave it alone for
    // the rest to pass.
    for (const QString& data :
         {dir_.path() + QStringLiteral("/gone/"), QString(), QStringLiteral("MULTIPLE"), server}) {
        SCOPED_TRACE(data.toStdString());
        pv().datalocation = data;
        returnToDataFolder();
        EXPECT_EQ(QDir::currentPath() + u'/', elsewhere);
    }
}

}  // namespace
}  // namespace velmora::test
