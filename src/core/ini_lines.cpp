/*
 * Cuts the bytes of the settings file into lines, decoding each by itself so that one line in the
 * older encoding leaves the others as UTF-8, and looks a line up by number.
 */
#include "ini_lines.h"

#include <QStringDecoder>

namespace velmora {

QStringList splitIniLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        const QByteArray raw = bytes.mid(start, end - start);
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString line = utf8.decode(raw);
        if (utf8.hasError())
            line = QString::fromLatin1(raw);
        lines << line.left(iniMaxLineLength);
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        take(i);
        // CR LF is one line end, so "a", CR LF, CR LF, "b" gives "a", "" and "b".
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // A file that closes with a line end gets no extra empty line.
    if (start < bytes.size())
        take(bytes.size());
    return lines;
}

QString iniLineValue(const QStringList& lines, int number)
{
    return number >= 1 && number <= lines.size() ? lines.at(number - 1) : QString();
}

}  // namespace velmora
