#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora {

// What the register exports as CSV.
enum class CsvExportKind { Vehicles, Events, Drivers, Assignments };

// The records an export writes from the open register, the header row of
// field names first. Vehicles in code order with every field but the photo
// and the unused flag; events (vehicle, type, date order) and driver
// assignments (vehicle, start order) with their vehicle's code (ASSETNO) and
// registration (REGNO, empty when the vehicle is gone) and their own fields
// but photo and flag; drivers in name order. Texts without the blanks that
// pad them (codes without their leading ones), dates as yyyy-mm-dd (empty
// for the empty date), numbers as plain digits with a point before
// decimals that are not zero, memos whole with their line breaks.
QVector<QStringList> exportedRecords(CsvExportKind kind);

// Writes the export to path as UTF-8 CSV (csv_writer.h), replacing the file
// only once the whole of it is written. Returns the number of records
// written after the header. Raises std::runtime_error with the reason
// when the file cannot be written.
int writeCsvExport(CsvExportKind kind, const QString& path);

}  // namespace velmora
