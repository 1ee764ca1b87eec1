#include "soundex.h"

#include <QByteArray>

namespace velmora {

namespace {

bool isAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Digit of a byte; SQLite looks up every byte by its low seven bits, so the
// bytes of a multi-byte UTF-8 character are coded as the ASCII they mask to.
int codeOf(unsigned char c)
{
    static constexpr char kCodes[] = "01230120022455012623010202";  // A to Z
    c &= 0x7f;
    if (c >= 'a' && c <= 'z')
        c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z')
        return 0;
    return kCodes[c - 'A'] - '0';
}

}  // namespace

QString soundex(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    qsizetype i = 0;
    while (i < bytes.size() && !isAsciiLetter(static_cast<unsigned char>(bytes[i])))
        ++i;
    if (i == bytes.size())
        return QStringLiteral("?000");

    const auto first = static_cast<unsigned char>(bytes[i]);
    QString result(QChar::fromLatin1(static_cast<char>(first >= 'a' ? first - 'a' + 'A' : first)));
    int previous = codeOf(first);
    for (; result.size() < 4 && i < bytes.size(); ++i) {
        const int code = codeOf(static_cast<unsigned char>(bytes[i]));
        if (code > 0) {
            if (code != previous) {
                previous = code;
                result += QChar(u'0' + code);
            }
        } else {
            previous = 0;
        }
    }
    while (result.size() < 4)
        result += u'0';
    return result;
}

}  // namespace velmora
