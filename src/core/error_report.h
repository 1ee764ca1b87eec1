#pragma once

#include <QString>

#include <exception>
#include <source_location>
#include <stdexcept>

#include "program_end.h"

namespace velmora {

// An error the program raises itself. It carries the number and the
// statement text shown in the standard report, and the source line where it
// was raised.
class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const QString& message, const QString& statement = {}, int number = 1,
                          std::source_location where = std::source_location::current());

    int number() const { return number_; }
    const QString& statement() const { return statement_; }
    int line() const { return line_; }

private:
    int number_;
    QString statement_;
    int line_;
};

// Error numbers of the errors that do not carry their own.
enum ErrorNumber : int {
    GeneralError = 1,
    TableEngineError = 2,
    UnknownError = 3,
};

// What the standard report says about one error.
struct ErrorDetails {
    int number = GeneralError;
    QString message;  // "Nature:"
    QString statement;  // "Details:"
    int line = 0;  // source line where the error was raised when it carries one, else 0
};

ErrorDetails describeError(const std::exception_ptr& error);

// "ERROR LOADING PRINTER" or "ERROR ACCESSING PRINTER", in any letter case.
bool isPrintingError(const QString& message);

QString standardReport(const ErrorDetails& error, int line, const QString& procedure);
QString printingMessage();

// The standard handler: a printing error shows the printing message and
// returns, so the program goes on with the next step; any other error shows
// the standard report and ends the program.
void USUAL(const ErrorDetails& error, int line, const QString& procedure);

// USUAL for an exception caught in `procedure`; the line is the one the
// exception carries (the program's own errors and the table engine's),
// else the line of the call that caught it.
void reportError(const std::exception_ptr& error, const QString& procedure,
                 std::source_location caught = std::source_location::current());

// Runs a step with errors reported by USUAL; an error that carries no line
// of its own is reported with the line of this call. Returns true when the
// step completed; false after a printing error, which the program survives.
template <class Step>
bool runReported(const QString& procedure, Step&& step, std::source_location caller = std::source_location::current())
{
    try {
        step();
        return true;
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        reportError(std::current_exception(), procedure, caller);
        return false;
    }
}

// The ignoring handler: the step runs with every error skipped. The caller
// tests the outcome itself afterwards (does the folder exist now?). Returns
// true when the step ran without an error.
template <class Step>
bool FILEERR(Step&& step)
{
    try {
        step();
        return true;
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        return false;
    }
}

}  // namespace velmora
