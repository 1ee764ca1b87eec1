#pragma once

#include <QDialog>

namespace velmora {

// The base of every screen: a modal dialog on the screen grey whose
// objectName is the screen's name, without window controls unless asked,
// kept within the desktop's free area whenever it is shown or changes
// size (keepOnDesktop).
class Screen : public QDialog {
    Q_OBJECT
public:
    enum class WindowControls { None, CloseBox };

    Screen(const QString& name, const QString& caption, QWidget* parent = nullptr,
           WindowControls controls = WindowControls::None);
};

}  // namespace velmora
