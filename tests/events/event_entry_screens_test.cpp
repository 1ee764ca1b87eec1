/*
 * Checks what each entry screen looks like and how it opens: captions, labels, fields, starting
 * values, the message line and the spell check. A table of ten members, five event types each in
 * an adding and an editing form, drives the common layout test; the remaining tests open one
 * screen for one behaviour. Rows must be stored before loadVehicle() copies them into the working
 * tables, as an edit screen is filled from there.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "event_entry_fixture.h"
#include "widgets_access_keys.h"
#include "widgets_buttons.h"

namespace velmora::test {
namespace {

using ::testing::Contains;
using ::testing::IsSupersetOf;
using ::testing::Not;

// What sets one screen of the family apart from the others. The name also serves as the test name,
// so it has to be unique and made of letters, digits or underscores.
struct Member {
    const char* type;
    bool adding;
    const char* name;
    const char* caption;
    const char* dateLabel;
    const char* renewalLabel;  // empty: no renewal field
    const char* duplicate;
};

// Texts are compared exactly, capitals and articles included: the edit screen for incidents says
// "Date of INCIDENT" where the add screen says "Date of Incident".
const Member members[] = {
    {"MOT", true, "ADDMOT", "Add MOT", "Date of MOT", "Renewal Date", "An MOT on that date already exists"},
    {"MOT", false, "EDITMOT", "Edit MOT", "Date of MOT", "Renewal Date", "An MOT on that date already exists"},
    {"TAX", true, "ADDTAX", "Add TAX", "Date of Tax", "Renewal Date", "A TAX renewal on that date already exists"},
    {"TAX", false, "EDITTAX", "Edit TAX", "Date of Tax", "Renewal Date", "A TAX renewal on that date already exists"},
    {"SRV", true, "ADDSRV", "Add Service", "Service Date", "Next Service Due", "A Service on that date already exists"},
    {"SRV", false, "EDITSRV", "Edit Service", "Service Date", "Next Service Due",
     "A Service renewal on that date already exists"},
    {"INS", true, "ADDINS", "Add Insurance", "Date Policy Starts", "Renewal Date",
     "A Insurance renewal on that date already exists"},
    {"INS", false, "EDITINS", "Edit Insurance", "Date Policy Starts", "Renewal Date",
     "A Insurance renewal on that date already exists"},
    {"INC", true, "ADDINC", "Add Incident", "Date of Incident", "", "A Incident on that date already exists"},
    {"INC", false, "EDITINC", "Edit Incident", "Date of INCIDENT", "", "An Incident on that date already exists"},
};

// Collects labels at every depth, because findChildren() searches recursively by default; the
// order of the result should not be relied on.
QStringList labelTexts(const QWidget& screen)
{
    QStringList texts;
    for (const QLabel* label : screen.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

class EventEntryMemberTest : public EventEntryTest, public ::testing::WithParamInterface<Member> {};

TEST_P(EventEntryMemberTest, ScreenShowsItsCaptionLabelsAndFields)
{
    const Member& m = GetParam();
    loadVehicle();
    EventEntryScreen& s = open(QString::fromLatin1(m.type), m.adding);
    const QString renewalLabel = QString::fromLatin1(m.renewalLabel);
    // Only the service screens have a next mileage, so this flag decides both the label and the
    // box expected below.
    const bool service = QString::fromLatin1(m.type) == serviceEvent;

    EXPECT_EQ(s.objectName(), QString::fromLatin1(m.name));
    EXPECT_EQ(s.windowTitle(), QString::fromLatin1(m.caption));
    EXPECT_EQ(s.kind().eventType, QString::fromLatin1(m.type));
    EXPECT_EQ(s.kind().duplicateMessage, QString::fromLatin1(m.duplicate));
    EXPECT_FALSE(s.windowFlags() & Qt::WindowCloseButtonHint);

    QStringList expected{"Enter Details and click on 'Save...'", QString::fromLatin1(m.dateLabel), "Mileage",
                         "Total Cost", "Comments"};
    if (!renewalLabel.isEmpty())
        expected << renewalLabel;
    if (service)
        expected << "Next Service at Mileage";
    // A superset match, because the screen has further labels, such as the vehicle heading. It
    // therefore cannot notice a label that should not be there.
    EXPECT_THAT(labelTexts(s), IsSupersetOf(expected));
    // Covers what the superset match lets through: a next mileage label on a screen of another
    // type.
    if (!service) {
        EXPECT_THAT(labelTexts(s), Not(Contains(QStringLiteral("Next Service at Mileage"))));
    }

    // A field the screen lacks is reported as a null pointer, so code that handles all types has
    // to test for it before use.
    EXPECT_EQ(s.renewalField() != nullptr, !renewalLabel.isEmpty());
    EXPECT_EQ(s.nextMileageBox() != nullptr, service);
    EXPECT_EQ(s.mileageBox()->digits(), 9);
    EXPECT_EQ(s.mileageBox()->decimals(), 0);
    EXPECT_EQ(s.costBox()->digits(), 7);
    EXPECT_EQ(s.costBox()->decimals(), 2);
    EXPECT_EQ(s.saveButton()->text(), accessCaption(QStringLiteral("Save"), u'S'));
    EXPECT_TRUE(s.dateField()->box()->hasFocus());
    // The heading names the vehicle; the caption stays the screen's own.
    ASSERT_NE(s.findChild<QLabel*>(QStringLiteral("vehicle")), nullptr);
    // REG1 is the number addVehicle() gave to vehicle 1, the one loadVehicle() selects by default.
    EXPECT_EQ(s.findChild<QLabel*>(QStringLiteral("vehicle"))->text(), QStringLiteral("Vehicle REG1"));
    // No two controls may claim the same Alt key; with a shared key Qt would not simply trigger
    // one of them.
    EXPECT_THAT(sharedAccessKeys(&s), ::testing::IsEmpty());
}

// Names each case after its screen, for example ADDMOT, in place of a running index, so a failure
// shows which member broke.
INSTANTIATE_TEST_SUITE_P(Family, EventEntryMemberTest, ::testing::ValuesIn(members),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(EventEntryTest, MessageLineIsRedBoldItalicAndReadOnly)
{
    loadVehicle();
    // The label belongs to the screen, which the fixture keeps, so the pointer stays valid until
    // the next open() or the teardown.
    const QLabel* line = open(motEvent, true).messageLine();
    EXPECT_EQ(line->text(), QStringLiteral("Enter Details and click on 'Save...'"));
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(line->font().bold());
    EXPECT_TRUE(line->font().italic());
}

TEST_F(EventEntryTest, AddScreenOpensEmpty)
{
    // Vehicle 1 already has an MOT, so the empty fields show that an add screen ignores the
    // current row of the list.
    addEvent({"MOT", "10/05/2024", "10/05/2025"});
    loadVehicle();
    EventEntryScreen& s = open(motEvent, true);
    // Trimmed, so that a box showing only spaces counts as empty.
    EXPECT_TRUE(s.dateField()->box()->text().trimmed().isEmpty());
    EXPECT_TRUE(s.renewalField()->box()->date().isNull());
    EXPECT_EQ(s.mileageBox()->value(), 0);
    EXPECT_EQ(s.costBox()->value(), 0);
    EXPECT_TRUE(s.commentsBox()->toPlainText().isEmpty());
    // The numbers start at 0, shown in their display patterns.
    EXPECT_EQ(s.mileageBox()->text(), QStringLiteral("0"));
    EXPECT_EQ(s.costBox()->text(), QStringLiteral("0.00"));
}

TEST_F(EventEntryTest, AnImpossibleDateIsRefusedOnTheMessageLineAndKeptForCorrection)
{
    loadVehicle();
    EventEntryScreen& s = open(motEvent, true);
    DateBox* date = s.dateField()->box();
    // The keys that follow go to the date box without a setFocus() of their own, so it must have
    // the focus from the start.
    ASSERT_TRUE(date->hasFocus());
    QTest::keyClicks(date, QStringLiteral("31/02/2026"));
    QTest::keyClick(date, Qt::Key_Tab);
    // The text stays as typed; clearing it would leave the user nothing to correct.
    EXPECT_EQ(date->text(), QStringLiteral("31/02/2026"));
    EXPECT_EQ(s.messageLine()->text(), QStringLiteral("31/02/2026 is not a date"));
    // The refusal appears on the message line alone, without a message box to answer.
    EXPECT_TRUE(scripted.messages.isEmpty());
    // Corrected, the line says again what to do; Esc still leaves.
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(date, QStringLiteral("28/02/2026"));
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(s.messageLine()->text(), QStringLiteral("Enter Details and click on 'Save...'"));
    date->setFocus(Qt::TabFocusReason);
    // Escape is pressed while the box holds an impossible date, which must not trap the user in
    // the field.
    QTest::keyClicks(date, QStringLiteral("30/02/2026"));
    QTest::keyClick(date, Qt::Key_Escape);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.result(), QDialog::Rejected);
    EXPECT_FALSE(s.saved());
}

TEST_F(EventEntryTest, EditScreenLoadsTheListedRow)
{
    addEvent({"SRV", "01/02/2023", "01/02/2024", 30000});
    addEvent({"SRV", "03/04/2024", "03/04/2025", 42000});
    // Changes the event of 03/04/2024, because append() leaves the row just added as the current
    // one. It has to happen before loading, or the list would hold the old values.
    velevent->replace(QStringLiteral("MILEAGE"), 31234);
    velevent->replace(QStringLiteral("COST"), 199.5);
    loadVehicle();  // the newest is listed first and current
    EventEntryScreen& s = open(serviceEvent, false);
    EXPECT_EQ(s.dateField()->box()->date(), day("03/04/2024"));
    EXPECT_EQ(s.renewalField()->box()->date(), day("03/04/2025"));
    EXPECT_EQ(s.mileageBox()->value(), 31234);
    EXPECT_EQ(s.nextMileageBox()->value(), 42000);
    // Stored as 199.5 and shown with the two decimals of the cost box.
    EXPECT_EQ(s.costBox()->text(), QStringLiteral("199.50"));
    EXPECT_EQ(s.commentsBox()->toPlainText(), QStringLiteral("SRV on 03/04/2024"));
}

// With no row to read, an edit screen opens blank, just as an add screen does, and does not fail.
TEST_F(EventEntryTest, EditScreenOverAnEmptyListShowsEmptyFields)
{
    loadVehicle();
    EventEntryScreen& s = open(taxEvent, false);
    EXPECT_TRUE(s.dateField()->box()->date().isNull());
    EXPECT_TRUE(s.renewalField()->box()->date().isNull());
    EXPECT_TRUE(s.commentsBox()->toPlainText().isEmpty());
}

TEST_F(EventEntryTest, UnknownTypeHasNoScreen)
{
    // Both ways in are checked: looking up the kind directly, and showing a screen, which must
    // refuse the type as well.
    EXPECT_THROW(eventEntryKind(QStringLiteral("XYZ"), true), std::invalid_argument);
    EXPECT_THROW(showEventEntry(QStringLiteral("USR"), false, tables(), nullptr), std::invalid_argument);
}

TEST_F(EventEntryTest, SpellCheckReplacesChangedCommentsAndTakesFocus)
{
    loadVehicle();
    EventEntryScreen& s = open(motEvent, true);
    s.commentsBox()->setPlainText(QStringLiteral("tyre wron"));
    // The scripted checker edits the text in place and returns true to say that the change is
    // accepted.
    scripted.spellChecker = [](QString& text, const QString&) {
        text = QStringLiteral("tyre worn");
        return true;
    };
    s.spellButton()->click();
    EXPECT_EQ(scripted.spellCaptions, QStringList{QStringLiteral("Checking Spelling in 'Comments'")});
    // The caption is also left in the program variables, where other code can read it.
    EXPECT_EQ(pv().ccaption, QStringLiteral("Checking Spelling in 'Comments'"));
    EXPECT_EQ(s.commentsBox()->toPlainText(), QStringLiteral("tyre worn"));
    EXPECT_TRUE(s.commentsBox()->hasFocus());
}

TEST_F(EventEntryTest, SpellCheckCancelledLeavesComments)
{
    loadVehicle();
    EventEntryScreen& s = open(motEvent, true);
    s.commentsBox()->setPlainText(QStringLiteral("tyre wron"));
    // The text is altered but the result is false, so the screen must drop the alteration and not
    // just copy back whatever the checker left.
    scripted.spellChecker = [](QString& text, const QString&) {
        text = QStringLiteral("changed");
        return false;
    };
    s.spellButton()->click();
    EXPECT_EQ(s.commentsBox()->toPlainText(), QStringLiteral("tyre wron"));
    // click() does not move the focus, so it is still where the screen opened; only an accepted
    // check sends it to the comments.
    EXPECT_TRUE(s.dateField()->box()->hasFocus());
}

}  // namespace
}  // namespace velmora::test
