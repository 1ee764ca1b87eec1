/*
 * Checks the dictionary and the walk through a text that is built on it. The fixture writes two
 * small word tables, WordDictionary opens them from the document folder, and SpellSession takes a
 * text together with that dictionary. A session stands on the first unknown word as soon as it is
 * made; ignoring, changing or adding moves it to the next one until atEnd, and text() then gives
 * the result.
 */
#include <gmock/gmock.h>

#include "spell_checker_dictionary.h"
#include "spell_checker_session.h"
#include "spell_fixture.h"
#include "table.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

// The tests depend on these exact words. London is stored only with its capital, relieve is there
// as a near miss for receive, and "end" is left out on purpose of the ignore test below.
const QStringList kMain{"the", "driver", "driver's", "checked", "receive", "relieve", "London",
                        "van", "a",      "tyre",     "and",     "was",     "on",      "it"};
const QStringList kTrade{"MOT", "VIN"};

class Dictionary : public test::WordTablesTest {
protected:
    void SetUp() override
    {
        WordTablesTest::SetUp();
        writeWords(kMain, kTrade);
    }
};

struct KnownCase {
    const char* word;
    bool known;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one from the fixture.
class KnownWords : public Dictionary, public ::testing::WithParamInterface<KnownCase> {};

TEST_P(KnownWords, AWordIsKnownInAnyTableUnderItsLookupForms)
{
    WordDictionary words(pv().doclocation);
    EXPECT_EQ(words.isKnown(QString::fromUtf8(GetParam().word)), GetParam().known) << GetParam().word;
}

// A word is tried as written, in lower case and capitalised: LONDON reaches London, but mot gives
// only mot and Mot and never finds MOT. The curly apostrophe is looked up as a straight one. Drive
// and drivers show that neither part of a stored word nor its plural counts as known.
INSTANTIATE_TEST_SUITE_P(Words, KnownWords,
                         ::testing::Values(KnownCase{"the", true}, KnownCase{"The", true}, KnownCase{"THE", true},
                                           KnownCase{"London", true}, KnownCase{"LONDON", true},
                                           KnownCase{"london", true}, KnownCase{"MOT", true}, KnownCase{"mot", false},
                                           KnownCase{"driver's", true}, KnownCase{"DRIVER\u2019S", true},
                                           KnownCase{"drive", false}, KnownCase{"drivers", false},
                                           KnownCase{"teh", false}));

TEST_F(Dictionary, SuggestionsShareTheSoundexCodeClosestFirst)
{
    WordDictionary words(pv().doclocation);
    // relieve is closer than many, but sounds different (R410, not R210).
    EXPECT_THAT(words.suggestions(QStringLiteral("recieve")), ElementsAre("receive"));
    // Dirver, driver and driver's all have the code D616, as a code ends after three digits. The
    // suggestions take over the capital of the misspelt word.
    EXPECT_THAT(words.suggestions(QStringLiteral("Dirver")), ElementsAre("Driver", "Driver's"));
    EXPECT_TRUE(words.suggestions(QStringLiteral("zzz")).isEmpty());
}

TEST_F(Dictionary, AnAddedWordGoesIntoTheUserTableAndIsKnownNextTime)
{
    {
        // This dictionary ends with the block, so the one opened afterwards can know the word only
        // from the table on disk.
        WordDictionary words(pv().doclocation);
        ASSERT_FALSE(words.isKnown(QStringLiteral("Velmora")));
        EXPECT_TRUE(words.add(QStringLiteral("Velmora")));
        EXPECT_TRUE(words.isKnown(QStringLiteral("Velmora")));
        // One character more than a table can hold is refused with false, not cut to fit.
        EXPECT_FALSE(words.add(QString(kWordWidth + 1, u'q')));
    }
    WordDictionary again(pv().doclocation);
    EXPECT_TRUE(again.isKnown(QStringLiteral("Velmora")));
    EXPECT_TRUE(again.isKnown(QStringLiteral("VELMORA")));
}

TEST_F(Dictionary, MissingWordTablesAreReported)
{
    // A folder without tables must fail at once; a dictionary that opened empty would call every
    // word misspelt.
    EXPECT_THROW(WordDictionary(folder(QStringLiteral("empty"))), TableError);
}

class Session : public Dictionary {
protected:
    // Made on first use, because the tables are written in SetUp, after the fixture's members are
    // constructed. Sessions in the same test share it.
    WordDictionary& words()
    {
        if (!words_)
            words_ = std::make_unique<WordDictionary>(pv().doclocation);
        return *words_;
    }

private:
    std::unique_ptr<WordDictionary> words_;
};

TEST_F(Session, StopsOnEachUnknownWordInTurn)
{
    SpellSession session(QStringLiteral("The drvier checkd the MOT on 12/03/2024."), words());
    ASSERT_FALSE(session.atEnd());
    EXPECT_EQ(session.word(), QStringLiteral("drvier"));
    // "The " takes positions 0 to 3, so the word starts at 4 and is 6 characters long.
    EXPECT_EQ(session.span(), (WordSpan{4, 6}));
    EXPECT_THAT(session.suggestions(), ElementsAre("driver", "driver's"));
    session.change(QStringLiteral("driver"));
    EXPECT_EQ(session.word(), QStringLiteral("checkd"));
    session.change(QStringLiteral("checked"));
    EXPECT_TRUE(session.atEnd());
    EXPECT_EQ(session.text(), QStringLiteral("The driver checked the MOT on 12/03/2024."));
}

TEST_F(Session, ATextWithoutUnknownWordsIsCompleteAtOnce)
{
    // Empty text, tokens with digits such as 3rd, and capitals found through their lower case form
    // all leave nothing to stop on.
    for (const char* text : {"", "The driver's van.", "  12 3rd 2,000 ", "THE VAN WAS ON IT"}) {
        SpellSession session(QString::fromUtf8(text), words());
        EXPECT_TRUE(session.atEnd()) << text;
        EXPECT_EQ(session.text(), QString::fromUtf8(text));
    }
}

TEST_F(Session, IgnorePassesOneOccurrenceIgnoreAllEveryLaterOne)
{
    SpellSession session(QStringLiteral("teh van, teh tyre, Teh end, teh"), words());
    session.ignore();
    // The first teh at 0 was passed alone; the second one, after "teh van, ", starts at 9.
    EXPECT_EQ(session.span().start, 9);
    session.ignoreAll();
    // Ignore All matches the word as written.
    EXPECT_EQ(session.word(), QStringLiteral("Teh"));
    // Passing Teh and end finishes the text: the last teh was covered by Ignore All above.
    session.ignore();
    EXPECT_EQ(session.word(), QStringLiteral("end"));
    session.ignore();
    EXPECT_TRUE(session.atEnd());
    EXPECT_EQ(session.text(), QStringLiteral("teh van, teh tyre, Teh end, teh"));
}

TEST_F(Session, ChangeAllChangesTheLaterOccurrencesWithoutStopping)
{
    SpellSession session(QStringLiteral("teh van and teh tyre; tehn teh"), words());
    session.changeAll(QStringLiteral("the"));
    EXPECT_EQ(session.word(), QStringLiteral("tehn"));
    // An empty replacement takes out the word but not the spaces around it, hence the two spaces
    // in the result. The walk then changes the final teh without stopping; tehn was left alone
    // because whole words are compared.
    session.change(QString());
    EXPECT_TRUE(session.atEnd());
    EXPECT_EQ(session.text(), QStringLiteral("the van and the tyre;  the"));
}

TEST_F(Session, AddedWordIsNotStoppedOnAgainAndIsKnownToLaterChecks)
{
    SpellSession session(QStringLiteral("Velmora van: Velmora and zork"), words());
    EXPECT_EQ(session.word(), QStringLiteral("Velmora"));
    session.add();
    EXPECT_EQ(session.word(), QStringLiteral("zork"));

    // Opened while the first dictionary is still in use, so the added word must already have been
    // written to the table.
    WordDictionary later(pv().doclocation);
    SpellSession next(QStringLiteral("Velmora"), later);
    EXPECT_TRUE(next.atEnd());
}

TEST_F(Session, ReplacementsOfOtherLengthsKeepTheWalkInStep)
{
    // Each change shifts the words behind it. Putting "the driver" in place of xx adds 8
    // characters and moves b from 5 to 13; "it" for yyyyyy then pulls c back by 4.
    SpellSession session(QStringLiteral("a xx b yyyyyy c"), words());
    session.change(QStringLiteral("the driver"));
    EXPECT_EQ(session.word(), QStringLiteral("b"));
    session.change(QStringLiteral("van"));
    EXPECT_EQ(session.word(), QStringLiteral("yyyyyy"));
    session.change(QStringLiteral("it"));
    EXPECT_EQ(session.word(), QStringLiteral("c"));
    session.change(QStringLiteral("a"));
    EXPECT_EQ(session.text(), QStringLiteral("a the driver van it a"));
    EXPECT_TRUE(session.atEnd());
}

}  // namespace
}  // namespace velmora
