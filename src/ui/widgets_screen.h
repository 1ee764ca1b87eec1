#pragma once

#include <QDialog>

namespace velmora {

// The base of every screen: a modal dialog on the screen grey whose
// objectName is the screen's name, without window controls unless asked,
// kept within the desktop's free area whenever it is shown or changes
// size (keepOnDesktop). Enter presses the focused button, else the
// screen's default button (one made with setDefault) when it is shown and
// enabled; anywhere else it presses nothing, whatever Qt's automatic
// defaults would choose.
class Screen : public QDialog {
    Q_OBJECT
public:
    enum class WindowControls { None, CloseBox };

    Screen(const QString& name, const QString& caption, QWidget* parent = nullptr,
           WindowControls controls = WindowControls::None);

    // Before showing: no button is an automatic default (Qt would make the
    // first one the default of the screen).
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace velmora
