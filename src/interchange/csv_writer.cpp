/*
 * Builds up CSV in a byte buffer: writeRecord() passes each value through field(), joins the
 * results and appends them as UTF-8.
 */
#include "csv_writer.h"

namespace velmora {

QString CsvWriter::field(const QString& value)
{
    const bool quoted = value.contains(u',') || value.contains(u'"') || value.contains(u'\n') ||
                        value.contains(u'\r') || value.startsWith(u' ') || value.endsWith(u' ');
    if (!quoted)
        return value;
    QString escaped = value;
    // Quotes are doubled before the outer pair goes on, so a"b becomes "a""b".
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

void CsvWriter::writeRecord(const QStringList& fields)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString& value : fields)
        written.append(field(value));
    bytes_ += written.join(u',').toUtf8();
    bytes_ += "\r\n";
}

}  // namespace velmora
