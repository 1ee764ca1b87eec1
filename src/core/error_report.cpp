/*
 * Turns a caught exception into the message box the user sees and decides whether the program goes
 * on. describeError sorts the exception into number, text, statement and line; reportError fills
 * in a missing line and hands the result to USUAL. USUAL shows either the printing message, after
 * which the caller continues, or the standard report, after which it ends the program. Line breaks
 * in both texts come from pv().crlf.
 */
#include "error_report.h"

#include <QStringList>

#include "program_end.h"
#include "program_variables.h"
#include "table.h"
#include "ui.h"

namespace velmora {

// The text is kept as UTF-8 in the base class, and describeError turns it back into a QString.
ProgramError::ProgramError(const QString& message, const QString& statement, int number, std::source_location where)
    : std::runtime_error(message.toStdString()), number_(number), statement_(statement),
      line_(static_cast<int>(where.line()))
{
}

ErrorDetails describeError(const std::exception_ptr& error)
{
    // The handlers run from the most specific type down: ProgramError is also a std::exception, so
    // in a later place it would lose its number, statement and line. error must hold an exception,
    // because rethrowing an empty pointer is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const ProgramError& e) {
        return {e.number(), QString::fromStdString(e.what()), e.statement(), e.line()};
    } catch (const TableError& e) {
        // Table CLIENT and field NAME give "CLIENT.NAME"; without a table the field stands alone.
        QString statement = e.table();
        if (!e.field().isEmpty())
            statement += (statement.isEmpty() ? QString() : QStringLiteral(".")) + e.field();
        return {TableEngineError, QString::fromStdString(e.what()), statement, e.line()};
    } catch (const std::exception& e) {
        return {GeneralError, QString::fromStdString(e.what()), QString(), 0};
    } catch (...) {
        return {UnknownError, QStringLiteral("Unknown error"), QString(), 0};
    }
}

bool isPrintingError(const QString& message)
{
    // The whole text must match, so a longer message that merely contains these words takes the
    // other way through USUAL and ends the program.
    const QString upper = message.toUpper();
    return upper == QLatin1String("ERROR LOADING PRINTER") || upper == QLatin1String("ERROR ACCESSING PRINTER");
}

QString standardReport(const ErrorDetails& error, int line, const QString& procedure)
{
    const QStringList lines = {
        QStringLiteral("Sorry! An Error Has Occurred: "),
        QStringLiteral("Error No.: ") + QString::number(error.number),
        QStringLiteral("Nature: ") + error.message,
        QStringLiteral("Details:") + error.statement,
        QStringLiteral("Procedure:") + procedure,
        QStringLiteral("Line No.:") + QString::number(line),
        QString(),
        QStringLiteral("It would be very helpful if you wrote down the "),
        QStringLiteral("details above when calling for assistance."),
    };
    QString report;
    for (const QString& l : lines)
        report += l + pv().crlf;
    return report;
}

QString printingMessage()
{
    const QStringList lines = {
        QStringLiteral("Velmora is unable to print"),
        QStringLiteral("THERE ARE A NUMBER OF POSSIBLE REASONS FOR THIS:"),
        QString(),
        QStringLiteral("A) THE PRINTER MAY NOT BE CONNECTED, OR MAY BE OUT OF PAPER."),
        QStringLiteral("B) THE DRIVER MAY BE CORRUPTED, ON LOCATED ON ANOTHER MACHINE."),
        QStringLiteral(
            "C) YOU MAY HAVE A DEFAULT PRINTER SET FOR Velmora which conflicts with your current selection."),
        QString(),
        QStringLiteral("PLEASE CHECK OR TRY ANOTHER PRINTER - OR RESET YOUR Velmora default and try again."),
        QString(),
        QStringLiteral("IF NONE OF THE ABOVE WORK, CONTACT YOUR IT SUPPORT"),
    };
    return lines.join(pv().crlf);
}

void USUAL(const ErrorDetails& error, int line, const QString& procedure)
{
    if (isPrintingError(error.message)) {
        ui().message(printingMessage(), QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
        return;
    }
    ui().message(standardReport(error, line, procedure), QStringLiteral("Error"), Buttons::Ok, Icon::Exclamation);
    endProgram(1);
}

void reportError(const std::exception_ptr& error, const QString& procedure, std::source_location caught)
{
    const ErrorDetails details = describeError(error);
    USUAL(details, details.line != 0 ? details.line : static_cast<int>(caught.line()), procedure);
}

}  // namespace velmora
