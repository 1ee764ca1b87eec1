#pragma once

#include <QByteArray>
#include <QChar>
#include <QStringList>
#include <QVector>

#include <stdexcept>

namespace velmora {

// A CSV file as read: its header row and the records after it, each with
// its row number in the file (the header is row 1, as a spreadsheet counts
// rows; a quoted line break does not start a new row).
struct CsvTable {
    QChar separator = u',';
    QStringList header;
    struct Row {
        int number = 0;
        QStringList fields;
    };
    QVector<Row> rows;
};

// A file that cannot be read as CSV: what is wrong, and on which row.
class CsvError : public std::runtime_error {
public:
    CsvError(int row, const QString& reason);
    int row() const { return row_; }
    const QString& reason() const { return reason_; }

private:
    int row_;
    QString reason_;
};

// Reads CSV as spreadsheets write it: UTF-8 with or without a byte-order
// mark; records ended by CRLF, LF or CR; fields separated by commas or by
// semicolons (the one the header row holds more of, outside quotes); a
// quoted field may hold separators, doubled quotes and line breaks. Empty
// records (blank lines) are passed over. Raises CsvError for text that is
// not UTF-8, a quote left open at the end, text after a closing quote and
// a file without a header row.
CsvTable readCsv(const QByteArray& bytes);

}  // namespace velmora
