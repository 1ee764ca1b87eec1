#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace velmora {

// The program's QApplication: an error escaping any event handler gets the
// standard report, and the program ends (a printing error is explained and
// the program goes on).
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Delivers an event through `deliver`; an error escaping it is reported by
// USUAL as an error of the receiver's procedure. False after a reported
// printing error.
bool deliverReported(QObject* receiver, const std::function<bool()>& deliver);

// The procedure name of a receiver: its objectName, else its class name.
QString procedureOf(const QObject* receiver);

// Makes USUAL the handler of last resort: an error that escapes everything
// else gets the standard report before the program ends. Returns the
// handler it replaces.
std::terminate_handler makeUsualActive();

}  // namespace velmora
