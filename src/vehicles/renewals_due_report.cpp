/*
 * Turns the given renewals into a report table, taking headings and row texts from the list's own
 * functions so that both agree.
 */
#include "renewals_due_report.h"

#include "date_text.h"
#include "renewals_due_model.h"

namespace velmora {

Report renewalsDueReport(const QVector<Renewal>& renewals, const RenewalRules& rules, int days,
                         const RegisterHeading& heading)
{
    Report report;
    setReportHeading(report, renewalsDueTitle, heading);
    // The last day is today plus the days: 22/12/2026 and 14 give 05/01/2027. One day reads "1
    // day", and 0 reads "0 days".
    report.addText(QStringLiteral("Overdue, or due by %1 (within %2 day%3)")
                       .arg(dateText(rules.today.addDays(days)))
                       .arg(days)
                       .arg(days == 1 ? "" : "s"));
    const QStringList& headings = renewalColumnHeadings();
    // One share per heading, read by position; a further heading needs a further share here.
    const int shares[] = {2, 2, 3, 6};
    QVector<ReportColumn> columns;
    for (int i = 0; i < headings.size(); ++i)
        columns.append({headings[i], shares[i]});
    ReportBlock& table = report.addTable(columns);
    table.rows.reserve(renewals.size());
    for (const Renewal& renewal : renewals) {
        // Worked out once per renewal and set on each of its cells.
        const bool overdue = renewalUrgency(renewal, rules) == Urgency::Overdue;
        QVector<ReportCell> cells;
        for (const QString& text : renewalRowTexts(renewal, rules))
            cells.append({text, overdue});
        table.rows.append(cells);
    }
    return report;
}

}  // namespace velmora
