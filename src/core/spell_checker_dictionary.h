#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace velmora {

class Table;

// The word tables of a folder as one dictionary: WORDS1 and WORDS2 are read,
// WORDS3 also takes the words the user adds. Opens the tables shared for its
// lifetime; throws TableError when one cannot be opened.
class WordDictionary {
public:
    explicit WordDictionary(const QString& folder);
    ~WordDictionary();
    WordDictionary(const WordDictionary&) = delete;
    WordDictionary& operator=(const WordDictionary&) = delete;

    // True when the word is in a table under one of its lookup forms.
    bool isKnown(const QString& word);
    // Words of the same Soundex code, closest first.
    QStringList suggestions(const QString& word) const;
    // Puts the word into WORDS3; false when it is too long to be stored.
    bool add(const QString& word);

    static constexpr int kSuggestionLimit = 12;

private:
    bool contains(const QString& word) const;

    std::vector<std::unique_ptr<Table>> tables_;  // WORDS1, WORDS2, WORDS3
    QHash<QString, bool> known_;
};

}  // namespace velmora
