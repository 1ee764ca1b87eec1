#pragma once

#include <QDialog>
#include <QPixmap>

class QTimer;

namespace velmora {

// The splash screen: modal, without title bar, centred, always on top,
// showing the product picture. It closes itself after two seconds or when
// clicked.
class AASPLASH : public QDialog {
    Q_OBJECT
public:
    explicit AASPLASH(QWidget* parent = nullptr);

    static constexpr int showMilliseconds = 2000;
    QTimer* closeTimer() const { return closeTimer_; }

    static QPixmap productPicture();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QTimer* closeTimer_;
};

}  // namespace velmora
