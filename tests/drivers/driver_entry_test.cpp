/*
 * Tests the screen for adding and editing a driver by filling its boxes, clicking Save and reading
 * the stored rows back from the drivers table. An edit works on the record that is current in
 * veldrive when the screen is made, so those tests call goRecord() before open(). Messages and
 * conflict questions are answered from the scripted lists, which have to be filled before the
 * click on Save. A change by another user is played by deleting the record or writing to it after
 * the screen has loaded.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gmock/gmock.h>

#include "driver_entry.h"
#include "drivers_fixture.h"
#include "table_file.h"
#include "text_helpers.h"
#include "widgets_edit_box.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;

class DriverEntryTest : public DriversTest {
protected:
    // The new screen is built before the old one is destroyed by the assignment, so for a moment
    // both exist. A reference from an earlier call is dead afterwards, which is why the loops
    // below fetch a new one in each round.
    DriverEntryScreen& open(bool adding)
    {
        screen = std::make_unique<DriverEntryScreen>(*veldrive, adding);
        showActive(*screen);
        return *screen;
    }
    // The screen was given a reference to the table, and the base class closes that table, so the
    // screen has to go first.
    void TearDown() override
    {
        screen.reset();
        DriversTest::TearDown();
    }
    void save() { QTest::mouseClick(screen->saveButton(), Qt::LeftButton); }

    std::unique_ptr<DriverEntryScreen> screen;
};

TEST_F(DriverEntryTest, AddAndEditScreensHaveTheirNamesTitlesAndFocusOnTheName)
{
    for (bool adding : {true, false}) {
        DriverEntryScreen& s = open(adding);
        EXPECT_EQ(s.objectName(), adding ? QStringLiteral("ADDDRIVER") : QStringLiteral("EDITDRIVER"));
        EXPECT_EQ(s.windowTitle(), adding ? QStringLiteral("Add Driver") : QStringLiteral("Edit Driver"));
        EXPECT_EQ(s.titleLine()->text(), s.windowTitle());
        EXPECT_EQ(s.saveButton()->text(), QStringLiteral("&Save"));
        EXPECT_TRUE(s.nameBox()->hasFocus());
    }
}

TEST_F(DriverEntryTest, TypedNameAndLicenceBecomeCapitalsAndMemosStayAsTyped)
{
    DriverEntryScreen& s = open(true);
    QTest::keyClicks(s.nameBox(), QStringLiteral("o'brien 100% zo"));
    // The letter travels as the text of the event, without a key code of its own, so the box has
    // to take its capital from the text. The stored name ends in "ZOË", which shows that capitals
    // are not limited to plain ASCII letters.
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ë"));
    QApplication::sendEvent(s.nameBox(), &accented);
    s.licenceBox()->setFocus();
    QTest::keyClicks(s.licenceBox(), QStringLiteral("ab\"12"));
    // Quotes, a percent sign, a line break and an accented letter have to reach the table
    // unchanged, and these two boxes must not turn them into capitals.
    s.convictionsBox()->setPlainText(QStringLiteral("speeding \"twice\"\n50% over, façade"));
    s.commentsBox()->setPlainText(QStringLiteral("kept as typed"));
    save();
    EXPECT_TRUE(s.saved());
    EXPECT_TRUE(scripted.messages.isEmpty());
    EXPECT_THAT(column("NAMEREF"), ElementsAre(QStringLiteral("O'BRIEN 100% ZOË")));
    EXPECT_THAT(column("LICENCENO"), ElementsAre(QStringLiteral("AB\"12")));
    EXPECT_THAT(column("CONVICTS"), ElementsAre(QStringLiteral("speeding \"twice\"\n50% over, façade")));
    EXPECT_THAT(column("COMMENTS"), ElementsAre(QStringLiteral("kept as typed")));
}

TEST_F(DriverEntryTest, ALongPastedNameIsCutToThirtyCharacters)
{
    DriverEntryScreen& s = open(true);
    // Arrives in one piece, as a paste does, and not key by key. Of 45 small letters 30 capitals
    // are stored, so the cut and the change of case both apply to inserted text.
    s.nameBox()->insert(QString(45, u'x'));
    save();
    EXPECT_THAT(column("NAMEREF"), ElementsAre(QString(30, u'X')));
}

// One refused save: whether the screen adds or edits, the name put in the box and the message
// expected. When editing, the driver loaded is JONES.
struct Refusal {
    bool adding;
    const char* typed;
    const char* message;
};

class DriverEntryRefusalTest : public DriverEntryTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DriverEntryRefusalTest, SaveRefusesWritesNothingAndFocusesTheName)
{
    // Queued before Save, since the message asks for its answer while the click is still being
    // handled.
    scripted.answers.push_back(Answer::Ok);
    const Refusal& r = GetParam();
    addDriver({"SMITH"});
    // addDriver() returns the record number, and going there makes JONES the driver an edit loads.
    // SMITH is the other driver, whose name the duplicate cases run into.
    veldrive->goRecord(addDriver({"JONES", "L1"}));
    DriverEntryScreen& s = open(r.adding);
    s.nameBox()->setText(QString::fromLatin1(r.typed));
    // The name box has the focus from the start, so it is moved away here; otherwise the focus
    // check below would pass even if the refusal did nothing.
    s.licenceBox()->setFocus();
    s.licenceBox()->setText(QStringLiteral("CHANGED"));
    save();
    ASSERT_EQ(scripted.messages.size(), 1);
    expectMessage(scripted.messages[0], r.message, "Problem", Buttons::Ok);
    EXPECT_FALSE(s.saved());
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(s.nameBox()->hasFocus());
    // In name order JONES comes first with L1, then SMITH without a licence. Two values prove that
    // no row was added, and L1 that "CHANGED" was not written.
    EXPECT_THAT(column("LICENCENO"), ElementsAre(QStringLiteral("L1"), QString()));
}

// A name of blanks counts as empty. When editing, SMITH is refused because it belongs to a driver
// other than the one loaded.
INSTANTIATE_TEST_SUITE_P(Cases, DriverEntryRefusalTest,
                         ::testing::Values(Refusal{true, "", "You must complete the Driver Name"},
                                           Refusal{true, "   ", "You must complete the Driver Name"},
                                           Refusal{true, "SMITH", "That Driver already exists"},
                                           Refusal{false, "", "You must complete the Driver Name"},
                                           Refusal{false, "SMITH", "That Driver already exists"}));

TEST_F(DriverEntryTest, NamesDifferingOnlyInLengthDoNotClash)
{
    // SMITH is the beginning of SMITHSON, so a search that compared only the letters typed would
    // report a duplicate here.
    addDriver({"SMITHSON"});
    DriverEntryScreen& s = open(true);
    s.nameBox()->setText(QStringLiteral("SMITH"));
    save();
    EXPECT_TRUE(s.saved());
    EXPECT_THAT(column("NAMEREF"), ElementsAre(QStringLiteral("SMITH"), QStringLiteral("SMITHSON")));
}

TEST_F(DriverEntryTest, EditLoadsTheCurrentDriverAndAKeptNameSkipsTheDuplicateTest)
{
    addDriver({"ADAMS"});
    veldrive->goRecord(addDriver({"BROWN", "LIC 9", "one", "two"}));
    DriverEntryScreen& s = open(false);
    EXPECT_EQ(s.nameBox()->text(), QStringLiteral("BROWN"));
    EXPECT_EQ(s.licenceBox()->text(), QStringLiteral("LIC 9"));
    EXPECT_EQ(s.convictionsBox()->toPlainText(), QStringLiteral("one"));
    EXPECT_EQ(s.commentsBox()->toPlainText(), QStringLiteral("two"));
    // Only the comment changes. The name BROWN is in the table already, as this very record, so a
    // duplicate test that did not leave out the loaded driver would refuse the save.
    s.commentsBox()->setPlainText(QStringLiteral("three"));
    save();
    EXPECT_TRUE(s.saved());
    EXPECT_TRUE(scripted.messages.isEmpty());
    EXPECT_THAT(column("COMMENTS"), ElementsAre(QString(), QStringLiteral("three")));
}

TEST_F(DriverEntryTest, EditRenamesTheDriverLoaded)
{
    addDriver({"ADAMS"});
    veldrive->goRecord(addDriver({"BROWN"}));
    DriverEntryScreen& s = open(false);
    s.nameBox()->setText(QStringLiteral("CLARK"));
    save();
    EXPECT_TRUE(s.saved());
    // Still two rows, with ADAMS untouched: the new name went into the loaded record and was not
    // added as a third driver.
    EXPECT_THAT(column("NAMEREF"), ElementsAre(QStringLiteral("ADAMS"), QStringLiteral("CLARK")));
}

TEST_F(DriverEntryTest, EditOfADriverDeletedMeanwhileWritesNothingBeforeTheUserChooses)
{
    addDriver({"ADAMS"});
    // KeepMine has to come last. It stores CLARK, and a later round would then find that row as
    // well and no longer see ADAMS alone.
    for (const ConflictChoice choice :
         {ConflictChoice::BackToEditing, ConflictChoice::TakeTheirs, ConflictChoice::KeepMine}) {
        SCOPED_TRACE(int(choice));
        // Each round deletes its BROWN, so the next one needs a new record to open.
        veldrive->goRecord(addDriver({"BROWN"}));
        DriverEntryScreen& s = open(false);
        // Deleted after the screen has loaded it, so Save is the first moment at which the loss
        // can be noticed.
        veldrive->deleteRecord();
        s.nameBox()->setText(QStringLiteral("CLARK"));
        scripted.conflicts.clear();
        scripted.conflictChoices = {choice};
        save();
        ASSERT_EQ(scripted.conflicts.size(), 1);
        EXPECT_TRUE(scripted.conflicts[0].text.startsWith(
            QStringLiteral("Another user has deleted this record since you opened it.")));
        EXPECT_TRUE(scripted.messages.isEmpty());
        EXPECT_EQ(s.saved(), choice == ConflictChoice::KeepMine);
        // Taking theirs closes the screen unsaved, as the record it would show is gone. With a
        // record that was only changed, in the next test, the same choice leaves the screen open.
        EXPECT_EQ(s.isVisible(), choice == ConflictChoice::BackToEditing);
        if (choice == ConflictChoice::KeepMine)
            EXPECT_THAT(column("NAMEREF"), ElementsAre(QStringLiteral("ADAMS"), QStringLiteral("CLARK")));
        else
            EXPECT_THAT(column("NAMEREF"), ElementsAre(QStringLiteral("ADAMS")));
    }
}

TEST_F(DriverEntryTest, EachChoiceOverADriverChangedElsewhere)
{
    const qint64 brown = addDriver({"BROWN", "LIC1"});
    for (const ConflictChoice choice :
         {ConflictChoice::KeepMine, ConflictChoice::TakeTheirs, ConflictChoice::BackToEditing}) {
        SCOPED_TRACE(int(choice));
        // Puts the record back to what the screen is meant to load: the other user's LIC2 and,
        // after KeepMine, the stored convictions are left over from the round before.
        ASSERT_TRUE(veldrive->goRecord(brown));
        veldrive->replace(QStringLiteral("NAMEREF"), QStringLiteral("BROWN"));
        veldrive->replace(QStringLiteral("LICENCENO"), QStringLiteral("LIC1"));
        veldrive->replace(QStringLiteral("CONVICTS"), QString());
        DriverEntryScreen& s = open(false);
        {
            // A second table object plays the other user. It writes after the screen has read
            // LIC1, and the block closes it before Save.
            auto other = openInRegister(QStringLiteral("VELDRIVE"));
            ASSERT_TRUE(other->goRecord(brown));
            other->replace(QStringLiteral("LICENCENO"), QStringLiteral("LIC2"));
        }
        s.convictionsBox()->setPlainText(QStringLiteral("none"));
        scripted.conflicts.clear();
        scripted.conflictChoices = {choice};
        save();
        ASSERT_EQ(scripted.conflicts.size(), 1);
        EXPECT_TRUE(scripted.conflicts[0].text.contains(QStringLiteral("Stored now:\n    Licence No.: LIC2\n")));
        // Goes to the record again before reading it, so the checks below rest on the stored row
        // and not on wherever the save left the table.
        ASSERT_TRUE(veldrive->goRecord(brown));
        const Record stored = veldrive->record();
        switch (choice) {
        case ConflictChoice::KeepMine:
            EXPECT_TRUE(s.saved());
            // The licence box was not touched by this user, yet its old LIC1 replaces LIC2:
            // keeping mine writes the screen as a whole and not just the box that was changed.
            EXPECT_EQ(trimRight(stored.text(QStringLiteral("LICENCENO"))), QStringLiteral("LIC1"));
            EXPECT_EQ(stored.text(QStringLiteral("CONVICTS")), QStringLiteral("none"));
            break;
        case ConflictChoice::TakeTheirs:
            EXPECT_TRUE(s.isVisible());
            // The boxes are loaded again from the stored record, so LIC2 appears and the typed
            // "none" is dropped.
            EXPECT_EQ(s.licenceBox()->text(), QStringLiteral("LIC2"));
            EXPECT_TRUE(s.convictionsBox()->toPlainText().isEmpty());
            EXPECT_TRUE(stored.text(QStringLiteral("CONVICTS")).isEmpty());
            break;
        case ConflictChoice::BackToEditing:
            EXPECT_TRUE(s.isVisible());
            // Nothing is loaded and nothing is written: the box keeps the old licence while the
            // table holds the other user's.
            EXPECT_EQ(s.licenceBox()->text(), QStringLiteral("LIC1"));
            EXPECT_TRUE(stored.text(QStringLiteral("CONVICTS")).isEmpty());
            break;
        }
    }
}

TEST_F(DriverEntryTest, QuitWritesNothing)
{
    DriverEntryScreen& s = open(true);
    s.nameBox()->setText(QStringLiteral("GREEN"));
    QTest::keyClick(s.nameBox(), Qt::Key_Escape);
    EXPECT_FALSE(s.isVisible());
    EXPECT_FALSE(s.saved());
    EXPECT_TRUE(column("NAMEREF").isEmpty());
}

TEST_F(DriverEntryTest, SpellCheckButtonsNameTheirBoxAndTakeTheCorrection)
{
    DriverEntryScreen& s = open(true);
    // Stands in for the spelling dialog: it changes the text through the reference, and true
    // reports that the correction was accepted.
    scripted.spellChecker = [](QString& text, const QString&) {
        text = QStringLiteral("fixed");
        return true;
    };
    s.convictionsBox()->setPlainText(QStringLiteral("speling"));
    s.convictionsSpellButton()->click();
    s.commentsSpellButton()->click();
    // The comments box is empty and still gets its check, so two captions are expected, in the
    // order of the clicks.
    EXPECT_EQ(scripted.spellCaptions, (QStringList{QStringLiteral("Checking Spelling in 'Convictions'"),
                                                   QStringLiteral("Checking Spelling in 'Comments'")}));
    EXPECT_EQ(s.convictionsBox()->toPlainText(), QStringLiteral("fixed"));
    // The focus goes to the box whose text was checked last, not to the button that was clicked.
    EXPECT_TRUE(s.commentsBox()->hasFocus());
}

}  // namespace
}  // namespace velmora::test
