#pragma once

#include <QColor>

class QWidget;

namespace velmora {

// The colours every screen shares.
inline const QColor focusYellow{255, 255, 0};
inline const QColor boxWhite{255, 255, 255};
inline const QColor screenGrey{192, 192, 192};

// How a control shows whether it has the focus: boxes (text, edit, number,
// date and combo boxes) turn yellow and go back to white; check boxes turn
// yellow and go back to the screen grey.
enum class FocusLook { Box, CheckBox };

// Gives the control the focus colours from now on, starting unfocused.
void useFocusColours(QWidget* control, FocusLook look);

}  // namespace velmora
