/*
 * Holds the one overwrite flag and the key rules that entry fields call before their own key
 * handling.
 */
#include "widgets_entry.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace velmora {

namespace {
bool overwrite = true;
}

bool overwriteTyping() { return overwrite; }
void setOverwriteTyping(bool on) { overwrite = on; }

bool handleSharedEntryKey(const QKeyEvent* event, bool readOnly, const std::function<void()>& typeDate)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (event->key() == Qt::Key_Insert) {
        setOverwriteTyping(!overwriteTyping());
        return true;
    }
    if (event->key() == Qt::Key_F8) {
        // A read-only field swallows F8 too, so the key goes no further.
        if (!readOnly)
            typeDate();
        return true;
    }
    return false;
}

bool typesText(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    // Backspace and similar keys can carry a control character as text, hence the test for a
    // printable one.
    return !text.isEmpty() && text.at(0).isPrint();
}

void prepareOverwrite(QLineEdit* edit, const QKeyEvent* event)
{
    // With "1234", the cursor after the 1 and "9" typed, the "2" is selected and the key press
    // then gives "1934". At the end of the text, or over a selection, normal typing already does
    // the right thing.
    if (overwriteTyping() && typesText(event) && !edit->hasSelectedText() &&
        edit->cursorPosition() < edit->text().size())
        edit->cursorForward(true, static_cast<int>(event->text().size()));
}

}  // namespace velmora
