/*
 * Tests the driver picker in two ways: built directly over the drivers register to read its list,
 * captions and opening highlight, and run modally through showSelDriver, which hands back the name
 * taken or an empty string. The modal cases go through pick, which queues what to do before the
 * screen opens, because the call holds the test until the picker closes. Row numbers in the cases
 * count within the sorted list, not in the order the drivers were added.
 */
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include <gmock/gmock.h>

#include "drivers_fixture.h"
#include "modal_steps.h"
#include "seldriver.h"
#include "widgets_buttons.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;

class SelDriverTest : public DriversTest {
protected:
    // Sorted, the rows are 0 ADAMS, 1 BROWN, 2 SMITH and 3 SMITHSON, and the cases rely on these
    // positions.
    void addDrivers()
    {
        // Appended out of order: the list follows the names.
        for (const char* name : {"SMITHSON", "ADAMS", "SMITH", "BROWN"})
            addDriver({name});
    }

    static QStringList listed(const SELDRIVER& picker)
    {
        QStringList names;
        for (int row = 0; row < picker.list()->rowCount(); ++row)
            names << picker.list()->item(row, 0)->text();
        return names;
    }
    static QString highlighted(const SELDRIVER& picker)
    {
        // The current item is null when no cell is current; the empty string lets a comparison
        // fail instead of crashing the test.
        const QTableWidgetItem* item = picker.list()->currentItem();
        return item ? item->text() : QString();
    }

    // Opens the picker modally and lets act work on it; returns what it took.
    QString pick(const char* passed, std::function<void(SELDRIVER&)> act)
    {
        // The step has to be queued before the modal call, and act must end by closing the picker
        // or the call never returns.
        ModalSteps steps;
        steps.then(QStringLiteral("SELDRIVER"), [&](QWidget& screen) { act(as<SELDRIVER>(screen)); });
        return showSelDriver(*veldrive, QString::fromUtf8(passed), nullptr);
    }
};

TEST_F(SelDriverTest, ListsEveryDriverInNameOrderUnderOneHeading)
{
    addDrivers();
    // goTop lands on ADAMS although SMITHSON was appended first, so the table has to be in name
    // order here.
    veldrive->goTop();
    veldrive->deleteRecord();  // ADAMS, deleted: never listed
    SELDRIVER picker(*veldrive, QString());
    EXPECT_EQ(picker.objectName(), QStringLiteral("SELDRIVER"));
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Drivers"));
    EXPECT_FALSE(picker.windowFlags() & Qt::WindowCloseButtonHint);
    ASSERT_EQ(picker.list()->columnCount(), 1);
    EXPECT_EQ(picker.list()->horizontalHeaderItem(0)->text(), QStringLiteral("Driver Name"));
    EXPECT_THAT(listed(picker), ElementsAre("BROWN", "SMITH", "SMITHSON"));
    // The access key S is the one that Alt+S presses in SelectDriverTakesTheHighlightedName.
    EXPECT_EQ(picker.selectButton()->text(), accessCaption(QStringLiteral("Select Driver"), u'S'));
}

struct Opening {
    const char* passed;
    const char* highlighted;
};

class SelDriverOpeningTest : public SelDriverTest, public ::testing::WithParamInterface<Opening> {};

// A full match apart from trailing blanks wins, a name without a match falls back to row 0, and an
// empty name goes to the last row. "SMI" begins both SMITH and SMITHSON yet opens on ADAMS, so a
// partial match counts as none.
TEST_P(SelDriverOpeningTest, OpensOnTheDriverPassedInElseFirstElseLast)
{
    addDrivers();
    SELDRIVER picker(*veldrive, QString::fromUtf8(GetParam().passed));
    EXPECT_EQ(highlighted(picker), QString::fromUtf8(GetParam().highlighted));
}

INSTANTIATE_TEST_SUITE_P(Names, SelDriverOpeningTest,
                         ::testing::Values(Opening{"SMITH", "SMITH"},  // the whole name, not SMITHSON
                                           Opening{"SMITHSON", "SMITHSON"},  //
                                           Opening{"BROWN   ", "BROWN"},  // padding aside
                                           Opening{"SMI", "ADAMS"},  // no such name: the first
                                           Opening{"JONES", "ADAMS"},  //
                                           Opening{"", "SMITHSON"}));  // nothing passed: the last

TEST_F(SelDriverTest, SelectDriverTakesTheHighlightedName)
{
    addDrivers();
    // JONES is unknown, so the picker opens on ADAMS; BROWN can only come from the move to row 1.
    const QString taken = pick("JONES", [](SELDRIVER& picker) {
        picker.list()->setCurrentCell(1, 0);
        // Sent to the list and not to the button, so the shortcut has to work while the user is in
        // the list.
        QTest::keyClick(picker.list(), Qt::Key_S, Qt::AltModifier);
    });
    EXPECT_EQ(taken, QStringLiteral("BROWN"));
}

TEST_F(SelDriverTest, DoubleClickTakesTheNameClicked)
{
    addDrivers();
    // With nothing passed the picker opens on SMITHSON, so SMITH can only come from the clicks.
    const QString taken = pick("", [](SELDRIVER& picker) {
        QTableWidget* list = picker.list();
        // visualItemRect answers in viewport coordinates, hence the clicks go to the viewport and
        // not to the table around it.
        const QRect cell = list->visualItemRect(list->item(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(taken, QStringLiteral("SMITH"));
}

TEST_F(SelDriverTest, QuitAndEscTakeNoName)
{
    addDrivers();
    // SMITH is highlighted when the picker opens, so an empty result shows that leaving drops the
    // highlighted name.
    EXPECT_TRUE((pick("SMITH", [](SELDRIVER& picker) { picker.quitButton()->click(); })).isEmpty());
    EXPECT_TRUE(pick("SMITH", [](SELDRIVER& picker) { QTest::keyClick(picker.list(), Qt::Key_Escape); }).isEmpty());
}

TEST_F(SelDriverTest, AnEmptyRegisterListsNothingAndSelectTakesNoName)
{
    // Select must close the picker even with no current row, or pick would hang here.
    const QString taken = pick("SMITH", [](SELDRIVER& picker) {
        EXPECT_EQ(picker.list()->rowCount(), 0);
        EXPECT_EQ(picker.list()->currentItem(), nullptr);
        picker.selectButton()->click();
    });
    EXPECT_TRUE((taken).isEmpty());
}

TEST_F(SelDriverTest, NamesComeBackAsStored)
{
    for (const char* name : {"O'BRIEN \"OB\"", "100% ÉLODIE", "ZOË ÅSTRÖM"})
        addDriver({name});
    for (int row = 0; row < 3; ++row) {
        const QString taken = pick("", [row](SELDRIVER& picker) {
            picker.list()->setCurrentCell(row, 0);
            picker.selectButton()->click();
        });
        // Both sides are indexed by row, so column has to give the names in the order the picker
        // lists them, not the order they were added.
        EXPECT_EQ(taken, column("NAMEREF").at(row));
    }
}

}  // namespace
}  // namespace velmora::test
