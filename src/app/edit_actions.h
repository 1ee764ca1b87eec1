#pragma once

class QWidget;

namespace velmora {

// The standard clipboard and selection actions that the Edit menu and the
// shortcut menu offer, done on the control that has the focus.
enum class EditAction { SelectAll, Cut, Copy, Paste, Clear };

// True when the focused widget is a text control that allows the action now.
bool editActionAllowed(EditAction action, QWidget* focusWidget);
// Does the action on the focused widget when it is allowed; nothing otherwise.
void performEditAction(EditAction action, QWidget* focusWidget);

}  // namespace velmora
