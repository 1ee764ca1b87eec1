/*
 * Builds the vehicle detail report from three tables without writing to them. PRNASSDETAIL() finds
 * the vehicle, sets the heading and then adds the vehicle, its events and its drivers, in the
 * order they are printed. The values of fields shown in lists and tables go through shown(), which
 * turns a record's field into text. Events arrive already sorted by type; addEvents() cuts them
 * into runs and addEventGroup() prints a table for each run, with columns that depend on the type.
 */
#include "prnassdetail.h"

#include <stdexcept>

#include "assets_tabs.h"
#include "cell_text.h"
#include "event_entry_kinds.h"
#include "event_types.h"
#include "program_variables.h"
#include "schema.h"
#include "text_helpers.h"

namespace velmora {

namespace {

using FieldList = QVector<QPair<QString, QString>>;

const QSizeF photoSizeMm(70, 45);

// A field of the record as a list shows it.
QString shown(const Record& record, const QString& field)
{
    // A field the record does not have shows as empty text and does not stop the report.
    const int index = record.fieldIndex(field);
    if (index < 0)
        return QString();
    return cellText(record.fields().at(index), record.values().at(index));
}

// Labelled fields of the record, in the order given.
FieldList labelled(const Record& record, std::initializer_list<std::pair<const char*, QString>> fields)
{
    FieldList list;
    for (const auto& [label, field] : fields)
        list.append({QString::fromLatin1(label), shown(record, field)});
    return list;
}

// An interval in thousands of miles, as the vehicle entry screen labels it.
QString thousandsOfMiles(const Record& vehicle, const QString& field)
{
    // The suffix is added whatever the field holds: 12 shows as "12 000's", and an empty text
    // still gets it.
    return shown(vehicle, field) + QStringLiteral(" 000's");
}

// A blank record is accepted too: the headings and labels are then printed with whatever a blank
// record's fields show.
void addVehicle(Report& report, const Record& vehicle)
{
    using namespace schema::field;
    report.addTitle(QStringLiteral("Vehicle"));
    report.addFields(labelled(vehicle, {{"Vehicle Registration No.", REGNO},
                                        {"Manufacturer", MANUFACT},
                                        {"Model", MODEL},
                                        {"V.I.N.", VIN},
                                        {"Power Type", POWERTYPE},
                                        {"Vehicle Type", CARTYPE},
                                        {"Original Reg. No.", ORIGREGNO},
                                        {"Reg. Changed", DATEREG},
                                        {"First Registered", FIRSTREG},
                                        {"Mileage", MILEAGE}}));

    // Missing or unreadable picture data gives a null image, and then neither the picture nor the
    // space above it is added.
    const QImage photo = QImage::fromData(vehicle.bytes(PHOTO));
    if (!photo.isNull()) {
        report.addSpace(2);
        report.addImage(photo, photoSizeMm);
    }

    report.addSpace(3);
    report.addTitle(QStringLiteral("Ownership"));
    report.addFields(labelled(
        vehicle, {{"Supplier", SUPPLIER}, {"Acquired", ACQUIRED}, {"Disposed", DISPOSED}, {"Disposed of to", SOLDTO}}));

    report.addSpace(3);
    report.addTitle(QStringLiteral("Servicing and Renewals"));
    // Built in pieces because the two mileage intervals need their suffix while the other values
    // are shown plainly; the order of the pieces is the order on paper.
    FieldList intervals{{QStringLiteral("Major Service - Mileage"), thousandsOfMiles(vehicle, MJRSRVDIST)}};
    intervals += labelled(vehicle, {{"Major Service - Months", MJRSRVMNTH}});
    intervals.append({QStringLiteral("Minor Service - Mileage"), thousandsOfMiles(vehicle, MNRSRVDIST)});
    intervals += labelled(vehicle, {{"Minor Service - Months", MNRSRVMNTH},
                                    {"Next MOT", NEXTMOT},
                                    {"Next TAX", NEXTTAX},
                                    {"Next Service", NEXTSRV},
                                    {"Next Insurance", NEXTINS},
                                    {"Next Mileage", NXTMILEAGE}});
    report.addFields(intervals);

    const QString comments = vehicle.text(COMMENTS);
    // Comments of nothing but blanks get no section. Otherwise the text is printed as stored, not
    // trimmed.
    if (!comments.trimmed().isEmpty()) {
        report.addSpace(3);
        report.addTitle(QStringLiteral("Comments"));
        report.addText(comments);
    }
}

// The screen that shows events of the type; an unknown type is shown as
// the incidents are.
const EventEntryKind& kindOf(const QString& type)
{
    // The exception ends here, so an event with an unexpected type is still printed, with the
    // columns of an incident.
    try {
        return eventEntryKind(type, false);
    } catch (const std::invalid_argument&) {
        return eventEntryKind(incidentEvent, false);
    }
}

// The title of a type's group: the caption of the vehicle screen's tab
// listing it, with the type itself for a type of no tab of its own.
QString groupTitle(const QString& type)
{
    for (const AssetsTab& tab : assetsTabs()) {
        // Tabs without an event type are passed over, so that an event whose type is blank does
        // not take the caption of such a tab.
        if (!tab.eventType.isEmpty() && tab.eventType == type)
            return tab.caption;
    }
    // No tab has this type as its own, so the tab that lists the type's working table lends its
    // caption. A type XYZ listed under a tab captioned "Other" would be titled "Other (XYZ)".
    const QString listedWith = workingTableForType(type);
    for (const AssetsTab& tab : assetsTabs()) {
        if (tab.workingTable == listedWith)
            return tab.caption + QStringLiteral(" (") + type + QStringLiteral(")");
    }
    return type;
}

// One type's events, as they come, under its title.
void addEventGroup(Report& report, const QString& type, const QVector<Record>& events)
{
    // The kind decides which of the optional columns, renewal date and next mileage, this table
    // has.
    const EventEntryKind& kind = kindOf(type);
    // Heading and field are kept together, so that the headings and the cells, both made by
    // walking the same list, stay in step when an optional column is left out.
    struct Column {
        QString heading;
        QString field;
        int share;
        Qt::Alignment alignment;
    };
    // The shares add up to 12 without the optional columns (2, 2, 2, 6) and to 16 with both, so
    // the comments get 6 of 12 or 6 of 16.
    QVector<Column> columns{{kind.dateLabel, schema::field::EDATE, 2, Qt::AlignLeft}};
    if (kind.hasRenewal())
        columns.append({kind.renewalLabel, schema::field::RENEWAL, 2, Qt::AlignLeft});
    columns.append({QStringLiteral("Mileage"), schema::field::MILEAGE, 2, Qt::AlignRight});
    if (kind.hasNextMileage())
        columns.append({QStringLiteral("Next Service at Mileage"), schema::field::NXTMILEAGE, 2, Qt::AlignRight});
    columns.append({QStringLiteral("Cost"), schema::field::COST, 2, Qt::AlignRight});
    columns.append({QStringLiteral("Comments"), schema::field::COMMENTS, 6, Qt::AlignLeft});

    QVector<ReportColumn> headings;
    for (const Column& column : columns)
        headings.append({column.heading, column.share, column.alignment});

    report.addSpace(2);
    report.addTitle(groupTitle(type));
    // The rows go into the block already added to the report. The reference is finished with
    // before another block is added.
    ReportBlock& table = report.addTable(headings);
    for (const Record& event : events) {
        QVector<ReportCell> cells;
        for (const Column& column : columns)
            cells.append({shown(event, column.field)});
        table.rows.append(cells);
    }
}

void addEvents(Report& report, const Table& tmpevent)
{
    report.addSpace(4);
    report.addTitle(QStringLiteral("Events"));
    // Reads the rows in the table's current order, so the caller must have set the order that
    // sorts by type.
    const QVector<Record> rows = tmpevent.rows(tmpevent.order());
    // The first row is flagged when the vehicle has events; a vehicle
    // without them has one unflagged row holding only its code.
    if (rows.isEmpty() || !rows.front().logical(schema::field::FLAG)) {
        report.addText(QStringLiteral("No events recorded."));
        return;
    }
    QVector<Record> group;
    QString type;
    // A group is printed when the type changes: INS, INS, INC gives INS with two rows, then INC
    // with one. Rows of a type must stand together, or that type would get more than one table.
    for (const Record& row : rows) {
        const QString rowType = trimRight(row.text(schema::field::ETYPE));
        // The test for an empty group keeps the first row, which has no type before it, from
        // printing a table without rows.
        if (!group.isEmpty() && rowType != type) {
            addEventGroup(report, type, group);
            group.clear();
        }
        type = rowType;
        group.append(row);
    }
    // No change of type follows the last group, so it is printed here. It holds at least one row,
    // since an empty list has returned above.
    addEventGroup(report, type, group);
}

void addDrivers(Report& report, const Table& veluser, const QString& code)
{
    report.addSpace(4);
    report.addTitle(QStringLiteral("Drivers"));
    // The code is only the first part of the VELUSER1 key, so it matches the vehicle's assignments
    // whatever their date or driver. Without a code nothing is looked up, and the report says that
    // no drivers are recorded.
    const QVector<Record> assignments = code.isEmpty() ? QVector<Record>() : veluser.rows(schema::tag::VELUSER1, code);
    if (assignments.isEmpty()) {
        report.addText(QStringLiteral("No drivers recorded."));
        return;
    }
    ReportBlock& table = report.addTable({{QStringLiteral("From"), 2},
                                          {QStringLiteral("To"), 2},
                                          {QStringLiteral("Driver"), 4},
                                          {QStringLiteral("Comments"), 6}});
    for (const Record& assignment : assignments) {
        table.rows.append({{shown(assignment, schema::field::STARTDT)},
                           {shown(assignment, schema::field::ENDDT)},
                           {shown(assignment, schema::field::NAMEREF)},
                           {shown(assignment, schema::field::COMMENTS)}});
    }
}

}  // namespace

// The events are taken from tmpevent without comparing their vehicle code with assetno, so
// makeTmpEvent() must have been run for the same vehicle beforehand.
Report PRNASSDETAIL(const Table& velasset, const Table& tmpevent, const Table& veluser, const RegisterHeading& heading)
{
    const QString code = pv().assetno;
    const QVector<Record> found = code.isEmpty() ? QVector<Record>() : velasset.rows(schema::tag::VELASS1, code, 1);
    // A lookup can match on the first part of a key, so the code found is compared whole before
    // the record is used.
    const bool known = !found.isEmpty() && found.front().text(schema::field::CODE) == code;
    // With no such vehicle the report is still made, from a blank record.
    const Record vehicle = known ? found.front() : velasset.blankRecord();

    Report report;
    setReportHeading(report, vehicleDetailReportTitle, heading);
    report.headingLines.append(QStringLiteral("Vehicle Registration No. ") + shown(vehicle, schema::field::REGNO));
    addVehicle(report, vehicle);
    addEvents(report, tmpevent);
    addDrivers(report, veluser, code);
    return report;
}

}  // namespace velmora
