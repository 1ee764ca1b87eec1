/*
 * Removes control characters and line and paragraph separators from a text, putting nothing in
 * their place, so "a", a tab and "b" become "ab". The validator corrects its input this way
 * instead of rejecting it.
 */
#include "one_line_text.h"

namespace velmora {

namespace {

bool breaksTheLine(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

}  // namespace

QString oneLineText(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (!breaksTheLine(c))
            kept.append(c);
    }
    return kept;
}

OneLineValidator::OneLineValidator(bool upperCase, QObject* parent) : QValidator(parent), upperCase_(upperCase) {}

QValidator::State OneLineValidator::validate(QString& input, int& pos) const
{
    // Must come before input is cleaned: the cursor moves back by the characters dropped to its
    // left, so 3 in "a\nbc" becomes 2.
    pos = static_cast<int>(oneLineText(input.left(pos)).size());
    input = oneLineText(input);
    // Character by character, so the length and cursor position stay put.
    if (upperCase_) {
        for (QChar& c : input)
            c = c.toUpper();
    }
    return Acceptable;
}

}  // namespace velmora
