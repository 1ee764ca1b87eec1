/*
 * Puts the event entry screens through the awkward cases: numbers too long for their boxes, an
 * event or vehicle deleted while the screen is open, and leaving without a save. Screens opened
 * directly are saved with clickSave; the last two tests run showEventEntry modally, with the
 * keystrokes queued beforehand, to check its return value. Stored events and the working list are
 * looked at separately, since a save that is refused or abandoned must leave both alone.
 */
#include <gmock/gmock.h>

#include "event_entry_fixture.h"
#include "modal_steps.h"
#include "table_file.h"

namespace velmora::test {
namespace {

using ::testing::IsEmpty;

TEST_F(EventEntryTest, NumbersTypedBeyondTheirPatternAreHeld)
{
    loadVehicle();
    EventEntryScreen& s = open(serviceEvent, true);
    // Mileage boxes stop at nine digits, so the final 0 is dropped. The cost box takes seven
    // digits before the point and two after: from 12345678.999 the 8 and the last 9 are lost.
    typeInto(s.mileageBox(), QStringLiteral("1234567890"));
    EXPECT_EQ(s.mileageBox()->text(), QStringLiteral("123456789"));
    typeInto(s.nextMileageBox(), QStringLiteral("99999999999"));
    EXPECT_EQ(s.nextMileageBox()->text(), QStringLiteral("999999999"));
    typeInto(s.costBox(), QStringLiteral("12345678.999"));
    EXPECT_EQ(s.costBox()->text(), QStringLiteral("1234567.99"));
}

TEST_F(EventEntryTest, NextMileageBeyondItsBoxIsRefusedAndNothingWritten)
{
    scripted.answers.push_back(Answer::Ok);
    loadVehicle();
    EventEntryScreen& s = open(serviceEvent, true);
    s.dateField()->box()->setDate(day("01/01/2024"));
    s.renewalField()->box()->setDate(day("01/01/2025"));
    s.mileageBox()->setValue(999999999);
    QTest::mouseClick(s.aidButtons()[3], Qt::LeftButton);  // +12000
    // This is 83334 times 12000, the next multiple above 999999999, and not the plain sum
    // 1000011999. It has ten digits, one more than can be typed, so the button gets past the
    // typing limit and the save has to catch it.
    EXPECT_EQ(s.nextMileageBox()->value(), 1000008000);
    clickSave();
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages[0].text, QStringLiteral("The 'Next Service at Mileage' is too large"));
    EXPECT_EQ(scripted.messages[0].title, QStringLiteral("Problem"));
    EXPECT_EQ(scripted.messages[0].buttons, Buttons::Ok);
    EXPECT_EQ(scripted.messages[0].icon, Icon::Exclamation);
    // The cursor is put in the box to be corrected.
    EXPECT_TRUE(s.nextMileageBox()->hasFocus());
    EXPECT_FALSE(s.saved());
    EXPECT_THAT(events(serviceEvent), IsEmpty());
    EXPECT_THAT(listed(serviceWorkingTable), IsEmpty());
}

TEST_F(EventEntryTest, EditedEventDeletedMeanwhileAsksAndBackToEditingWritesNothing)
{
    addEvent({"MOT", "10/05/2024", "10/05/2025"});
    addEvent({"MOT", "01/05/2023", "01/05/2024"});
    loadVehicle();
    EventEntryScreen& s = open(motEvent, false);
    {
        // Another workstation deletes the event being edited.
        const auto other = openInRegister(QStringLiteral("VELEVENT"));
        // The order must be chosen before the seek. Its key runs vehicle code, event type, date as
        // yyyyMMdd, so 10/05/2024 is sought as 20240510, the newer of the two events and the one
        // the screen opened on.
        other->setOrder(QStringLiteral("VELEVNT1"));
        ASSERT_TRUE(other->seek(vehicleCode(1) + QStringLiteral("MOT20240510")));
        other->deleteRecord();
    }
    s.mileageBox()->setValue(5);
    scripted.conflictChoices = {ConflictChoice::BackToEditing};
    clickSave();
    EXPECT_FALSE(s.saved());
    EXPECT_TRUE(s.isVisible());
    ASSERT_EQ(scripted.conflicts.size(), 1);
    EXPECT_TRUE(scripted.conflicts[0].text.startsWith(
        QStringLiteral("Another user has deleted this record since you opened it.")));
    EXPECT_EQ(scripted.conflicts[0].title, QStringLiteral("Edit MOT"));
    EXPECT_THAT(scripted.messages, IsEmpty());
    const QVector<Record> left = events(motEvent);
    // Only the event of 01/05/2023 is left in the table, and the typed mileage of 5 has not
    // strayed onto it.
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].number("MILEAGE"), 0);
    // Going back to editing leaves the list as loaded: it still shows both events, the deleted one
    // included, without the typed mileage.
    EXPECT_EQ(listed(motWorkingTable).size(), 2);
    EXPECT_EQ(listed(motWorkingTable)[0].number("MILEAGE"), 0);
}

TEST_F(EventEntryTest, VehicleDeletedMeanwhileGetsNoEvent)
{
    loadVehicle(2);
    EventEntryScreen& s = open(incidentEvent, true);
    {
        const auto other = openInRegister(QStringLiteral("VELASSET"));
        other->setOrder(QStringLiteral("VELASS1"));
        ASSERT_TRUE(other->seek(vehicleCode(2)));
        // The vehicle goes after the screen has opened on it, so only a check made while saving
        // can notice. The save then stops without any message.
        other->deleteRecord();
    }
    s.dateField()->box()->setDate(day("01/01/2024"));
    clickSave();
    EXPECT_FALSE(s.saved());
    EXPECT_THAT(scripted.messages, IsEmpty());
    EXPECT_THAT(events(incidentEvent, 2), IsEmpty());
    // Vehicle 1 is looked at too, to show that the event was not booked to another vehicle
    // instead.
    EXPECT_THAT(events(incidentEvent, 1), IsEmpty());
    EXPECT_THAT(listed(incidentWorkingTable), IsEmpty());
}

TEST_F(EventEntryTest, SaveLeavesTheEventTableWhereItWas)
{
    addEvent({"MOT", "10/05/2024", "10/05/2025"});
    addEvent({"TAX", "10/05/2024", "10/05/2025"});
    velevent->setOrder(QStringLiteral("VELEVNT1"));
    velevent->goTop();
    // Saving has to move within the table to find or add the event; the caller's order and record
    // must be the same afterwards.
    const qint64 before = velevent->recno();
    loadVehicle();
    for (const bool adding : {false, true}) {
        EventEntryScreen& s = open(motEvent, adding);
        // The added date of 01/01/2020 sorts before the existing MOT, so a save that merely went
        // back to the top would land on the new record and fail the check below.
        s.dateField()->box()->setDate(day(adding ? "01/01/2020" : "10/05/2024"));
        s.renewalField()->box()->setDate(day("01/01/2030"));
        clickSave();
        ASSERT_TRUE(s.saved());
        EXPECT_EQ(velevent->order(), QStringLiteral("VELEVNT1"));
        EXPECT_EQ(velevent->recno(), before);
    }
    EXPECT_EQ(velasset->record().text("CODE"), vehicleCode(1));
}

TEST_F(EventEntryTest, QuittingWritesNothing)
{
    loadVehicle();
    ModalSteps steps;
    steps.then(QStringLiteral("ADDMOT"), [](QWidget& shown) {
        auto& s = static_cast<EventEntryScreen&>(shown);
        s.dateField()->box()->setDate(day("01/02/2024"));
        s.renewalField()->box()->setDate(day("01/02/2025"));
        // Both dates are filled in before Esc, so it is the key and not a missing field that keeps
        // the event from being stored.
        QTest::keyClick(&s, Qt::Key_Escape);
    });
    EXPECT_FALSE(showEventEntry(motEvent, true, tables(), nullptr));
    EXPECT_THAT(events(motEvent), IsEmpty());
    EXPECT_THAT(listed(motWorkingTable), IsEmpty());
    EXPECT_THAT(scripted.messages, IsEmpty());
}

TEST_F(EventEntryTest, SavedScreenReportsItWrote)
{
    addEvent({"INC", "03/03/2023"});
    loadVehicle();
    ModalSteps steps;
    steps.then(QStringLiteral("EDITINC"), [](QWidget& shown) {
        auto& s = static_cast<EventEntryScreen&>(shown);
        EXPECT_EQ(s.dateField()->box()->date(), day("03/03/2023"));
        s.commentsBox()->setPlainText(QStringLiteral("scratch"));
        // Alt+S saves and closes the screen, which lets the modal call below return true.
        QTest::keyClick(&s, Qt::Key_S, Qt::AltModifier);
    });
    EXPECT_TRUE(showEventEntry(incidentEvent, false, tables(), nullptr));
    ASSERT_EQ(events(incidentEvent).size(), 1);
    EXPECT_EQ(events(incidentEvent)[0].text("COMMENTS"), QStringLiteral("scratch"));
    // The working list is updated by the save itself; the vehicle is not loaded again in between.
    EXPECT_EQ(listed(incidentWorkingTable)[0].text("COMMENTS"), QStringLiteral("scratch"));
}

}  // namespace
}  // namespace velmora::test
