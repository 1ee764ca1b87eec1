/*
 * Trims padded field text, takes a memo's first line, groups a number's digits and counts the
 * digits in entry patterns, from the arguments alone.
 */
#include "text_helpers.h"

namespace velmora {

QString trimRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

QString firstLine(const QString& memo, int limit)
{
    qsizetype end = 0;
    while (end < memo.size() && memo.at(end) != u'\r' && memo.at(end) != u'\n')
        ++end;
    return memo.left(qMin<qsizetype>(end, limit));
}

QString groupedNumber(double value, int decimals)
{
    // The sign stays off until the end; counted as a digit, it would turn -123 into -,123.
    const QString plain = QString::number(value < 0 ? -value : value, 'f', decimals);
    const qsizetype point = plain.indexOf(u'.');
    QString whole = plain.left(point < 0 ? plain.size() : point);
    // Goes from the right, so positions still to come stay valid: 1234567 gets commas at 4, then
    // 1.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    return (value < 0 ? QStringLiteral("-") : QString()) + whole + (point < 0 ? QString() : plain.mid(point));
}

int patternDigits(const QString& pattern)
{
    const qsizetype point = pattern.indexOf(u'.');
    return static_cast<int>(pattern.left(point < 0 ? pattern.size() : point).count(u'9'));
}

int patternDecimals(const QString& pattern)
{
    const qsizetype point = pattern.indexOf(u'.');
    return point < 0 ? 0 : static_cast<int>(pattern.mid(point + 1).count(u'9'));
}

}  // namespace velmora
