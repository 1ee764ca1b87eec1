/*
 * Checks the path from a control's text through the spell checker and back. The fixture scripts
 * the checker's answer and records the text it was given; spellCheckControl is then called
 * directly or through a button made by makeSpellCheckButton. A result goes into the control only
 * if the checker returned true and the text differs, and the control then takes the focus. Each
 * test parks the focus or sets the text beforehand so that a missing or unwanted change can be
 * seen.
 */
#include <QToolButton>

#include <gmock/gmock.h>

#include "edit_menu_fixture.h"
#include "program_variables.h"
#include "scripted_ui.h"
#include "spell_check_hook.h"
#include "text_control.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SpellCheckHook : public test::EditWindowTest {
protected:
    void SetUp() override
    {
        EditWindowTest::SetUp();
        resetProgramVariables();
        activate();
    }

    // The spell checker answers with answer and hands back handedBack.
    void checkerAnswers(bool answer, const QString& handedBack)
    {
        // answer and handedBack are captured by value because the checker runs after this function
        // has returned. The incoming text is recorded before it is overwritten through the
        // reference.
        scripted.spellChecker = [answer, handedBack, this](QString& text, const QString&) {
            received << text;
            text = handedBack;
            return answer;
        };
    }

    test::ScriptedUi scripted;
    QStringList received;
};

TEST_F(SpellCheckHook, ACheckedAndChangedValueGoesIntoTheControlWhichTakesTheFocus)
{
    // The list's type is spelled out because the three controls have different pointer types, from
    // which a common type would not be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{line, memo, rich}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Without this the second round would find two recorded texts and fail the comparison with
        // a single one.
        received.clear();
        TextControl::of(control).setText(QStringLiteral("The drvier"));
        focus(button);
        checkerAnswers(true, QStringLiteral("The driver"));
        spellCheckControl(control, QStringLiteral("Checking Spelling 'X'"));
        EXPECT_THAT(received, ElementsAre("The drvier"));
        EXPECT_EQ(TextControl::of(control).text(), QStringLiteral("The driver"));
        EXPECT_EQ(QApplication::focusWidget(), control);
    }
}

TEST_F(SpellCheckHook, NothingChangesUnlessTheCheckIsToBeUsedAndChangedTheValue)
{
    struct Case {
        const char* name;
        bool answer;
        QString handedBack;
    };
    // Each case breaks one half of the condition: the first is accepted but hands back "The van"
    // unchanged, the second hands back "The VAN" but is not accepted. In both the text stays and
    // the focus remains on line.
    for (const Case& c : {Case{"used, unchanged", true, QStringLiteral("The van")},
                          Case{"not used, changed", false, QStringLiteral("The VAN")}}) {
        SCOPED_TRACE(c.name);
        memo->setPlainText(QStringLiteral("The van"));
        focus(line);
        checkerAnswers(c.answer, c.handedBack);
        spellCheckControl(memo, QStringLiteral("Checking Spelling 'Edit1'"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("The van"));
        EXPECT_EQ(QApplication::focusWidget(), line);
    }
}

TEST_F(SpellCheckHook, TheCaptionIsSetBeforeTheSpellCheckerIsCalled)
{
    QString captionSeen;
    scripted.spellChecker = [&](QString&, const QString&) {
        // The caption is read during the call, since a look afterwards could not tell whether it
        // was set before or after the checker ran.
        captionSeen = pv().ccaption;
        return false;
    };
    spellCheckControl(line, shortcutMenuSpellCaption(line));
    EXPECT_EQ(captionSeen, QStringLiteral("Checking Spelling 'Text1'"));
    EXPECT_THAT(scripted.spellCaptions, ElementsAre("Checking Spelling 'Text1'"));
}

TEST_F(SpellCheckHook, SpellCheckButtonsCaptionTheBoxTheyServe)
{
    checkerAnswers(true, QStringLiteral("Points on licence"));
    rich->setPlainText(QStringLiteral("Points on lisence"));
    // The button is given the window as its parent, which owns it, so the test does not delete it.
    QToolButton* comments = makeSpellCheckButton(memo, QStringLiteral("Comments"), &window);
    QToolButton* convictions = makeSpellCheckButton(rich, QStringLiteral("Convictions"), &window);
    EXPECT_FALSE(comments->icon().isNull());
    comments->click();
    convictions->click();
    EXPECT_THAT(scripted.spellCaptions,
                ElementsAre("Checking Spelling in 'Comments'", "Checking Spelling in 'Convictions'"));
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("Points on licence"));
}

TEST_F(SpellCheckHook, ASpellCheckButtonOfAReadOnlyOrDisabledBoxDoesNothing)
{
    // The checker would accept and replace any text it got, so unchanged boxes and an empty
    // caption list together show that it was not called.
    checkerAnswers(true, QStringLiteral("changed"));
    memo->setPlainText(QStringLiteral("teh"));
    memo->setReadOnly(true);
    rich->setPlainText(QStringLiteral("teh"));
    rich->setEnabled(false);
    makeSpellCheckButton(memo, QStringLiteral("Comments"), &window)->click();
    makeSpellCheckButton(rich, QStringLiteral("Convictions"), &window)->click();
    EXPECT_THAT(scripted.spellCaptions, IsEmpty());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("teh"));
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("teh"));
}

}  // namespace
}  // namespace velmora
