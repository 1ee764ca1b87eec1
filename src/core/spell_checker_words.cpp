/*
 * Splits text into words, makes the spellings a word is looked up under, and orders replacement
 * candidates by closeness. These three steps are free functions that share no state, so each can
 * be called by itself. Ranking compares words without regard to letter case and puts the case of
 * the user's word back on what it returns.
 */
#include "spell_checker_words.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace velmora {

namespace {

bool isApostrophe(QChar c) { return c == u'\'' || c == u'\u2019'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark(); }

// Digits and marks are passed over, and a word with no letter at all is not upper case.
bool isAllUpper(const QString& word)
{
    bool anyLetter = false;
    for (QChar c : word) {
        if (c.isLetter()) {
            anyLetter = true;
            if (!c.isUpper())
                return false;
        }
    }
    return anyLetter;
}

QString capitalised(const QString& word)
{
    if (word.isEmpty())
        return word;
    return word.left(1).toUpper() + word.mid(1).toLower();
}

// Gives a suggestion the letter case the user wrote the word in.
QString inCaseOf(const QString& word, const QString& suggestion)
{
    // A single capital says nothing about the rest of the word, so "A" turns "an" into "An", not
    // "AN".
    if (word.size() > 1 && isAllUpper(word))
        return suggestion.toUpper();
    if (!word.isEmpty() && word.front().isUpper())
        return suggestion.left(1).toUpper() + suggestion.mid(1);
    return suggestion;
}

QString sortedLetters(const QString& word)
{
    QString letters = word.toLower();
    std::sort(letters.begin(), letters.end());
    return letters;
}

}  // namespace

QVector<WordSpan> findWords(const QString& text)
{
    QVector<WordSpan> words;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool hasDigit = false;
        // The apostrophe test may read text[i - 1] because the run began with a word character. An
        // apostrophe must stand between two letters, so "users'" ends before it while "don't" is
        // one span of 5.
        while (i < n) {
            if (isWordChar(text[i])) {
                hasDigit = hasDigit || text[i].isDigit();
                ++i;
            } else if (isApostrophe(text[i]) && i + 1 < n && text[i - 1].isLetter() && text[i + 1].isLetter()) {
                ++i;
            } else {
                break;
            }
        }
        if (!hasDigit)
            words.push_back({start, i - start});
    }
    return words;
}

QStringList lookupForms(const QString& word)
{
    QString plain = word;
    plain.replace(u'\u2019', u'\'');
    QStringList forms{plain};
    // "PARIS" gives PARIS, paris, Paris; "paris" gives only two forms, since a repeat is left out.
    for (const QString& form : {plain.toLower(), capitalised(plain)}) {
        if (!forms.contains(form))
            forms << form;
    }
    return forms;
}

int editDistance(const QString& a, const QString& b)
{
    const QString x = a.toLower();
    const QString y = b.toLower();
    const qsizetype columns = y.size() + 1;
    // Three rows of the distance table: two back, one back, this one.
    QVector<int> twoBack(columns), oneBack(columns), row(columns);
    for (qsizetype j = 0; j < columns; ++j)
        oneBack[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= x.size(); ++i) {
        row[0] = static_cast<int>(i);
        for (qsizetype j = 1; j < columns; ++j) {
            const int substitution = oneBack[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1);
            row[j] = std::min({oneBack[j] + 1, row[j - 1] + 1, substitution});
            // For "teh" and "the" the last cell sees the swapped pair and takes twoBack[1] + 1 = 0
            // + 1, where substitutions alone would give 2.
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                row[j] = std::min(row[j], twoBack[j - 2] + 1);
        }
        // After both swaps oneBack holds the finished row, which is why the result is read from
        // there; row gets an old buffer that the next pass overwrites.
        std::swap(twoBack, oneBack);
        std::swap(oneBack, row);
    }
    return oneBack[columns - 1];
}

QStringList rankSuggestions(const QString& word, const QStringList& candidates, int limit)
{
    struct Ranked {
        QString text;
        int distance;
        bool otherLetters;
        qsizetype lengthGap;
    };
    const QString letters = sortedLetters(word);
    QVector<Ranked> ranked;
    QSet<QString> seen;
    for (const QString& candidate : candidates) {
        const QString shown = inCaseOf(word, candidate);
        // Repeats are judged after the case is applied: for "PARSI", both "Paris" and "paris"
        // become PARIS and count once.
        if (candidate.isEmpty() || shown == word || seen.contains(shown))
            continue;
        seen.insert(shown);
        ranked.push_back({shown, editDistance(word, candidate), sortedLetters(candidate) != letters,
                          std::abs(candidate.size() - word.size())});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& l, const Ranked& r) {
        if (l.distance != r.distance)
            return l.distance < r.distance;
        if (l.otherLetters != r.otherLetters)
            return !l.otherLetters;
        if (l.lengthGap != r.lengthGap)
            return l.lengthGap < r.lengthGap;
        // The texts are distinct by now, so this last test makes the order independent of the
        // order of the candidates.
        return l.text < r.text;
    });
    QStringList best;
    for (const Ranked& r : ranked) {
        if (best.size() >= limit)
            break;
        best << r.text;
    }
    return best;
}

}  // namespace velmora
