/*
 * Checks what a save does when the event on screen was changed or deleted through a second handle
 * after the screen opened. A test opens the event, types a mileage, lets the second handle write,
 * and only then saves. The answer to the conflict question is taken from scripted.conflictChoices,
 * so it must be set before the click. Afterwards the stored event, the working list and the screen
 * are compared, because they must agree once one side has been chosen.
 */
#include <gmock/gmock.h>

#include "event_entry_fixture.h"
#include "event_entry_store.h"
#include "table_file.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An insurance event edited while another workstation writes the same
// VELEVENT through its own handle.
class EventEntryConflictTest : public EventEntryTest {
protected:
    void SetUp() override
    {
        EventEntryTest::SetUp();
        addEvent({"INS", "01/01/2024", "01/01/2025"});
        edited = velevent->recno();
        // Loaded after the event is added, so that the working list the screen edits from contains
        // it.
        loadVehicle();
    }

    // The handle is opened for this one write and closed on return, before the screen saves. The
    // check on goRecord keeps a failed move from changing some other record, but it ends only this
    // helper, not the test.
    void otherWrites(const QString& field, const QVariant& value)
    {
        auto other = openInRegister(QStringLiteral("VELEVENT"));
        ASSERT_TRUE(other->goRecord(edited));
        other->replace(field, value);
    }
    void otherDeletes()
    {
        auto other = openInRegister(QStringLiteral("VELEVENT"));
        ASSERT_TRUE(other->goRecord(edited));
        other->deleteRecord();
    }

    // Record number of the event under test. The second handle finds it by number because two
    // cases change the date, which is part of its key.
    qint64 edited = 0;
};

TEST_F(EventEntryConflictTest, EachChoiceOverAnEventChangedElsewhere)
{
    struct Case {
        const char* field;
        QVariant theirs;
        ConflictChoice choice;
    };
    const Case cases[] = {
        {"COST", 99.0, ConflictChoice::KeepMine},
        {"COST", 99.0, ConflictChoice::TakeTheirs},
        {"COST", 99.0, ConflictChoice::BackToEditing},
        // The date is the event's key: found all the same.
        {"EDATE", day("02/02/2024"), ConflictChoice::KeepMine},
        {"EDATE", day("02/02/2024"), ConflictChoice::TakeTheirs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(int(c.choice)));
        // One event serves all the cases, so what the last one stored is undone here: the first
        // KeepMine, for example, leaves a mileage of 40000. The reload must come after these
        // writes, or the screen would open on the old values.
        otherWrites(QStringLiteral("EDATE"), day("01/01/2024"));
        otherWrites(QStringLiteral("COST"), 0.0);
        otherWrites(QStringLiteral("MILEAGE"), 0);
        loadVehicle();
        scripted.conflicts.clear();
        EventEntryScreen& s = open(insuranceEvent, false);
        s.mileageBox()->setValue(40000);
        // Written after the screen has read the event, so the save meets a record that differs
        // from the one it opened.
        otherWrites(QString::fromLatin1(c.field), c.theirs);
        scripted.conflictChoices = {c.choice};
        clickSave();

        ASSERT_EQ(scripted.conflicts.size(), 1);
        EXPECT_EQ(scripted.conflicts[0].title, s.windowTitle());
        const QVector<Record> stored = events(insuranceEvent);
        // Still one event even when the date changed: the save must not add a second under the old
        // key.
        ASSERT_EQ(stored.size(), 1);
        const Record listedRow = listed(insuranceWorkingTable).front();
        switch (c.choice) {
        // The whole screen is written, not just the mileage typed: their cost of 99 goes back to
        // 0, or their date of 02/02/2024 back to 01/01/2024.
        case ConflictChoice::KeepMine:
            EXPECT_TRUE(s.saved());
            EXPECT_EQ(stored[0].recno(), edited);
            EXPECT_EQ(stored[0].number("MILEAGE"), 40000);
            EXPECT_EQ(stored[0].date("EDATE"), day("01/01/2024"));
            EXPECT_EQ(stored[0].number("COST"), 0);
            EXPECT_EQ(listedRow.values(), stored[0].values());
            break;
        case ConflictChoice::TakeTheirs:
            // Nothing written; screen and list show what is stored.
            EXPECT_FALSE(s.saved());
            EXPECT_TRUE(s.isVisible());
            EXPECT_EQ(stored[0].number("MILEAGE"), 0);
            EXPECT_EQ(s.mileageBox()->value(), 0);
            // Compared with the stored record because theirs is a new date in one case and a new
            // cost in the other; the typed 40000 is gone in both.
            EXPECT_EQ(s.dateField()->box()->date(), stored[0].date("EDATE"));
            EXPECT_EQ(s.costBox()->value(), stored[0].number("COST"));
            EXPECT_EQ(listedRow.values(), stored[0].values());
            break;
        case ConflictChoice::BackToEditing:
            EXPECT_FALSE(s.saved());
            EXPECT_TRUE(s.isVisible());
            EXPECT_EQ(stored[0].number("MILEAGE"), 0);
            // The typed mileage survives, so the user can go on from where the save stopped.
            EXPECT_EQ(s.mileageBox()->value(), 40000);
            break;
        }
    }
}

TEST_F(EventEntryConflictTest, AnEventDeletedElsewhereIsListedAnewOrDroppedAsChosen)
{
    EventEntryScreen& s = open(insuranceEvent, false);
    s.mileageBox()->setValue(40000);
    otherDeletes();
    scripted.conflictChoices = {ConflictChoice::TakeTheirs};
    clickSave();
    ASSERT_EQ(scripted.conflicts.size(), 1);
    EXPECT_TRUE(scripted.conflicts[0].text.startsWith(
        QStringLiteral("Another user has deleted this record since you opened it.")));
    EXPECT_FALSE(s.saved());
    // With the event gone there is nothing of theirs to show, so the screen closes unsaved and the
    // row leaves the list; after a mere change it stays open.
    EXPECT_FALSE(s.isVisible());
    EXPECT_THAT(events(insuranceEvent), IsEmpty());
    EXPECT_THAT(listed(insuranceWorkingTable), IsEmpty());

    addEvent({"INS", "01/01/2024", "01/01/2025"});
    // The first half left no event, so a new one is added and edited has to follow it for
    // otherDeletes to reach it.
    edited = velevent->recno();
    loadVehicle();
    EventEntryScreen& again = open(insuranceEvent, false);
    again.mileageBox()->setValue(41000);
    otherDeletes();
    scripted.conflictChoices = {ConflictChoice::KeepMine};
    clickSave();
    EXPECT_TRUE(again.saved());
    const QVector<Record> stored = events(insuranceEvent);
    ASSERT_EQ(stored.size(), 1);
    // Keeping mine over a deletion appends a new record; the deleted one is not brought back under
    // its old number.
    EXPECT_NE(stored[0].recno(), edited);
    EXPECT_EQ(stored[0].number("MILEAGE"), 41000);
    const QVector<Record> list = listed(insuranceWorkingTable);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].values(), stored[0].values());
}

}  // namespace
}  // namespace velmora::test
