#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace velmora {

// The keyboard as a long step that blocks its screen sees it: the step asks
// once per item for the key pressed since it last asked. Waiting input is
// taken at most every few hundredths of a second; while it is taken, key
// presses are recorded instead of delivered and mouse clicks are dropped, so
// no control of the blocked screen acts meanwhile. Windows are still drawn.
class KeyboardPoll : public QObject {
    Q_OBJECT
public:
    KeyboardPoll();
    ~KeyboardPoll() override;
    KeyboardPoll(const KeyboardPoll&) = delete;
    KeyboardPoll& operator=(const KeyboardPoll&) = delete;

    // The last key pressed (a Qt::Key) since the previous call; 0 for none.
    int pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer sinceTaken_;
    bool taking_ = false;
    int key_ = 0;
};

}  // namespace velmora
