/*
 * Builds a modal dialog with a reduced title bar and takes plain Enter away from QDialog's own
 * default-button handling. Showing it first clears the automatic defaults of its buttons, so that
 * the key handler finds only a default set on purpose.
 */
#include "widgets_screen.h"

#include <QKeyEvent>
#include <QPushButton>

#include "widgets_focus.h"
#include "window_state.h"

namespace velmora {

Screen::Screen(const QString& name, const QString& caption, QWidget* parent, WindowControls controls) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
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

void Screen::setVisible(bool visible)
{
    if (visible) {
        // Done at each show, since a derived screen's buttons do not exist yet while this
        // constructor runs.
        for (QPushButton* button : findChildren<QPushButton*>())
            button->setAutoDefault(false);
    }
    QDialog::setVisible(visible);
}

void Screen::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, which is not in this mask, so it counts as plain Enter.
    if (!enter || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    // Any QAbstractButton counts, so Enter also toggles a focused check box.
    if (auto* focused = qobject_cast<QAbstractButton*>(focusWidget()); focused && focused->isEnabled()) {
        focused->click();
        return;
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
}

}  // namespace velmora
