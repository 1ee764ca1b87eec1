/*
 * Drives the driver assignment screen as a user would, in both its add and edit forms, and checks
 * what reaches VELUSER and what the TMPUSER list then shows. The usual path is to add rows, load
 * the vehicle, open the screen, fill its fields and click Save. Message boxes and conflict
 * questions are answered from queues in ui, which a test must fill before the click, and the boxes
 * shown are recorded there for checking. Rows come back oldest first from assignments but newest
 * first from listed, so the same row can have a different index in each.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <gmock/gmock.h>

#include <algorithm>

#include "modal_steps.h"
#include "seldriver.h"
#include "table_file.h"
#include "user_entry_fixture.h"
#include "widgets_buttons.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the order of the rows, so comparing the result also checks how they were sorted.
QVector<QDate> starts(const QVector<Record>& rows)
{
    QVector<QDate> result;
    for (const Record& row : rows)
        result.append(row.date(QStringLiteral("STARTDT")));
    return result;
}

// Fills in the end date, which the addAssignment calls here do not pass. It writes through a
// handle of its own, so call it before loadVehicle for the value to be in the working tables.
void setEndDate(qint64 recno, const char* end)
{
    auto table = test::openInRegister(QStringLiteral("VELUSER"));
    ASSERT_TRUE(table->goRecord(recno));
    table->replace(QStringLiteral("ENDDT"), on(end));
}

// The label texts from top to bottom.
QStringList labelsDownTheScreen(const QWidget& screen)
{
    QList<QLabel*> labels = screen.findChildren<QLabel*>();
    // Labels may sit in nested widgets, so their heights are compared in window coordinates. The
    // stable sort leaves labels at equal height in the order findChildren gave them.
    std::stable_sort(labels.begin(), labels.end(), [](const QLabel* a, const QLabel* b) {
        return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
    });
    QStringList texts;
    for (const QLabel* label : labels)
        texts << label->text();
    return texts;
}

// The parameter is true for the add form and false for the edit form, so each TEST_P of this class
// runs once for both.
class UserEntryScreenTest : public UserEntryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UserEntryScreenTest, ShowsItsCaptionAndFieldsInOrderWithTheFocusInTheName)
{
    const bool adding = GetParam();
    loadVehicle();
    UserEntryScreen& s = openEntry(adding);
    EXPECT_EQ(s.objectName(), adding ? QStringLiteral("ADDUSER") : QStringLiteral("EDITUSER"));
    EXPECT_EQ(s.windowTitle(), adding ? QStringLiteral("Add Driver") : QStringLiteral("Edit Driver"));
    // Without a close button the tests leave the screen through Save, Quit or Esc.
    EXPECT_FALSE(s.windowFlags() & Qt::WindowCloseButtonHint);
    // ElementsAre wants exactly these six texts, so an extra label fails the test as much as a
    // missing one. The message line is a label too and comes second.
    EXPECT_THAT(labelsDownTheScreen(s), ElementsAre("Vehicle AB12", "Enter Details and click on 'Save...'",
                                                    "Driver Name", "Start Date", "End Date", "Comments"));
    const QLabel* line = s.messageLine();
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(line->font().bold());
    EXPECT_TRUE(line->font().italic());
    EXPECT_TRUE(s.nameBox()->upperCase());
    EXPECT_EQ(s.nameBox()->maxLength(), 30);
    EXPECT_EQ(s.pickButton()->text(), QStringLiteral("..."));
    // Each date box must know the button beside it and not that of the other field, or a click
    // would fill the wrong date.
    EXPECT_EQ(s.startField()->box()->calendarButton(), s.startField()->button());
    EXPECT_EQ(s.endField()->box()->calendarButton(), s.endField()->button());
    EXPECT_EQ(s.saveButton()->text(), accessCaption(QStringLiteral("Save"), u'S'));
    EXPECT_TRUE(s.nameBox()->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(AddAndEdit, UserEntryScreenTest, ::testing::Bool());

TEST_F(UserEntryTest, AddOpensEmptyAndEditWithTheHighlightedAssignment)
{
    const qint64 older = addAssignment(1, QStringLiteral("JONES"), "01/01/2023", QStringLiteral("first"));
    setEndDate(older, "31/12/2023");
    addAssignment(1, QStringLiteral("BROWN"), "01/01/2024", QStringLiteral("second"));
    loadVehicle();
    // The list is newest first: index 0 is BROWN of 2024, index 1 JONES of 2023. Moving to index 1
    // shows that edit takes the current row and not simply the newest, where loadVehicle stops.
    ASSERT_TRUE(tmpuser().goRecord(listed().at(1).recno()));

    UserEntryScreen& add = openEntry(true);
    EXPECT_TRUE((add.nameBox()->text()).isEmpty());
    EXPECT_TRUE(add.startField()->box()->date().isNull());
    EXPECT_TRUE(add.endField()->box()->date().isNull());
    EXPECT_TRUE((add.commentsBox()->toPlainText()).isEmpty());

    // This call destroys the add screen, so the add reference must not be used below.
    UserEntryScreen& edit = openEntry(false);
    EXPECT_EQ(edit.nameBox()->text(), QStringLiteral("JONES"));
    EXPECT_EQ(edit.startField()->box()->date(), on("01/01/2023"));
    EXPECT_EQ(edit.endField()->box()->date(), on("31/12/2023"));
    EXPECT_EQ(edit.commentsBox()->toPlainText(), QStringLiteral("first"));
}

TEST_F(UserEntryTest, BothScreensNameTheVehicleInTheirHeadingUnderTheirOwnCaption)
{
    // No assignment exists here, so the edit form opens over an empty list. Its heading must
    // therefore come from the vehicle and not from an assignment row.
    loadVehicle();
    for (const bool adding : {true, false}) {
        const UserEntryScreen& form = openEntry(adding);
        const auto* heading = form.findChild<QLabel*>(QStringLiteral("vehicle"));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text(), QStringLiteral("Vehicle AB12"));
        EXPECT_EQ(form.windowTitle(), adding ? QStringLiteral("Add Driver") : QStringLiteral("Edit Driver"));
    }
}

// One refused save: what is put in the two required fields, the message expected and the field
// that must get the focus. The start is written dd/mm/yyyy, or left blank for no date.
struct Missing {
    bool adding;
    const char* name;
    const char* start;
    const char* message;
    bool focusOnStart;
};

class UserEntryMissingTest : public UserEntryTest, public ::testing::WithParamInterface<Missing> {};

TEST_P(UserEntryMissingTest, SaveRefusesAndPutsTheFocusOnTheField)
{
    // The answer has to be queued before the click, since the message box opens and is answered
    // during the save.
    ui.answers.push_back(Answer::Ok);
    const Missing& m = GetParam();
    addAssignment(1, QStringLiteral("JONES"), "01/01/2024");
    loadVehicle();
    UserEntryScreen& s = openEntry(m.adding);
    s.nameBox()->setText(QString::fromLatin1(m.name));
    s.startField()->box()->setDate(on(m.start));
    s.commentsBox()->setPlainText(QStringLiteral("kept"));
    // Moves the focus away from both required fields, so the check after the save proves that the
    // refusal put it there.
    s.commentsBox()->setFocus();
    clickSave();
    ASSERT_EQ(ui.messages.size(), 1);
    expectProblem(ui.messages[0], m.message);
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(s.saved());
    // The two boxes are of different classes; the cast gives both arms of the conditional the
    // common type QWidget*.
    QWidget* field = m.focusOnStart ? static_cast<QWidget*>(s.startField()->box()) : s.nameBox();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(s.commentsBox()->toPlainText(), QStringLiteral("kept"));
    ASSERT_EQ(assignments().size(), 1);
    // JONES still stands with empty comments, so the text "kept" lives only in the screen and
    // nothing was written before the refusal.
    EXPECT_EQ(name(assignments()[0]), QStringLiteral("JONES"));
    EXPECT_TRUE((assignments()[0].text(QStringLiteral("COMMENTS"))).isEmpty());
}

// A name of blanks alone counts as missing. When name and start are both missing the driver is
// reported, so the name is checked first and one message is shown, not two.
INSTANTIATE_TEST_SUITE_P(Fields, UserEntryMissingTest,
                         ::testing::Values(Missing{true, "", "01/02/2024", "You must complete the 'Driver'", false},
                                           Missing{true, "   ", "01/02/2024", "You must complete the 'Driver'", false},
                                           Missing{true, "SMITH", "", "You must complete the 'Start Date'", true},
                                           Missing{true, "", "", "You must complete the 'Driver'", false},
                                           Missing{false, "", "01/01/2024", "You must complete the 'Driver'", false},
                                           Missing{false, "JONES", "", "You must complete the 'Start Date'", true}));

TEST_F(UserEntryTest, AddStoresTheAssignmentInCapitalsAndListsItByItsStart)
{
    addAssignment(1, QStringLiteral("JONES"), "01/01/2023");
    addAssignment(1, QStringLiteral("BROWN"), "01/01/2025");
    addDriverNamed("JONES");
    loadVehicle();
    UserEntryScreen& s = openEntry(true);
    // Typed in small letters and through the keyboard, so the capitals expected below come from
    // the name box itself.
    QTest::keyClicks(s.nameBox(), QStringLiteral("o'neil"));  // in no register
    s.startField()->box()->setDate(on("15/03/2024"));
    s.endField()->box()->setDate(on("01/01/2024"));  // before the start: taken as it is
    s.commentsBox()->setPlainText(QStringLiteral("pool car\nweekdays"));
    clickSave();

    EXPECT_THAT(ui.messages, IsEmpty());
    EXPECT_TRUE(s.saved());
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.result(), QDialog::Accepted);
    const QVector<Record> stored = assignments();
    // The new start lies between the two existing ones, so the row belongs at index 1 in either
    // direction: 2023, 2024, 2025 in VELUSER and 2025, 2024, 2023 in the list.
    ASSERT_THAT(starts(stored), ElementsAre(on("01/01/2023"), on("15/03/2024"), on("01/01/2025")));
    const Record& added = stored[1];
    // No field of the screen asks for the vehicle; its code is taken from the vehicle loaded
    // before.
    EXPECT_EQ(added.text(QStringLiteral("ASSETNO")), codeOf(1));
    EXPECT_EQ(name(added), QStringLiteral("O'NEIL"));
    EXPECT_EQ(added.date(QStringLiteral("ENDDT")), on("01/01/2024"));
    EXPECT_EQ(added.text(QStringLiteral("COMMENTS")), QStringLiteral("pool car\nweekdays"));
    EXPECT_FALSE(added.logical(QStringLiteral("FLAG")));

    const QVector<Record> list = listed();
    ASSERT_THAT(starts(list), ElementsAre(on("01/01/2025"), on("15/03/2024"), on("01/01/2023")));
    // The list row must match the stored one field by field, not just by its start date.
    EXPECT_EQ(list[1].values(), added.values());
    // After the save TMPUSER stands on the new row, so the list can highlight it.
    EXPECT_EQ(tmpuser().record().values(), added.values());
}

TEST_F(UserEntryTest, AnEmptyEndDateIsAccepted)
{
    loadVehicle();
    UserEntryScreen& s = openEntry(true);
    QTest::keyClicks(s.nameBox(), QStringLiteral("smith"));
    s.startField()->box()->setDate(on("01/02/2024"));
    clickSave();
    ASSERT_TRUE(s.saved());
    ASSERT_EQ(assignments().size(), 1);
    // A blank end date is stored as a null date, where a blank start would have been refused.
    EXPECT_TRUE(assignments()[0].date(QStringLiteral("ENDDT")).isNull());
    EXPECT_EQ(name(assignments()[0]), QStringLiteral("SMITH"));
}

// A start date may occur once for each vehicle, and the driver plays no part: SMITH on 10/05/2024
// is refused because JONES already starts that day.
TEST_F(UserEntryTest, AStartDateTakenOnTheVehicleIsRefusedWhateverTheDriver)
{
    ui.answers.push_back(Answer::Ok);
    addAssignment(1, QStringLiteral("JONES"), "10/05/2024");
    loadVehicle();
    UserEntryScreen& s = openEntry(true);
    s.nameBox()->setText(QStringLiteral("SMITH"));
    s.startField()->box()->setDate(on("10/05/2024"));
    s.commentsBox()->setFocus();
    clickSave();
    ASSERT_EQ(ui.messages.size(), 1);
    expectProblem(ui.messages[0], "A Driver on that date already exists");
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(s.startField()->box()->hasFocus());
    // A refusal keeps what was typed, so the user has only the date to correct.
    EXPECT_EQ(s.nameBox()->text(), QStringLiteral("SMITH"));
    ASSERT_EQ(assignments().size(), 1);
    EXPECT_EQ(name(assignments()[0]), QStringLiteral("JONES"));
    // Neither VELUSER nor the working list may have gained a row.
    EXPECT_EQ(listed().size(), 1);
}

// The counterpart to the refusal above: the duplicate check looks only at the vehicle loaded, so
// the same driver and date on vehicle 2 do not stand in the way.
TEST_F(UserEntryTest, TheSameDriverMayStartTheSameDayOnAnotherVehicle)
{
    addAssignment(2, QStringLiteral("JONES"), "10/05/2024");
    loadVehicle(1);
    UserEntryScreen& s = openEntry(true);
    s.nameBox()->setText(QStringLiteral("JONES"));
    s.startField()->box()->setDate(on("10/05/2024"));
    clickSave();
    EXPECT_THAT(ui.messages, IsEmpty());
    EXPECT_TRUE(s.saved());
    EXPECT_EQ(assignments(1).size(), 1);
    EXPECT_EQ(assignments(2).size(), 1);
}

// The edited row itself holds 01/06/2024. A check run on an unchanged start would find that row
// and refuse each edit that keeps its date, so the check must depend on the start having changed.
TEST_F(UserEntryTest, EditKeepingTheStartDateOverwritesTheRowWithoutADuplicateCheck)
{
    const qint64 other = addAssignment(1, QStringLiteral("JONES"), "01/01/2023", QStringLiteral("untouched"));
    const qint64 edited = addAssignment(1, QStringLiteral("BROWN"), "01/06/2024");
    loadVehicle();  // BROWN, the newest, is highlighted
    UserEntryScreen& s = openEntry(false);
    // With the old name selected the first key replaces it; otherwise the typed letters would be
    // added to BROWN.
    s.nameBox()->selectAll();
    QTest::keyClicks(s.nameBox(), QStringLiteral("smith"));
    s.endField()->box()->setDate(on("30/06/2024"));
    s.commentsBox()->setPlainText(QStringLiteral("handed back"));
    clickSave();

    EXPECT_THAT(ui.messages, IsEmpty());
    EXPECT_TRUE(s.saved());
    EXPECT_FALSE(s.isVisible());
    // Read by the old record number, which shows that the row was overwritten in place and not
    // deleted and added again.
    const Record row = stored("VELUSER", edited);
    EXPECT_EQ(name(row), QStringLiteral("SMITH"));
    EXPECT_EQ(row.date(QStringLiteral("STARTDT")), on("01/06/2024"));
    EXPECT_EQ(row.date(QStringLiteral("ENDDT")), on("30/06/2024"));
    EXPECT_EQ(row.text(QStringLiteral("COMMENTS")), QStringLiteral("handed back"));
    // The other row of the vehicle must come through the edit unchanged.
    EXPECT_EQ(stored("VELUSER", other).text(QStringLiteral("COMMENTS")), QStringLiteral("untouched"));
    EXPECT_EQ(assignments().size(), 2);
    EXPECT_EQ(tmpuser().record().values(), row.values());
    EXPECT_EQ(listed().size(), 2);
}

// Once the start changes, an edit goes through the same duplicate check as an add: 01/01/2023
// belongs to JONES.
TEST_F(UserEntryTest, EditMovingTheStartOntoAnotherAssignmentIsRefused)
{
    ui.answers.push_back(Answer::Ok);
    addAssignment(1, QStringLiteral("JONES"), "01/01/2023");
    const qint64 edited = addAssignment(1, QStringLiteral("BROWN"), "01/06/2024");
    loadVehicle();
    UserEntryScreen& s = openEntry(false);
    s.startField()->box()->setDate(on("01/01/2023"));
    clickSave();
    ASSERT_EQ(ui.messages.size(), 1);
    expectProblem(ui.messages[0], "A Driver on that date already exists");
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(s.startField()->box()->hasFocus());
    // The row keeps its old start, so the refusal comes before the write.
    EXPECT_EQ(stored("VELUSER", edited).date(QStringLiteral("STARTDT")), on("01/06/2024"));
}

TEST_F(UserEntryTest, EditMovingTheStartToAFreeDateMovesTheRowInTheList)
{
    addAssignment(1, QStringLiteral("JONES"), "01/01/2023");
    const qint64 edited = addAssignment(1, QStringLiteral("BROWN"), "01/06/2024");
    loadVehicle();
    UserEntryScreen& s = openEntry(false);
    s.startField()->box()->setDate(on("01/06/2022"));
    clickSave();
    EXPECT_THAT(ui.messages, IsEmpty());
    ASSERT_TRUE(s.saved());
    EXPECT_EQ(stored("VELUSER", edited).date(QStringLiteral("STARTDT")), on("01/06/2022"));
    // Before the edit BROWN headed the list with 2024; starting in 2022 it falls behind JONES of
    // 2023. The list is re-sorted by the new date, and its current row follows BROWN to the new
    // place.
    EXPECT_THAT(starts(listed()), ElementsAre(on("01/01/2023"), on("01/06/2022")));
    EXPECT_EQ(name(tmpuser().record()), QStringLiteral("BROWN"));
}

TEST_F(UserEntryTest, EditOfAnAssignmentDeletedMeanwhileIsDroppedOrStoredAnewAsChosen)
{
    const qint64 kept = addAssignment(1, QStringLiteral("JONES"), "01/01/2023");
    // KeepMine has to come last. It leaves a SMITH row in VELUSER, which would turn up in the
    // names of a later round, while the other two choices leave JONES alone.
    for (const ConflictChoice choice :
         {ConflictChoice::BackToEditing, ConflictChoice::TakeTheirs, ConflictChoice::KeepMine}) {
        // Adds the choice to the failure messages, which would otherwise not tell the rounds
        // apart.
        SCOPED_TRACE(int(choice));
        const qint64 gone = addAssignment(1, QStringLiteral("BROWN"), "01/06/2024");
        // loadVehicle replaces the tables one after another, so the screen and the working tables
        // that use the old ones must be gone first.
        entry.reset();
        working.reset();
        loadVehicle();
        // The conflicts of earlier rounds are dropped so that the count of one below means this
        // round.
        ui.conflicts.clear();
        UserEntryScreen& s = openEntry(false);
        {
            // The deletion must fall between opening the screen and saving, or there would be no
            // conflict. The block closes this second handle before the save.
            auto other = open("VELUSER");  // another workstation deletes it
            ASSERT_TRUE(other->goRecord(gone));
            other->deleteRecord();
        }
        s.nameBox()->setText(QStringLiteral("SMITH"));
        ui.conflictChoices = {choice};
        clickSave();

        ASSERT_EQ(ui.conflicts.size(), 1);
        EXPECT_THAT(ui.messages, IsEmpty());
        QStringList names;
        // Both lists are collected in their own order, so after KeepMine the names read JONES,
        // SMITH and the shown rows SMITH, JONES.
        for (const Record& row : assignments())
            names << name(row);
        QStringList shown;
        for (const Record& row : listed())
            shown << name(row);
        switch (choice) {
        // The screen stays open for further editing, and nothing has been stored yet.
        case ConflictChoice::BackToEditing:
            EXPECT_TRUE(s.isVisible());
            EXPECT_EQ(names, QStringList{QStringLiteral("JONES")});
            break;
        // Taking the deletion leaves nothing to edit, so the screen closes without counting as
        // saved and the row leaves the list as well.
        case ConflictChoice::TakeTheirs:
            EXPECT_FALSE(s.isVisible());
            EXPECT_FALSE(s.saved());
            EXPECT_EQ(names, QStringList{QStringLiteral("JONES")});
            EXPECT_EQ(shown, QStringList{QStringLiteral("JONES")});
            break;
        // With its row gone the entry is added as a new assignment, in VELUSER and in the list.
        case ConflictChoice::KeepMine:
            EXPECT_TRUE(s.saved());
            EXPECT_EQ(names, (QStringList{QStringLiteral("JONES"), QStringLiteral("SMITH")}));
            EXPECT_EQ(shown, (QStringList{QStringLiteral("SMITH"), QStringLiteral("JONES")}));
            break;
        }
        // JONES starts earliest and so comes first in each round; the record number shows it is
        // still the same row.
        EXPECT_EQ(assignments().front().recno(), kept);
    }
}

TEST_F(UserEntryTest, EachChoiceOverAnAssignmentChangedElsewhere)
{
    const qint64 edited = addAssignment(1, QStringLiteral("BROWN"), "01/06/2024");
    for (const ConflictChoice choice :
         {ConflictChoice::KeepMine, ConflictChoice::TakeTheirs, ConflictChoice::BackToEditing}) {
        SCOPED_TRACE(int(choice));
        {
            // The rounds share one row. KeepMine leaves the name SMITH in it and each round an
            // altered or rewritten end date, so both fields are put back before the next load.
            auto reset = open("VELUSER");
            ASSERT_TRUE(reset->goRecord(edited));
            reset->replace(QStringLiteral("NAMEREF"), QStringLiteral("BROWN"));
            reset->replace(QStringLiteral("ENDDT"), QDate());
        }
        entry.reset();
        working.reset();
        loadVehicle();
        ui.conflicts.clear();
        UserEntryScreen& s = openEntry(false);
        {
            auto other = open("VELUSER");
            ASSERT_TRUE(other->goRecord(edited));
            // The other side changes the end date and this one the name. As the two touch
            // different fields, the checks can tell overwriting from merging.
            other->replace(QStringLiteral("ENDDT"), on("31/12/2024"));
        }
        s.nameBox()->setText(QStringLiteral("SMITH"));
        ui.conflictChoices = {choice};
        clickSave();

        ASSERT_EQ(ui.conflicts.size(), 1);
        // The question must name the field changed elsewhere and its new value, so the user can
        // judge what KeepMine would discard.
        EXPECT_TRUE(ui.conflicts[0].text.contains(QStringLiteral("    End Date: 31/12/2024\n")))
            << ui.conflicts[0].text.toStdString();
        const Record stored = assignments().front();
        const Record shown = listed().front();
        switch (choice) {
        // KeepMine writes the whole entry: the name becomes SMITH and the end date goes back to
        // blank, so the other side's 31/12/2024 is lost.
        case ConflictChoice::KeepMine:
            EXPECT_TRUE(s.saved());
            EXPECT_EQ(name(stored), QStringLiteral("SMITH"));
            EXPECT_TRUE(stored.date(QStringLiteral("ENDDT")).isNull());
            EXPECT_EQ(shown.values(), stored.values());
            break;
        // Unlike after a deletion there is still a row to edit, so the screen stays open and its
        // boxes are refilled from the stored row. The typed SMITH is dropped.
        case ConflictChoice::TakeTheirs:
            EXPECT_TRUE(s.isVisible());
            EXPECT_EQ(name(stored), QStringLiteral("BROWN"));
            EXPECT_EQ(s.nameBox()->text(), QStringLiteral("BROWN"));
            EXPECT_EQ(s.endField()->box()->date(), on("31/12/2024"));
            EXPECT_EQ(shown.values(), stored.values());
            break;
        // The typed name stays in its box while VELUSER keeps the other side's row.
        case ConflictChoice::BackToEditing:
            EXPECT_TRUE(s.isVisible());
            EXPECT_EQ(name(stored), QStringLiteral("BROWN"));
            EXPECT_EQ(s.nameBox()->text(), QStringLiteral("SMITH"));
            break;
        }
    }
}

TEST_P(UserEntryScreenTest, QuitAndEscWriteNothing)
{
    addAssignment(1, QStringLiteral("JONES"), "01/01/2023");
    loadVehicle();
    // Taken before the screen opens, to compare the working list with after both ways out.
    const QVector<Record> before = listed();
    for (const bool byEsc : {false, true}) {
        UserEntryScreen& s = openEntry(GetParam());
        s.nameBox()->setText(QStringLiteral("SMITH"));
        s.startField()->box()->setDate(on("02/02/2024"));
        // Esc is sent to the name box, where a user would be typing, so it must still reach the
        // dialog from there.
        if (byEsc)
            QTest::keyClick(s.nameBox(), Qt::Key_Escape);
        else
            s.quitButton()->click();
        EXPECT_FALSE(s.isVisible());
        EXPECT_EQ(s.result(), QDialog::Rejected);
        EXPECT_FALSE(s.saved());
    }
    ASSERT_EQ(assignments().size(), 1);
    EXPECT_EQ(name(assignments()[0]), QStringLiteral("JONES"));
    EXPECT_EQ(listed().size(), before.size());
    EXPECT_EQ(listed()[0].values(), before[0].values());
}

TEST_F(UserEntryTest, ThePickerOpensOnTheNameTypedAndFillsTheNameItTakes)
{
    // The picker lists these as rows 0, 1 and 2, so BROWN is found by the name typed and row 2
    // below is CLARK.
    for (const char* driver : {"ADAMS", "BROWN", "CLARK"})
        addDriverNamed(driver);
    loadVehicle();
    UserEntryScreen& s = openEntry(true);
    QTest::keyClicks(s.nameBox(), QStringLiteral("brown"));
    QString highlighted;
    {
        // The picker is modal, so the click on the pick button returns only after it has closed.
        // What is to be done inside it must be set up beforehand, and its findings are carried out
        // through the captured variable.
        ModalSteps steps;
        steps.then(QStringLiteral("SELDRIVER"), [&](QWidget& shown) {
            SELDRIVER& picker = as<SELDRIVER>(shown);
            highlighted = picker.list()->currentItem()->text();
            picker.list()->setCurrentCell(2, 0);
            picker.selectButton()->click();
        });
        s.pickButton()->click();
    }
    EXPECT_EQ(highlighted, QStringLiteral("BROWN"));
    EXPECT_EQ(s.nameBox()->text(), QStringLiteral("CLARK"));
    // Offscreen the screen is not reactivated when the picker closes; the
    // name box is the widget that takes the focus when it is.
    EXPECT_EQ(s.focusWidget(), s.nameBox());
    // Saving shows that the picked name is what gets stored, not the one typed before.
    s.startField()->box()->setDate(on("01/03/2024"));
    clickSave();
    ASSERT_EQ(assignments().size(), 1);
    EXPECT_EQ(name(assignments()[0]), QStringLiteral("CLARK"));
}

TEST_F(UserEntryTest, QuittingThePickerEmptiesTheNameAndSaveAsksForTheDriver)
{
    ui.answers.push_back(Answer::Ok);
    addDriverNamed("ADAMS");
    loadVehicle();
    UserEntryScreen& s = openEntry(true);
    // A name that is in the driver register, so its disappearance can only come from leaving the
    // picker.
    s.nameBox()->setText(QStringLiteral("ADAMS"));
    s.startField()->box()->setDate(on("01/03/2024"));
    {
        ModalSteps steps;
        steps.then(QStringLiteral("SELDRIVER"), [](QWidget& shown) { as<SELDRIVER>(shown).quitButton()->click(); });
        s.pickButton()->click();
    }
    EXPECT_TRUE((s.nameBox()->text()).isEmpty());
    // Offscreen the screen is not reactivated when the picker closes; the
    // name box is the widget that takes the focus when it is.
    EXPECT_EQ(s.focusWidget(), s.nameBox());
    clickSave();
    ASSERT_EQ(ui.messages.size(), 1);
    expectProblem(ui.messages[0], "You must complete the 'Driver'");
    // The emptied name counts as missing, and the save stores nothing.
    EXPECT_THAT(assignments(), IsEmpty());
}

TEST_F(UserEntryTest, ThePickerOverAnEmptyRegisterGivesNoName)
{
    loadVehicle();
    UserEntryScreen& s = openEntry(true);
    s.nameBox()->setText(QStringLiteral("SOMEONE"));
    {
        ModalSteps steps;
        steps.then(QStringLiteral("SELDRIVER"), [](QWidget& shown) {
            SELDRIVER& picker = as<SELDRIVER>(shown);
            EXPECT_EQ(picker.list()->rowCount(), 0);
            // Select with no row to choose acts like quitting: the name typed before is cleared
            // and no stale name is kept.
            picker.selectButton()->click();
        });
        s.pickButton()->click();
    }
    EXPECT_TRUE((s.nameBox()->text()).isEmpty());
}

TEST_F(UserEntryTest, TextsAreStoredAsTypedAndLongPastesCutToTheNameWidth)
{
    loadVehicle();
    UserEntryScreen& s = openEntry(true);
    // The text before the x's is 22 characters long and the paste 62 in all. Cut to 30 it keeps
    // that text and 8 x's, in capitals.
    const QString pasted = QStringLiteral("zoë o'brien \"ob\" 100% ") + QString(40, u'x');
    QGuiApplication::clipboard()->setText(pasted);
    s.nameBox()->paste();
    // Quotes, a percent sign, a line break and non-ASCII letters must come back unaltered, and the
    // comments are not cut even beyond 5000 characters.
    const QString comments = QStringLiteral("said \"fine\" — 50% of 'the' time\n") + QString(5000, u'é');
    s.commentsBox()->setPlainText(comments);
    s.startField()->box()->setDate(on("01/03/2024"));
    clickSave();
    ASSERT_TRUE(s.saved());
    ASSERT_EQ(assignments().size(), 1);
    const Record row = assignments()[0];
    EXPECT_EQ(name(row), pasted.toUpper().left(30));
    EXPECT_EQ(row.text(QStringLiteral("COMMENTS")), comments);
    EXPECT_EQ(name(tmpuser().record()), pasted.toUpper().left(30));
}

TEST_F(UserEntryTest, SpellCheckReplacesChangedCommentsWithItsCaption)
{
    loadVehicle();
    UserEntryScreen& s = openEntry(true);
    s.commentsBox()->setPlainText(QStringLiteral("wekdays"));
    // The scripted checker rewrites the text through the reference and returns true, upon which
    // the screen takes the new text over.
    ui.spellChecker = [](QString& text, const QString&) {
        text = QStringLiteral("weekdays");
        return true;
    };
    s.spellButton()->click();
    EXPECT_EQ(ui.spellCaptions, QStringList{QStringLiteral("Checking Spelling in 'Comments'")});
    EXPECT_EQ(s.commentsBox()->toPlainText(), QStringLiteral("weekdays"));
    EXPECT_TRUE(s.commentsBox()->hasFocus());
}

TEST_F(UserEntryTest, BothDatesOpenTheCalendarByF7AndByTheirButtons)
{
    QVector<QDate> asked;
    // Records the date each box hands over and answers with the day after it, or with 01/01/2024
    // when the box is empty. That makes each call recognisable by its result.
    setCalendarPicker([&asked](const QDate& current, QWidget*) -> std::optional<QDate> {
        asked.append(current);
        return current.isValid() ? current.addDays(1) : on("01/01/2024");
    });
    loadVehicle();
    UserEntryScreen& s = openEntry(true);
    s.startField()->box()->setFocus();
    QTest::keyClick(s.startField()->box(), Qt::Key_F7);
    EXPECT_EQ(s.startField()->box()->date(), on("01/01/2024"));
    EXPECT_TRUE(s.startField()->box()->hasFocus());
    s.endField()->box()->setDate(on("09/09/2024"));
    s.endField()->button()->click();
    EXPECT_EQ(s.endField()->box()->date(), on("10/09/2024"));
    // The empty start box asked first with a null date, then the end box with its own 09/09/2024,
    // so each passes its own value.
    EXPECT_THAT(asked, ElementsAre(QDate(), on("09/09/2024")));
    // The picker holds a reference to the local asked and must not outlive this test.
    setCalendarPicker({});
}

}  // namespace
}  // namespace velmora::test
