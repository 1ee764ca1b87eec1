#pragma once

#include <QKeySequence>
#include <QStringList>

class QAbstractButton;
class QWidget;

namespace velmora {

// Access keys (Alt plus a letter) shared between parts of one window. A
// control's part is the page it stands on (a page of a tab widget or of
// any stacked widget), else its window. Two buttons of different parts may
// carry one key: it presses the one whose part holds the focus, the
// innermost part first; with the focus in no part of theirs, the one of
// the window.

// The part of its window a control belongs to.
QWidget* accessKeyPart(const QWidget* control);

// The access key of a button, label (with a buddy) or nothing: the letter
// marked with '&' in its caption, or its Alt shortcut. Empty when none.
QKeySequence accessKeyOf(const QWidget* control);

// Makes the button take part in choosing among buttons that share its key.
void chooseAmongSharedKeys(QAbstractButton* button);

// Each access key that two controls of one part of the window carry while
// both are shown and enabled (buttons, labels with a buddy, tab captions),
// as "Alt+E: Edit / Export"; empty when there is none.
QStringList sharedAccessKeys(QWidget* window);

}  // namespace velmora
