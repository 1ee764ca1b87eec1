/*
 * Fills entry screens, presses Save and compares what reaches the events table, the working table
 * and the message box. A refused save has to leave the screen open and the stored rows as they
 * were; an accepted one closes it and updates both tables. The two are read in opposite orders,
 * since events() returns the oldest row first and listed() the newest, so the same row can have
 * different indexes. An edit screen works on the current row of the working list, which after
 * loading is the newest.
 */
#include <gmock/gmock.h>

#include "event_entry_fixture.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reduces rows to their event dates and keeps their order, so one comparison covers both which
// rows exist and how they are sorted.
QVector<QDate> dates(const QVector<Record>& rows)
{
    QVector<QDate> result;
    for (const Record& row : rows)
        result.append(row.date(QStringLiteral("EDATE")));
    return result;
}

void expectProblem(const ScriptedUi& ui, const char* text)
{
    // Exactly one message is allowed, so a second box after the first also fails. A failed ASSERT
    // leaves only this helper; the calling test carries on.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QString::fromLatin1(text));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Problem"));
    EXPECT_EQ(ui.messages[0].buttons, Buttons::Ok);
    EXPECT_EQ(ui.messages[0].icon, Icon::Exclamation);
}

// A save with a required field blank. With an empty date the date message is expected; otherwise
// the date is given and the renewal is the field left out.
struct Missing {
    const char* type;
    bool adding;
    const char* date;
    const char* message;
    bool focusOnRenewal;
};

class MissingFieldTest : public EventEntryTest, public ::testing::WithParamInterface<Missing> {};

TEST_P(MissingFieldTest, SaveRefusesAndFocusesTheField)
{
    // The reply is queued before the save, so that it is ready when the message box asks for one.
    scripted.answers.push_back(Answer::Ok);
    const Missing& m = GetParam();
    addEvent({m.type, "", ""});  // an edit screen over a row without dates
    loadVehicle();
    EventEntryScreen& s = open(QString::fromLatin1(m.type), m.adding);
    s.dateField()->box()->setDate(day(m.date));
    s.commentsBox()->setPlainText(QStringLiteral("kept"));
    // Parks the focus away from both date fields, so that finding it on one of them afterwards
    // shows that the refused save moved it.
    s.commentsBox()->setFocus();
    clickSave();
    expectProblem(scripted, m.message);
    EXPECT_FALSE(s.saved());
    EXPECT_TRUE(s.isVisible());
    QWidget* field = m.focusOnRenewal ? static_cast<QWidget*>(s.renewalField()->box()) : s.dateField()->box();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(s.commentsBox()->toPlainText(), QStringLiteral("kept"));
    // The one row is the one added at the start, so the refused save has stored nothing new.
    EXPECT_EQ(events(QString::fromLatin1(m.type)).size(), 1);
}

// In the MOT row both dates are blank, yet only the 'Date' message is expected: the date is
// checked before the renewal.
INSTANTIATE_TEST_SUITE_P(
    Fields, MissingFieldTest,
    ::testing::Values(Missing{"MOT", true, "", "You must complete the 'Date'", false},
                      Missing{"INC", false, "", "You must complete the 'Date'", false},
                      Missing{"TAX", true, "01/02/2024", "You must complete the 'Renewal Date'", true},
                      Missing{"INS", false, "01/02/2024", "You must complete the 'Renewal Date'", true},
                      Missing{"SRV", true, "01/02/2024", "You must complete the 'Next Service Date'", true},
                      Missing{"SRV", false, "01/02/2024", "You must complete the 'Next Service Date'", true}));

TEST_F(EventEntryTest, AddWritesTheEventAndListsItAtItsDate)
{
    addEvent({"SRV", "01/01/2023", "01/01/2024"});
    addEvent({"SRV", "01/01/2025", "01/01/2026"});
    // Belongs to vehicle 2 and must turn up neither in the stored rows of vehicle 1 nor in its
    // list.
    addEvent({"SRV", "01/06/2024", "01/06/2025", 0, false, 2});
    loadVehicle();
    EventEntryScreen& s = open(serviceEvent, true);
    // Falls between the two existing dates, so the new row has to be sorted in; adding it at
    // either end would fail.
    s.dateField()->box()->setDate(day("15/03/2024"));
    s.renewalField()->box()->setDate(day("15/03/2025"));
    s.mileageBox()->setValue(25000);
    s.nextMileageBox()->setValue(36000);
    s.costBox()->setValue(1234567.89);
    s.commentsBox()->setPlainText(QStringLiteral("oil\nfilters"));
    clickSave();

    EXPECT_TRUE(s.saved());
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_THAT(scripted.messages, IsEmpty());
    const QVector<Record> stored = events(serviceEvent);
    // An ASSERT, because the row at index 1 is read next.
    ASSERT_THAT(dates(stored), ElementsAre(day("01/01/2023"), day("15/03/2024"), day("01/01/2025")));
    const Record& added = stored[1];
    EXPECT_EQ(added.text("ASSETNO"), vehicleCode(1));
    EXPECT_EQ(added.text("ETYPE"), serviceEvent);
    EXPECT_EQ(added.date("RENEWAL"), day("15/03/2025"));
    EXPECT_EQ(added.number("MILEAGE"), 25000);
    EXPECT_EQ(added.number("NXTMILEAGE"), 36000);
    EXPECT_DOUBLE_EQ(added.number("COST"), 1234567.89);
    EXPECT_EQ(added.text("COMMENTS"), QStringLiteral("oil\nfilters"));

    const QVector<Record> list = listed(serviceWorkingTable);
    EXPECT_THAT(dates(list), ElementsAre(day("01/01/2025"), day("15/03/2024"), day("01/01/2023")));
    // The new row is the middle one of three, so its index is 1 in both orders; the comparison
    // covers all its values, not just those typed.
    EXPECT_EQ(list[1].values(), added.values());
    // After the save the working table stands on the new row, not on the newest one.
    EXPECT_EQ(working->table(serviceWorkingTable).record().date("EDATE"), day("15/03/2024"));
}

// Incident screens have no renewal field, so the save must go through without one and store an
// empty date and a zero next mileage.
TEST_F(EventEntryTest, IncidentAddStoresNoRenewalNorNextMileage)
{
    loadVehicle();
    EventEntryScreen& s = open(incidentEvent, true);
    s.dateField()->box()->setDate(day("02/02/2024"));
    s.mileageBox()->setValue(100);
    clickSave();
    ASSERT_TRUE(s.saved());
    const QVector<Record> stored = events(incidentEvent);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0].date("RENEWAL").isNull());
    EXPECT_EQ(stored[0].number("NXTMILEAGE"), 0);
    EXPECT_EQ(listed(incidentWorkingTable).size(), 1);
}

// A screen, by type and mode, and the exact message it gives when the date is already taken.
struct Duplicate {
    const char* type;
    bool adding;
    const char* message;
};

class DuplicateTest : public EventEntryTest, public ::testing::WithParamInterface<Duplicate> {};

TEST_P(DuplicateTest, SameVehicleTypeAndDateIsRefused)
{
    scripted.answers.push_back(Answer::Ok);
    const Duplicate& d = GetParam();
    const QString type = QString::fromLatin1(d.type);
    addEvent({d.type, "10/05/2024", "10/05/2025"});
    addEvent({d.type, "01/01/2020", "01/01/2021"});  // listed second; the edit screen edits the newest
    loadVehicle();
    EventEntryScreen& s = open(type, d.adding);
    // Adding repeats the date of the newest row. Editing starts on that row, 10/05/2024, and tries
    // to move it to 01/01/2020, which the other row holds.
    s.dateField()->box()->setDate(day(d.adding ? "10/05/2024" : "01/01/2020"));
    // The incident screens return null here.
    if (s.renewalField())
        s.renewalField()->box()->setDate(day("01/01/2030"));
    s.costBox()->setFocus();
    clickSave();
    expectProblem(scripted, d.message);
    EXPECT_FALSE(s.saved());
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(s.dateField()->box()->hasFocus());
    EXPECT_THAT(dates(events(type)), ElementsAre(day("01/01/2020"), day("10/05/2024")));
    // No row had this renewal before the save, so finding it would mean that the refused save had
    // written something.
    for (const Record& row : events(type))
        EXPECT_NE(row.date("RENEWAL"), day("01/01/2030"));
}

// The wording is compared letter for letter. It differs between adding and editing for SRV and
// INC, and is the same in both modes for MOT, TAX and INS.
INSTANTIATE_TEST_SUITE_P(Messages, DuplicateTest,
                         ::testing::Values(Duplicate{"MOT", true, "An MOT on that date already exists"},
                                           Duplicate{"MOT", false, "An MOT on that date already exists"},
                                           Duplicate{"TAX", true, "A TAX renewal on that date already exists"},
                                           Duplicate{"TAX", false, "A TAX renewal on that date already exists"},
                                           Duplicate{"SRV", true, "A Service on that date already exists"},
                                           Duplicate{"SRV", false, "A Service renewal on that date already exists"},
                                           Duplicate{"INS", true, "A Insurance renewal on that date already exists"},
                                           Duplicate{"INS", false, "A Insurance renewal on that date already exists"},
                                           Duplicate{"INC", true, "A Incident on that date already exists"},
                                           Duplicate{"INC", false, "An Incident on that date already exists"}));

// Three dates that look taken but are not: 10/05 is held by another type, 11/05 by another vehicle
// and 12/05 by a deleted row. All three saves must pass without a message.
TEST_F(EventEntryTest, DuplicateLookupIsPerVehicleAndType)
{
    addEvent({"MOT", "10/05/2024", "10/05/2025"});
    addEvent({"TAX", "11/05/2024", "11/05/2025", 0, false, 2});
    addEvent({"TAX", "12/05/2024", "12/05/2025", 0, true});  // deleted: invisible
    loadVehicle();
    for (const char* date : {"10/05/2024", "11/05/2024", "12/05/2024"}) {
        EventEntryScreen& s = open(taxEvent, true);
        s.dateField()->box()->setDate(day(date));
        s.renewalField()->box()->setDate(day("01/01/2030"));
        clickSave();
        EXPECT_TRUE(s.saved()) << date;
    }
    EXPECT_THAT(scripted.messages, IsEmpty());
    EXPECT_THAT(dates(events(taxEvent)), ElementsAre(day("10/05/2024"), day("11/05/2024"), day("12/05/2024")));
}

TEST_F(EventEntryTest, EditWithoutChangingTheDateOverwritesTheRow)
{
    addEvent({"INS", "01/01/2023", "01/01/2024"});
    addEvent({"INS", "01/01/2024", "01/01/2025"});
    loadVehicle();
    // Opens on the row of 01/01/2024, the newest. Its date stays as it is, so the duplicate check
    // must not count the row as a duplicate of itself.
    EventEntryScreen& s = open(insuranceEvent, false);
    s.renewalField()->box()->setDate(day("31/12/2024"));
    s.mileageBox()->setValue(40000);
    s.costBox()->setValue(350.25);
    s.commentsBox()->setPlainText(QStringLiteral("renewed early"));
    clickSave();
    ASSERT_TRUE(s.saved());
    EXPECT_THAT(scripted.messages, IsEmpty());
    const QVector<Record> stored = events(insuranceEvent);
    ASSERT_THAT(dates(stored), ElementsAre(day("01/01/2023"), day("01/01/2024")));
    EXPECT_EQ(stored[1].date("RENEWAL"), day("31/12/2024"));
    EXPECT_EQ(stored[1].number("MILEAGE"), 40000);
    EXPECT_DOUBLE_EQ(stored[1].number("COST"), 350.25);
    EXPECT_EQ(stored[1].text("COMMENTS"), QStringLiteral("renewed early"));
    // This is the text addEvent() wrote, which shows that the older row was not touched.
    EXPECT_EQ(stored[0].text("COMMENTS"), QStringLiteral("INS on 01/01/2023"));
    const Record current = working->table(insuranceWorkingTable).record();
    EXPECT_EQ(current.values(), stored[1].values());
    // Still two rows: the edit replaced the listed row and did not add one.
    EXPECT_EQ(listed(insuranceWorkingTable).size(), 2);
}

TEST_F(EventEntryTest, EditMovingTheDateRewritesTheRowAndItsListPosition)
{
    addEvent({"SRV", "01/01/2023", "01/01/2024", 30000});
    addEvent({"SRV", "01/01/2024", "01/01/2025", 42000});
    loadVehicle();
    EventEntryScreen& s = open(serviceEvent, false);
    // Moves the newest event before the older one, so the row has to change places in both orders.
    s.dateField()->box()->setDate(day("01/06/2022"));
    clickSave();
    ASSERT_TRUE(s.saved());
    const QVector<Record> stored = events(serviceEvent);
    ASSERT_THAT(dates(stored), ElementsAre(day("01/06/2022"), day("01/01/2023")));
    // The renewal and next mileage were not edited; 42000 identifies the row as the one that was
    // moved, since the other has 30000.
    EXPECT_EQ(stored[0].date("RENEWAL"), day("01/01/2025"));
    EXPECT_EQ(stored[0].number("NXTMILEAGE"), 42000);
    const QVector<Record> list = listed(serviceWorkingTable);
    EXPECT_THAT(dates(list), ElementsAre(day("01/01/2023"), day("01/06/2022")));
    EXPECT_EQ(list[1].values(), stored[0].values());
}

TEST_F(EventEntryTest, EditKeepsFieldsItsScreenDoesNotShow)
{
    // The renewal and next mileage have no boxes on an incident screen. Writing only what the
    // screen shows as a whole new row would lose 06/06/2024 and 777.
    addEvent({"INC", "05/05/2024", "06/06/2024", 777});
    loadVehicle();
    EventEntryScreen& s = open(incidentEvent, false);
    s.costBox()->setValue(80);
    clickSave();
    ASSERT_TRUE(s.saved());
    const QVector<Record> stored = events(incidentEvent);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].date("RENEWAL"), day("06/06/2024"));
    EXPECT_EQ(stored[0].number("NXTMILEAGE"), 777);
    EXPECT_EQ(stored[0].number("COST"), 80);
}

TEST_F(EventEntryTest, EditOverAnEmptyListWritesNothingAndStaysOpen)
{
    addEvent({"TAX", "10/05/2024", "10/05/2025", 0, false, 2});
    loadVehicle();
    EventEntryScreen& s = open(taxEvent, false);
    // Both required dates are filled in, so the save gets past the missing-field checks and stops
    // because vehicle 1 has no row to edit. The event of vehicle 2 on the same date raises no
    // duplicate message.
    s.dateField()->box()->setDate(day("10/05/2024"));
    s.renewalField()->box()->setDate(day("10/05/2025"));
    clickSave();
    EXPECT_FALSE(s.saved());
    EXPECT_TRUE(s.isVisible());
    EXPECT_THAT(scripted.messages, IsEmpty());
    EXPECT_THAT(events(taxEvent), IsEmpty());
    EXPECT_THAT(listed(taxWorkingTable), IsEmpty());
}

}  // namespace
}  // namespace velmora::test
