#pragma once

#include <QPoint>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace velmora {

// The shortcut menu SHORTCUT: a right click on any text box or edit box
// (also an item editor inside a list, and a text cell of a list, through
// the cell's editor or a read-only box over it) opens it at the mouse position with
// Select All, Cut, Copy, Paste, Clear and Spellcheck. The first five act as
// the Edit menu's on the focused control; Spellcheck runs the spell-check
// hook on the right-clicked control when that control is enabled and not
// read-only.

// Installs the application-wide catcher of right clicks; once is enough.
void installShortcutMenu();

// The menu for a right-clicked control, its entries enabled as they apply.
std::unique_ptr<QMenu> buildShortcutMenu(QWidget* control);

// Opens the menu for the control at globalPos and carries out the entry
// chosen.
void openShortcutMenu(QWidget* control, const QPoint& globalPos);

// How the menu is shown: returns the chosen entry, or nullptr when the menu
// is closed without a choice. The default is QMenu::exec; tests pick an
// entry instead. An empty function restores the default.
using ShortcutMenuExec = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
void setShortcutMenuExec(ShortcutMenuExec exec);

}  // namespace velmora
