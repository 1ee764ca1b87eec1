#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace velmora {

class TextBox;

// The message line under a screen's heading: objectName "message", read
// only, never takes the focus, drawn without a frame. The screen writes
// its progress and outcomes into it.
QLineEdit* makeMessageLine(QWidget* parent);

// A box that shows a value the user changes only through the screen's
// buttons (a picker, "Clear"): read only, holding text, objectName name.
TextBox* makeDisplayBox(const QString& name, const QString& text, QWidget* parent);

}  // namespace velmora
