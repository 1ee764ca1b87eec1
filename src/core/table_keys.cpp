/*
 * Checks and quotes names and turns key expressions into plain SQL. expandKeyExpression() copies
 * an expression piece by piece and rewrites its dtos() calls, using closingParenthesis() to find
 * where each one ends. Both skip quoted text through pastQuoted(), so parentheses and words inside
 * a literal are not taken for code.
 */
#include "table_keys.h"

#include "table.h"

namespace velmora::table_keys {

namespace {

bool isNameStart(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isNamePart(QChar c) { return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'_'; }

// Index of the parenthesis closing the one at open, or -1.
int closingParenthesis(const QString& text, int open)
{
    int depth = 0;
    for (int i = open; i < text.size();) {
        const QChar c = text[i];
        // In (a || ')') the quoted parenthesis is jumped over and the result is index 9.
        if (c == u'\'' || c == u'"') {
            i = int(pastQuoted(text, i));
            continue;
        }
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0)
            return i;
        ++i;
    }
    return -1;
}

}  // namespace

qsizetype pastQuoted(const QString& text, qsizetype from)
{
    const QChar quote = text[from];
    qsizetype i = from + 1;
    while (i < text.size()) {
        if (text[i] == quote) {
            // A doubled quote stands for one quote inside the token: for 'it''s' the result is 7,
            // past the last quote.
            if (i + 1 < text.size() && text[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

bool isValidName(const QString& name)
{
    if (name.isEmpty() || !isNameStart(name[0]))
        return false;
    for (QChar c : name) {
        if (!isNamePart(c))
            return false;
    }
    return true;
}

QString quoted(const QString& identifier)
{
    QString text = identifier;
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

QString expandKeyExpression(const QString& table, const QString& tag, const QString& expression)
{
    QString out;
    int i = 0;
    while (i < expression.size()) {
        const QChar c = expression[i];
        if (c == u'\'' || c == u'"') {
            const int end = int(pastQuoted(expression, i));
            out += expression.mid(i, end - i);
            i = end;
            continue;
        }
        // '_' starts a word here, though not a valid name, so that _dtos( is not read as dtos(.
        if (!isNameStart(c) && c != u'_') {
            out += c;
            ++i;
            continue;
        }
        int end = i;
        while (end < expression.size() && isNamePart(expression[end]))
            ++end;
        const QString word = expression.mid(i, end - i);
        int open = end;
        while (open < expression.size() && expression[open].isSpace())
            ++open;
        if (word.compare(QLatin1String("dtos"), Qt::CaseInsensitive) != 0 || open >= expression.size() ||
            expression[open] != u'(') {
            out += word;
            i = end;
            continue;
        }
        const int close = closingParenthesis(expression, open);
        if (close < 0)
            throw TableError(table, tag, QStringLiteral("dtos( without a closing parenthesis in %1").arg(expression));
        // The argument is expanded first, so a dtos( nested in it is rewritten too. Its text goes
        // into the CASE twice: a date 2024-03-05 yields 20240305.
        const QString date = expandKeyExpression(table, tag, expression.mid(open + 1, close - open - 1)).trimmed();
        out += QStringLiteral("(CASE WHEN (%1) = '' THEN '        ' ELSE replace((%1), '-', '') END)").arg(date);
        i = close + 1;
    }
    return out;
}

QString keyPrefixCondition(const QString& key)
{
    // || binds tighter than < in SQLite, so the upper bound is ?1 with the character appended. For
    // AB the range takes AB and ABZ but not AC.
    return QStringLiteral("%1 >= ?1 AND %1 < ?1 || char(1114111)").arg(key);
}

}  // namespace velmora::table_keys
