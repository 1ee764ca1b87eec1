/*
 * Tests the ScriptedUi test double, above all the failures it raises itself. A test fills queues
 * such as answers or folders; message() takes its answers from the front, and what is left is
 * reported by expectScriptUsed() or when the object is destroyed. EXPECT_NONFATAL_FAILURE catches
 * such a failure and checks its text, so that it does not fail the test. The leftover cases come
 * from one table, and three tests run on each row. tolerateUnscripted() and allowUnusedAnswers()
 * each switch off one half of the strictness.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "scripted_ui.h"

namespace velmora::test {
namespace {

// The scripted Ui fails a test that meets a message nobody scripted, or
// leaves scripted answers unused, and names what it was.

TEST(ScriptedUiStrict, AnUnscriptedMessageFailsNamingItsTextAndTitle)
{
    ScriptedUi scripted;
    // Starts as the opposite of the expected answer, so the No below must have come from
    // message().
    Answer answer = Answer::Yes;
    // The macro wants exactly one non-fatal failure that contains this text. Being non-fatal, it
    // lets message() go on and still return an answer.
    EXPECT_NONFATAL_FAILURE(answer = scripted.message(QStringLiteral("Delete it?"), QStringLiteral("Delete"),
                                                      Buttons::YesNo, Icon::Question),
                            "unscripted message \"Delete it?\" titled \"Delete\" (Yes/No)");
    EXPECT_EQ(answer, Answer::No);
    // An unscripted message is recorded too, along with the answer it was given.
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages[0].answer, Answer::No);
}

TEST(ScriptedUiStrict, AnUnscriptedQuestionWithOkAndCancelIsCancelledAndFails)
{
    ScriptedUi scripted;
    Answer answer = Answer::Ok;
    EXPECT_NONFATAL_FAILURE(answer = scripted.message(QStringLiteral("Try again?"), QStringLiteral("Locked"),
                                                      Buttons::OkCancel, Icon::Stop),
                            "unscripted message \"Try again?\" titled \"Locked\" (Ok/Cancel)");
    EXPECT_EQ(answer, Answer::Cancel);
}

// A message with the Ok button alone is scripted too, so no message passes unseen.
TEST(ScriptedUiStrict, AnUnscriptedOkMessageFailsNamingItsText)
{
    ScriptedUi scripted;
    // Cancel is not an answer a box with Ok alone can give, so the Ok below shows that message()
    // set it.
    Answer answer = Answer::Cancel;
    EXPECT_NONFATAL_FAILURE(
        answer = scripted.message(QStringLiteral("Saved"), QStringLiteral("Settings"), Buttons::Ok, Icon::Information),
        "unscripted message \"Saved\" titled \"Settings\" (Ok)");
    EXPECT_EQ(answer, Answer::Ok);
}

TEST(ScriptedUiStrict, AScriptedOkMessageIsRecorded)
{
    ScriptedUi scripted;
    // No macro wraps the calls here, so a failure raised by message(), or by the destructor at the
    // end, would fail this test.
    scripted.answers.push_back(Answer::Ok);
    EXPECT_EQ(scripted.message(QStringLiteral("Saved"), QStringLiteral("Ok"), Buttons::Ok, Icon::Information),
              Answer::Ok);
    EXPECT_EQ(scripted.lastMessage().text, QStringLiteral("Saved"));
}

TEST(ScriptedUiStrict, AnUnscriptedEditConflictFailsNamingItsText)
{
    ScriptedUi scripted;
    ConflictChoice choice = ConflictChoice::KeepMine;
    EXPECT_NONFATAL_FAILURE(
        choice = scripted.editConflict(QStringLiteral("Changed by another user"), QStringLiteral("Save")),
        "unscripted edit conflict \"Changed by another user\" titled \"Save\"");
    // The fallback is the same choice that Esc gives in the Qt conflict box.
    EXPECT_EQ(choice, ConflictChoice::BackToEditing);
}

// One kind of scripted item left over, and how the failure names it.
struct Leftover {
    // Also becomes part of the test's name, once its blanks are replaced.
    const char* name;
    // Fills one queue of the ScriptedUi it is given and leaves the others empty, so that a single
    // failure is due.
    std::function<void(ScriptedUi&)> script;
    const char* failure;
};
void PrintTo(const Leftover& c, std::ostream* os) { *os << c.name; }

class ScriptedUiLeftover : public ::testing::TestWithParam<Leftover> {};

TEST_P(ScriptedUiLeftover, FailsTheTestWhenTheScriptedUiEnds)
{
    // The inner block makes the destructor run within the macro's statement. The failure is raised
    // at its closing brace; without the block it would come after the macro had stopped catching.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi scripted;
            GetParam().script(scripted);
        },
        GetParam().failure);
}

TEST_P(ScriptedUiLeftover, FailsAnExplicitCheckOnceAndNotAgainAtTheEnd)
{
    ScriptedUi scripted;
    GetParam().script(scripted);
    // The destructor runs after the macro has ended, so a second report of the same item there
    // would fail the test for real.
    EXPECT_NONFATAL_FAILURE(scripted.expectScriptUsed(), GetParam().failure);
}

TEST_P(ScriptedUiLeftover, IsAllowedWhenTheTestSaysSo)
{
    ScriptedUi scripted;
    // Nothing is caught in this test: the item is left over on purpose, and the destructor has to
    // stay silent about it.
    scripted.allowUnusedAnswers();
    GetParam().script(scripted);
}

// One row for each queue, with the leftover item spelled out in the failure: TakeTheirs reads Take
// Theirs, and paths stand in quotes. A std::nullopt among the printers is a scripted cancel, and
// it has to be used up like a real choice.
INSTANTIATE_TEST_SUITE_P(
    Queues, ScriptedUiLeftover,
    ::testing::Values(Leftover{"answer", [](ScriptedUi& s) { s.answers = {Answer::Yes}; },
                               "the scripted answer Yes was never asked for"},
                      Leftover{"conflict choice",
                               [](ScriptedUi& s) { s.conflictChoices = {ConflictChoice::TakeTheirs}; },
                               "the scripted conflict choice Take Theirs was never asked for"},
                      Leftover{"folder", [](ScriptedUi& s) { s.folders = {QStringLiteral("/srv/fleet/")}; },
                               "the scripted folder \"/srv/fleet/\" was never asked for"},
                      Leftover{"file", [](ScriptedUi& s) { s.files = {QStringLiteral("/tmp/a.zip")}; },
                               "the scripted file \"/tmp/a.zip\" was never asked for"},
                      Leftover{"file to write",
                               [](ScriptedUi& s) { s.saveFiles = {QStringLiteral("/tmp/renewals.ics")}; },
                               "the scripted file to write \"/tmp/renewals.ics\" was never asked for"},
                      Leftover{"printer", [](ScriptedUi& s) { s.printers = {std::nullopt}; },
                               "the scripted printer choice (cancel) was never asked for"}),
    [](const auto& param) {
        std::string name = param.param.name;
        // GoogleTest accepts letters, digits and underscores in a parameter's name, so conflict
        // choice becomes conflict_choice.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(ScriptedUiStrict, ScriptedAnswersAreGivenInOrderAndLeaveNothingToReport)
{
    ScriptedUi scripted;
    // The two answers differ so that the order shows: taken from the back, the first message would
    // get Ok instead of Yes.
    scripted.answers = {Answer::Yes, Answer::Ok};
    EXPECT_EQ(scripted.message(QStringLiteral("Go on?"), QStringLiteral("Ask"), Buttons::YesNo, Icon::Question),
              Answer::Yes);
    EXPECT_EQ(scripted.message(QStringLiteral("Done"), QStringLiteral("Tell"), Buttons::Ok, Icon::Information),
              Answer::Ok);
    // The empty queue is also what keeps the destructor silent at the end.
    EXPECT_TRUE(scripted.answers.empty());
}

// A test that means to ignore messages gets the harmless answer to each.
TEST(ScriptedUiStrict, ToleratedUnscriptedMessagesGetTheHarmlessAnswer)
{
    ScriptedUi scripted;
    scripted.tolerateUnscripted();
    EXPECT_EQ(scripted.message(QStringLiteral("a"), QStringLiteral("t"), Buttons::Ok, Icon::None), Answer::Ok);
    EXPECT_EQ(scripted.message(QStringLiteral("b"), QStringLiteral("t"), Buttons::OkCancel, Icon::None),
              Answer::Cancel);
    EXPECT_EQ(scripted.message(QStringLiteral("c"), QStringLiteral("t"), Buttons::YesNo, Icon::None), Answer::No);
    EXPECT_EQ(scripted.editConflict(QStringLiteral("d"), QStringLiteral("t")), ConflictChoice::BackToEditing);
    // Three and not four: the edit conflict is answered but not recorded among the messages.
    EXPECT_EQ(scripted.messages.size(), 3);
}

}  // namespace
}  // namespace velmora::test
