/*
 * Answers whether a word is known, proposes similar ones and stores the user's additions, over a
 * fixed list of open word tables. Lookups go from the word as written to its lookup forms and then
 * through the tables in order, and the answer is remembered per written word.
 */
#include "spell_checker_dictionary.h"

#include <algorithm>

#include "soundex.h"
#include "spell_checker_words.h"
#include "table.h"
#include "word_tables.h"

namespace velmora {

namespace {

const QString kWord = QStringLiteral("word");
const QString kTextTag = QStringLiteral("text");
const QString kSoundTag = QStringLiteral("sound");

}  // namespace

WordDictionary::WordDictionary(const QString& folder)
{
    // The order matters: add() writes to the last table opened here.
    for (const QString& name : wordTableNames()) {
        if (findWordTable(folder, name).isEmpty())
            throw TableError(name, {}, QStringLiteral("the word table is missing"));
        tables_.push_back(Table::open(TableLocation::folder(folder), name, OpenMode::Shared));
    }
}

WordDictionary::~WordDictionary() = default;

bool WordDictionary::contains(const QString& word) const
{
    if (word.size() > kWordWidth)
        return false;
    // The key of tag text is the whole padded field, so a seek for the
    // padded word finds that word only, not longer ones beginning with it.
    const QString key = word.leftJustified(kWordWidth, u' ');
    for (const auto& table : tables_) {
        if (!table->rows(kTextTag, key, 1).isEmpty())
            return true;
    }
    return false;
}

bool WordDictionary::isKnown(const QString& word)
{
    // Both answers are kept, so a word once found unknown stays so in this object until add()
    // overrides it, even if its row reaches a table by another way.
    if (auto cached = known_.constFind(word); cached != known_.cend())
        return *cached;
    const QStringList forms = lookupForms(word);
    const bool found =
        std::any_of(forms.cbegin(), forms.cend(), [this](const QString& form) { return contains(form); });
    known_.insert(word, found);
    return found;
}

QStringList WordDictionary::suggestions(const QString& word) const
{
    // The code is made from the first lookup form, the same form add() stores.
    const QString code = soundex(lookupForms(word).front());
    QStringList candidates;
    for (const auto& table : tables_) {
        for (const Record& row : table->rows(kSoundTag, code))
            candidates << row.text(kWord).trimmed();
    }
    return rankSuggestions(word, candidates, kSuggestionLimit);
}

bool WordDictionary::add(const QString& word)
{
    const QString plain = lookupForms(word).front();
    if (plain.size() > kWordWidth)
        return false;
    Table& userWords = *tables_.back();
    Record row = userWords.blankRecord();
    row.set(kWord, plain);
    userWords.append(row);
    // Replaces the "unknown" that isKnown() may have remembered for this spelling.
    known_.insert(word, true);
    return true;
}

}  // namespace velmora
