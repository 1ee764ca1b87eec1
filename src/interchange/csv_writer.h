#pragma once

#include <QByteArray>
#include <QStringList>

namespace velmora {

// Writes records of CSV as RFC 4180 has them, in UTF-8: fields separated by
// commas, each record ended by CRLF; a field holding a comma, a double
// quote, a line break or a leading or trailing blank is quoted, its quotes
// doubled. Line breaks inside a field are kept as they are.
class CsvWriter {
public:
    void writeRecord(const QStringList& fields);

    // What has been written so far.
    const QByteArray& bytes() const { return bytes_; }

    // One field as it is written.
    static QString field(const QString& value);

private:
    QByteArray bytes_;
};

}  // namespace velmora
