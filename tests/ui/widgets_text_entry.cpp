/*
 * Types, pastes and clicks in text boxes, memo boxes, editable combo boxes and number boxes, and
 * checks the text, selection and value that result. The boxes share two pieces of program-wide
 * state: the overwrite mode, which the Insert key toggles, and the start date in pv(), which F8
 * types. Most tests show the window and give a box the focus before sending keys, because entering
 * and leaving a box change its selection and, for a number box, its text. The number boxes are
 * driven by tables of patterns with the expected results.
 */
#include <QClipboard>
#include <QKeyEvent>

#include "widgets_choice.h"
#include "widgets_edit_box.h"
#include "widgets_fixture.h"
#include "widgets_number_box.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

using TextEntryTest = WidgetsTest;

TEST_F(TextEntryTest, UpperCaseBoxForcesLettersTypedAndPasted)
{
    auto* box = add(new TextBox);
    box->setUpperCase(true);
    show();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("ab1-"));
    // A letter beyond ASCII, as a keyboard layout would send it.
    QKeyEvent cedilla(QEvent::KeyPress, Qt::Key_Ccedilla, Qt::NoModifier, QStringLiteral("ç"));
    QApplication::sendEvent(box, &cedilla);
    EXPECT_EQ(box->text(), QStringLiteral("AB1-Ç"));

    QApplication::clipboard()->setText(QStringLiteral("xy z"));
    // Moves the cursor to the end without selecting, so the paste adds to the text and replaces
    // nothing.
    box->end(false);
    box->paste();
    EXPECT_EQ(box->text(), QStringLiteral("AB1-ÇXY Z"));
}

TEST_F(TextEntryTest, OrdinaryBoxKeepsLetterCase)
{
    auto* box = add(new TextBox);
    show();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("Ab"));
    EXPECT_EQ(box->text(), QStringLiteral("Ab"));
}

TEST_F(TextEntryTest, EnteringSelectsTheWholeContentByTabAndByMouse)
{
    auto* first = add(new TextBox);
    auto* box = add(new TextBox);
    show();
    box->setText(QStringLiteral("FLEET1"));

    first->setFocus();
    // Tab goes from one box to the next in the order they were added.
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), QStringLiteral("FLEET1"));

    first->setFocus();
    // The box must have lost its selection on leaving; otherwise the check after the click could
    // pass on the old one.
    ASSERT_FALSE(box->hasSelectedText());
    // A click normally just places the cursor. As this one also brings the focus, the box must end
    // up with everything selected.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), QStringLiteral("FLEET1"));

    // A second click in the box it already has places the cursor as usual.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2));
    EXPECT_FALSE(box->hasSelectedText());
}

TEST_F(TextEntryTest, BoxWithoutSelectOnEntryKeepsItsCursor)
{
    auto* first = add(new TextBox);
    auto* box = add(new TextBox);
    box->setSelectOnEntry(false);
    show();
    box->setText(QStringLiteral("NOTE"));
    first->setFocus();
    // The same kind of entering click as in the test above, but with the option off it leaves the
    // text unselected.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2));
    ASSERT_TRUE(box->hasFocus());
    EXPECT_FALSE(box->hasSelectedText());
}

TEST_F(TextEntryTest, TypingOverwritesUntilInsertTogglesItForEveryBox)
{
    auto* box = add(new TextBox);
    auto* memo = add(new EditBox);
    show();
    box->setText(QStringLiteral("ABCD"));
    box->setFocus();
    // With the cursor after A, the two letters typed replace B and C, and D stays.
    box->setCursorPosition(1);
    QTest::keyClicks(box, QStringLiteral("xy"));
    EXPECT_EQ(box->text(), QStringLiteral("AxyD"));
    // Past the end it appends.
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("z"));
    EXPECT_EQ(box->text(), QStringLiteral("AxyDz"));

    // The toggle is pressed in one box but read through overwriteTyping(), which belongs to no
    // box.
    QTest::keyClick(box, Qt::Key_Insert);
    EXPECT_FALSE(overwriteTyping());
    box->setCursorPosition(1);
    QTest::keyClicks(box, QStringLiteral("q"));
    EXPECT_EQ(box->text(), QStringLiteral("AqxyDz"));

    // The mode is the program's, so the memo box inserts too.
    memo->setPlainText(QStringLiteral("line"));
    memo->setFocus();
    // textCursor() returns a copy, so the moved cursor has to be set back on the memo.
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(1);
    memo->setTextCursor(cursor);
    QTest::keyClicks(memo, QStringLiteral("Z"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("lZine"));

    QTest::keyClick(memo, Qt::Key_Insert);
    EXPECT_TRUE(overwriteTyping());
    // The cursor stands after the Z just typed, so Y replaces the i. This second toggle also
    // leaves the mode as the test found it, overwriting.
    QTest::keyClicks(memo, QStringLiteral("Y"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("lZYne"));
}

TEST_F(TextEntryTest, OverwriteRespectsTheMaximumLength)
{
    auto* box = add(new TextBox);
    box->setMaxChars(4);
    show();
    box->setFocus();
    // The box is full after D, so E and F are refused.
    QTest::keyClicks(box, QStringLiteral("ABCDEF"));
    EXPECT_EQ(box->text(), QStringLiteral("ABCD"));
    box->setCursorPosition(2);
    // X and Y replace C and D, which adds no length. Z comes at the end, where there is nothing to
    // replace and no room to append, so it is dropped.
    QTest::keyClicks(box, QStringLiteral("XYZ"));
    EXPECT_EQ(box->text(), QStringLiteral("ABXY"));
    EXPECT_GT(box->sizeHint().width(), box->fontMetrics().horizontalAdvance(QStringLiteral("XXXX")));
}

TEST_F(TextEntryTest, F8TypesTheStartDateInTextAndMemoBoxes)
{
    // A day above 12 makes a swap of day and month show in the text.
    pv().startDate = QDate(2026, 12, 21);
    auto* box = add(new TextBox);
    auto* memo = add(new EditBox);
    auto* readOnly = add(new TextBox);
    readOnly->setReadOnly(true);
    show();
    setOverwriteTyping(false);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("On "));
    QTest::keyClick(box, Qt::Key_F8);
    EXPECT_EQ(box->text(), QStringLiteral("On 21/12/2026"));

    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_F8);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("21/12/2026"));

    readOnly->setFocus();
    // F8 goes through the program and not through ordinary typing, so a read-only box has to be
    // checked for it separately.
    QTest::keyClick(readOnly, Qt::Key_F8);
    EXPECT_EQ(readOnly->text(), QString());
}

TEST_F(TextEntryTest, TabLeavesTheMemoBox)
{
    auto* memo = add(new EditBox);
    auto* next = add(new TextBox);
    show();
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    // The Tab must move the focus without also leaving a tab character in the memo.
    EXPECT_EQ(memo->toPlainText(), QString());
}

TEST_F(TextEntryTest, EditableComboTypesLikeAnEntryField)
{
    pv().startDate = QDate(2026, 12, 21);
    auto* combo = add(new ComboBox({QStringLiteral("PETROL"), QStringLiteral("DIESEL")}, ComboBox::Entry::Editable));
    combo->setUpperCase(true);
    show();
    combo->setFocus();
    combo->setEditText(QStringLiteral("PETROL"));
    // From the start of the text, the three letters typed replace PET and come out in capitals:
    // LPG followed by ROL.
    combo->lineEdit()->setCursorPosition(0);
    QTest::keyClicks(combo, QStringLiteral("lpg"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("LPGROL"));

    QTest::keyClick(combo, Qt::Key_Insert);
    EXPECT_FALSE(overwriteTyping());
    // Insert mode is on and the cursor is at the end, so the date is added whole after LPGROL.
    combo->lineEdit()->end(false);
    QTest::keyClick(combo, Qt::Key_F8);
    EXPECT_EQ(combo->currentText(), QStringLiteral("LPGROL21/12/2026"));
}

// A pattern, the keys typed into an empty box, and the text and value expected while the box still
// has the focus.
struct NumberCase {
    const char* pattern;
    const char* typed;
    const char* shown;
    double value;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.pattern << " typed [" << c.typed << ']'; }

class NumberBoxTest : public WidgetsTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberBoxTest, TakesOnlyWhatThePatternHolds)
{
    const NumberCase& c = GetParam();
    auto* box = add(new NumberBox(QString::fromLatin1(c.pattern)));
    show();
    box->setFocus();
    QTest::keyClicks(box, QString::fromLatin1(c.typed));
    EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
    EXPECT_DOUBLE_EQ(box->value(), c.value);
}

// Characters that do not fit the pattern are skipped, and typing goes on after them. In "-5.5.1"
// the minus and the second point are refused, which leaves 5.51. In "1a.5" the pattern has no
// decimals, so the point goes too and 15 remains. "1234567" stops at five digits because no point
// was typed. An empty box counts as 0.
INSTANTIATE_TEST_SUITE_P(Patterns, NumberBoxTest,
                         ::testing::Values(NumberCase{"99", "123", "12", 12}, NumberCase{"99", "1a.5", "15", 15},
                                           NumberCase{"999999999999", "12345678901234", "123456789012", 123456789012.0},
                                           NumberCase{"99999.99", "123.456", "123.45", 123.45},
                                           NumberCase{"99999.99", "1234567", "12345", 12345},
                                           NumberCase{"99999.99", "-5.5.1", "5.51", 5.51},
                                           NumberCase{"9999", "", "", 0}));

TEST_F(WidgetsTest, NumberBoxShowsValuesWithThePatternsDecimals)
{
    NumberBox money(QStringLiteral("99999.99"));
    money.setValue(12.5);
    EXPECT_EQ(money.text(), QStringLiteral("12.50"));
    EXPECT_EQ(money.decimals(), 2);
    // Counts the places before the point, not the two after it.
    EXPECT_EQ(money.digits(), 5);
    NumberBox miles(QStringLiteral("999999"));
    miles.setValue(1234.6);
    EXPECT_EQ(miles.text(), QStringLiteral("1235"));
    // The value is rounded with the text: 1234.6 is not kept behind the 1235 shown.
    EXPECT_DOUBLE_EQ(miles.value(), 1235);
}

// One value in its two forms: the one shown at rest, with the pattern's commas, and the plain one
// for editing.
struct DisplayCase {
    const char* pattern;
    double value;
    const char* shown;  // while the box is not being edited
    const char* editing;  // while it is
};
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.pattern << ' ' << c.value; }

class NumberBoxDisplay : public WidgetsTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(NumberBoxDisplay, ShowsTheDisplayPatternWhenNotBeingEdited)
{
    const DisplayCase& c = GetParam();
    auto* first = add(new TextBox);
    auto* box = add(new NumberBox(QString::fromLatin1(c.pattern)));
    show();
    // Another box takes the focus first, so that the value is set while the number box is at rest.
    first->setFocus(Qt::TabFocusReason);
    box->setValue(c.value);
    EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
    EXPECT_DOUBLE_EQ(box->value(), c.value);
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(box->hasFocus());
    // Entering takes the commas out but keeps the decimals: 1,234,567.50 becomes 1234567.50. The
    // text is then selected in its new form.
    EXPECT_EQ(box->text(), QString::fromLatin1(c.editing));
    EXPECT_EQ(box->selectedText(), box->text());
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
    // Going in and out without typing must not change the value, although the text was rewritten
    // twice.
    EXPECT_DOUBLE_EQ(box->value(), c.value);
}

// Commas come from the pattern and appear where the number is long enough: 12000 is "12,000" under
// the first pattern and "12000" under "99999", while 999.99 needs none. Zero still shows the
// pattern's decimals.
INSTANTIATE_TEST_SUITE_P(Patterns, NumberBoxDisplay,
                         ::testing::Values(DisplayCase{"999,999,999", 0, "0", "0"},
                                           DisplayCase{"999,999,999", 12000, "12,000", "12000"},
                                           DisplayCase{"999,999,999", 999999999, "999,999,999", "999999999"},
                                           DisplayCase{"9,999,999.99", 0, "0.00", "0.00"},
                                           DisplayCase{"9,999,999.99", 1234567.5, "1,234,567.50", "1234567.50"},
                                           DisplayCase{"9,999,999.99", 999.99, "999.99", "999.99"},
                                           DisplayCase{"99999", 12000, "12000", "12000"}));

TEST_F(WidgetsTest, NumberBoxTakesWhatIsTypedAndShowsItGroupedWhenLeft)
{
    auto* box = add(new NumberBox(QStringLiteral("999,999,999")));
    auto* next = add(new TextBox);
    show();
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, QStringLiteral("1234567"));
    // The digits are typed without commas; leaving the box is what groups them.
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_TRUE(next->hasFocus());
    EXPECT_EQ(box->text(), QStringLiteral("1,234,567"));
    EXPECT_DOUBLE_EQ(box->value(), 1234567);
}

TEST_F(WidgetsTest, NumberBoxSelectsItsContentOnEntry)
{
    auto* first = add(new TextBox);
    auto* miles = add(new NumberBox(QStringLiteral("999999")));
    show();
    miles->setValue(4500);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(miles->hasFocus());
    EXPECT_EQ(miles->selectedText(), QStringLiteral("4500"));
    // The content is selected on entry, so the first key replaces all four digits, not just the
    // one at the cursor.
    QTest::keyClicks(miles, QStringLiteral("7"));
    EXPECT_EQ(miles->text(), QStringLiteral("7"));
}

}  // namespace
}  // namespace velmora::test
