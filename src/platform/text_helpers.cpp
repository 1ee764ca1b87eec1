/*
 * Cuts stored text for comparing and for lists, returning a copy and leaving the argument
 * unchanged.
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
    // A memo that begins with a line break gives an empty string.
    return memo.left(qMin<qsizetype>(end, limit));
}

}  // namespace velmora
