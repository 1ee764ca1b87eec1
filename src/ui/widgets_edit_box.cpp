#include "widgets_edit_box.h"

#include <QKeyEvent>

#include "date_text.h"
#include "widgets_entry.h"
#include "widgets_focus.h"

namespace velmora {

EditBox::EditBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    useFocusColours(this, FocusLook::Box);
}

void EditBox::keyPressEvent(QKeyEvent* event)
{
    if (handleSharedEntryKey(event, isReadOnly(), [this] { insertPlainText(startDateText()); }))
        return;
    // The text edit overwrites up to the end of a line, never a line break.
    setOverwriteMode(overwriteTyping());
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace velmora
