/*
 * One check decides whether an edit action is possible on the focused control, and both the menu
 * state and the action itself rely on it, so the two cannot disagree.
 */
#include "edit_actions.h"

#include "text_control.h"

namespace velmora {

bool editActionAllowed(EditAction action, QWidget* focusWidget)
{
    const TextControl control = TextControl::focused(focusWidget);
    if (!control.isEnabled())
        return false;
    // Cut and Clear change the text and so need a writable control; Copy and Select All work on a
    // read-only one too.
    const bool writable = !control.isReadOnly();
    switch (action) {
    case EditAction::SelectAll:
        return !control.text().isEmpty();
    case EditAction::Cut:
        return writable && control.mayCopy();
    case EditAction::Copy:
        return control.mayCopy();
    case EditAction::Paste:
        return control.mayPaste();
    case EditAction::Clear:
        return writable && control.hasSelection();
    }
    return false;
}

void performEditAction(EditAction action, QWidget* focusWidget)
{
    // Checked again here because the control may have changed since its menu entry was last
    // enabled.
    if (!editActionAllowed(action, focusWidget))
        return;
    TextControl control = TextControl::focused(focusWidget);
    switch (action) {
    case EditAction::SelectAll:
        control.selectAll();
        break;
    case EditAction::Cut:
        control.cut();
        break;
    case EditAction::Copy:
        control.copy();
        break;
    case EditAction::Paste:
        control.paste();
        break;
    case EditAction::Clear:
        control.clearSelection();
        break;
    }
}

}  // namespace velmora
