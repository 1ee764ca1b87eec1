/*
 * Lays an answer out as a report: the heading with the print date, what was asked, the warning,
 * the drivers covering the day, and the assignments around it. A section with nothing to list is
 * left out together with its title. The answer is only read, and no search is made here, so the
 * caller must pass one that is already filled.
 */
#include "whohad_statement.h"

#include "date_text.h"

namespace velmora {

namespace {

// An open end is put into words, so that on paper it cannot be taken for a date left out.
QString until(const QDate& end) { return end.isValid() ? dateText(end) : QStringLiteral("(still assigned)"); }

// Assignments as rows of driver, registration, from and to.
void addAssignments(Report& report, const QVector<KeeperAssignment>& list)
{
    // The rows are added through the reference that addTable returns; a copy would leave the
    // report's own table without them.
    ReportBlock& table = report.addTable({{QStringLiteral("Driver"), 3},
                                          {QStringLiteral("Reg No."), 2},
                                          {QStringLiteral("From"), 2},
                                          {QStringLiteral("To"), 2}});
    for (const KeeperAssignment& a : list)
        table.rows.append({{a.driver}, {a.regno}, {dateText(a.start)}, {until(a.end)}});
}

}  // namespace

Report whoHadStatement(const WhoHad& answer, const RegisterHeading& heading, const QDate& printedOn)
{
    Report report;
    setReportHeading(report, whoHadStatementTitle, heading);
    // Appended after setReportHeading, so the print date comes below any lines that call has put
    // there.
    report.headingLines.append(QStringLiteral("Printed %1").arg(dateText(printedOn)));

    QVector<QPair<QString, QString>> asked{{QStringLiteral("Registration asked"), answer.registration.trimmed()},
                                           {QStringLiteral("Date"), dateText(answer.day)}};
    for (const WhoHad::Vehicle& v : answer.vehicles) {
        // Trimming after the join removes the blank left when the maker or the model is empty: "
        // Model" becomes "Model".
        QString vehicle = (v.maker + u' ' + v.model).trimmed();
        if (v.disposed.isValid())
            vehicle += QStringLiteral(" (disposed of %1)").arg(dateText(v.disposed));
        // An answer may hold several vehicles, so each line's label carries that vehicle's own
        // registration.
        asked.append({QStringLiteral("Vehicle ") + v.regno, vehicle});
    }
    report.addFields(asked);

    const QString warning = whoHadWarning(answer);
    // The prefix and full stop belong to the statement only; the screen shows the same warning
    // without them.
    if (!warning.isEmpty())
        report.addText(QStringLiteral("Warning: ") + warning + u'.');

    if (!answer.keepers.isEmpty()) {
        report.addTitle(QStringLiteral("%1 assigned on %2")
                            .arg(answer.keepers.size() == 1 ? QStringLiteral("Driver") : QStringLiteral("Drivers"),
                                 dateText(answer.day)));
        ReportBlock& table = report.addTable({{QStringLiteral("Driver"), 3},
                                              {QStringLiteral("Licence No."), 3},
                                              {QStringLiteral("Reg No."), 2},
                                              {QStringLiteral("From"), 2},
                                              {QStringLiteral("To"), 2}});
        for (const KeeperOnDay& k : answer.keepers) {
            // Keeps a driver who is not in the register apart from one who is listed with an empty
            // licence number, which prints as a blank.
            const QString licence = k.inRegister ? k.licence : QStringLiteral("(not in the drivers register)");
            table.rows.append({{k.assignment.driver, true},
                               {licence},
                               {k.assignment.regno},
                               {dateText(k.assignment.start)},
                               {until(k.assignment.end)}});
        }
    }
    // A second pass over the drivers keeps the table above in one piece, with the titled lists of
    // other assignments following it.
    for (const KeeperOnDay& k : answer.keepers) {
        if (k.around.isEmpty())
            continue;
        report.addTitle(QStringLiteral("Other assignments of %1 around that date").arg(k.assignment.driver));
        addAssignments(report, k.around);
    }
    if (!answer.nearest.isEmpty()) {
        report.addTitle(QStringLiteral("Nearest assignments of the vehicle"));
        addAssignments(report, answer.nearest);
    }
    return report;
}

}  // namespace velmora
