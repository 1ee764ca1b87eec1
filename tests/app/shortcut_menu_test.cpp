/*
 * Sends right clicks to the widgets of a test window and checks which shortcut menu opens, where,
 * with which entries, and what a chosen entry does. The fixture replaces the step that would wait
 * for the user with a function that records the menu and returns the action named by pick. The
 * choice is made while the click is being delivered, so a test sets pick first, clicks, and then
 * reads the recorded lists, the control, the clipboard and the captions given to the scripted
 * spell checker.
 */
#include <QContextMenuEvent>
#include <QMenu>
#include <QTableWidget>

#include <gmock/gmock.h>

#include "edit_menu_fixture.h"
#include "program_end.h"
#include "program_variables.h"
#include "scripted_ui.h"
#include "shortcut_menu.h"
#include "table.h"

namespace velmora {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ShortcutMenu : public test::EditWindowTest {
protected:
    void SetUp() override
    {
        EditWindowTest::SetUp();
        resetProgramVariables();
        installShortcutMenu();
        // Runs inside the delivery of the right click, in place of a menu that would block until
        // someone chose. shownMenus grows through a whole test and so counts the menus, while
        // entries and shownAt describe the latest menu alone.
        setShortcutMenuExec([this](QMenu& menu, const QPoint& at) -> QAction* {
            shownMenus << menu.objectName();
            shownAt = at;
            entries.clear();
            // The suffix lets one list comparison check order, wording and enabled state together:
            // a disabled paste action is recorded as "&Paste (off)".
            for (QAction* action : menu.actions())
                entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
            // The comparison uses the action's own text, ampersand included and suffix left out,
            // and does not look at the enabled state, so a test can choose a disabled entry. An
            // empty pick matches none of the entries, and null then means the menu was closed
            // without a choice.
            for (QAction* action : menu.actions()) {
                if (action->text() == pick)
                    return action;
            }
            return nullptr;
        });
        activate();
    }
    // The installed function captures this fixture. It has to be taken out before the fixture is
    // destroyed, or a later menu would call into a dead object.
    void TearDown() override { setShortcutMenuExec({}); }

    // A right click at the middle of the widget.
    static void rightClick(QWidget* widget)
    {
        const QPoint local = widget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, widget->mapToGlobal(local));
        // sendEvent delivers at once, so the menu has opened and its action has run by the time
        // this returns. That is also why the event may live on the stack.
        QApplication::sendEvent(widget, &event);
    }

    test::ScriptedUi scripted;
    QString pick;
    QStringList shownMenus;
    QStringList entries;
    QPoint shownAt;
};

TEST_F(ShortcutMenu, ARightClickOnATextBoxOpensTheMenuAtTheMousePosition)
{
    line->setText(QStringLiteral("abc"));
    focus(line);
    line->selectAll();
    rightClick(line);
    EXPECT_THAT(shownMenus, ElementsAre("SHORTCUT"));
    EXPECT_EQ(shownAt, line->mapToGlobal(line->rect().center()));
    EXPECT_THAT(entries, ElementsAre("&Select All", "Cu&t", "&Copy", "&Paste (off)", "Cle&ar", "Spell&check"));
}

TEST_F(ShortcutMenu, OpensOnEditBoxesAndItemEditorsButNotOnOtherControls)
{
    QTableWidget list(1, 1, &window);
    list.setItem(0, 0, new QTableWidgetItem(QStringLiteral("cell")));
    list.show();
    // A persistent editor puts a QLineEdit under the list's viewport without typing or a double
    // click, which gives findChild something to find.
    list.openPersistentEditor(list.item(0, 0));
    auto* editor = list.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);

    // The visible text surface of a text edit is its viewport, so that is where a mouse click
    // would arrive, not at the surrounding frame.
    rightClick(memo->viewport());
    rightClick(rich->viewport());
    rightClick(editor);
    EXPECT_THAT(shownMenus, ElementsAre("SHORTCUT", "SHORTCUT", "SHORTCUT"));
    rightClick(button);
    EXPECT_EQ(shownMenus.size(), 3);
}

TEST_F(ShortcutMenu, EditEntriesActOnTheFocusedControl)
{
    memo->setPlainText(QStringLiteral("tyre pressure"));
    focus(memo);
    memo->selectAll();
    pick = QStringLiteral("Cu&t");
    rightClick(memo->viewport());
    EXPECT_EQ(memo->toPlainText(), QString());
    EXPECT_EQ(clipboardText(), QStringLiteral("tyre pressure"));

    line->setText(QStringLiteral("VIN"));
    focus(line);
    pick = QStringLiteral("&Select All");
    rightClick(line);
    EXPECT_EQ(line->selectedText(), QStringLiteral("VIN"));
    // Clear acts on the selection that the Select All step just left in the box, so these steps
    // depend on their order.
    pick = QStringLiteral("Cle&ar");
    rightClick(line);
    EXPECT_EQ(line->text(), QString());
    // Unlike Cut, Clear leaves the clipboard alone: it still holds the text cut from memo, which
    // the paste below then puts into the empty line.
    EXPECT_EQ(clipboardText(), QStringLiteral("tyre pressure"));
    pick = QStringLiteral("&Paste");
    rightClick(line);
    EXPECT_EQ(line->text(), QStringLiteral("tyre pressure"));
}

TEST_F(ShortcutMenu, SpellcheckChecksTheRightClickedControlUnderItsName)
{
    scripted.spellChecker = [](QString& text, const QString&) {
        text = QStringLiteral("The driver");
        return true;
    };
    line->setText(QStringLiteral("The drvier"));
    // The focus starts on a different control, so the test shows that the check follows the click
    // and then moves the focus to the clicked box.
    focus(memo);
    pick = QStringLiteral("Spell&check");
    rightClick(line);
    EXPECT_THAT(scripted.spellCaptions, ElementsAre("Checking Spelling 'Text1'"));
    EXPECT_EQ(pv().ccaption, QStringLiteral("Checking Spelling 'Text1'"));
    EXPECT_EQ(line->text(), QStringLiteral("The driver"));
    EXPECT_EQ(QApplication::focusWidget(), line);
}

TEST_F(ShortcutMenu, AnUnnamedItemEditorIsCaptionedWithTheListsName)
{
    scripted.spellChecker = [](QString&, const QString&) { return false; };
    QTableWidget list(1, 1, &window);
    list.setObjectName(QStringLiteral("grdDrivers"));
    list.setItem(0, 0, new QTableWidgetItem(QStringLiteral("cell")));
    list.show();
    list.openPersistentEditor(list.item(0, 0));
    auto* editor = list.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    pick = QStringLiteral("Spell&check");
    // The editor has no name of its own, so the caption takes the name of the list around it,
    // grdDrivers.
    rightClick(editor);
    EXPECT_THAT(scripted.spellCaptions, ElementsAre("Checking Spelling 'grdDrivers'"));
}

TEST_F(ShortcutMenu, SpellcheckOnADisabledOrReadOnlyBoxDoesNothing)
{
    scripted.spellChecker = [](QString& text, const QString&) {
        text = QStringLiteral("changed");
        return true;
    };
    // The entry is returned even though it is disabled. The test therefore proves that the choice
    // has no effect, not merely that the entry is greyed.
    pick = QStringLiteral("Spell&check");
    line->setText(QStringLiteral("teh"));
    line->setReadOnly(true);
    rightClick(line);
    EXPECT_THAT(entries.last(), QStringLiteral("Spell&check (off)"));
    memo->setPlainText(QStringLiteral("teh"));
    memo->setEnabled(false);
    rightClick(memo->viewport());
    EXPECT_THAT(entries.last(), QStringLiteral("Spell&check (off)"));

    EXPECT_EQ(shownMenus.size(), 2);
    EXPECT_THAT(scripted.spellCaptions, IsEmpty());
    EXPECT_EQ(line->text(), QStringLiteral("teh"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("teh"));
}

TEST_F(ShortcutMenu, AFailingSpellCheckerGivesTheStandardReportAndEndsTheProgram)
{
    scripted.answers.push_back(Answer::Ok);
    scripted.spellChecker = [](QString&, const QString&) -> bool {
        throw TableError(QStringLiteral("WORDS3"), {}, QStringLiteral("in use by another user"));
    };
    line->setText(QStringLiteral("teh"));
    pick = QStringLiteral("Spell&check");
    // The direct call lets ProgramEnded travel straight to the test, with no event delivery in
    // between. The queued Ok answers the one message shown before the program ends.
    EXPECT_THROW(openShortcutMenu(line, QPoint(1, 1)), ProgramEnded);
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_THAT(scripted.messages.front().text.toStdString(), ::testing::HasSubstr("in use by another user"));
    EXPECT_EQ(line->text(), QStringLiteral("teh"));
}

TEST_F(ShortcutMenu, ClosingTheMenuWithoutAChoiceChangesNothing)
{
    line->setText(QStringLiteral("abc"));
    focus(line);
    line->selectAll();
    // pick is still empty, so the menu closes without a choice. With the whole text selected, a
    // stray cut or clear would show as an empty box.
    rightClick(line);
    EXPECT_EQ(line->text(), QStringLiteral("abc"));
    EXPECT_THAT(scripted.spellCaptions, IsEmpty());
}

// A right click on a text cell of a list opens the menu on the cell's text:
// an editable cell through its editor, a read-only one offering only what
// leaves the text as it is; a cell that holds no text opens nothing.
TEST_F(ShortcutMenu, ARightClickOnATextCellOfAListOpensTheMenuOnItsText)
{
    QTableWidget list(3, 1, &window);
    list.setObjectName(QStringLiteral("grdNotes"));
    list.setItem(0, 0, new QTableWidgetItem(QStringLiteral("EDITABLE")));
    auto* fixed = new QTableWidgetItem(QStringLiteral("READ ONLY"));
    // Without this flag the cell cannot be opened in an editor, and the entries that would alter
    // the text are expected to be off.
    fixed->setFlags(fixed->flags() & ~Qt::ItemIsEditable);
    list.setItem(1, 0, fixed);
    auto* number = new QTableWidgetItem;
    // The display value is an int and not a string, so the cell counts as holding no text although
    // the list shows digits.
    number->setData(Qt::DisplayRole, 12000);
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    list.setItem(2, 0, number);
    list.show();
    const auto clickCell = [&](int row) {
        // visualRect gives viewport coordinates, so the event goes to the viewport. rightClick
        // would hit the middle of the whole list instead of the wanted row.
        const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
    };

    pick = QStringLiteral("&Copy");
    clickCell(1);
    EXPECT_THAT(shownMenus, ElementsAre("SHORTCUT"));
    EXPECT_THAT(entries,
                ElementsAre("&Select All", "Cu&t (off)", "&Copy", "&Paste (off)", "Cle&ar (off)", "Spell&check (off)"));
    EXPECT_EQ(clipboardText(), QStringLiteral("READ ONLY"));
    EXPECT_EQ(fixed->text(), QStringLiteral("READ ONLY"));

    pick = QStringLiteral("&Select All");
    clickCell(0);
    EXPECT_EQ(shownMenus.size(), 2);
    EXPECT_THAT(entries, Contains(QStringLiteral("Spell&check")));
    // The cell's editor keeps the focus after the menu has closed, so the selection can be read
    // from whatever widget now has it.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(list.isAncestorOf(editor));
    EXPECT_EQ(editor->selectedText(), QStringLiteral("EDITABLE"));

    clickCell(2);
    EXPECT_EQ(shownMenus.size(), 2);
}

}  // namespace
}  // namespace velmora
