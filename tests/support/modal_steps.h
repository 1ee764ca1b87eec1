#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>

namespace velmora::test {

// Drives nested modal screens: each time a screen comes to the front as
// the active modal window (a new one, or one that another closed over), the
// next step must name it, and its action runs once the event loop is free.
// A screen that no step expects fails the test and is closed without its
// own closing rules (QDialog::done), as are the screens still open when a
// run goes on far longer than any test needs. The screen already at the
// front when the steps are armed may come back to the front unexpected.
// Arm it before the call that opens the first screen.
class ModalSteps {
public:
    using Act = std::function<void(QWidget& screen)>;

    ModalSteps() : base_(QApplication::activeModalWidget())
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
        clock_.start();
    }
    ~ModalSteps()
    {
        if (!steps_.empty())
            ADD_FAILURE() << "the screen " << steps_.front().name.toStdString() << " never came";
    }
    ModalSteps(const ModalSteps&) = delete;
    ModalSteps& operator=(const ModalSteps&) = delete;

    ModalSteps& then(const QString& name, Act act)
    {
        steps_.push_back({name, std::move(act)});
        return *this;
    }

    // The screens the steps acted on, in order.
    const QStringList& seen() const { return seen_; }

private:
    struct Step {
        QString name;
        Act act;
    };

    static void closeRegardless(QWidget* screen)
    {
        if (auto* dialog = qobject_cast<QDialog*>(screen))
            dialog->done(QDialog::Rejected);
        else
            screen->close();
    }

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (clock_.elapsed() > 60000 && modal) {
            ADD_FAILURE() << "the screen " << modal->objectName().toStdString() << " stayed open";
            closeRegardless(modal);
            return;
        }
        if (!modal || !modal->isVisible()) {
            last_ = nullptr;
            return;
        }
        if (modal == last_.data())
            return;
        last_ = modal;
        const bool expected = !steps_.empty() && steps_.front().name == modal->objectName();
        // The screen that was at the front when the steps were armed is the
        // one the test drives; it coming back to the front is no new screen.
        if (!expected && modal == base_.data())
            return;
        if (!expected) {
            ADD_FAILURE() << "unexpected screen " << modal->objectName().toStdString();
            closeRegardless(modal);
            return;
        }
        Act act = std::move(steps_.front().act);
        steps_.pop_front();
        seen_.append(modal->objectName());
        QPointer<QWidget> screen = modal;
        QTimer::singleShot(0, [screen, act = std::move(act)] {
            if (screen)
                act(*screen);
        });
    }

    std::deque<Step> steps_;
    QStringList seen_;
    QPointer<QWidget> base_;
    QPointer<QWidget> last_;
    QTimer timer_;
    QElapsedTimer clock_;
};

// The screen as its own class, for the steps' actions.
template <class Screen>
Screen& as(QWidget& screen)
{
    auto* typed = qobject_cast<Screen*>(&screen);
    if (!typed)
        throw std::logic_error("a screen of another class");
    return *typed;
}

}  // namespace velmora::test
