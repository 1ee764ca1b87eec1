#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace velmora {

// One weekday of the register details: a toggle button, pressed for a
// working day, with its caption black when pressed and red when released,
// and under it "Working" (on the second line) or "Not" / "Working".
class DayToggle : public QWidget {
    Q_OBJECT
public:
    DayToggle(const QString& caption, QWidget* parent = nullptr);

    QPushButton* button() const { return button_; }
    QLabel* captionLabel() const { return caption_; }

    bool working() const;
    void setWorking(bool working);

    // The text under the button for a working or a non-working day.
    static QString captionFor(bool working);

Q_SIGNALS:
    void changed(bool working);

private:
    void showState();

    QPushButton* button_;
    QLabel* caption_;
};

}  // namespace velmora
