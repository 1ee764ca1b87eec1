/*
 * Gives text controls throughout the program one shortcut menu for editing and spell checking. A
 * filter on the application catches each request for a context menu and finds the text control it
 * is meant for, if need be by opening a text box over a list cell. openShortcutMenu then builds
 * the menu, waits for a choice and carries it out.
 */
#include "shortcut_menu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>

#include "edit_actions.h"
#include "error_report.h"
#include "spell_check_hook.h"
#include "text_control.h"
#include "widgets_cell_text.h"

namespace velmora {

namespace {

// Entry data: an EditAction, or this value for Spellcheck.
constexpr int kSpellcheck = -1;

// Returned by reference so that setShortcutMenuExec can replace it. While it is empty, the menu's
// own exec is used.
ShortcutMenuExec& menuExec()
{
    static ShortcutMenuExec exec;
    return exec;
}

class ShortcutMenuCatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the events of every object in the application, so it first lets through
        // all but context menus on widgets. The widget test also makes the cast below valid.
        if (event->type() != QEvent::ContextMenu || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
        TextControl control = TextControl::of(widget);
        // A text cell of a list is reached through a text box over it.
        if (auto* list = qobject_cast<QAbstractItemView*>(widget->parentWidget());
            !control.isValid() && list && list->viewport() == widget)
            control = TextControl::of(openCellTextBox(list, static_cast<QContextMenuEvent*>(event)->pos()));
        // False lets the event go on to the widget, which may then show a menu of its own.
        if (!control.isValid())
            return false;
        // Passes the widget of the control found, which need not be the one clicked: for a list
        // cell it is the text box just opened.
        openShortcutMenu(control.widget(), at);
        return true;
    }
};

}  // namespace

void installShortcutMenu()
{
    static QPointer<ShortcutMenuCatcher> catcher;
    // A second call must not add a second filter. The catcher is destroyed with the application
    // object, which resets the pointer.
    if (catcher)
        return;
    catcher = new ShortcutMenuCatcher(qApp);
    qApp->installEventFilter(catcher);
}

std::unique_ptr<QMenu> buildShortcutMenu(QWidget* control)
{
    struct Entry {
        int what;
        QString caption;
    };
    const QVector<Entry> entries{
        {static_cast<int>(EditAction::SelectAll), QStringLiteral("&Select All")},
        {static_cast<int>(EditAction::Cut), QStringLiteral("Cu&t")},
        {static_cast<int>(EditAction::Copy), QStringLiteral("&Copy")},
        {static_cast<int>(EditAction::Paste), QStringLiteral("&Paste")},
        {static_cast<int>(EditAction::Clear), QStringLiteral("Cle&ar")},
        {kSpellcheck, QStringLiteral("Spell&check")},
    };
    auto menu = std::make_unique<QMenu>(control);
    menu->setObjectName(QStringLiteral("SHORTCUT"));
    // Editing entries are judged by the widget that has the focus before the menu opens, the spell
    // check by the control itself.
    QWidget* focus = QApplication::focusWidget();
    for (const Entry& entry : entries) {
        QAction* action = menu->addAction(entry.caption);
        action->setData(entry.what);
        action->setEnabled(entry.what == kSpellcheck ? spellCheckAllowed(control)
                                                     : editActionAllowed(static_cast<EditAction>(entry.what), focus));
    }
    return menu;
}

void openShortcutMenu(QWidget* control, const QPoint& globalPos)
{
    QPointer<QWidget> target = control;
    const std::unique_ptr<QMenu> menu = buildShortcutMenu(control);
    // A replacement gets the finished menu and the position, and must return one of its actions,
    // or null when nothing was chosen.
    QAction* chosen = menuExec() ? menuExec()(*menu, globalPos) : menu->exec(globalPos);
    if (!chosen || !target)
        return;
    const int what = chosen->data().toInt();
    // Called from event handling: an error is reported here, not passed on.
    runReported(QStringLiteral("SHORTCUT"), [&] {
        if (what == kSpellcheck) {
            // Asked again, because things may have changed while the menu was open.
            if (spellCheckAllowed(target))
                spellCheckControl(target, shortcutMenuSpellCaption(target));
        } else {
            // The focus is looked up afresh now that the menu has closed, so the action goes to
            // the widget that has it at this point.
            performEditAction(static_cast<EditAction>(what), QApplication::focusWidget());
        }
    });
}

void setShortcutMenuExec(ShortcutMenuExec exec) { menuExec() = std::move(exec); }

}  // namespace velmora
