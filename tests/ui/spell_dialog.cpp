/*
 * Tests the spell checking dialog in two ways. Some tests build a session and a dialog directly,
 * press its buttons and read the session's word and text. The others call runSpellChecker(), which
 * blocks while its dialog is up, so a timer-driven helper has to be set up beforehand to press the
 * buttons from inside that call. Small word tables written before the test decide which words are
 * unknown and what is suggested for them.
 */
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gmock/gmock.h>

#include <functional>

#include "spell_checker.h"
#include "spell_checker_dialog.h"
#include "spell_checker_dictionary.h"
#include "spell_checker_session.h"
#include "spell_fixture.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

QStringList itemsOf(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

void press(QDialog& dialog, const char* button)
{
    auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
    // Leaves only press() when the button is missing; the streamed name tells which one it was.
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// Acts on the spell checker's dialog once it is shown modally; the action
// must close it. A dialog that never comes, or stays open, fails the test
// and is rejected, as is any other modal window.
class ModalDriver : public QObject {
public:
    explicit ModalDriver(std::function<void(QDialog&)> act) : act_(std::move(act))
    {
        // Timers still fire in the event loop of a modal dialog, so polling reaches a dialog while
        // the test itself is blocked in the call that opened it.
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }
    ~ModalDriver() override
    {
        // The driver is declared before the check starts and destroyed at the end of the test, so
        // by now the dialog has had its chance to appear.
        if (!acted_)
            ADD_FAILURE() << "the spell checker's dialog was not shown";
    }

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == QStringLiteral("SPELLCHECK") && !acted_) {
            // Set before the action runs: if the dialog is still up at a later poll, the branch
            // below reports it and rejects it, which frees the blocked test.
            acted_ = true;
            act_(*dialog);
        } else if (dialog) {
            ADD_FAILURE() << "unexpected modal window " << dialog->objectName().toStdString();
            dialog->reject();
        } else if (++polls_ > 1000) {
            // polls_ counts the polls that found no modal dialog. At 10 ms each, the driver gives
            // up after about ten seconds.
            timer_.stop();
        }
    }

    std::function<void(QDialog&)> act_;
    QTimer timer_;
    bool acted_ = false;
    int polls_ = 0;
};

// The entries are lower case, yet "The" at the start of a sentence is accepted. driver and
// driver's are both here so that "drvier" gets two suggestions.
const QStringList kMain{"the", "driver", "driver's", "checked", "van", "and", "was", "tyre", "it"};

class SpellDialog : public test::WordTablesTest {
protected:
    void SetUp() override
    {
        WordTablesTest::SetUp();
        writeWords(kMain, {QStringLiteral("MOT")});
    }
};

TEST_F(SpellDialog, ShowsTheUnknownWordWithItsSuggestionsAndTheCaption)
{
    WordDictionary words(pv().doclocation);
    SpellSession session(QStringLiteral("The MOT was chekced."), words);
    SpellCheckDialog dialog(session, QStringLiteral("Checking Spelling 'Text1'"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("SPELLCHECK"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Checking Spelling 'Text1'"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("word"))->text(), QStringLiteral("chekced"));
    EXPECT_THAT(itemsOf(dialog.suggestionList()), ElementsAre("checked"));
    EXPECT_EQ(dialog.changeToBox()->text(), QStringLiteral("checked"));

    // This was the one unknown word, so changing it ends the walk and the dialog closes as
    // accepted.
    press(dialog, "change");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(session.text(), QStringLiteral("The MOT was checked."));
}

TEST_F(SpellDialog, AWordWithoutSuggestionsIsOfferedUnchanged)
{
    WordDictionary words(pv().doclocation);
    SpellSession session(QStringLiteral("the qqq"), words);
    // With no caption given, the dialog must still show a title of its own.
    SpellCheckDialog dialog(session, {});
    EXPECT_EQ(dialog.suggestionList()->count(), 0);
    EXPECT_EQ(dialog.changeToBox()->text(), QStringLiteral("qqq"));
    EXPECT_FALSE(dialog.windowTitle().isEmpty());
}

TEST_F(SpellDialog, ButtonsApplyTheirChoiceToTheWalk)
{
    WordDictionary words(pv().doclocation);
    // The walk stops at teh, Velmora, zork and drvier. Change all settles both teh and ignore all
    // both zork, so the second ones are not offered again.
    SpellSession session(QStringLiteral("teh van, teh tyre, Velmora, zork, zork, drvier"), words);
    SpellCheckDialog dialog(session, {});

    // Typed in, so the replacement does not depend on which suggestion comes first.
    dialog.changeToBox()->setText(QStringLiteral("the"));
    press(dialog, "changeAll");
    EXPECT_EQ(session.word(), QStringLiteral("Velmora"));
    press(dialog, "add");
    EXPECT_EQ(session.word(), QStringLiteral("zork"));
    press(dialog, "ignoreAll");
    EXPECT_EQ(session.word(), QStringLiteral("drvier"));
    // Picking a suggestion puts it into the change box.
    dialog.suggestionList()->setCurrentRow(1);
    EXPECT_EQ(dialog.changeToBox()->text(), QStringLiteral("driver's"));
    dialog.suggestionList()->setCurrentRow(0);
    press(dialog, "change");

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(session.text(), QStringLiteral("the van, the tyre, Velmora, zork, zork, driver"));
    // A new dictionary reads the folder again, so the added word must have been stored there and
    // not just kept in memory by words.
    EXPECT_TRUE(WordDictionary(pv().doclocation).isKnown(QStringLiteral("Velmora")));
}

TEST_F(SpellDialog, CancelLeavesTheTextAndReportsTheCheckAsNotDone)
{
    QString text = QStringLiteral("The drvier checkd it");
    QString shownTitle;
    ModalDriver driver([&](QDialog& dialog) {
        shownTitle = dialog.windowTitle();
        // Moves on from drvier to checkd, so the dialog is still open for Cancel.
        press(dialog, "change");  // a change made before Cancel is dropped too
        press(dialog, "cancel");
    });
    EXPECT_FALSE(runSpellChecker(text, QStringLiteral("Checking Spelling in 'Comments'")));
    EXPECT_EQ(text, QStringLiteral("The drvier checkd it"));
    EXPECT_EQ(shownTitle, QStringLiteral("Checking Spelling in 'Comments'"));
}

TEST_F(SpellDialog, ACompletedCheckHandsBackTheChangedText)
{
    QString text = QStringLiteral("The drvier checkd it");
    ModalDriver driver([&](QDialog& dialog) {
        // One press for each unknown word; the second one ends the walk and closes the dialog.
        press(dialog, "change");
        press(dialog, "change");
    });
    EXPECT_TRUE(runSpellChecker(text, QStringLiteral("Checking Spelling 'Text1'")));
    EXPECT_EQ(text, QStringLiteral("The driver checked it"));
}

TEST_F(SpellDialog, ATextWithoutUnknownWordsCompletesWithoutADialog)
{
    // The possessive is in the main table and MOT in the other list, while the number must not
    // count as an unknown word.
    QString text = QStringLiteral("The driver's van and the MOT, 2024.");
    int modals = 0;
    QTimer guard;
    // ModalDriver would fail the test for not seeing a dialog. This guard counts one instead and
    // closes it, so that a wrong dialog cannot block the test for ever.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* modal = QApplication::activeModalWidget()) {
            ++modals;
            modal->close();
        }
    });
    guard.start(10);
    EXPECT_TRUE(runSpellChecker(text, QStringLiteral("Checking Spelling 'Text1'")));
    EXPECT_EQ(text, QStringLiteral("The driver's van and the MOT, 2024."));
    EXPECT_EQ(modals, 0);
}

// Adds no words of its own, unlike SpellDialog, so the check has to provide the tables.
class SpellCheckerFirstUse : public test::WordTablesTest {};

TEST_F(SpellCheckerFirstUse, MissingWordTablesAreWrittenBeforeTheCheck)
{
    QString text = QStringLiteral("The colour of the tyres at the MOT");
    // Words such as colour and tyres are not in the small list above, so completing here relies on
    // the tables written during the call.
    EXPECT_TRUE(runSpellChecker(text, {}));
    for (const QString& name : wordTableNames())
        EXPECT_FALSE(findWordTable(pv().doclocation, name).isEmpty()) << name.toStdString();
}

}  // namespace
}  // namespace velmora
