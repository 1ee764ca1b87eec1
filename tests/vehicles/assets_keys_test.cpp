/*
 * Checks the Alt access keys of the vehicle register screen, where the list and the tabs have
 * buttons with the same letters. The parameterised test puts the focus on one part, types Alt plus
 * a key and compares what happened with the one press expected. What happened is read from the
 * fixture's records of entry screen calls and from the questions the scripted Ui was asked. A
 * second test looks for letters shared within one part, tab by tab.
 */
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gmock/gmock.h>

#include "assets_fixture.h"
#include "widgets_access_keys.h"
#include "widgets_text_box.h"

namespace velmora {
namespace {

using test::on;

// Where the focus is when Alt plus the key is typed, and what it must press.
enum class Focus { VehicleList, FindBox, MotList, DriversList };

// One row of the table below: where the focus is, the key typed with Alt, and the single result
// expected.
struct AccessKeyCase {
    const char* name;
    Focus focus;
    Qt::Key key;
    const char* pressed;  // "EDITASSET", "EDITMOT", "EDITUSER" or the title of the question asked
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const AccessKeyCase& c, std::ostream* os) { *os << c.name; }

class AssetsAccessKeys : public test::AssetsTest, public ::testing::WithParamInterface<AccessKeyCase> {
protected:
    // What the screen did since the key: the entry screen opened or the question asked.
    QStringList pressed() const
    {
        // Results are grouped by kind, not by time. An edit call for an MOT event becomes "EDIT" +
        // "MOT", that is "EDITMOT".
        QStringList done;
        if (!assetnoSeen.isEmpty())
            done << QStringLiteral("EDITASSET");
        for (const test::EventEntryCall& call : eventCalls)
            done << (call.adding ? QStringLiteral("ADD") : QStringLiteral("EDIT")) + call.eventType;
        for (const test::UserEntryCall& call : userCalls)
            done << (call.adding ? QStringLiteral("ADDUSER") : QStringLiteral("EDITUSER"));
        for (const test::ShownMessage& message : ui.messages)
            done << message.title;
        return done;
    }
};

TEST_P(AssetsAccessKeys, TheKeyPressesTheButtonOfThePartHoldingTheFocus)
{
    const AccessKeyCase& c = GetParam();
    // A vehicle, an MOT and a driver give each part under test a row for its buttons to act on.
    addVehicle(1, QStringLiteral("AB12"));
    addEvent(1, "MOT", "01/02/2024");
    addAssignment(1, QStringLiteral("SMITH"), "01/03/2024");
    ASSETS& assets = openScreen();
    assets.show();
    assets.activateWindow();
    // A widget reports hasFocus() only in the active window, so the window must be active before
    // the focus is set.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&assets));

    QWidget* target = assets.grid();
    switch (c.focus) {
    case Focus::VehicleList:
        break;
    case Focus::FindBox:
        target = assets.findBox();
        break;
    case Focus::MotList:
        // The tab comes to the front first, since a list on a hidden page cannot hold the focus.
        assets.tabs()->setCurrentIndex(0);
        target = assets.tabList(0);
        break;
    case Focus::DriversList:
        assets.tabs()->setCurrentIndex(2);
        target = assets.tabList(2);
        break;
    }
    target->setFocus();
    ASSERT_TRUE(target->hasFocus());
    // A delete asks first; the user keeps the record.
    if (c.key == Qt::Key_D)
        ui.answers = {Answer::No};
    QTest::keyClick(target, c.key, Qt::AltModifier);
    // Polls, because the press may take effect only after keyClick() has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pressed().isEmpty(); }));
    QTest::qWait(150);  // a second press would come with the first
    EXPECT_EQ(pressed(), QStringList{QString::fromLatin1(c.pressed)});
}

// The same two letters are typed in different parts, so a key that reached the wrong part's button
// would give another name.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetsAccessKeys,
    ::testing::Values(AccessKeyCase{"EditFromTheVehicleList", Focus::VehicleList, Qt::Key_E, "EDITASSET"},
                      AccessKeyCase{"DeleteFromTheVehicleList", Focus::VehicleList, Qt::Key_D, "Delete Vehicle"},
                      AccessKeyCase{"EditFromTheFindBox", Focus::FindBox, Qt::Key_E, "EDITASSET"},
                      AccessKeyCase{"EditInTheMotTab", Focus::MotList, Qt::Key_E, "EDITMOT"},
                      AccessKeyCase{"DeleteInTheMotTab", Focus::MotList, Qt::Key_D, "Delete MOT"},
                      AccessKeyCase{"EditInTheDriversTab", Focus::DriversList, Qt::Key_E, "EDITUSER"},
                      AccessKeyCase{"DeleteInTheDriversTab", Focus::DriversList, Qt::Key_D, "Delete Driver record"}));

using AssetsKeysTest = test::AssetsTest;

TEST_F(AssetsKeysTest, NoAccessKeyIsSharedWithinOnePartOfTheScreen)
{
    addVehicle(1, QStringLiteral("AB12"));
    ASSETS& assets = openScreen();
    // Each tab is shown in turn because their buttons reuse the same captions, such as "&Edit" and
    // "&Delete".
    for (int tab = 0; tab < assets.tabs()->count(); ++tab) {
        assets.tabs()->setCurrentIndex(tab);
        EXPECT_THAT(sharedAccessKeys(&assets), ::testing::IsEmpty()) << tab;
    }
}

}  // namespace
}  // namespace velmora
