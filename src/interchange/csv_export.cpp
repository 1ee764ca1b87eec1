/*
 * Exports a register table as CSV. exportedTable chooses the table, its order and whether a
 * registration column is added; exportedRecords builds the header and rows as text; writeCsvExport
 * passes them through CsvWriter and stores the bytes. The header and the rows are both built from
 * the same filtered list of fields with the same test for the added column, which keeps values
 * under their names.
 */
#include "csv_export.h"

#include <QHash>

#include <cmath>
#include <stdexcept>

#include "csv_writer.h"
#include "file_helpers.h"
#include "register_tables.h"
#include "schema.h"
#include "table.h"
#include "text_helpers.h"

namespace velmora {

namespace {

// A register table as an export writes it: its tag order, and whether its
// rows name a vehicle by code, to which the registration is added.
struct ExportedTable {
    QString table;
    QString order;
    bool namesVehicle;
};

ExportedTable exportedTable(CsvExportKind kind)
{
    using namespace schema;
    switch (kind) {
    case CsvExportKind::Vehicles:
        return {table::VELASSET, tag::VELASS1, false};
    case CsvExportKind::Events:
        return {table::VELEVENT, tag::VELEVNT1, true};
    case CsvExportKind::Drivers:
        return {table::VELDRIVE, tag::VELDRIV1, false};
    case CsvExportKind::Assignments:
        return {table::VELUSER, tag::VELUSER1, true};
    }
    // Reached only by a value outside the enumeration, since the cases above all return.
    throw std::invalid_argument("unknown export");
}

bool exported(const FieldDef& field) { return field.type != FieldType::Picture && field.type != FieldType::Logical; }

QString numberText(double value, int decimals)
{
    // Whole numbers leave before the trimming of zeros below, which would otherwise turn "100"
    // into "1".
    if (decimals == 0)
        return QString::number(static_cast<qint64>(std::llround(value)));
    QString text = QString::number(value, 'f', decimals);
    // With two decimals, 12.5 goes from "12.50" to "12.5", and 12 from "12.00" to "12." and, once
    // the point is dropped, to "12".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // A small negative such as -0.001 at two decimals is "-0.00", which the trimming leaves as
    // "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString valueText(const Record& record, const FieldDef& field)
{
    switch (field.type) {
    case FieldType::Character: {
        const QString text = trimRight(record.text(field.name));
        // Codes are numbers right-aligned in their field.
        const bool code = field.name == schema::field::CODE || field.name == schema::field::ASSETNO;
        return code ? text.trimmed() : text;
    }
    case FieldType::Memo:
        return record.text(field.name);
    case FieldType::Numeric:
        return numberText(record.number(field.name), field.decimals);
    case FieldType::Date:
        // Qt gives an empty text for an invalid date, so an empty date becomes an empty field.
        return record.date(field.name).toString(Qt::ISODate);
    case FieldType::Logical:
    case FieldType::Picture:
        break;
    }
    return {};
}

// The registration of each vehicle code.
QHash<QString, QString> registrations()
{
    QHash<QString, QString> numbers;
    const auto vehicles = openRegisterTable(schema::table::VELASSET);
    // The key is the code as stored, blanks included, because exportedRecords looks it up with the
    // untrimmed ASSETNO. Trimming on one side alone would break the match.
    for (const Record& vehicle : vehicles->rowsWithFields({schema::field::CODE, schema::field::REGNO}))
        numbers.insert(vehicle.text(schema::field::CODE), trimRight(vehicle.text(schema::field::REGNO)));
    return numbers;
}

}  // namespace

QVector<QStringList> exportedRecords(CsvExportKind kind)
{
    const ExportedTable what = exportedTable(kind);
    const auto table = openRegisterTable(what.table);
    QVector<FieldDef> fields;
    QStringList header;
    for (const FieldDef& field : table->fields()) {
        if (!exported(field))
            continue;
        fields.append(field);
        header.append(field.name);
        // The registration follows the code directly. The row loop below must add its value under
        // the same condition, or the later columns would shift.
        if (what.namesVehicle && field.name == schema::field::ASSETNO)
            header.append(schema::field::REGNO);
    }
    const QHash<QString, QString> regnos = what.namesVehicle ? registrations() : QHash<QString, QString>();

    // The header is there even when the table has no rows.
    QVector<QStringList> records{header};
    for (const Record& row : table->rows(what.order)) {
        QStringList record;
        for (const FieldDef& field : fields) {
            record.append(valueText(row, field));
            // A code that no vehicle has gives an empty text, so the row keeps its full number of
            // fields.
            if (what.namesVehicle && field.name == schema::field::ASSETNO)
                record.append(regnos.value(row.text(field.name)));
        }
        records.append(record);
    }
    return records;
}

int writeCsvExport(CsvExportKind kind, const QString& path)
{
    // The records are complete before the file is touched, so a failure while reading the register
    // leaves an existing file alone.
    const QVector<QStringList> records = exportedRecords(kind);
    CsvWriter writer;
    for (const QStringList& record : records)
        writer.writeRecord(record);
    if (const QString error = writeWholeFile(path, writer.bytes()); !error.isEmpty())
        throw std::runtime_error(error.toStdString());
    // The header is not counted: 1 header and 40 rows give 40.
    return static_cast<int>(records.size() - 1);
}

}  // namespace velmora
