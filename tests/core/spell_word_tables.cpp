/*
 * Checks the word tables as files on disk. ensureWordTables creates the tables that are missing
 * and leaves existing ones alone, while writeWordTable replaces a table with a given list; the
 * tests then find the file with findWordTable, open it and read rows through its tags. The closing
 * tests compare the main table with the system's word list and the soundex codes computed in the
 * program with those stored in the tag.
 */
#include <QDir>
#include <QFile>
#include <QMap>

#include <gmock/gmock.h>

#include "soundex.h"
#include "spell_fixture.h"
#include "table.h"
#include "table_file.h"

namespace velmora {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Joining name and expression lets one comparison cover the tags, their order and what they index.
QStringList tagNames(const Table& table)
{
    QStringList names;
    for (const TagDef& tag : table.tags())
        names << tag.name + u'=' + tag.expression;
    return names;
}

// Without a tag and prefix this returns all rows. Trimming takes off the blanks that pad a
// character field to its width.
QStringList wordsIn(const Table& table, const QString& tag = {}, const QString& prefix = {})
{
    QStringList words;
    for (const Record& row : table.rows(tag, prefix))
        words << row.text(QStringLiteral("word")).trimmed();
    return words;
}

class WordTableFiles : public test::WordTablesTest {};

TEST_F(WordTableFiles, MissingTablesAreWrittenFromTheResourceRowsWithTheirTags)
{
    const QString doc = pv().doclocation;
    ensureWordTables(doc);

    for (const QString& name : wordTableNames()) {
        const QString path = findWordTable(doc, name);
        ASSERT_FALSE(path.isEmpty()) << name.toStdString();
        auto table = openTableFile(path);
        EXPECT_THAT(tagNames(*table), ElementsAre("text=word", "sound=soundex(word)")) << name.toStdString();
        // ASSERT, because front() on an empty list would be undefined.
        ASSERT_EQ(table->fields().size(), 1);
        EXPECT_EQ(table->fields().front().name, QStringLiteral("word"));
        EXPECT_EQ(table->fields().front().type, FieldType::Character);
    }

    auto main = openTableFile(findWordTable(doc, QStringLiteral("WORDS1")));
    // The blank after colour belongs to the search: it ends the word, so longer words that begin
    // with colour do not match.
    EXPECT_THAT(wordsIn(*main, QStringLiteral("text"), QStringLiteral("colour ")), ElementsAre("colour"));
    // Uses the tag as the spell checker does: compute the code here, then fetch the rows filed
    // under it.
    EXPECT_THAT(wordsIn(*main, QStringLiteral("sound"), soundex(QStringLiteral("receive"))), Contains("receive"));

    auto trade = openTableFile(findWordTable(doc, QStringLiteral("WORDS2")));
    for (const char* word : {"MOT", "VIN", "tyre", "tyres", "registration"})
        EXPECT_THAT(wordsIn(*trade), Contains(QString::fromLatin1(word)));

    // The user's table exists from the start but holds no words.
    auto user = openTableFile(findWordTable(doc, QStringLiteral("WORDS3")));
    EXPECT_EQ(user->liveCount(), 0);

    // Nothing is left behind from building the tables.
    EXPECT_THAT(QDir(doc).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre("WORDS1.DBF", "WORDS2.DBF", "WORDS3.DBF"));
}

TEST_F(WordTableFiles, AnExistingTableKeepsItsContentAndTagsInAnyLetterCase)
{
    const QString doc = pv().doclocation;
    {
        // The lower case file name, the width of 20 and the tag bytext all differ from what
        // ensureWordTables creates, so a rebuilt table would be noticed. The block closes the
        // table before the folder is examined.
        auto own = createTableFile(doc + QStringLiteral("words2.dbf"),
                                   {QStringLiteral("WORDS2"),
                                    {{QStringLiteral("word"), FieldType::Character, 20, 0}},
                                    {{QStringLiteral("bytext"), QStringLiteral("word"), true}}});
        Record row = own->blankRecord();
        row.set(QStringLiteral("word"), QStringLiteral("kept"));
        own->append(row);
    }
    ensureWordTables(doc);

    // Where file names are case-sensitive, a second table could appear beside words2.dbf and hide
    // the user's words.
    EXPECT_FALSE(QFile::exists(doc + QStringLiteral("WORDS2.DBF")));
    auto kept = openTableFile(doc + QStringLiteral("words2.dbf"));
    EXPECT_THAT(tagNames(*kept), ElementsAre("bytext=word"));
    EXPECT_THAT(wordsIn(*kept), ElementsAre("kept"));
    EXPECT_FALSE(findWordTable(doc, QStringLiteral("WORDS1")).isEmpty());
    EXPECT_FALSE(findWordTable(doc, QStringLiteral("WORDS3")).isEmpty());
}

TEST_F(WordTableFiles, WritingATableReplacesAnEarlierOneAndSkipsWordsTooLongToStore)
{
    const QString doc = pv().doclocation;
    writeWordTable(doc, QStringLiteral("WORDS3"), {QStringLiteral("old")});
    const QString tooLong(kWordWidth + 1, u'x');
    // The long word stands in the middle to show that skipping it does not end the writing: "also"
    // comes after it and is stored.
    writeWordTable(doc, QStringLiteral("WORDS3"), {QStringLiteral("new"), tooLong, QStringLiteral("also")});

    auto table = openTableFile(findWordTable(doc, QStringLiteral("WORDS3")));
    EXPECT_THAT(wordsIn(*table, QStringLiteral("text")), ElementsAre("also", "new"));
}

TEST_F(WordTableFiles, AFolderThatCannotBeWrittenIsReported)
{
    // The folder does not exist, so no table can be created in it.
    EXPECT_THROW(ensureWordTables(root() + QStringLiteral("missing/")), TableError);
}

QStringList systemWordList()
{
    QFile list(QStringLiteral("/usr/share/dict/british-english"));
    // EXPECT is used because ASSERT returns without a value and would not compile in a function
    // that returns a list.
    EXPECT_TRUE(list.open(QIODevice::ReadOnly));
    // The newline at the end of the list would otherwise give an empty last entry and make the
    // count one too high.
    return QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST_F(WordTableFiles, TheMainTableHoldsTheWholeSystemWordList)
{
    ensureWordTables(pv().doclocation);
    auto main = openTableFile(findWordTable(pv().doclocation, QStringLiteral("WORDS1")));
    // Holds only if no word was skipped as too long and the installed list has as many words as
    // the rows the table is written from.
    EXPECT_EQ(main->liveCount(), systemWordList().size());
}

// The tag sound is built by SQLite's soundex(); the spell checker seeks it
// with codes made here, so the two must agree on every word: each code made
// here finds exactly the words that have it.
TEST_F(WordTableFiles, SoundexHereAgreesWithTheTagsSoundexOnEveryWord)
{
    QStringList words = systemWordList();
    // Adds what a word list may lack: accented first letters, entries without a letter, and runs
    // of letters that share or separate codes.
    words << QStringLiteral("o'brien") << QStringLiteral("Éclair") << QStringLiteral("Ashcraft") << QStringLiteral("--")
          << QStringLiteral("Ölé") << QStringLiteral("Tymczak") << QStringLiteral("ßtraße") << QStringLiteral("x")
          << QStringLiteral("HHH") << QStringLiteral("Šk\u00f6da") << QStringLiteral("42");
    writeWordTable(pv().doclocation, QStringLiteral("WORDS1"), words);

    // Groups the words by the code computed here; each group must equal the rows the tag gives for
    // that code.
    QMap<QString, QStringList> byCode;
    for (const QString& word : words)
        byCode[soundex(word)] << word;
    auto table = openTableFile(findWordTable(pv().doclocation, QStringLiteral("WORDS1")));
    qsizetype found = 0;
    for (auto code = byCode.cbegin(); code != byCode.cend(); ++code) {
        QStringList expected = code.value();
        QStringList actual = wordsIn(*table, QStringLiteral("sound"), code.key());
        // Both sides are sorted because the order of words under one code is not part of the
        // agreement.
        expected.sort();
        actual.sort();
        EXPECT_EQ(actual, expected) << code.key().toStdString();
        found += actual.size();
    }
    // A row filed under a code that is never computed here is not reached by the loop. It shows up
    // as a sum smaller than the number of rows.
    EXPECT_EQ(found, table->liveCount());
}

}  // namespace
}  // namespace velmora
