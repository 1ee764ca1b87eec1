#include "csv_reader.h"

#include <QStringDecoder>

#include <algorithm>

namespace velmora {

namespace {

const QChar quote = u'"';

bool lineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

// The separator of the first record: the one of comma and semicolon that
// occurs more often outside quotes (comma when neither does).
QChar separatorOf(const QString& text)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == quote)
            quoted = !quoted;
        else if (!quoted && lineBreak(c))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    return semicolons > commas ? u';' : u',';
}

// Walks the text record by record.
class Parser {
public:
    Parser(const QString& text, QChar separator) : text_(text), separator_(separator) {}

    bool atEnd() const { return at_ >= text_.size(); }
    int row() const { return row_; }

    // The next record's fields; a blank line gives one empty field.
    QStringList nextRecord()
    {
        ++row_;
        QStringList fields;
        for (;;) {
            fields.append(nextField());
            if (atEnd())
                return fields;
            const QChar ended = text_.at(at_++);
            if (ended == separator_)
                continue;
            skipLineBreak(ended);
            return fields;
        }
    }

private:
    // After a CR, the LF of a CRLF.
    void skipLineBreak(QChar ended)
    {
        if (ended == u'\r' && !atEnd() && text_.at(at_) == u'\n')
            ++at_;
    }

    // A field, leaving the position on the separator or line break after it.
    QString nextField()
    {
        if (atEnd() || text_.at(at_) != quote) {
            const qsizetype start = at_;
            while (!atEnd() && text_.at(at_) != separator_ && !lineBreak(text_.at(at_)))
                ++at_;
            return text_.mid(start, at_ - start);
        }
        const int openedOn = row_;
        ++at_;
        QString value;
        for (;;) {
            if (atEnd())
                throw CsvError(openedOn, QStringLiteral("A quoted field is not closed"));
            const QChar c = text_.at(at_++);
            if (c == quote) {
                if (!atEnd() && text_.at(at_) == quote) {
                    value += quote;
                    ++at_;
                    continue;
                }
                if (!atEnd() && text_.at(at_) != separator_ && !lineBreak(text_.at(at_)))
                    throw CsvError(row_, QStringLiteral("Text follows a closing quote"));
                return value;
            }
            // A line break inside a field is kept as the register keeps
            // them, as a line feed, whatever the file's line ends are.
            if (c == u'\r') {
                skipLineBreak(c);
                value += u'\n';
                continue;
            }
            value += c;
        }
    }

    const QString& text_;
    QChar separator_;
    qsizetype at_ = 0;
    int row_ = 0;
};

// A blank line, or one of separators only, as spreadsheets write below a table.
bool blank(const QStringList& record)
{
    return std::all_of(record.begin(), record.end(), [](const QString& field) { return field.isEmpty(); });
}

}  // namespace

CsvError::CsvError(int row, const QString& reason)
    : std::runtime_error(QStringLiteral("row %1: %2").arg(row).arg(reason).toStdString()), row_(row), reason_(reason)
{
}

CsvTable readCsv(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw CsvError(0, QStringLiteral("The file is not UTF-8 text"));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    CsvTable table;
    table.separator = separatorOf(text);
    Parser parser(text, table.separator);
    while (!parser.atEnd() && table.header.isEmpty()) {
        const QStringList record = parser.nextRecord();
        if (!blank(record))
            table.header = record;
    }
    if (table.header.isEmpty())
        throw CsvError(0, QStringLiteral("The file has no header row"));
    while (!parser.atEnd()) {
        QStringList record = parser.nextRecord();
        if (!blank(record))
            table.rows.append({parser.row(), std::move(record)});
    }
    return table;
}

}  // namespace velmora
