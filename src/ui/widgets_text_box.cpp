/*
 * Extends QLineEdit with a width counted in characters, shared entry keys and selection on entry.
 * A key goes first to the shared handler, then to the overwrite step, and only then to QLineEdit.
 * Selection on entry by mouse takes two events: gaining focus sets a flag, and the press that
 * follows uses it up.
 */
#include "widgets_text_box.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include "date_text.h"
#include "one_line_text.h"
#include "widgets_entry.h"
#include "widgets_focus.h"

namespace velmora {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    useFocusColours(this, FocusLook::Box);
    setValidator(new OneLineValidator(false, this));
}

void TextBox::setUpperCase(bool on)
{
    upperCase_ = on;
    setValidator(new OneLineValidator(on, this));
    // Converts what is already in the box; switching upper case off leaves the text as it is.
    if (on)
        setText(text().toUpper());
}

void TextBox::setMaxChars(int n)
{
    setMaxLength(n);
    widthChars_ = n;
    updateGeometry();
}

QSize TextBox::sizeHint() const
{
    QSize hint = QLineEdit::sizeHint();
    if (widthChars_ <= 0)
        return hint;
    const QMargins margins = textMargins();
    QStyleOptionFrame option;
    initStyleOption(&option);
    // Room for n capital letters, the margins and the cursor.
    const int textWidth =
        fontMetrics().horizontalAdvance(QString(widthChars_, u'X')) + margins.left() + margins.right() + 4;
    hint.setWidth(
        style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(textWidth, hint.height()), this).width());
    return hint;
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    if (handleSharedEntryKey(event, isReadOnly(), [this] { typeStartDate(); }))
        return;
    prepareOverwrite(this, event);
    QLineEdit::keyPressEvent(event);
}

// insert() replaces any selected text, and the validator and the maximum length still apply.
void TextBox::typeStartDate() { insert(startDateText()); }

// setText drops the selection, so a derived box that rewrites its text on entry does so before
// calling this.
void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!selectOnEntry_)
        return;
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        // The click that follows places the cursor; select after it.
        selectOnClick_ = true;
        break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        selectAll();
        break;
    default:
        // Back from a window or menu in front: the selection stays as it was.
        break;
    }
}

void TextBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // After the base class, whose handling of the press would clear the selection. With the flag
    // used up, a later click just places the cursor.
    if (selectOnClick_) {
        selectOnClick_ = false;
        selectAll();
    }
}

}  // namespace velmora
