#pragma once

#include <QMainWindow>

namespace velmora {

// The one full-screen window over which every screen opens. Closing it ends
// the program at once while the shutdown handler is active.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The shutdown handler GOODBYE.
    void setGoodbyeActive(bool active) { goodbyeActive_ = active; }
    bool goodbyeActive() const { return goodbyeActive_; }

    // Maximised, centred, blue background, caption "Velmora".
    void present();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool goodbyeActive_ = false;
};

// Waits, looking every quarter of a second, until the window is visible.
void waitUntilVisible(QWidget* window);

}  // namespace velmora
