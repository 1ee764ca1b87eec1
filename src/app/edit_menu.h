#pragma once

#include "shortcut_menu.h"  // start-up installs both menus

class QMainWindow;
class QMenu;

namespace velmora {

// Replaces the window's menu bar by the one pad "Edit" (Alt+E): Cut, Copy,
// Paste, Clear, a separator and Select All, acting on the control that has
// the focus and enabled only while that control allows them. Returns the pad.
QMenu* installEditMenu(QMainWindow* window);

}  // namespace velmora
