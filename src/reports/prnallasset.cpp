/*
 * Builds the report from a working table that is already filled: the heading, the selection it was
 * made with, a table with one row per stored vehicle, and the vehicle count. One list of date
 * columns drives both the column headings and the date cells, so the two stay aligned. Rows are
 * not filtered here; the selection is only printed and used to mark dates. The extraction must
 * therefore have run with the same selection before.
 */
#include "prnallasset.h"

#include <QLocale>

#include "date_text.h"
#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"
#include "summary_extraction.h"
#include "table.h"
#include "text_helpers.h"

namespace velmora {

namespace {

const QString reportTitle = QStringLiteral("Vehicle Summary Report");

// The next dates in the report's columns, each with whether its kind was ticked.
struct DateColumn {
    const char* heading;
    // Held by reference because a QString cannot be part of a constexpr object; whatever is bound
    // here needs static storage.
    const QString& field;
    // A pointer to member, so each column finds its own tick in the selection passed to the
    // report.
    bool SummarySelection::*ticked;
};
constexpr DateColumn dateColumns[] = {{"Next MOT", schema::field::NEXTMOT, &SummarySelection::checkMot},
                                      {"Tax", schema::field::NEXTTAX, &SummarySelection::checkTax},
                                      {"Service", schema::field::NEXTSRV, &SummarySelection::checkSrv},
                                      {"Insurance", schema::field::NEXTINS, &SummarySelection::checkIns}};

QString rangeEnd(const QDate& date) { return date.isValid() ? dateText(date) : QStringLiteral("(none)"); }

QString checkedKinds(const SummarySelection& selection)
{
    const std::pair<bool, const char*> kinds[] = {{selection.checkMot, "MOT"},
                                                  {selection.checkTax, "TAX"},
                                                  {selection.checkSrv, "Service"},
                                                  {selection.checkIns, "Insurance"}};
    QStringList names;
    for (const auto& [ticked, name] : kinds) {
        if (ticked)
            names.append(QString::fromLatin1(name));
    }
    return names.isEmpty() ? QStringLiteral("(none)") : names.join(QStringLiteral(", "));
}

// A mileage of 0 prints as an empty cell; otherwise the fraction is cut off, so 12000.7 prints as
// 12000.
QString mileageText(double mileage) { return mileage == 0 ? QString() : QString::number(qint64(mileage)); }

}  // namespace

Report PRNALLASSET(const SummarySelection& selection, const RegisterHeading& heading)
{
    Report report;
    setReportHeading(report, reportTitle, heading);
    report.addFields({{QStringLiteral("Renewals due from"), rangeEnd(selection.renewDate)},
                      {QStringLiteral("To"), rangeEnd(selection.renewDateTo)},
                      {QStringLiteral("Records checked"), checkedKinds(selection)}});
    report.addSpace(4);

    // Widths in millimetres of a portrait page: a date column takes a marked
    // (bold) date on one line, the registration column its heading.
    QVector<ReportColumn> columns{
        {QStringLiteral("Registration"), 25}, {QStringLiteral("Maker"), 24}, {QStringLiteral("Model"), 23}};
    for (const DateColumn& column : dateColumns)
        columns.append({QString::fromLatin1(column.heading), 23});
    // Comes after the date columns, and the row loop appends its cells in this same order; a
    // column moved here must be moved there too.
    columns.append({QStringLiteral("Next Mileage"), 16, Qt::AlignRight});

    const auto tmpasset = Table::open(workingLocation(), kSummaryTable, OpenMode::ReadOnly);
    const QVector<Record> vehicles = tmpasset->rows(kSummaryTable);
    ReportBlock& table = report.addTable(columns);
    table.rows.reserve(vehicles.size());
    for (const Record& vehicle : vehicles) {
        QVector<ReportCell> row{{trimRight(vehicle.text(schema::field::REGNO))},
                                {trimRight(vehicle.text(schema::field::MANUFACT))},
                                {trimRight(vehicle.text(schema::field::MODEL))}};
        for (const DateColumn& column : dateColumns) {
            const QDate date = vehicle.date(column.field);
            // The second value marks the cell. It needs both the tick and the range: a vehicle
            // listed for its MOT shows its insurance date unmarked while insurance is unticked,
            // even if that date is in range.
            row.append({dateText(date), selection.*column.ticked && dueInRange(date, selection)});
        }
        row.append({mileageText(vehicle.number(schema::field::NXTMILEAGE))});
        table.rows.append(row);
    }
    report.addSpace(4);
    report.addText(QStringLiteral("Number of vehicles: %1").arg(vehicles.size()));
    return report;
}

}  // namespace velmora
