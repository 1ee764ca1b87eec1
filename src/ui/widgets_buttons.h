#pragma once

#include <QIcon>
#include <QToolButton>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace velmora {

// A caption with its access key marked: the first occurrence of key,
// letter case ignored, is underlined; any '&' of the caption itself stays
// a plain '&'.
QString accessCaption(const QString& caption, QChar key);

// A button whose access key (Alt plus key) presses it. The key is
// underlined in the caption; when the caption lacks the letter, Alt plus
// the key still presses it. Where another part of the window carries the
// same key, the key presses the one nearest the focus (widgets_access_keys.h).
QPushButton* makeButton(const QString& caption, QChar key, QWidget* parent = nullptr);

// A label whose access key (Alt plus key) moves the focus to buddy.
QLabel* makeLabel(const QString& caption, QChar key, QWidget* buddy, QWidget* parent = nullptr);

// Esc pressed anywhere in the button's window presses the button (while it
// is visible and enabled).
void pressWithEscape(QAbstractButton* button);

// A button that shows a picture and no caption; name is for
// accessibility tools only, never shown.
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    PictureButton(const QIcon& picture, const QString& name, QWidget* parent = nullptr);
};

// The close button of a screen: a picture, no caption, pressed also by
// Esc; it rejects the screen it is on, which leaves without saving. A
// screen that must do something on leaving does it in its reject().
class CloseButton : public PictureButton {
    Q_OBJECT
public:
    explicit CloseButton(QWidget* parent = nullptr);
};

}  // namespace velmora
