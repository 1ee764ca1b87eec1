/*
 * Checks what the vehicle screen does with its list, tabs and stored records after something is
 * added, edited or deleted. The entry screens are replaced by functions that a test sets, which
 * write to the tables themselves and return whether the user saved. The screen then refreshes,
 * chooses the current vehicle and, for the actions that call for it, rolls its next dates up from
 * its events. Tests therefore set the function and the queued answers first, act, and then read
 * the stored records as well as the list.
 */
#include <QFile>
#include <QPushButton>
#include <QTableView>

#include "assets_fixture.h"
#include "assets_grid.h"
#include "assets_model.h"
#include "assets_tabs.h"
#include "event_types.h"
#include "table_file.h"
#include "window_state.h"

namespace velmora {
namespace {

using test::codeOf;
using test::on;
using test::ShownMessage;

using AssetsChangesTest = test::AssetsTest;

const QString nextMot = QStringLiteral("NEXTMOT");

// The exclamation icon is part of the comparison, so a message with the right words but another
// icon fails.
bool same(const ShownMessage& m, const char* text, const char* title, Buttons buttons)
{
    return m.text == QString::fromLatin1(text) && m.title == QString::fromLatin1(title) && m.buttons == buttons &&
           m.icon == Icon::Exclamation;
}

TEST_F(AssetsChangesTest, AfterASavedAddThePreviousVehicleIsCurrentAgainAndRolledUp)
{
    // The vehicle has a first registration date and no MOT event, so the roll-up puts its next MOT
    // three years on: 15/03/2021 gives 15/03/2024.
    const qint64 old = addVehicle(1, QStringLiteral("CD34"), {{QStringLiteral("FIRSTREG"), on("15/03/2021")}});
    ASSETS& assets = openScreen();
    qint64 added = 0;
    // Runs in place of the entry screen while the button is being clicked. Returning true reports
    // a save.
    addVehicleScreen = [&] {
        added = addVehicle(2, QStringLiteral("AB12"), {{QStringLiteral("FIRSTREG"), on("01/01/2020")}});
        return true;
    };
    assets.addButton()->click();
    // The entry screen was opened with the code of the vehicle current at that moment.
    EXPECT_EQ(assetnoSeen, QStringList{codeOf(1)});
    EXPECT_EQ(listedRegistrations(), (QStringList{"AB12", "CD34"}));
    // AB12 sorts first and pushes CD34 from row 0 to row 1, so keeping the row number instead of
    // the vehicle would make the wrong one current.
    EXPECT_EQ(currentRegistration(), QStringLiteral("CD34"));
    EXPECT_EQ(vehicle(old).date(nextMot), on("15/03/2024"));
    // Only the vehicle that is current afterwards is rolled up. The new one has a first
    // registration date to count from and still gets no next MOT.
    EXPECT_FALSE(vehicle(added).date(nextMot).isValid());
    EXPECT_EQ(assets.model()->index(1, AssetsModel::NextMot).data().toString(), QStringLiteral("15/03/2024"));
}

TEST_F(AssetsChangesTest, AVehicleAddedToAnEmptyListBecomesCurrentAndIsRolledUp)
{
    ASSETS& assets = openScreen();
    qint64 added = 0;
    addVehicleScreen = [&] {
        added = addVehicle(1, QStringLiteral("AB12"), {{QStringLiteral("FIRSTREG"), on("15/03/2021")}});
        return true;
    };
    assets.addVehicle();
    // With no vehicle in the list there is no code to hand over, so the entry screen sees an empty
    // one.
    EXPECT_EQ(assetnoSeen, QStringList{QString()});
    EXPECT_EQ(assets.currentRecno(), added);
    EXPECT_EQ(vehicle(added).date(nextMot), on("15/03/2024"));
}

// Columns judged while the list was empty are judged again from its first
// vehicle, as the screen opened over that vehicle judges them.
TEST_F(AssetsChangesTest, TheFirstVehicleOfAnEmptyListHasItsColumnsJudgedFromIt)
{
    ASSETS& assets = openScreen();
    // Both screens are shown before they are measured, so that the widths compared below were
    // reached in the same way.
    assets.show();
    QVector<int> empty;
    for (int column = 0; column < AssetsModel::ColumnCount; ++column)
        empty.append(assets.grid()->columnWidth(column));
    addVehicleScreen = [&] {
        addVehicle(
            1, QStringLiteral("AB12"),
            {{QStringLiteral("FIRSTREG"), on("15/03/2021")}, {QStringLiteral("MODEL"), QStringLiteral("TRANSIT")}});
        return true;
    };
    assets.addVehicle();
    QVector<int> added;
    for (int column = 0; column < AssetsModel::ColumnCount; ++column)
        added.append(assets.grid()->columnWidth(column));
    // Opened afresh, with nothing kept of the first screen's size or columns.
    screen.reset();
    QFile::remove(WindowState::filePath());
    ASSETS& opened = openScreen();
    opened.show();
    QVector<int> fresh;
    for (int column = 0; column < AssetsModel::ColumnCount; ++column)
        fresh.append(opened.grid()->columnWidth(column));
    EXPECT_EQ(added, fresh);
    // Equal widths alone could also mean that neither screen looked at the values. The wider model
    // column shows that TRANSIT was taken into account.
    EXPECT_GT(added[AssetsModel::ModelName], empty[AssetsModel::ModelName]);
}

// A date column judged while no vehicle had a date in it is still as wide
// as a date: the dates that come later are shown whole.
TEST_F(AssetsChangesTest, DateColumnsJudgedWithoutDatesShowADateWhole)
{
    // Only the next MOT is filled in, so the other three date columns are judged with nothing in
    // them.
    addVehicle(1, QStringLiteral("AB12"), {{nextMot, on("15/03/2024")}});
    // Not shown: as judged, before a small screen's width is shared out.
    ASSETS& assets = openScreen();
    const QModelIndex mot = assets.model()->index(0, AssetsModel::NextMot);
    ASSERT_EQ(mot.data().toString(), QStringLiteral("15/03/2024"));
    // The width this one date needs, as the grid itself works it out, is the measure for all four
    // columns.
    const int dateWidth = assets.grid()->sizeHintForIndex(mot).width();
    for (const int column :
         {AssetsModel::NextMot, AssetsModel::NextTax, AssetsModel::NextService, AssetsModel::NextInsurance}) {
        SCOPED_TRACE(column);
        EXPECT_GE(assets.grid()->columnWidth(column), dateWidth);
    }
}

// A vehicle saved with a value longer than its column was judged for
// widens that column to show it whole; columns wide enough stay as they are.
TEST_F(AssetsChangesTest, AVehicleSavedWithLongerValuesWidensTheirColumns)
{
    const QString maker = QStringLiteral("MANUFACT");
    const qint64 first = addVehicle(1, QStringLiteral("AB12"), {{maker, QStringLiteral("FORD")}});
    ASSETS& assets = openScreen();
    const int regnoWidth = assets.grid()->columnWidth(AssetsModel::RegNo);
    const int makerWidth = assets.grid()->columnWidth(AssetsModel::Maker);
    // The two saves differ in which entry screen is replaced and in the row where the saved
    // vehicle is then found.
    struct Saved {
        const char* what;
        bool adding;
        std::function<void()> save;
        int row;  // of the saved vehicle, in registration order
    };
    const QVector<Saved> saves{
        {"added", true,
         [&] {
             addVehicle(2, QStringLiteral("CD34"), {{maker, QStringLiteral("VAUXHALL MOTORS")}});
         },
         1},
        {"edited", false,
         [&] {
             auto table = open("VELASSET");
             table->goRecord(first);
             // Longer than the maker added in the first pass, so the column already widened has to
             // widen once more.
             table->replace(maker, QStringLiteral("VOLKSWAGEN COMMERCIAL"));
         },
         0},
    };
    // The passes build on each other: the edit works on the list the add has left, with AB12 on
    // row 0 and CD34 on row 1.
    for (const Saved& saved : saves) {
        SCOPED_TRACE(saved.what);
        (saved.adding ? addVehicleScreen : editVehicleScreen) = [&] {
            saved.save();
            return true;
        };
        saved.adding ? assets.addVehicle() : assets.editVehicle();
        const QModelIndex cell = assets.model()->index(saved.row, AssetsModel::Maker);
        EXPECT_GE(assets.grid()->columnWidth(AssetsModel::Maker), assets.grid()->sizeHintForIndex(cell).width());
        // The registration numbers are all equally long, so this column has no cause to change.
        EXPECT_EQ(assets.grid()->columnWidth(AssetsModel::RegNo), regnoWidth);
    }
    EXPECT_GT(assets.grid()->columnWidth(AssetsModel::Maker), makerWidth);
}

TEST_F(AssetsChangesTest, AClosedEntryScreenKeepsTheCurrentVehicleAndStillRollsUp)
{
    addVehicle(1, QStringLiteral("AB12"));
    const qint64 second = addVehicle(2, QStringLiteral("CD34"), {{QStringLiteral("FIRSTREG"), on("15/03/2021")}});
    ASSETS& assets = openScreen();
    assets.grid()->setCurrentIndex(assets.model()->index(1, 2));
    // Acts like an entry screen that is closed: assetno is emptied and nothing is saved. The list
    // has to keep its current vehicle without help from that value.
    const auto cancel = [] {
        pv().assetno.clear();
        return false;
    };
    editVehicleScreen = cancel;
    assets.editButton()->click();
    EXPECT_EQ(assets.currentRecno(), second);
    // The roll-up follows the entry screen even when nothing was saved in it.
    EXPECT_EQ(vehicle(second).date(nextMot), on("15/03/2024"));
    addVehicleScreen = cancel;
    assets.addButton()->click();
    EXPECT_EQ(assets.currentRecno(), second);
    // The second call sees code 2 again although the first one emptied assetno, so the code is set
    // anew before each entry screen opens.
    EXPECT_EQ(assetnoSeen, (QStringList{codeOf(2), codeOf(2)}));
}

TEST_F(AssetsChangesTest, AnEditedVehicleIsLookedUpByItsCodeAfterItMovesInTheList)
{
    addVehicle(1, QStringLiteral("AB12"));
    const qint64 second = addVehicle(2, QStringLiteral("CD34"));
    addVehicle(3, QStringLiteral("EF56"));
    ASSETS& assets = openScreen();
    assets.grid()->setCurrentIndex(assets.model()->index(1, 0));
    editVehicleScreen = [&] {
        auto table = open("VELASSET");
        table->goRecord(second);
        // A disposed vehicle is listed after the others, so this edit moves CD34 from row 1 to row
        // 2 while its entry screen is open.
        table->replace(QStringLiteral("DISPOSED"), on("01/06/2025"));
        return true;
    };
    assets.editVehicle();
    EXPECT_EQ(listedRegistrations(), (QStringList{"AB12", "EF56", "CD34"}));
    // Staying on row 1 would have made EF56 current; the vehicle has to be found again by its
    // code.
    EXPECT_EQ(currentRegistration(), QStringLiteral("CD34"));
    EXPECT_EQ(assets.model()->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), disposedColor);
}

TEST_F(AssetsChangesTest, DeletingAVehicleAsksAndRefusesWhileItHasEvents)
{
    addVehicle(1, QStringLiteral("AB12"));
    const qint64 withIncident = addVehicle(2, QStringLiteral("CD34"));
    // One event is enough to block the deletion, whichever type it has.
    addEvent(2, "INC", "01/01/2025");
    ASSETS& assets = openScreen();
    assets.grid()->setCurrentIndex(assets.model()->index(1, 0));

    // Answering No must end it after the question, with nothing more shown.
    ui.answers = {Answer::No};
    assets.deleteButton()->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(same(ui.messages.at(0), "Are You Sure", "Delete Vehicle", Buttons::YesNo));

    // Yes goes to the question and Ok to the refusal. The messages add up over both attempts, 1 +
    // 2 = 3, so the refusal is at index 2.
    ui.answers = {Answer::Yes, Answer::Ok};
    assets.deleteButton()->click();
    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_TRUE(same(ui.messages.at(2), "Events exist, unable to delete Vehicle", "Events Exist", Buttons::Ok));
    // Looking a record up by its number gives that number back while it is live, and 0 once it is
    // deleted.
    EXPECT_EQ(vehicle(withIncident).recno(), withIncident);
    EXPECT_EQ(currentRegistration(), QStringLiteral("CD34"));
    EXPECT_EQ(liveCount("VELASSET"), 2);
}

TEST_F(AssetsChangesTest, ADeletedVehicleLeavesItsAssignmentsAndThePreviousOneBecomesCurrent)
{
    addVehicle(1, QStringLiteral("AB12"));
    const qint64 middle = addVehicle(2, QStringLiteral("CD34"));
    addVehicle(3, QStringLiteral("EF56"));
    // Unlike an event, an assignment does not hold the vehicle back, and it stays stored after the
    // vehicle has gone.
    addAssignment(2, QStringLiteral("SMITH"), "01/01/2025");
    ASSETS& assets = openScreen();
    assets.grid()->setCurrentIndex(assets.model()->index(1, 0));
    ui.answers = {Answer::Yes, Answer::Ok};
    assets.deleteVehicle();
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(same(ui.messages.at(1), "Vehicle Deleted", "Done", Buttons::Ok));
    EXPECT_EQ(vehicle(middle).recno(), 0);
    EXPECT_EQ(liveCount("VELUSER"), 1);
    EXPECT_EQ(listedRegistrations(), (QStringList{"AB12", "EF56"}));
    // Of the two neighbours of the deleted row, the one before it is taken.
    EXPECT_EQ(currentRegistration(), QStringLiteral("AB12"));

    // The first vehicle has none before it: the new first one is current.
    ui.answers = {Answer::Yes, Answer::Ok};
    assets.deleteVehicle();
    // Read as the last message because the list still holds the two of the first deletion.
    EXPECT_TRUE(same(ui.lastMessage(), "Vehicle Deleted", "Done", Buttons::Ok));
    EXPECT_EQ(listedRegistrations(), QStringList{"EF56"});
    EXPECT_EQ(currentRegistration(), QStringLiteral("EF56"));
}

TEST_F(AssetsChangesTest, DeletingATabRowDeletesItsStoredRecordAndRollsUpWhereTheTabDoes)
{
    // Tab 2 holds driver assignments from another table and is left out. Incidents are the one
    // type here whose deletion leaves the dates of the vehicle alone.
    const struct {
        int tab;
        const char* type;
        const char* title;
        bool rollUp;
    } tabs[] = {
        {0, "MOT", "Delete MOT", true},
        {1, "TAX", "Delete TAX record", true},
        {3, "SRV", "Delete SERVICE record", true},
        {4, "INC", "Delete INCIDENT record", false},
        {5, "INS", "Delete INSURANCE record", true},
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.type);
        // Each pass works in a register folder of its own, so the vehicle can be number 1 every
        // time and no events are left over from the tab before.
        pv().datalocation = register_.place(folder(QStringLiteral("register%1").arg(t.tab)));
        for (const schema::RegisterTable& table : schema::registerTables())
            test::createInRegister(table.name, table.def());
        // A stale next MOT shows whether the roll-up ran.
        const qint64 car = addVehicle(1, QStringLiteral("AB12"), {{nextMot, on("01/01/2000")}});
        const qint64 older = addEvent(1, t.type, "01/01/2024");
        const qint64 newer = addEvent(1, t.type, "01/01/2025");
        ASSETS& assets = openScreen();
        // The tab lists the newest event first, so the older one is on row 1.
        assets.tabList(t.tab)->setCurrentIndex(assets.tabModel(t.tab)->index(1, 0));

        ui.messages.clear();
        ui.answers = {Answer::No};
        assets.tabDeleteButton(t.tab)->click();
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(same(ui.messages.at(0), "Are You Sure", t.title, Buttons::YesNo));
        EXPECT_EQ(liveCount("VELEVENT"), 2);
        // The stale date is still there after a No, which shows that a refused deletion rolls
        // nothing up.
        EXPECT_EQ(vehicle(car).date(nextMot), on("01/01/2000"));

        ui.answers = {Answer::Yes};
        assets.deleteOnTab(t.tab);
        EXPECT_EQ(stored("VELEVENT", older).recno(), 0);
        EXPECT_EQ(stored("VELEVENT", newer).recno(), newer);
        EXPECT_EQ(assets.tabModel(t.tab)->rowCount(), 1);
        EXPECT_EQ(assets.tabList(t.tab)->currentIndex().row(), 0);
        // Any change from the stale date counts as a roll-up. What the new date is does not matter
        // here, as it differs with the type of event.
        EXPECT_EQ(vehicle(car).date(nextMot) != on("01/01/2000"), t.rollUp);
        // One question for each attempt and nothing after the deletion, unlike the message shown
        // when a vehicle is deleted.
        EXPECT_EQ(ui.messages.size(), 2);
        // The screen is closed before the next pass points the data location at another register.
        screen.reset();
    }
}

TEST_F(AssetsChangesTest, TheTabDeleteLookUpTakesTheFirstStoredRecordWithTheKey)
{
    addVehicle(1, QStringLiteral("AB12"));
    // The two records agree in vehicle, type and date, which is all the look-up goes by. The
    // comments serve only to tell them apart.
    const qint64 first = addEvent(1, "MOT", "01/01/2025", {{QStringLiteral("COMMENTS"), QStringLiteral("first")}});
    const qint64 second = addEvent(1, "MOT", "01/01/2025", {{QStringLiteral("COMMENTS"), QStringLiteral("second")}});
    const qint64 smith = addAssignment(1, QStringLiteral("SMITH"), "01/01/2025");
    // Stored after SMITH but before it in the index, so the result shows that index order decides
    // and not the order of entry.
    const qint64 brown = addAssignment(1, QStringLiteral("BROWN"), "01/01/2025");
    ASSETS& assets = openScreen();
    // SMITH's row is chosen; BROWN comes first in VELUSER1 (same start, then by name).
    const int smithRow = assets.tabModel(2)->index(0, 0).data().toString() == QStringLiteral("SMITH") ? 0 : 1;
    assets.tabList(2)->setCurrentIndex(assets.tabModel(2)->index(smithRow, 0));
    assets.tabList(0)->setCurrentIndex(assets.tabModel(0)->index(1, 0));
    // Each of the two deletions asks its own question and takes one Yes.
    ui.answers = {Answer::Yes, Answer::Yes};
    assets.deleteOnTab(0);
    assets.deleteOnTab(2);
    EXPECT_EQ(stored("VELEVENT", first).recno(), 0);
    EXPECT_EQ(stored("VELEVENT", second).recno(), second);
    EXPECT_EQ(stored("VELUSER", brown).recno(), 0);  // first in VELUSER1 order, whatever the name
    EXPECT_EQ(stored("VELUSER", smith).recno(), smith);
    // The tab loses one row as well, so it ends with as many rows as there are live assignments.
    EXPECT_EQ(assets.tabModel(2)->rowCount(), 1);
}

TEST_F(AssetsChangesTest, ATabRowWhoseStoredRecordIsGoneIsOnlyRemovedFromTheTab)
{
    addVehicle(1, QStringLiteral("AB12"));
    const qint64 event = addEvent(1, "INC", "01/01/2025");
    const qint64 other = addEvent(1, "INC", "01/02/2025");
    ASSETS& assets = openScreen();
    {
        // The record is deleted behind the open screen, whose tab still lists it. The inner block
        // lets go of the table before the screen is used again.
        auto velevent = open("VELEVENT");
        velevent->goRecord(event);
        velevent->deleteRecord();
    }
    // The event of 01/02/2025 is newer and takes row 0, so row 1 is the one whose stored record
    // has gone.
    assets.tabList(4)->setCurrentIndex(assets.tabModel(4)->index(1, 0));
    ui.answers = {Answer::Yes};
    assets.deleteOnTab(4);
    EXPECT_EQ(assets.tabModel(4)->rowCount(), 1);
    EXPECT_EQ(stored("VELEVENT", other).recno(), other);
    // Only the question was shown: finding no stored record is not reported, and the other event
    // is not deleted in its place.
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(AssetsChangesTest, EventEntryScreensOpenOnTheCurrentVehicleAndTheRollUpFollowsForFourTabs)
{
    addVehicle(1, QStringLiteral("AB12"));
    const qint64 car = addVehicle(2, QStringLiteral("CD34"), {{nextMot, on("01/01/2000")}});
    addEvent(2, "MOT", "01/01/2024");
    const qint64 incident = addEvent(2, "INC", "01/01/2024");
    ASSETS& assets = openScreen();
    assets.grid()->setCurrentIndex(assets.model()->index(1, 0));

    // Quitting the MOT screen still rolls the dates up.
    assets.tabAddButton(0)->click();
    ASSERT_EQ(eventCalls.size(), 1);
    EXPECT_EQ(eventCalls.at(0).eventType, motEvent);
    EXPECT_TRUE(eventCalls.at(0).adding);
    EXPECT_EQ(eventCalls.at(0).vehicleCode, codeOf(2));
    // The stale date gives way to an empty one because the MOT event was given no renewal date.
    // That it changed at all shows that the roll-up ran.
    EXPECT_FALSE(vehicle(car).date(nextMot).isValid());

    // An incident edit does not; the screen is on the row of the tab.
    {
        // Puts the stale date back, as the step before has cleared it and a missing roll-up could
        // not be seen otherwise.
        auto table = open("VELASSET");
        table->goRecord(car);
        table->replace(nextMot, on("01/01/2000"));
    }
    assets.editOnTab(4);
    ASSERT_EQ(eventCalls.size(), 2);
    EXPECT_EQ(eventCalls.at(1).eventType, incidentEvent);
    EXPECT_FALSE(eventCalls.at(1).adding);
    // The entry screen gets the record number from the working table behind the tab, which is not
    // the number of the stored event.
    EXPECT_EQ(eventCalls.at(1).workingRecno, assets.tabModel(4)->recnoAt(0));
    EXPECT_EQ(vehicle(car).date(nextMot), on("01/01/2000"));
    EXPECT_EQ(stored("VELEVENT", incident).recno(), incident);

    // A row the screen writes takes its place in date order and becomes current.
    eventScreen = [](const EventEntryTables& tables) {
        // Entry screens write to the working table of their event type; the tab reads its rows
        // from there.
        Table& working = tables.working.forEventType(serviceEvent);
        Record row = working.blankRecord();
        row.set(QStringLiteral("ASSETNO"), codeOf(2));
        row.set(QStringLiteral("ETYPE"), serviceEvent);
        // Written newest first, so the record written last belongs on row 1 and being current
        // cannot be mistaken for being at the top.
        for (const char* date : {"01/03/2025", "01/01/2023"}) {
            row.set(QStringLiteral("EDATE"), on(date));
            working.append(row);
        }
        return true;
    };
    assets.addOnTab(3);
    EXPECT_EQ(assets.tabModel(3)->rowCount(), 2);
    EXPECT_EQ(assets.tabModel(3)->index(0, 0).data().toString(), QStringLiteral("01/03/2025"));
    // The row written last, 01/01/2023, is current in its place by date.
    EXPECT_EQ(assets.tabList(3)->currentIndex().row(), 1);

    // An empty tab has nothing to edit.
    assets.editOnTab(5);
    // Still the three calls made before: the MOT add, the incident edit and the service add.
    EXPECT_EQ(eventCalls.size(), 3);
}

TEST_F(AssetsChangesTest, NoRollUpOnOpeningMovingTypingMileageOrComments)
{
    // The two stale dates differ from each other and from the renewal of 01/01/2025 on the events,
    // so a roll-up of either vehicle would change its date.
    const qint64 first = addVehicle(1, QStringLiteral("AB12"), {{nextMot, on("01/01/2000")}});
    const qint64 second = addVehicle(2, QStringLiteral("CD34"), {{nextMot, on("02/01/2000")}});
    addEvent(1, "MOT", "01/01/2024", {{QStringLiteral("RENEWAL"), on("01/01/2025")}});
    addEvent(2, "MOT", "01/01/2024", {{QStringLiteral("RENEWAL"), on("01/01/2025")}});
    ASSETS& assets = openScreen();
    assets.grid()->setCurrentIndex(assets.model()->index(1, 0));
    // Goes through the model, as typing in the grid does, and stores a new mileage for the second
    // vehicle.
    assets.model()->setData(assets.model()->index(1, AssetsModel::Mileage), 500, Qt::EditRole);
    // Finding AB12 moves the current row back to the first vehicle, so both have been current
    // before the dates are read.
    assets.findRegistration(QStringLiteral("AB"));
    assets.commentsBox()->setPlainText(QStringLiteral("noted"));
    assets.storeComments();
    assets.deleteOnTab(2);  // an empty Drivers tab: nothing to ask about
    EXPECT_EQ(vehicle(first).date(nextMot), on("01/01/2000"));
    EXPECT_EQ(vehicle(second).date(nextMot), on("02/01/2000"));
    // No answers were queued, and none of these actions may ask for one.
    EXPECT_TRUE(ui.messages.isEmpty());
}

}  // namespace
}  // namespace velmora
