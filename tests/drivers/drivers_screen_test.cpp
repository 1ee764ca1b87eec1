/*
 * Tests the screen that lists the drivers, with its two memo boxes and its buttons for adding,
 * editing and deleting. The screen is built without being handed the fixture's table; veldrive
 * fills the rows before the screen opens and shows afterwards what was stored. Text typed in a
 * memo box is stored when the box is left, so the tests move the focus or close the screen before
 * they look. Answers to messages and steps for the entry screens are queued before the click that
 * needs them.
 */
#include <QPushButton>
#include <QTableView>

#include <gmock/gmock.h>

#include "driver_entry.h"
#include "drivers.h"
#include "drivers_fixture.h"
#include "drivers_model.h"
#include "modal_steps.h"
#include "widgets_access_keys.h"
#include "widgets_edit_box.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;

class DriversScreenTest : public DriversTest {
protected:
    // Replaces the screen of an earlier call, so references to that one or its widgets must not be
    // used afterwards.
    DRIVERS& open()
    {
        screen = std::make_unique<DRIVERS>();
        showActive(*screen);
        return *screen;
    }
    void TearDown() override
    {
        // The screen goes while the register is still in place, as the base class takes the table
        // and the folder away.
        screen.reset();
        DriversTest::TearDown();
    }
    QString cell(int row, int column) const
    {
        return screen->model()->data(screen->model()->index(row, column), Qt::DisplayRole).toString();
    }
    // Takes only the row from the list's current index and reads column 0, so the name is right
    // whichever column is current.
    QString currentName() const { return cell(screen->list()->currentIndex().row(), 0); }

    std::unique_ptr<DRIVERS> screen;
};

TEST_F(DriversScreenTest, ListsDriversInNameOrderAndShowsTheFirstDriversBoxes)
{
    // ZED is added first, so a list in the order of adding would show him on top.
    addDriver({"ZED", "Z1", "", ""});
    addDriver({"ADAMS", "A1", "first line\nsecond", "note"});
    DRIVERS& s = open();
    EXPECT_EQ(s.objectName(), QStringLiteral("DRIVERS"));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Drivers"));
    QStringList headers;
    for (int c = 0; c < s.model()->columnCount(); ++c)
        headers << s.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Driver"), QStringLiteral("Licence No."),
                                    QStringLiteral("Convictions"), QStringLiteral("Comments")}));
    ASSERT_EQ(s.model()->rowCount(), 2);
    // The list shows just the first line of a memo, "first line", while the box further down holds
    // both lines.
    EXPECT_EQ((QStringList{cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3)}),
              (QStringList{QStringLiteral("ADAMS"), QStringLiteral("A1"), QStringLiteral("first line"),
                           QStringLiteral("note")}));
    EXPECT_EQ(cell(1, 0), QStringLiteral("ZED"));
    EXPECT_TRUE(s.list()->hasFocus());
    EXPECT_EQ(s.convictionsBox()->toPlainText(), QStringLiteral("first line\nsecond"));
    EXPECT_EQ(s.commentsBox()->toPlainText(), QStringLiteral("note"));
    EXPECT_EQ(s.addButton()->text(), QStringLiteral("&Add Driver"));
    EXPECT_EQ(s.editButton()->text(), QStringLiteral("&Edit Driver"));
    EXPECT_EQ(s.deleteButton()->text(), QStringLiteral("&Delete Driver"));
}

TEST_F(DriversScreenTest, AnEmptyRegisterTakesNoTypingInTheBoxesUntilThereIsADriver)
{
    DRIVERS& s = open();
    for (EditBox* box : {s.convictionsBox(), s.commentsBox()}) {
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("lost"));
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->toPlainText(), QString());
    }
    // Leaves the box while there is still no driver, so the storing on leaving meets an empty
    // table.
    s.list()->setFocus();
    addDriver({"ADAMS"});
    veldrive->setOrder(QStringLiteral("VELDRIV1"));
    // Destroyed first here, because open() alone would build the second screen while the first one
    // still exists.
    screen.reset();
    DRIVERS& again = open();
    EXPECT_FALSE(again.convictionsBox()->isReadOnly());
    EXPECT_FALSE(again.commentsBox()->isReadOnly());
}

TEST_F(DriversScreenTest, TheLicenceColumnShowsAWholeLicenceNumber)
{
    addDriver({"ADAMS", "MORGA657054SM9IJ", "", ""});
    DRIVERS& s = open();
    const int licence = s.list()->fontMetrics().horizontalAdvance(QStringLiteral("MORGA657054SM9IJ"));
    // Measured in the list's own font. The column has to be wider than the 16 characters
    // themselves, as a cell also needs room at its edges.
    EXPECT_GT(s.list()->columnWidth(1), licence);
}

TEST_F(DriversScreenTest, MemoColumnsShowAtMost250CharactersOfTheFirstLine)
{
    addDriver({"ADAMS", "", "", ""});
    // Writes to ADAMS, the record addDriver() left current. The first line has 300 characters, so
    // it is cut at 250 before the line break is reached.
    veldrive->replace(QStringLiteral("CONVICTS"), QString(300, u'c') + QStringLiteral("\nnext"));
    open();
    EXPECT_EQ(cell(0, 2), QString(250, u'c'));
}

TEST_F(DriversScreenTest, MovingToAnotherRowShowsThatDriversBoxes)
{
    addDriver({"ADAMS", "", "a convicts", "a comments"});
    addDriver({"BROWN", "", "b convicts", "b comments"});
    DRIVERS& s = open();
    QTest::keyClick(s.list(), Qt::Key_Down);
    EXPECT_EQ(s.convictionsBox()->toPlainText(), QStringLiteral("b convicts"));
    EXPECT_EQ(s.commentsBox()->toPlainText(), QStringLiteral("b comments"));
}

TEST_F(DriversScreenTest, TextTypedInABoxIsStoredForTheCurrentDriverWhenTheBoxIsLeft)
{
    addDriver({"ADAMS"});
    addDriver({"BROWN"});
    DRIVERS& s = open();
    // Moves to the second row, so that text stored for the first driver by mistake would show up
    // in the columns below.
    QTest::keyClick(s.list(), Qt::Key_Down);
    s.convictionsBox()->setFocus();
    QTest::keyClicks(s.convictionsBox(), QStringLiteral("50% \"over\""));
    // Moving to this box is what stores the convictions, and moving on to the list stores the
    // comment.
    s.commentsBox()->setFocus();
    QTest::keyClicks(s.commentsBox(), QStringLiteral("note"));
    s.list()->setFocus();
    EXPECT_THAT(column("CONVICTS"), ElementsAre(QString(), QStringLiteral("50% \"over\"")));
    EXPECT_THAT(column("COMMENTS"), ElementsAre(QString(), QStringLiteral("note")));
    // Storing must not send the list back to its first row, and the cell checked next must show
    // the new text without the screen being opened again.
    EXPECT_EQ(currentName(), QStringLiteral("BROWN"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("50% \"over\""));
}

TEST_F(DriversScreenTest, ABoxLeftByClosingTheScreenIsStored)
{
    addDriver({"ADAMS"});
    DRIVERS& s = open();
    s.commentsBox()->setFocus();
    QTest::keyClicks(s.commentsBox(), QStringLiteral("late"));
    // The focus is still in the box when the screen closes, so the closing itself has to store the
    // text.
    QTest::keyClick(s.commentsBox(), Qt::Key_Escape);
    EXPECT_FALSE(s.isVisible());
    EXPECT_THAT(column("COMMENTS"), ElementsAre(QStringLiteral("late")));
}

// One deletion: the row chosen in name order, the answer to the question, the names left and the
// driver current afterwards.
struct Deletion {
    int row;
    Answer answer;
    QStringList left;
    const char* current;
};

class DriversDeleteTest : public DriversScreenTest, public ::testing::WithParamInterface<Deletion> {};

TEST_P(DriversDeleteTest, AsksAndMakesThePreviousDriverCurrent)
{
    const Deletion& d = GetParam();
    addDriver({"ADAMS"});
    addDriver({"BROWN"});
    addDriver({"CLARK"});
    DRIVERS& s = open();
    s.list()->setCurrentIndex(s.model()->index(d.row, 0));
    scripted.answers.push_back(d.answer);
    // Only Yes leads to the second message, so only then is a second answer needed.
    if (d.answer == Answer::Yes)
        scripted.answers.push_back(Answer::Ok);  // "Driver Deleted"
    s.deleteButton()->click();
    ASSERT_GE(scripted.messages.size(), 1);
    expectMessage(scripted.messages[0], "Are You Sure", "Delete Driver", Buttons::YesNo);
    if (d.answer == Answer::Yes) {
        ASSERT_EQ(scripted.messages.size(), 2);
        expectMessage(scripted.messages[1], "Driver Deleted", "Done", Buttons::Ok);
    } else {
        EXPECT_EQ(scripted.messages.size(), 1);
    }
    EXPECT_EQ(column("NAMEREF"), d.left);
    EXPECT_EQ(currentName(), QString::fromLatin1(d.current));
    EXPECT_TRUE(s.list()->hasFocus());
}

// After a deletion the driver above becomes current: without CLARK in row 2 it is BROWN, without
// BROWN in row 1 it is ADAMS. Row 0 has nobody above it, so the new first driver, BROWN, takes
// over. After No the row stays where it was.
INSTANTIATE_TEST_SUITE_P(Cases, DriversDeleteTest,
                         ::testing::Values(Deletion{1, Answer::No, {"ADAMS", "BROWN", "CLARK"}, "BROWN"},
                                           Deletion{2, Answer::Yes, {"ADAMS", "BROWN"}, "BROWN"},
                                           Deletion{1, Answer::Yes, {"ADAMS", "CLARK"}, "ADAMS"},
                                           Deletion{0, Answer::Yes, {"BROWN", "CLARK"}, "BROWN"}));

TEST_F(DriversScreenTest, EditAndDeleteOnAnEmptyListDoNothing)
{
    DRIVERS& s = open();
    // No step is queued, as no screen is expected; seen() staying empty shows that Edit did not
    // open one.
    ModalSteps steps;
    s.editButton()->click();
    s.deleteButton()->click();
    EXPECT_TRUE(steps.seen().isEmpty());
    EXPECT_TRUE(scripted.messages.isEmpty());
    EXPECT_EQ(veldrive->recordCount(), 0);
}

TEST_F(DriversScreenTest, AddedDriverIsListedAndCurrent)
{
    addDriver({"MILLER"});
    DRIVERS& s = open();
    ModalSteps steps;
    // Has to be queued before the click on Add, which returns only when the entry screen has
    // closed. The step fills in and saves that screen from within.
    steps.then(QStringLiteral("ADDDRIVER"), [](QWidget& shown) {
        auto& entry = as<DriverEntryScreen>(shown);
        entry.nameBox()->setText(QStringLiteral("ADAMS"));
        entry.saveButton()->click();
    });
    s.addButton()->click();
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("ADDDRIVER")});
    // ADAMS sorts before MILLER, so the new driver takes row 0 and the one that was current moves
    // down to row 1.
    EXPECT_THAT(column("NAMEREF"), ElementsAre(QStringLiteral("ADAMS"), QStringLiteral("MILLER")));
    EXPECT_EQ(currentName(), QStringLiteral("ADAMS"));
    // The screen is not reactivated offscreen once the entry screen closes;
    // the list is the widget that takes the focus when it is.
    EXPECT_EQ(s.focusWidget(), s.list());
}

TEST_F(DriversScreenTest, EditOpensOnTheCurrentDriverAndTheListShowsTheChange)
{
    addDriver({"ADAMS"});
    addDriver({"BROWN", "OLD"});
    DRIVERS& s = open();
    QTest::keyClick(s.list(), Qt::Key_Down);
    ModalSteps steps;
    steps.then(QStringLiteral("EDITDRIVER"), [](QWidget& shown) {
        auto& entry = as<DriverEntryScreen>(shown);
        // Checked inside the step, while the entry screen is open: the driver loaded is the one
        // current in the list, not the first in the table.
        EXPECT_EQ(entry.nameBox()->text(), QStringLiteral("BROWN"));
        entry.licenceBox()->setText(QStringLiteral("NEW"));
        entry.saveButton()->click();
    });
    s.editButton()->click();
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("EDITDRIVER")});
    // Read from the same screen that was open all along, so the list must have taken in the change
    // when the entry screen closed.
    EXPECT_EQ(cell(1, 1), QStringLiteral("NEW"));
    EXPECT_EQ(currentName(), QStringLiteral("BROWN"));
}

TEST_F(DriversScreenTest, NoAccessKeyIsSharedOnTheScreen)
{
    // The empty table has to come first, because the driver added in the second round stays. Both
    // states are tested since the memo boxes are read-only without a driver.
    for (const bool withDriver : {false, true}) {
        if (withDriver)
            addDriver({"ADAMS", "A1", "", ""});
        DRIVERS& s = open();
        EXPECT_THAT(sharedAccessKeys(&s), ::testing::IsEmpty()) << withDriver;
    }
}

}  // namespace
}  // namespace velmora::test
