#include "edit_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "edit_actions.h"
#include "text_control.h"

namespace velmora {

namespace {

struct EditEntry {
    EditAction action;
    QString caption;
    QKeySequence key;
};

// Keeps the pad's entries enabled exactly while the focused control allows
// them: on opening, on a focus change, and when the focused control's text,
// its selection or the clipboard changes (so that a shortcut of an entry
// that has become possible works at once).
class EditMenuEnabler : public QObject {
public:
    explicit EditMenuEnabler(QMenu* menu) : QObject(menu) {}

    void add(QAction* action, EditAction what) { entries_.push_back({action, what}); }

    void refresh()
    {
        QWidget* focus = QApplication::focusWidget();
        for (const auto& [action, what] : entries_)
            action->setEnabled(editActionAllowed(what, focus));
    }

    void focusMoved()
    {
        for (const auto& connection : watched_)
            disconnect(connection);
        watched_ = TextControl::focused(QApplication::focusWidget()).watch(this, [this] { refresh(); });
        refresh();
    }

private:
    QVector<std::pair<QAction*, EditAction>> entries_;
    QVector<QMetaObject::Connection> watched_;
};

}  // namespace

QMenu* installEditMenu(QMainWindow* window)
{
    const QVector<EditEntry> entries{
        {EditAction::Cut, QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X)},
        {EditAction::Copy, QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C)},
        {EditAction::Paste, QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V)},
        {EditAction::Clear, QStringLiteral("Cle&ar"), QKeySequence()},
        {EditAction::SelectAll, QStringLiteral("Select A&ll"), QKeySequence(Qt::CTRL | Qt::Key_A)},
    };

    auto* bar = new QMenuBar(window);
    window->setMenuBar(bar);  // the earlier menu bar is deleted
    QMenu* menu = bar->addMenu(QStringLiteral("&Edit"));
    menu->setObjectName(QStringLiteral("EDIT"));
    auto* enabler = new EditMenuEnabler(menu);
    for (const EditEntry& entry : entries) {
        if (entry.action == EditAction::SelectAll)
            menu->addSeparator();
        QAction* action = menu->addAction(entry.caption);
        action->setShortcut(entry.key);
        const EditAction what = entry.action;
        QObject::connect(action, &QAction::triggered, menu,
                         [what] { performEditAction(what, QApplication::focusWidget()); });
        enabler->add(action, what);
    }
    QObject::connect(menu, &QMenu::aboutToShow, enabler, [enabler] { enabler->refresh(); });
    QObject::connect(qApp, &QApplication::focusChanged, enabler, [enabler] { enabler->focusMoved(); });
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, enabler, [enabler] { enabler->refresh(); });
    enabler->focusMoved();
    return menu;
}

}  // namespace velmora
