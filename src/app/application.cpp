/*
 * Every event passes through one guard that turns an escaping exception into a report named after
 * the receiver; a terminate handler covers what escapes elsewhere.
 */
#include "application.h"

#include <cstdlib>
#include <exception>

#include "error_report.h"
#include "program_end.h"

namespace velmora {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    return deliverReported(receiver, [&] { return QApplication::notify(receiver, event); });
}

QString procedureOf(const QObject* receiver)
{
    if (!receiver)
        return QStringLiteral("Velmora");
    if (!receiver->objectName().isEmpty())
        return receiver->objectName();
    return QString::fromLatin1(receiver->metaObject()->className());
}

bool deliverReported(QObject* receiver, const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const ProgramEnded&) {
        // The end of the program travels as this exception, so it passes on unreported; the
        // catch-all below would treat it as an error.
        throw;
    } catch (...) {
        reportError(std::current_exception(), procedureOf(receiver));
        return false;
    }
}

namespace {
[[noreturn]] void reportAndEnd()
{
    // Terminate can also be called with no exception in flight, which leaves nothing to report.
    if (const std::exception_ptr error = std::current_exception()) {
        // An error thrown while reporting is dropped, so that abort is still reached.
        try {
            reportError(error, QStringLiteral("Velmora"));
        } catch (...) {
        }
    }
    std::abort();
}
}  // namespace

std::terminate_handler makeUsualActive() { return std::set_terminate(reportAndEnd); }

}  // namespace velmora
