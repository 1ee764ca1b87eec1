/*
 * Checks how an error becomes a message for the user and whether the program goes on afterwards.
 * Exceptions are described by number, text, statement and line; the report is then shown, and the
 * call either throws ProgramEnded or, after a printing error, returns to its caller. The same
 * outcome is tested through USUAL, through runReported for a named step, through deliverReported
 * for an event handler and through reportError for an exception in hand. ScriptedUi supplies the
 * answers and records the messages, so a test queues its answers before the call that shows a box.
 * Several tests compare source lines and depend on the exact distance between two statements.
 */
#include <QFile>
#include <QObject>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "application.h"
#include "error_report.h"
#include "program_end.h"
#include "program_variables.h"
#include "scripted_ui.h"
#include "table.h"
#include "table_file.h"

namespace velmora {
namespace {

using test::ScriptedUi;

class ErrorReportTest : public ::testing::Test {
protected:
    // The program variables are shared by the whole process, so they are put back to their
    // starting values before a test uses them.
    void SetUp() override { resetProgramVariables(); }
    ScriptedUi ui;
};

const QString crlf = QStringLiteral("\r\n");

// The text is spelled out here rather than taken from standardReport, so a change of wording there
// makes the tests fail. The first two labels have a blank after the colon and the other three have
// none. The last line ends with a line break too.
QString expectedReport(const QString& number, const QString& nature, const QString& details, const QString& procedure,
                       const QString& line)
{
    return QStringLiteral("Sorry! An Error Has Occurred: ") + crlf + QStringLiteral("Error No.: ") + number + crlf +
           QStringLiteral("Nature: ") + nature + crlf + QStringLiteral("Details:") + details + crlf +
           QStringLiteral("Procedure:") + procedure + crlf + QStringLiteral("Line No.:") + line + crlf + crlf +
           QStringLiteral("It would be very helpful if you wrote down the ") + crlf +
           QStringLiteral("details above when calling for assistance.") + crlf;
}

TEST_F(ErrorReportTest, UnexpectedErrorShowsTheReportLineByLineAndEndsTheProgram)
{
    ui.answers.push_back(Answer::Ok);
    const ErrorDetails error{12, QStringLiteral("Variable not found"), QStringLiteral("REPLACE NEXTMOT")};
    // The line shown is the 47 passed here, and the statement from the error appears under
    // "Details:".
    EXPECT_THROW(USUAL(error, 47, QStringLiteral("HIDPROCESSDATES")), ProgramEnded);

    ASSERT_EQ(ui.messages.size(), 1);
    const auto shown = ui.lastMessage();
    EXPECT_EQ(shown.text, expectedReport(QStringLiteral("12"), QStringLiteral("Variable not found"),
                                         QStringLiteral("REPLACE NEXTMOT"), QStringLiteral("HIDPROCESSDATES"),
                                         QStringLiteral("47")));
    EXPECT_EQ(shown.title, QStringLiteral("Error"));
    EXPECT_EQ(shown.buttons, Buttons::Ok);
    EXPECT_EQ(shown.icon, Icon::Exclamation);
}

TEST_F(ErrorReportTest, ReportAlwaysCarriesTheProcedureAndLineNumberLines)
{
    // Statement and procedure are empty and the line is zero. The labels must stay, followed at
    // once by the line break, and the zero must be printed as "0".
    const QString report = standardReport(ErrorDetails{1, QStringLiteral("x"), QString()}, 0, QString());
    EXPECT_TRUE(report.contains(crlf + QStringLiteral("Details:") + crlf));
    EXPECT_TRUE(report.contains(crlf + QStringLiteral("Procedure:") + crlf));
    EXPECT_TRUE(report.contains(crlf + QStringLiteral("Line No.:0") + crlf));
}

// The match is exact, capitals included. Unlike the error report, this text has no line break
// after its last line.
QString expectedPrintingMessage()
{
    return QStringLiteral("Velmora is unable to print") + crlf +
           QStringLiteral("THERE ARE A NUMBER OF POSSIBLE REASONS FOR THIS:") + crlf + crlf +
           QStringLiteral("A) THE PRINTER MAY NOT BE CONNECTED, OR MAY BE OUT OF PAPER.") + crlf +
           QStringLiteral("B) THE DRIVER MAY BE CORRUPTED, ON LOCATED ON ANOTHER MACHINE.") + crlf +
           QStringLiteral(
               "C) YOU MAY HAVE A DEFAULT PRINTER SET FOR Velmora which conflicts with your current selection.") +
           crlf + crlf +
           QStringLiteral("PLEASE CHECK OR TRY ANOTHER PRINTER - OR RESET YOUR Velmora default and try again.") + crlf +
           crlf + QStringLiteral("IF NONE OF THE ABOVE WORK, CONTACT YOUR IT SUPPORT");
}

struct PrintingCase {
    const char* message;
    bool printing;
};

// ErrorReportTest is a plain fixture without a parameter, so the parameter interface is added by a
// second base class.
class PrintingErrorTest : public ErrorReportTest, public ::testing::WithParamInterface<PrintingCase> {};

TEST_P(PrintingErrorTest, PrintingErrorsAreExplainedAndTheProgramGoesOn)
{
    ui.answers.push_back(Answer::Ok);
    const PrintingCase c = GetParam();
    const ErrorDetails error{1, QString::fromLatin1(c.message), QString()};
    if (c.printing) {
        // A printing error comes back to the caller even though a message was shown, so the
        // following checks run in the normal way.
        EXPECT_NO_THROW(USUAL(error, 3, QStringLiteral("PRNALLASSET")));
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.lastMessage().text, expectedPrintingMessage());
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Problem"));
        EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
        EXPECT_EQ(ui.lastMessage().icon, Icon::Exclamation);
    } else {
        EXPECT_THROW(USUAL(error, 3, QStringLiteral("PRNALLASSET")), ProgramEnded);
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Error"));
    }
}

// The whole text has to match, in any letter case. " driver" at the end or a blank at the start is
// enough to make it an ordinary error that ends the program.
INSTANTIATE_TEST_SUITE_P(
    Messages, PrintingErrorTest,
    ::testing::Values(PrintingCase{"ERROR LOADING PRINTER", true}, PrintingCase{"Error accessing printer", true},
                      PrintingCase{"error loading printer", true}, PrintingCase{"Error loading printer driver", false},
                      PrintingCase{" ERROR LOADING PRINTER", false}, PrintingCase{"File is in use", false}));

TEST_F(ErrorReportTest, ErrorsDescribeTheirNumberNatureStatementAndLine)
{
    // std::current_exception() gives the exception only while it is being handled, so
    // describeError is called inside the catch block. A thrower that does not throw yields empty
    // details, which then fail the comparisons.
    const auto describe = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return describeError(std::current_exception());
        }
        return ErrorDetails{};
    };
    // The throw stands two lines below. Adding or joining lines in between, even by reformatting,
    // breaks the comparison with own.line.
    const int raisedOn = __LINE__ + 2;
    const ErrorDetails own =
        describe([] { throw ProgramError(QStringLiteral("Cannot open"), QStringLiteral("USE VELASSET"), 1705); });
    EXPECT_EQ(own.number, 1705);
    EXPECT_EQ(own.message, QStringLiteral("Cannot open"));
    EXPECT_EQ(own.statement, QStringLiteral("USE VELASSET"));
    EXPECT_EQ(own.line, raisedOn);

    // Here too the offset must reach the throw itself, not the line where describe is called.
    const int tableRaisedOn = __LINE__ + 2;
    const ErrorDetails table = describe([] {
        throw TableError(QStringLiteral("VELASSET"), QStringLiteral("NEXTMOT"), QStringLiteral("value does not fit"));
    });
    EXPECT_EQ(table.number, TableEngineError);
    EXPECT_EQ(table.line, tableRaisedOn);
    // Table and field are joined by a dot to form the statement.
    EXPECT_EQ(table.statement, QStringLiteral("VELASSET.NEXTMOT"));
    EXPECT_FALSE(table.message.isEmpty());

    const ErrorDetails standard = describe([] { throw std::runtime_error("disk full"); });
    EXPECT_EQ(standard.number, GeneralError);
    EXPECT_EQ(standard.message, QStringLiteral("disk full"));
    // A standard exception does not carry a source line, and zero stands for that.
    EXPECT_EQ(standard.line, 0);

    // An int is not derived from std::exception and has no text to read, yet the details must
    // still have their own number and some message.
    const ErrorDetails unknown = describe([] { throw 42; });
    EXPECT_EQ(unknown.number, UnknownError);
    EXPECT_FALSE(unknown.message.isEmpty());
}

TEST_F(ErrorReportTest, IgnoredErrorsSkipTheStepAndLetTheCallerTestTheOutcome)
{
    bool after = false;
    // The result tells whether the step ran to its end: false after the exception, true for the
    // step that sets after.
    EXPECT_FALSE(FILEERR([] { throw std::runtime_error("in use"); }));
    EXPECT_TRUE(FILEERR([&] { after = true; }));
    EXPECT_TRUE(after);
    EXPECT_TRUE(ui.messages.isEmpty());
    // The end of the program is not an error to ignore.
    EXPECT_THROW(FILEERR([] { endProgram(0); }), ProgramEnded);
}

TEST_F(ErrorReportTest, ReportedStepSurvivesAPrintingErrorOnly)
{
    ui.answers.assign(2, Answer::Ok);  // one Ok for each message below
    // This step succeeds and shows no message, so the two queued answers are left for the two
    // failing steps.
    EXPECT_TRUE(runReported(QStringLiteral("PRINT"), [] {}));
    EXPECT_FALSE(
        runReported(QStringLiteral("PRINT"), [] { throw ProgramError(QStringLiteral("Error loading printer")); }));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Problem"));
    // The error is not a printing error, so the same function now ends the program, with the
    // step's name in the report.
    EXPECT_THROW(runReported(QStringLiteral("SAVE"), [] { throw std::runtime_error("boom"); }), ProgramEnded);
    EXPECT_TRUE(ui.lastMessage().text.contains(QStringLiteral("Procedure:SAVE") + crlf));
}

TEST_F(ErrorReportTest, AnEngineErrorIsReportedWithTheLineWhereTheEngineRaisedIt)
{
    ui.answers.push_back(Answer::Ok);
    QTemporaryDir dir;
    const QString notATable = dir.filePath(QStringLiteral("VELASSET.DBF"));
    QFile file(notATable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name is that of a table but the content is not, so opening fails in the engine and not
    // for want of a file.
    file.write("a text file, not a table");
    file.close();
    int raisedOn = 0;
    try {
        // The first opening is made without reporting, to learn the line at which the engine
        // raises the error. The second one goes through runReported and must show the same line.
        openTableFile(notATable, OpenMode::ReadOnly);
    } catch (const TableError& e) {
        raisedOn = e.line();
    }
    // Zero would mean that nothing was caught and that there is no line to compare with.
    ASSERT_GT(raisedOn, 0);

    EXPECT_THROW(runReported(QStringLiteral("ASSETS"), [&] { openTableFile(notATable, OpenMode::ReadOnly); }),
                 ProgramEnded);
    EXPECT_TRUE(ui.lastMessage().text.contains(QStringLiteral("Error No.: 2") + crlf));
    // The line breaks on both sides keep a number such as 12 from being found inside 123.
    EXPECT_TRUE(ui.lastMessage().text.contains(crlf + QStringLiteral("Line No.:") + QString::number(raisedOn) + crlf))
        << ui.lastMessage().text.toStdString();
}

TEST_F(ErrorReportTest, OtherErrorsAreReportedWithTheLineOfTheCallThatCaughtThem)
{
    ui.answers.assign(2, Answer::Ok);  // one Ok for each message below
    // A std::runtime_error brings no line of its own, so the line of the runReported call, the
    // next one here, is reported instead.
    const int caughtOn = __LINE__ + 1;
    EXPECT_THROW(runReported(QStringLiteral("SAVE"), [] { throw std::runtime_error("disk full"); }), ProgramEnded);
    EXPECT_TRUE(ui.lastMessage().text.contains(crlf + QStringLiteral("Line No.:") + QString::number(caughtOn) + crlf));

    // Four lines further down is the call of reportError; the throw, two lines above that call,
    // must not be the one reported.
    const int reportedOn = __LINE__ + 4;
    try {
        throw 42;
    } catch (...) {
        EXPECT_THROW(reportError(std::current_exception(), QStringLiteral("Velmora")), ProgramEnded);
    }
    EXPECT_TRUE(
        ui.lastMessage().text.contains(crlf + QStringLiteral("Line No.:") + QString::number(reportedOn) + crlf));
}

TEST_F(ErrorReportTest, ErrorEscapingAnEventHandlerIsReportedWithTheReceiversName)
{
    ui.answers.assign(2, Answer::Ok);  // one Ok for each message below
    QPushButton named;
    named.setObjectName(QStringLiteral("cmdSave"));
    const int raisedOn = __LINE__ + 2;
    // The return type is written out because a body that only throws would be deduced as void,
    // while the handler has to give a bool.
    const auto failing = []() -> bool {
        throw ProgramError(QStringLiteral("Record is out of range"), QStringLiteral("GO 12"));
    };
    EXPECT_THROW(deliverReported(&named, failing), ProgramEnded);
    // The error was raised without a number and is reported as number 1. The object name of the
    // receiver takes the place of the procedure.
    EXPECT_EQ(ui.lastMessage().text,
              expectedReport(QStringLiteral("1"), QStringLiteral("Record is out of range"), QStringLiteral("GO 12"),
                             QStringLiteral("cmdSave"), QString::number(raisedOn)));

    QPushButton unnamed;
    EXPECT_THROW(deliverReported(&unnamed, []() -> bool { throw std::runtime_error("x"); }), ProgramEnded);
    // Without an object name the class name is shown, so the report still tells which kind of
    // control failed.
    EXPECT_TRUE(ui.lastMessage().text.contains(QStringLiteral("Procedure:QPushButton") + crlf));
}

TEST_F(ErrorReportTest, EventHandlerGoesOnAfterAPrintingError)
{
    ui.answers.push_back(Answer::Ok);
    QObject receiver;
    // After a printing error the event counts as not handled. A handler that completes, as in the
    // next call, has its own result passed on.
    EXPECT_FALSE(
        deliverReported(&receiver, []() -> bool { throw ProgramError(QStringLiteral("ERROR ACCESSING PRINTER")); }));
    EXPECT_TRUE(deliverReported(&receiver, [] { return true; }));
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, expectedPrintingMessage());
    EXPECT_THROW(deliverReported(&receiver, []() -> bool { endProgram(0); }), ProgramEnded);
    // Ending the program from a handler is not reported as an error, so the count stays at the one
    // printing message.
    EXPECT_EQ(ui.messages.size(), 1);
}

}  // namespace
}  // namespace velmora
