/*
 * Gives a screen its name, caption, modality, window buttons and background once, at construction.
 */
#include "widgets_screen.h"

#include "widgets_focus.h"
#include "window_state.h"

namespace velmora {

Screen::Screen(const QString& name, const QString& caption, QWidget* parent, WindowControls controls)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    // CustomizeWindowHint drops the default title bar buttons, so a close button has to be added
    // by its own flag.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (controls == WindowControls::CloseBox)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, screenGrey);
    setPalette(grey);
    setAutoFillBackground(true);
    keepOnDesktop(*this);
}

}  // namespace velmora
