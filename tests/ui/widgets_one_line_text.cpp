/*
 * Checks which characters a one-line field lets in, by running one table of texts through several
 * ways of entering them and several kinds of box. Control characters and the Unicode line and
 * paragraph separators are dropped, and the rest is kept in order. The same table is also given to
 * oneLineText directly, which tells a wrong rule from a box that fails to apply it. Memo boxes are
 * the contrast: they keep tabs and line breaks.
 */
#include <QClipboard>
#include <QLineEdit>

#include <functional>

#include "one_line_text.h"
#include "text_control.h"
#include "widgets_choice.h"
#include "widgets_edit_box.h"
#include "widgets_fixture.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

using OneLineTextTest = WidgetsTest;

// The text as it arrives and as a box must hold it, before any change to upper case. Some literals
// are split because a hex escape takes in the hex digits that follow it: "\x07" and "b" written
// together would be one character. The nul is added as a QChar because fromUtf8 stops at one.
struct Pasted {
    const char* what;
    QString text;
    QString held;
};

// What a one-line field holds of each text, however the text arrives.
const Pasted kTexts[] = {
    {"tab", QStringLiteral("AB12\tCDE"), QStringLiteral("AB12CDE")},
    {"line ends", QStringLiteral("WVWZZZ\r\n1JZ\n"), QStringLiteral("WVWZZZ1JZ")},
    {"escape sequence", QStringLiteral("FORD\x1b[2J FOCUS"), QStringLiteral("FORD[2J FOCUS")},
    {"bell, backspace, delete, nul",
     QString::fromUtf8("a\x07"
                       "b\x08"
                       "c\x7f"
                       "d") +
         QChar(0) + u'e',
     QStringLiteral("abcde")},
    {"next line (C1)", QStringLiteral("one\u0085two"), QStringLiteral("onetwo")},
    {"line and paragraph separators", QStringLiteral("one\u2028two\u2029three"), QStringLiteral("onetwothree")},
    {"ordinary text", QStringLiteral("O'Hara – Café 100% \"x\""), QStringLiteral("O'Hara – Café 100% \"x\"")},
};

// The ways text reaches a box: the clipboard (keys, Edit menu), a drop or
// middle click (insert), and the program setting it.
const struct {
    const char* way;
    // Works on a QLineEdit, so a combo box is tested through the line edit inside it.
    std::function<void(QLineEdit*, const QString&)> put;
} kWays[] = {
    {"paste",
     [](QLineEdit* edit, const QString& text) {
         // The clipboard is shared by the whole program, so it is filled anew right before the
         // paste that reads it.
         QApplication::clipboard()->setText(text);
         edit->paste();
     }},
    {"Edit menu paste",
     [](QLineEdit* edit, const QString& text) {
         QApplication::clipboard()->setText(text);
         TextControl::of(edit).paste();
     }},
    {"insert", [](QLineEdit* edit, const QString& text) { edit->insert(text); }},
    {"set", [](QLineEdit* edit, const QString& text) { edit->setText(text); }},
};

TEST_F(OneLineTextTest, OneLineFieldsDropControlCharactersHoweverTheTextArrives)
{
    auto* plain = add(new TextBox);
    auto* upper = add(new TextBox);
    // The two upper-case boxes show that dropping characters and changing case work together,
    // whichever way the text came.
    upper->setUpperCase(true);
    auto* combo = add(new ComboBox({QStringLiteral("PETROL")}, ComboBox::Entry::Editable));
    auto* upperCombo = add(new ComboBox({QStringLiteral("PETROL")}, ComboBox::Entry::Editable));
    upperCombo->setUpperCase(true);
    show();
    const struct {
        const char* box;
        QLineEdit* edit;
        bool upperCase;
    } boxes[] = {{"text box", plain, false},
                 {"upper-case text box", upper, true},
                 {"editable combo box", combo->lineEdit(), false},
                 {"upper-case combo box", upperCombo->lineEdit(), true}};
    for (const auto& box : boxes) {
        for (const auto& way : kWays) {
            for (const Pasted& text : kTexts) {
                SCOPED_TRACE(std::string(box.box) + ", " + way.way + ", " + text.what);
                box.edit->setFocus();
                // Paste and insert add to what is there, so text left from the round before would
                // spoil the comparison.
                box.edit->clear();
                way.put(box.edit, text.text);
                EXPECT_EQ(box.edit->text(), box.upperCase ? text.held.toUpper() : text.held);
            }
        }
    }
}

TEST_F(OneLineTextTest, TheCursorStaysAfterWhatWasPasted)
{
    auto* box = add(new TextBox);
    show();
    box->setFocus();
    box->setText(QStringLiteral("ABCD"));
    // The cursor stands between B and C. Of the six characters pasted two are kept, so it must end
    // at 2 + 2 = 4; counting the dropped ones would put it at 8.
    box->setCursorPosition(2);
    QApplication::clipboard()->setText(QStringLiteral("\t1\r\n2\t"));
    box->paste();
    EXPECT_EQ(box->text(), QStringLiteral("AB12CD"));
    EXPECT_EQ(box->cursorPosition(), 4);
}

TEST_F(OneLineTextTest, MemosKeepTheirLineBreaksAndTabs)
{
    auto* memo = add(new EditBox);
    show();
    memo->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("Line one\n\tindented\r\nthree"));
    memo->paste();
    // The tab and the breaks stay, but a carriage return with its line feed comes back as a single
    // line feed.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Line one\n\tindented\nthree"));
    memo->setPlainText(QStringLiteral("a\tb\nc"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a\tb\nc"));
}

TEST_F(OneLineTextTest, OneLineTextKeepsEverythingButControlCharactersAndSeparators)
{
    for (const Pasted& text : kTexts) {
        SCOPED_TRACE(text.what);
        EXPECT_EQ(oneLineText(text.text), text.held);
    }
}

}  // namespace
}  // namespace velmora::test
