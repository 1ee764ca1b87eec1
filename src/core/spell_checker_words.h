#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora {

// A word of a text: where it starts and how many characters it has.
struct WordSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const WordSpan&) const = default;
};

// The words of a text that the spell checker looks up: runs of letters, an
// apostrophe inside a word belonging to it ("driver's", "don't"). Runs that
// hold a digit are numbers or codes (2024, 3rd, AB12) and are not words.
QVector<WordSpan> findWords(const QString& text);

// The forms under which a word is looked up, most exact first: as written,
// lower case, and capitalised; a typographic apostrophe is read as '.
QStringList lookupForms(const QString& word);

// Edit distance: the single-character insertions, deletions, substitutions
// and swaps of two neighbours needed to turn a into b (Levenshtein distance
// with a swapped pair counted as one typing slip), letter case ignored.
int editDistance(const QString& a, const QString& b);

// The candidates closest to word, best first, without repeats, at most
// limit of them; ties go to a word of the same letters (a slip in order),
// then to the nearer length, then to alphabetical order.
// Each is given the letter case of word (all capitals, or a capital first).
QStringList rankSuggestions(const QString& word, const QStringList& candidates, int limit);

}  // namespace velmora
