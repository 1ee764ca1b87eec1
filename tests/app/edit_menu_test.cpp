/*
 * Runs the Edit menu on a real, active main window and checks which entries it offers, what they
 * do and how their shortcut keys behave. The fixture builds the controls, installs the menu and
 * activates the window, in that order, before a test body starts. The tests then move the focus
 * between controls, change text, selection and clipboard, and trigger entries or send keys. Both
 * the enabled state and the effect of an entry depend on the focused widget, so the focus has to
 * be set before either is examined. The clipboard belongs to the application, not to the window,
 * and carries text from one step to the next.
 */
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gmock/gmock.h>

#include "edit_menu.h"
#include "edit_menu_fixture.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

class EditMenu : public test::EditWindowTest {
protected:
    void SetUp() override
    {
        EditWindowTest::SetUp();
        // This pad is there to be removed: the first test expects a single pad, "&Edit", after
        // installEditMenu has run.
        window.menuBar()->addMenu(QStringLiteral("&File"));
        menu = installEditMenu(&window);
        activate();
    }

    // Captions are compared exactly, ampersand included, so "Cut" would not find "Cu&t". An
    // unknown caption records a failure and gives null, which the callers dereference without a
    // check.
    QAction* entry(const QString& caption) const
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == caption)
                return action;
        }
        ADD_FAILURE() << "no entry " << caption.toStdString();
        return nullptr;
    }

    // The entries enabled when the menu opens.
    QStringList enabledEntries() const
    {
        // Emitting the signal by hand gives the menu its chance to refresh the entries without a
        // popup that would take over the input.
        Q_EMIT menu->aboutToShow();
        QStringList enabled;
        for (QAction* action : menu->actions()) {
            // A separator is an action too and is enabled by default, so it would otherwise add an
            // empty caption to the list.
            if (!action->isSeparator() && action->isEnabled())
                enabled << action->text();
        }
        return enabled;
    }

    QMenu* menu = nullptr;
};

TEST_F(EditMenu, TheMenuBarHoldsOnlyTheEditPadWithItsEntriesInOrder)
{
    ASSERT_EQ(window.menuBar()->actions().size(), 1);
    EXPECT_EQ(window.menuBar()->actions().front()->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(window.menuBar()->actions().front()->menu(), menu);

    QStringList entries;
    // An entry without a shortcut leaves the joining blank at its end, which is why "Cle&ar " is
    // expected with one. The default form of toString() is the portable one, so "Ctrl+X" does not
    // vary with the platform.
    for (QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-")
                                          : action->text() + u' ' + action->shortcut().toString());
    EXPECT_THAT(entries,
                ElementsAre("Cu&t Ctrl+X", "&Copy Ctrl+C", "&Paste Ctrl+V", "Cle&ar ", "-", "Select A&ll Ctrl+A"));
}

TEST_F(EditMenu, EntriesAreEnabledOnlyWhenTheFocusedControlAllowsThem)
{
    // The list comparison depends on order, so enabled has to name the captions in menu order.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QStringList enabled;
    };
    const QStringList all{"Cu&t", "&Copy", "&Paste", "Cle&ar", "Select A&ll"};
    const std::vector<Case> cases{
        {"empty box, empty clipboard", [&] { focus(line); }, {}},
        {"text, nothing selected",
         [&] {
             line->setText(QStringLiteral("abc"));
             focus(line);
             // Deselecting comes after the focus change, so a selection made on gaining focus
             // could not survive into the check.
             line->deselect();
             setClipboardText(QStringLiteral("x"));
         },
         {"&Paste", "Select A&ll"}},
        {"text selected",
         [&] {
             line->setText(QStringLiteral("abc"));
             focus(line);
             line->selectAll();
             setClipboardText(QStringLiteral("x"));
         },
         all},
        {"read-only box with a selection",
         [&] {
             line->setText(QStringLiteral("abc"));
             // The clipboard is filled and text is selected here, so the read-only state alone
             // must turn off Cut, Paste and Clear.
             line->setReadOnly(true);
             focus(line);
             line->selectAll();
             setClipboardText(QStringLiteral("x"));
         },
         {"&Copy", "Select A&ll"}},
        {"password box with a selection",
         [&] {
             line->setText(QStringLiteral("abc"));
             // Selected text may be cleared but neither cut nor copied while the echo mode hides
             // it. Paste is off because the clipboard is still empty from the reset at the top of
             // the loop.
             line->setEchoMode(QLineEdit::Password);
             focus(line);
             line->selectAll();
         },
         {"Cle&ar", "Select A&ll"}},
        {"edit box with a selection",
         [&] {
             memo->setPlainText(QStringLiteral("one\ntwo"));
             focus(memo);
             memo->selectAll();
             setClipboardText(QStringLiteral("x"));
         },
         all},
        {"read-only rich edit box, clipboard filled",
         [&] {
             rich->setPlainText(QStringLiteral("one"));
             // Nothing is selected in this case, so Copy is off as well and only Select All
             // remains.
             rich->setReadOnly(true);
             focus(rich);
             setClipboardText(QStringLiteral("x"));
         },
         {"Select A&ll"}},
        {"a button",
         [&] {
             focus(button);
             setClipboardText(QStringLiteral("x"));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the same controls, so text, read-only state and echo mode left by one
        // case would change the result of the next. The focus is not reset, because each arrange
        // step sets its own.
        line->clear();
        line->setReadOnly(false);
        line->setEchoMode(QLineEdit::Normal);
        memo->clear();
        rich->clear();
        rich->setReadOnly(false);
        QApplication::clipboard()->clear();
        c.arrange();
        EXPECT_EQ(enabledEntries(), c.enabled);
    }
}

TEST_F(EditMenu, EnablingFollowsFocusAndSelectionWithoutOpeningTheMenu)
{
    line->setText(QStringLiteral("abc"));
    // From here on aboutToShow is never emitted, so the entries must be brought up to date by the
    // focus and selection changes themselves. Shortcuts depend on this, since a disabled action
    // does not react to its key.
    focus(button);
    EXPECT_FALSE(entry(QStringLiteral("Select A&ll"))->isEnabled());
    focus(line);
    EXPECT_TRUE(entry(QStringLiteral("Select A&ll"))->isEnabled());
    line->deselect();
    EXPECT_FALSE(entry(QStringLiteral("Cu&t"))->isEnabled());
    line->setSelection(0, 2);
    EXPECT_TRUE(entry(QStringLiteral("Cu&t"))->isEnabled());
}

TEST_F(EditMenu, EntriesActOnTheFocusedControl)
{
    memo->setPlainText(QStringLiteral("fleet van"));
    focus(memo);
    entry(QStringLiteral("Select A&ll"))->trigger();
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("fleet van"));
    entry(QStringLiteral("&Copy"))->trigger();
    EXPECT_EQ(clipboardText(), QStringLiteral("fleet van"));

    line->setText(QStringLiteral("MOT due"));
    focus(line);
    // Four characters from position 0 are "MOT " with its blank, which leaves "due".
    line->setSelection(0, 4);
    entry(QStringLiteral("Cu&t"))->trigger();
    EXPECT_EQ(line->text(), QStringLiteral("due"));
    EXPECT_EQ(clipboardText(), QStringLiteral("MOT "));
    // Position 3 is the end of "due", so pasting "MOT " gives "dueMOT ".
    line->setCursorPosition(3);
    entry(QStringLiteral("&Paste"))->trigger();
    EXPECT_EQ(line->text(), QStringLiteral("dueMOT "));
    // The edit box was used first and still holds its text, which shows that the later entries
    // acted on the newly focused control.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("fleet van"));
}

TEST_F(EditMenu, ClearRemovesTheSelectionWithoutTouchingTheClipboard)
{
    for (QWidget* control : std::initializer_list<QWidget*>{line, memo, rich}) {
        SCOPED_TRACE(control->objectName().toStdString());
        setClipboardText(QStringLiteral("kept"));
        if (control == line) {
            line->setText(QStringLiteral("hello world"));
            focus(line);
            // The arguments are start and length: 5 characters from 6 are "world". The cursors
            // below take two positions instead, 6 and 11, for the same word.
            line->setSelection(6, 5);
        } else {
            // The two edit classes have these methods in common but no base class that declares
            // them, hence a generic lambda.
            auto setUp = [&](auto* edit) {
                edit->setPlainText(QStringLiteral("hello world"));
                focus(edit);
                QTextCursor cursor = edit->textCursor();
                cursor.setPosition(6);
                cursor.setPosition(11, QTextCursor::KeepAnchor);
                // textCursor() returns a copy, so the selection reaches the widget only when the
                // cursor is set back.
                edit->setTextCursor(cursor);
            };
            if (control == memo)
                setUp(memo);
            else
                setUp(rich);
        }
        entry(QStringLiteral("Cle&ar"))->trigger();
        const QString text = control == line   ? line->text()
                             : control == memo ? memo->toPlainText()
                                               : rich->toPlainText();
        EXPECT_EQ(text, QStringLiteral("hello "));
        // Had the word been removed by a cut, the clipboard would now hold "world".
        EXPECT_EQ(clipboardText(), QStringLiteral("kept"));
    }
}

TEST_F(EditMenu, ShortcutKeysActOnceOnTheMainWindowsControl)
{
    setClipboardText(QStringLiteral("tyre"));
    focus(line);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    // A key handled by both the box and the menu would paste twice and give "tyretyre".
    EXPECT_EQ(line->text(), QStringLiteral("tyre"));
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(line->text(), QString());
    EXPECT_EQ(clipboardText(), QStringLiteral("tyre"));
}

TEST_F(EditMenu, ShortcutKeysActOnTheFocusedControlOfAModalScreen)
{
    QDialog screen(&window);
    auto* box = new QLineEdit(&screen);
    auto* memoBox = new QPlainTextEdit(&screen);
    auto* layout = new QVBoxLayout(&screen);
    layout->addWidget(box);
    layout->addWidget(memoBox);
    QStringList seen;
    // exec() blocks until the dialog closes, so the steps are queued beforehand and run inside the
    // dialog's own event loop.
    QTimer::singleShot(0, &screen, [&] {
        screen.activateWindow();
        if (!QTest::qWaitForWindowActive(&screen)) {
            ADD_FAILURE() << "the modal screen did not become active";
            // Without closing the dialog here, exec() would not return and the test would hang.
            screen.reject();
            return;
        }
        box->setText(QStringLiteral("registration"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        // The cut leaves the box empty and puts "registration" on the clipboard. The results are
        // collected now and compared after exec() has returned.
        seen << box->text() << clipboardText();
        memoBox->setFocus();
        QTest::keyClick(memoBox, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(memoBox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(memoBox, Qt::Key_C, Qt::ControlModifier);
        // A second paste from the main window's menu would show here as the word written twice.
        seen << memoBox->toPlainText() << clipboardText();
        screen.accept();
    });
    screen.exec();
    EXPECT_THAT(seen, ElementsAre("", "registration", "registration", "registration"));
}

}  // namespace
}  // namespace velmora
