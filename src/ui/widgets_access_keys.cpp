/*
 * Decides which button an access key presses when several in a window carry it, and lists keys
 * that clash. Buttons registered with chooseAmongSharedKeys get a common event filter; on an
 * ambiguous shortcut it asks chosenFor, which compares the buttons' parts with the focus.
 * sharedAccessKeys looks for the case that choice cannot settle, two controls of one part with the
 * same key. Both rest on accessKeyOf, accessKeyPart and the same test of what is shown and
 * enabled.
 */
#include "widgets_access_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QTabBar>

namespace velmora {

namespace {

// Steps from the widget up to its window: 0 for the window itself, 3 for a page inside a stacked
// widget inside a tab widget placed directly on the window.
int depthOf(const QWidget* widget)
{
    int depth = 0;
    for (; widget && !widget->isWindow(); widget = widget->parentWidget())
        ++depth;
    return depth;
}

bool holds(const QWidget* part, const QWidget* widget)
{
    // isAncestorOf does not count the widget itself, so that case is tested separately. Without a
    // focus widget no part holds it.
    return widget && (part == widget || part->isAncestorOf(widget));
}

// Shown and enabled in its window as the window stands now.
bool inReach(const QWidget* control) { return control->isVisibleTo(control->window()) && control->isEnabled(); }

// The button of the buttons sharing key that Alt plus the key presses now:
// the one whose part is the innermost holding the focus; none when two
// are equally near.
QAbstractButton* chosenFor(const QKeySequence& key, QWidget* window)
{
    QWidget* focus = window->focusWidget();
    QAbstractButton* chosen = nullptr;
    // Below the window's depth of 0, so that a button of the window can be chosen at all.
    int chosenDepth = -1;
    bool tie = false;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!inReach(button) || accessKeyOf(button) != key)
            continue;
        QWidget* part = accessKeyPart(button);
        // The window's own buttons stay candidates wherever the focus is, even when there is none.
        if (part != window && !holds(part, focus))
            continue;
        const int depth = depthOf(part);
        // With one button on the window (depth 0) and one on a page (depth 3), the page's wins
        // while it holds the focus; otherwise it was skipped above and the window's wins. A deeper
        // find also clears a tie among outer ones. Parts holding the focus lie on one line of
        // ancestors, so equal depth means the same part.
        if (depth > chosenDepth) {
            chosen = button;
            chosenDepth = depth;
            tie = false;
        } else if (depth == chosenDepth) {
            tie = true;
        }
    }
    return tie ? nullptr : chosen;
}

// Qt only moves the focus among buttons whose key is shared; this presses
// the one chosen instead.
class SharedKeyChooser : public QObject {
public:
    using QObject::QObject;

    static SharedKeyChooser* instance()
    {
        // Owned by the application object, which must exist before the first call.
        static SharedKeyChooser* chooser = new SharedKeyChooser(qApp);
        return chooser;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        // A key that only one control answers to is left to Qt.
        if (!shortcut->isAmbiguous())
            return false;
        // The cast holds because the filter is installed only through chooseAmongSharedKeys, which
        // takes a button.
        auto* button = static_cast<QAbstractButton*>(watched);
        QAbstractButton* chosen = chosenFor(shortcut->key(), button->window());
        // Without a clear choice the event goes on, and Qt moves the focus as usual.
        if (!chosen)
            return false;
        // The chosen button may be another than the one that received the event. Returning true
        // keeps the latter from handling it too.
        chosen->animateClick();
        return true;
    }
};

// One control or tab caption with its key; two of them clash when both key and part are equal.
struct Carrier {
    QKeySequence key;
    QWidget* part;
    QString caption;
};

}  // namespace

QWidget* accessKeyPart(const QWidget* control)
{
    for (const QWidget* widget = control; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        // A tab widget keeps its pages in a stacked widget, so this finds both kinds of page.
        // Walking upwards makes the innermost page win.
        if (qobject_cast<QStackedWidget*>(widget->parentWidget()))
            return const_cast<QWidget*>(widget);
    }
    return control ? control->window() : nullptr;
}

QKeySequence accessKeyOf(const QWidget* control)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        const QKeySequence marked = QKeySequence::mnemonic(button->text());
        // A caption without a marked letter falls back to the shortcut, the way makeButton gives a
        // key that its caption lacks.
        return marked.isEmpty() ? button->shortcut() : marked;
    }
    // Without a buddy a label's marked letter has nothing to move the focus to.
    if (auto* label = qobject_cast<const QLabel*>(control); label && label->buddy())
        return QKeySequence::mnemonic(label->text());
    return {};
}

void chooseAmongSharedKeys(QAbstractButton* button) { button->installEventFilter(SharedKeyChooser::instance()); }

QStringList sharedAccessKeys(QWidget* window)
{
    QVector<Carrier> carriers;
    const auto add = [&](const QKeySequence& key, QWidget* at, const QString& caption) {
        if (!key.isEmpty())
            carriers.append({key, accessKeyPart(at), QString(caption).remove(u'&')});
    };
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!inReach(control))
            continue;
        if (auto* tabs = qobject_cast<QTabBar*>(control)) {
            for (int i = 0; i < tabs->count(); ++i) {
                // The tab bar stands beside the pages, not on one, so its captions belong to the
                // part around the tab widget.
                if (tabs->isTabEnabled(i) && tabs->isTabVisible(i))
                    add(QKeySequence::mnemonic(tabs->tabText(i)), tabs, tabs->tabText(i));
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            add(accessKeyOf(button), button, button->text());
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            add(accessKeyOf(label), label, label->text());
        }
    }
    QStringList shared;
    for (qsizetype i = 0; i < carriers.size(); ++i) {
        // Starting after i names each pair once; three controls sharing a key in one part give
        // three entries.
        for (qsizetype j = i + 1; j < carriers.size(); ++j) {
            if (carriers[i].key == carriers[j].key && carriers[i].part == carriers[j].part)
                shared.append(QStringLiteral("%1: %2 / %3")
                                  .arg(carriers[i].key.toString(), carriers[i].caption, carriers[j].caption));
        }
    }
    return shared;
}

}  // namespace velmora
