/*
 * Checks the text functions behind the spell checker, without a word table. findWords cuts a text
 * into spans and lookupForms gives the spellings under which a word is looked up. For an unknown
 * word, soundex gives the code that candidates share, and rankSuggestions orders them by
 * closeness, for which editDistance supplies the measure. Most cases are small tables of input and
 * expected result.
 */
#include <gmock/gmock.h>

#include "soundex.h"
#include "spell_checker_words.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Cuts each word out through its span, so a wrong start or length shows up as a wrong word.
QStringList wordsOf(const QString& text)
{
    QStringList words;
    for (const WordSpan& span : findWords(text))
        words << text.mid(span.start, span.length);
    return words;
}

struct SoundexCase {
    const char* text;
    const char* code;
};

class SoundexCodes : public ::testing::TestWithParam<SoundexCase> {};

TEST_P(SoundexCodes, CodeIsSqlitesCode)
{
    EXPECT_EQ(soundex(QString::fromUtf8(GetParam().text)), QString::fromLatin1(GetParam().code));
}

// A letter is dropped when its digit equals that of the letter just before: in Tymczak m gives 5,
// c gives 2, z repeats it, and k counts again after the vowel, so T522. The first letter takes
// part too, so the f of Pfister adds nothing after P. Leading bytes that are no ASCII letters are
// passed over, which makes Éclair start with C, and a text with no letter at all gives ?000.
INSTANTIATE_TEST_SUITE_P(
    Words, SoundexCodes,
    ::testing::Values(SoundexCase{"Robert", "R163"}, SoundexCase{"Rupert", "R163"}, SoundexCase{"robert", "R163"},
                      SoundexCase{"Rubin", "R150"}, SoundexCase{"Tymczak", "T522"}, SoundexCase{"Pfister", "P236"},
                      // H and W separate equal codes, unlike American Soundex.
                      SoundexCase{"Ashcraft", "A226"}, SoundexCase{"Ashworth", "A263"}, SoundexCase{"Lee", "L000"},
                      SoundexCase{"  lee", "L000"}, SoundexCase{"o'brien", "O165"}, SoundexCase{"tyre", "T600"},
                      SoundexCase{"Washington", "W252"}, SoundexCase{"BBB", "B000"}, SoundexCase{"", "?000"},
                      SoundexCase{"1234", "?000"}, SoundexCase{"--", "?000"}, SoundexCase{"Ölé", "L200"},
                      // Bytes of UTF-8 letters are coded as the ASCII they mask to.
                      SoundexCase{"café", "C120"}, SoundexCase{"Éclair", "C460"}, SoundexCase{"word      ", "W630"}));

TEST(FindWords, WordsAreRunsOfLettersWithInnerApostrophes)
{
    // A run that contains digits is dropped whole, so AB12 leaves no AB behind, while CDE after
    // the space is a word.
    EXPECT_THAT(wordsOf(QStringLiteral("The driver's van, reg AB12 CDE, had 3 new tyres.")),
                ElementsAre("The", "driver's", "van", "reg", "CDE", "had", "new", "tyres"));
    // Apostrophes at either end are left out of the word, those between letters stay, even several
    // of them.
    EXPECT_THAT(wordsOf(QStringLiteral("'quoted' drivers' don't rock'n'roll")),
                ElementsAre("quoted", "drivers", "don't", "rock'n'roll"));
    // The curly apostrophe joins letters too and is kept as written; a hyphen separates words.
    EXPECT_THAT(wordsOf(QStringLiteral("driver\u2019s well-known Citro\u00ebn")),
                ElementsAre(QStringLiteral("driver\u2019s"), "well", "known", QStringLiteral("Citro\u00ebn")));
}

TEST(FindWords, NumbersAndCodesAreNotWords)
{
    EXPECT_THAT(wordsOf(QStringLiteral("2,000 miles on 12/03/2024, the 3rd MOT at 10.5%")),
                ElementsAre("miles", "on", "the", "MOT", "at"));
    EXPECT_TRUE(findWords(QStringLiteral("  ... 42 !! ")).isEmpty());
    EXPECT_TRUE(findWords(QString()).isEmpty());
}

TEST(FindWords, SpansPointIntoTheText)
{
    // Two blanks put ab at 2 with length 2; the comma and blank at 4 and 5 put c at 6.
    EXPECT_THAT(findWords(QStringLiteral("  ab, c")), ElementsAre(WordSpan{2, 2}, WordSpan{6, 1}));
}

TEST(LookupForms, ExactThenLowerThenCapitalised)
{
    // A form equal to an earlier one is not repeated: Hello capitalised is the word itself, so
    // only two remain.
    EXPECT_THAT(lookupForms(QStringLiteral("Hello")), ElementsAre("Hello", "hello"));
    EXPECT_THAT(lookupForms(QStringLiteral("LONDON")), ElementsAre("LONDON", "london", "London"));
    EXPECT_THAT(lookupForms(QStringLiteral("van")), ElementsAre("van", "Van"));
    // Even the first form gets the straight apostrophe, the one the tables use.
    EXPECT_THAT(lookupForms(QStringLiteral("Driver\u2019s")), ElementsAre("Driver's", "driver's"));
}

struct DistanceCase {
    const char* a;
    const char* b;
    int distance;
};

class EditDistances : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(EditDistances, CountsSingleCharacterEdits)
{
    const auto& c = GetParam();
    // Checked in both directions, since the distance must not depend on which word comes first.
    EXPECT_EQ(editDistance(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.distance);
    EXPECT_EQ(editDistance(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), c.distance);
}

// Swapping two neighbours counts as one edit: teh to the is 1, and the three swaps in badcfe make
// 3. A swapped pair is not edited again, so ca to abc costs 3 rather than a swap and an insertion.
// Letter case does not count.
INSTANTIATE_TEST_SUITE_P(Pairs, EditDistances,
                         ::testing::Values(DistanceCase{"kitten", "sitting", 3}, DistanceCase{"", "abc", 3},
                                           DistanceCase{"", "", 0}, DistanceCase{"flaw", "lawn", 2},
                                           DistanceCase{"recieve", "receive", 1}, DistanceCase{"teh", "the", 1},
                                           DistanceCase{"abcdef", "badcfe", 3}, DistanceCase{"ca", "abc", 3},
                                           DistanceCase{"same", "SAME", 0}, DistanceCase{"tyre", "tyres", 1},
                                           DistanceCase{"café", "cafe", 1}));

TEST(RankSuggestions, ClosestFirstThenSameLettersThenNearerLengthThenAlphabetical)
{
    const QStringList candidates{"recover", "receives", "receive", "recife", "relieve", "receive", "reserve"};
    // receive and relieve are both one edit away, but receive has the same letters as recieve.
    // receives and recife are two away and differ in length by one, so the alphabet decides. The
    // candidate receive was given twice and appears once.
    EXPECT_THAT(rankSuggestions(QStringLiteral("recieve"), candidates, 10),
                ElementsAre("receive", "relieve", "receives", "recife", "recover", "reserve"));
    EXPECT_THAT(rankSuggestions(QStringLiteral("teh"), {"ten", "tea", "toe", "the", "than"}, 10),
                ElementsAre("the", "tea", "ten", "toe", "than"));
}

TEST(RankSuggestions, KeepsTheLimitAndTheWordsLetterCase)
{
    // The limit applies after ranking: "the" stands third in the list and still comes first.
    EXPECT_THAT(rankSuggestions(QStringLiteral("teh"), {"ten", "tea", "the", "toe"}, 2), ElementsAre("the", "tea"));
    // A leading capital or all capitals in the misspelt word carry over to the suggestions; London
    // keeps the capital it has.
    EXPECT_THAT(rankSuggestions(QStringLiteral("Teh"), {"the", "London"}, 5), ElementsAre("The", "London"));
    EXPECT_THAT(rankSuggestions(QStringLiteral("TEH"), {"the"}, 5), ElementsAre("THE"));
    EXPECT_TRUE(rankSuggestions(QStringLiteral("xyz"), {}, 5).isEmpty());
}

}  // namespace
}  // namespace velmora
