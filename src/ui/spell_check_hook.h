#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace velmora {

// The spell-check hook: one way of calling the spell checker for a text
// box or edit box, shared by the shortcut menu and the spell-check buttons.

// Sets ccaption to caption and hands the control's value to the spell
// checker. When the check is to be used and the value came back changed,
// the control takes the new value and the focus; otherwise nothing changes.
void spellCheckControl(QWidget* control, const QString& caption);

// True when the control is a text control that is enabled and not read-only.
bool spellCheckAllowed(QWidget* control);

// "Checking Spelling '<control's name>'", for the shortcut menu; an unnamed
// text box inside a combo box, spin box or list takes that control's name.
QString shortcutMenuSpellCaption(const QWidget* control);
// "Checking Spelling in '<box title>'", for a box's spell-check button.
QString spellButtonCaption(const QString& boxTitle);

// A picture button for beside an edit box ("Comments", "Convictions"):
// clicking it spell checks the box when the box may be changed.
QToolButton* makeSpellCheckButton(QWidget* box, const QString& boxTitle, QWidget* parent);

}  // namespace velmora
