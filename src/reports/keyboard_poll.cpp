#include "keyboard_poll.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <utility>

namespace velmora {

namespace {

// How often waiting input is taken: often enough that Esc acts at once,
// rarely enough that a step over many items is not slowed by it.
constexpr qint64 takeEveryMs = 40;

}  // namespace

KeyboardPoll::KeyboardPoll() { sinceTaken_.start(); }

KeyboardPoll::~KeyboardPoll() = default;

int KeyboardPoll::pressed()
{
    if (sinceTaken_.elapsed() >= takeEveryMs) {
        QCoreApplication::instance()->installEventFilter(this);
        taking_ = true;
        QCoreApplication::processEvents();
        taking_ = false;
        QCoreApplication::instance()->removeEventFilter(this);
        sinceTaken_.restart();
    }
    return std::exchange(key_, 0);
}

bool KeyboardPoll::eventFilter(QObject* watched, QEvent* event)
{
    if (!taking_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        key_ = static_cast<QKeyEvent*>(event)->key();
        return true;
    case QEvent::ShortcutOverride:
        // Taken as the widget's own key, so that no shortcut (Esc on the
        // close button) acts and the key press itself comes to be recorded.
        event->accept();
        return true;
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

}  // namespace velmora
