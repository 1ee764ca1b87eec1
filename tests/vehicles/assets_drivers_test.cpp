#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <gmock/gmock.h>

#include "modal_steps.h"
#include "seldriver.h"
#include "user_entry_fixture.h"
#include "whohad.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

using ::testing::IsEmpty;

// Position of the Drivers tab among the tabs, used for its model, list and buttons alike.
const int driversTab = 2;
const QString nextMot = QStringLiteral("NEXTMOT");

class AssetsDriversTest : public UserEntryTest {
protected:
    // The Drivers tab's rows as shown: driver, from, to.
    QStringList shownAssignments() const
    {
        // An assignment without an end date leaves the third column empty, so its text ends in the
        // dash, as in "JONES 01/01/2023-".
        QStringList rows;
        TabListModel* model = screen->tabModel(driversTab);
        for (int row = 0; row < model->rowCount(); ++row)
            rows << QStringLiteral("%1 %2-%3")
                        .arg(model->index(row, 0).data().toString(), model->index(row, 1).data().toString(),
                             model->index(row, 2).data().toString());
        return rows;
    }
};

TEST_F(AssetsDriversTest, AddAndEditOpenOnTheCurrentVehicleAndTheHighlightedRow)
{
    // Two rows, because row 0 is highlighted by default. The tab lists the newest first, so JONES,
    // added first, is row 1.
    addAssignment(2, QStringLiteral("JONES"), "01/01/2023");
    addAssignment(2, QStringLiteral("BROWN"), "01/01/2024");
    ASSETS& assets = openScreen();
    // Leaves the vehicle the screen opened on, so a call made for the wrong vehicle would show.
    assets.grid()->setCurrentIndex(assets.model()->index(1, 0));
    ASSERT_EQ(assets.currentCode(), codeOf(2));

    assets.tabAddButton(driversTab)->click();
    assets.tabList(driversTab)->setCurrentIndex(assets.tabModel(driversTab)->index(1, 0));
    assets.tabEditButton(driversTab)->click();

    ASSERT_EQ(userCalls.size(), 2);
    EXPECT_TRUE(userCalls[0].adding);
    EXPECT_EQ(userCalls[0].vehicleCode, codeOf(2));
    EXPECT_EQ(userCalls[0].tmpuser, QStringLiteral("TMPUSER"));
    EXPECT_FALSE(userCalls[1].adding);
    EXPECT_EQ(userCalls[1].vehicleCode, codeOf(2));
    // TMPUSER must stand on the record behind the highlighted row when the edit screen is called.
    EXPECT_EQ(userCalls[1].tmpuserRecno, assets.tabModel(driversTab)->recnoAt(1));
    EXPECT_THAT(eventCalls, IsEmpty());
}

TEST_F(AssetsDriversTest, WhoHadItAsksAboutTheCurrentVehicle)
{
    addVehicle(7, QStringLiteral("ZZ55 ABC"));
    addAssignment(7, QStringLiteral("JONES"), "01/01/2023");
    ASSETS& assets = openScreen();
    assets.findRegistration(QStringLiteral("ZZ55"));
    ASSERT_EQ(assets.currentCode(), codeOf(7));

    ModalSteps steps;
    // Queued before the click, because WHOHAD runs modally and the click returns only once this
    // step has closed it.
    steps.then(QStringLiteral("WHOHAD"), [](QWidget& screen) {
        auto& whoHad = as<WHOHAD>(screen);
        EXPECT_EQ(whoHad.registrationBox()->text(), QStringLiteral("ZZ55 ABC"));
        EXPECT_TRUE(whoHad.find());
        EXPECT_EQ(whoHad.answer().keepers.size(), 1);
        whoHad.quitButton()->click();
    });
    assets.whoHadButton()->click();
    EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("WHOHAD")});
    EXPECT_EQ(assets.currentCode(), codeOf(7));
}

TEST_F(AssetsDriversTest, TheListIsRedrawnAfterTheScreenClosesWithoutARollUp)
{
    // NEXTMOT disagrees on purpose with the renewal of the MOT added next. A roll-up would replace
    // it, and the last check would notice.
    const qint64 car = addVehicle(3, QStringLiteral("AA11"), {{nextMot, on("01/01/2000")}});
    addEvent(3, "MOT", "01/01/2024", {{QStringLiteral("RENEWAL"), on("01/01/2025")}});
    addAssignment(3, QStringLiteral("JONES"), "01/01/2023");
    ASSETS& assets = openScreen();
    ASSERT_EQ(assets.currentCode(), codeOf(3));

    userScreen = [](const UserEntryTables& tables) {
        Record row = tables.tmpuser.blankRecord();
        row.set(QStringLiteral("ASSETNO"), codeOf(3));
        row.set(QStringLiteral("NAMEREF"), QStringLiteral("SMITH"));
        // The later start goes in first, so the record appended last is not the newest one.
        for (const char* start : {"01/01/2025", "01/06/2024"}) {
            row.set(QStringLiteral("STARTDT"), on(start));
            tables.tmpuser.append(row);
        }
        return true;
    };
    assets.addOnTab(driversTab);
    EXPECT_THAT(shownAssignments(),
                ::testing::ElementsAre("SMITH 01/01/2025-", "SMITH 01/06/2024-", "JONES 01/01/2023-"));
    // Rows run 2025, 2024, 2023. Row 1 is the record appended last, so the highlight follows
    // TMPUSER's current record and not the top of the list.
    EXPECT_EQ(assets.tabList(driversTab)->currentIndex().row(), 1);

    userScreen = nullptr;
    assets.editOnTab(driversTab);
    EXPECT_EQ(userCalls.size(), 2);
    EXPECT_EQ(vehicle(car).date(nextMot), on("01/01/2000"));
}

TEST_F(AssetsDriversTest, EditOnAnEmptyDriversTabDoesNothing)
{
    // Vehicle 1 has no assignments, so the tab has no row to edit.
    ASSETS& assets = openScreen();
    ASSERT_EQ(assets.currentCode(), codeOf(1));
    assets.tabEditButton(driversTab)->click();
    EXPECT_THAT(userCalls, IsEmpty());
    EXPECT_THAT(ui.messages, IsEmpty());
    EXPECT_THAT(open("VELUSER")->rows(), IsEmpty());
}

TEST_F(AssetsDriversTest, ADriverPickedFromTheRegisterShowsOnTheTabAndCanBeEdited)
{
    addDriverNamed("ADAMS");
    addDriverNamed("JONES");
    screen = std::make_unique<ASSETS>(nullptr, AssetsEntryScreens::standard());
    ASSETS& assets = *screen;
    ASSERT_EQ(assets.currentCode(), codeOf(1));
    {
        ModalSteps steps;
        // ADDUSER is met twice: picking leads to SELDRIVER, and the form then comes back with the
        // chosen name, ready for its date.
        steps.then(QStringLiteral("ADDUSER"), [](QWidget& s) { as<UserEntryScreen>(s).pickButton()->click(); })
            .then(QStringLiteral("SELDRIVER"), [](QWidget& s) { as<SELDRIVER>(s).selectButton()->click(); })
            .then(QStringLiteral("ADDUSER"), [](QWidget& s) {
                UserEntryScreen& form = as<UserEntryScreen>(s);
                EXPECT_EQ(form.nameBox()->text(), QStringLiteral("JONES"));  // nothing typed: the last driver
                form.startField()->box()->setDate(on("01/04/2024"));
                form.saveButton()->click();
            });
        assets.tabAddButton(driversTab)->click();
    }
    EXPECT_THAT(shownAssignments(), ::testing::ElementsAre("JONES 01/04/2024-"));
    {
        ModalSteps steps;
        steps.then(QStringLiteral("EDITUSER"), [](QWidget& s) {
            UserEntryScreen& form = as<UserEntryScreen>(s);
            form.endField()->box()->setDate(on("30/04/2024"));
            form.saveButton()->click();
        });
        assets.tabEditButton(driversTab)->click();
    }
    EXPECT_THAT(shownAssignments(), ::testing::ElementsAre("JONES 01/04/2024-30/04/2024"));
    // One stored row shows that the edit changed the assignment and did not add a second.
    const QVector<Record> stored = assignments(1);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(name(stored[0]), QStringLiteral("JONES"));
    EXPECT_EQ(stored[0].date(QStringLiteral("ENDDT")), on("30/04/2024"));
    EXPECT_THAT(ui.messages, IsEmpty());
}

}  // namespace
}  // namespace velmora::test
