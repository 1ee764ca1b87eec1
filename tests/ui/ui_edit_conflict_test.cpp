/*
 * Tests saving an edited record that another user may have changed or deleted meanwhile. The
 * fixture keeps the field values the screen read, and guarded() supplies the callbacks with which
 * saveGuarded() opens a transaction, reads the record again and writes it. If the values differ,
 * the user is asked through the scripted interface, whose answers are queued in advance. The other
 * user is played by a second handle on the same table file. A last test checks the wording of the
 * conflict text by itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "edit_conflict.h"
#include "program_variables.h"
#include "scripted_ui.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"
#include "text_helpers.h"

namespace velmora::test {
namespace {

// One stored record that a screen read and edits; another user changes it
// (or deletes it) through a second handle before the screen saves.
class GuardedSaveTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        path = tablePath(folder(QStringLiteral("reg")), QStringLiteral("PARTS"));
        const TableDef def{QStringLiteral("PARTS"),
                           {{QStringLiteral("NAME"), FieldType::Character, 10},
                            {QStringLiteral("QTY"), FieldType::Numeric, 5},
                            {QStringLiteral("BIN"), FieldType::Character, 4},
                            {QStringLiteral("SEEN"), FieldType::Date}},
                           {}};
        // Closes the handle that created the file, so that the screen works through a handle
        // opened in the ordinary way.
        createTableFile(path, def).reset();
        mine = openTableFile(path);
        Record part = mine->blankRecord();
        part.set(QStringLiteral("NAME"), QStringLiteral("BOLT"));
        part.set(QStringLiteral("QTY"), 5);
        part.set(QStringLiteral("BIN"), QStringLiteral("A1"));
        mine->append(part);
        // Kept because the callbacks and the other user's handle must find this same record again.
        recno = mine->recno();
        // Taken from the table, not from part, so the later comparison is between values that were
        // both read back from the file.
        read = written(mine->record());
    }
    void TearDown() override
    {
        // The file lies in the folder of the base class, so it is closed before that class cleans
        // up.
        mine.reset();
        TempRootTest::TearDown();
    }

    // The screen writes NAME and QTY only.
    static StoredFields written(const Record& part)
    {
        // Limits the comparison to these two fields; a change to BIN or SEEN goes unnoticed on
        // purpose. Their order counts too: the tests read the quantity at index 1.
        return storedFields(part, {{QStringLiteral("NAME"), QStringLiteral("Part")},
                                   {QStringLiteral("QTY"), QStringLiteral("Quantity")}});
    }

    // Bundles the transaction, the second look, the write and whether a deleted record may be
    // written as a new one. The write stores NUT and 9 in place of BOLT and 5.
    GuardedWrite guarded(bool canWriteAnew = true)
    {
        return {
            [this](const std::function<void()>& work) { mine->inTransaction(work); },
            [this]() -> std::optional<StoredFields> {
                // A record that can no longer be reached is reported as no value, which is how a
                // deletion is told from a change.
                if (!mine->goRecord(recno))
                    return std::nullopt;
                return written(mine->record());
            },
            [this](bool anew) {
                // An existing record is written back from its current contents, so what others
                // stored in BIN and SEEN survives. A new one starts blank and is appended.
                Record part = anew ? mine->blankRecord() : mine->record();
                part.set(QStringLiteral("NAME"), QStringLiteral("NUT"));
                part.set(QStringLiteral("QTY"), 9);
                if (anew)
                    mine->append(part);
                else
                    mine->replace(part);
                ++writes;
                return true;
            },
            canWriteAnew,
        };
    }

    // Uses a handle of its own, closed on return, so the change comes from outside the screen's
    // handle, as with a second user.
    void otherUserWrites(const QString& field, const QVariant& value)
    {
        auto other = openTableFile(path);
        ASSERT_TRUE(other->goRecord(recno));
        other->replace(field, value);
    }
    void otherUserDeletes()
    {
        auto other = openTableFile(path);
        ASSERT_TRUE(other->goRecord(recno));
        other->deleteRecord();
    }
    // Reads through a fresh handle, to see what is in the file and not what mine may hold. A
    // record with NAME BOLT and QTY 5 becomes "BOLT/5"; the trimming removes the padding of the
    // field.
    QStringList storedNames() const
    {
        QStringList names;
        for (const Record& r : openTableFile(path)->rows())
            names << trimRight(r.text(QStringLiteral("NAME"))) + u'/' +
                         QString::number(r.number(QStringLiteral("QTY")));
        return names;
    }

    ScriptedUi ui;
    QString path;
    std::unique_ptr<Table> mine;
    qint64 recno = 0;
    StoredFields read;
    int writes = 0;
};

TEST_F(GuardedSaveTest, UnchangedRecordIsWrittenWithoutAQuestion)
{
    EXPECT_EQ(saveGuarded(guarded(), read, QStringLiteral("Edit Part")).result, GuardedSaveResult::Written);
    EXPECT_TRUE(ui.conflicts.isEmpty());
    EXPECT_EQ(storedNames(), QStringList{QStringLiteral("NUT/9")});
}

TEST_F(GuardedSaveTest, AChangeToAFieldTheScreenDoesNotWriteIsNoConflict)
{
    otherUserWrites(QStringLiteral("BIN"), QStringLiteral("Z9"));
    otherUserWrites(QStringLiteral("SEEN"), QDate(2026, 1, 2));
    EXPECT_EQ(saveGuarded(guarded(), read, QStringLiteral("Edit Part")).result, GuardedSaveResult::Written);
    EXPECT_TRUE(ui.conflicts.isEmpty());
    // The write set NAME and QTY in the record as it stood, so the other user's BIN is still
    // there.
    EXPECT_EQ(trimRight(openTableFile(path)->rows().front().text(QStringLiteral("BIN"))), QStringLiteral("Z9"));
}

TEST_F(GuardedSaveTest, EachChoiceOverAChangedRecord)
{
    struct Case {
        ConflictChoice choice;
        GuardedSaveResult result;
        QString stored;
    };
    const Case cases[] = {
        {ConflictChoice::KeepMine, GuardedSaveResult::Written, QStringLiteral("NUT/9")},
        {ConflictChoice::TakeTheirs, GuardedSaveResult::TakenTheirs, QStringLiteral("BOLT/7")},
        {ConflictChoice::BackToEditing, GuardedSaveResult::BackToEditing, QStringLiteral("BOLT/7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.choice));
        // Each case must start from BOLT/7. Keep Mine leaves NUT/9 behind, and without this line
        // the next question would list the name as changed as well.
        otherUserWrites(QStringLiteral("NAME"), QStringLiteral("BOLT"));
        otherUserWrites(QStringLiteral("QTY"), 7);
        // The list grows over the whole test, so it is emptied for the check that this case asked
        // exactly once.
        ui.conflicts.clear();
        ui.conflictChoices = {c.choice};
        const GuardedSaveOutcome outcome = saveGuarded(guarded(), read, QStringLiteral("Edit Part"));
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(storedNames(), QStringList{c.stored});
        ASSERT_EQ(ui.conflicts.size(), 1);
        EXPECT_EQ(ui.conflicts[0].title, QStringLiteral("Edit Part"));
        // Only what the other user changed is listed, with its stored value.
        EXPECT_TRUE(ui.conflicts[0].text.startsWith(
            QStringLiteral("Another user has changed this record since you opened it.\n\nStored now:\n"
                           "    Quantity: 7\n\nKeep Mine:")))
            << ui.conflicts[0].text.toStdString();
        ASSERT_TRUE(outcome.stored.has_value());
        // The outcome carries the other user's values, so it says 7 even where Keep Mine has since
        // stored 9.
        EXPECT_EQ(outcome.stored->at(1).value.toDouble(), 7);
    }
}

TEST_F(GuardedSaveTest, KeepMineAsksAgainWhenTheRecordChangesOnceMoreBeforeItIsWritten)
{
    otherUserWrites(QStringLiteral("QTY"), 7);
    // Two answers, since the same save has to ask twice.
    ui.conflictChoices = {ConflictChoice::KeepMine, ConflictChoice::KeepMine};
    // Counts transactions. The first finds 7 where 5 was read and leads to a question; the second
    // finds 8 instead of the 7 just shown and asks again; the third finds 8 unchanged and writes.
    int looks = 0;
    GuardedWrite racing = guarded();
    // A copy of the original callback, captured by value below. Calling racing.inTransaction from
    // its own replacement would never end.
    const auto plainTransaction = racing.inTransaction;
    racing.inTransaction = [&, plainTransaction](const std::function<void()>& work) {
        // Between the question and the second look, the other user writes again.
        if (++looks == 2)
            otherUserWrites(QStringLiteral("QTY"), 8);
        // Starts after the other user's write, which therefore does not fall inside the screen's
        // transaction.
        plainTransaction(work);
    };
    EXPECT_EQ(saveGuarded(racing, read, QStringLiteral("Edit Part")).result, GuardedSaveResult::Written);
    EXPECT_EQ(ui.conflicts.size(), 2);
    EXPECT_TRUE(ui.conflicts[1].text.contains(QStringLiteral("Quantity: 8")));
    // Neither of the rounds that ended in a question may have written anything.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(storedNames(), QStringList{QStringLiteral("NUT/9")});
}

TEST_F(GuardedSaveTest, EachChoiceOverADeletedRecord)
{
    struct Case {
        ConflictChoice choice;
        GuardedSaveResult result;
        QStringList stored;
    };
    const Case cases[] = {
        {ConflictChoice::KeepMine, GuardedSaveResult::Written, {QStringLiteral("NUT/9")}},
        {ConflictChoice::TakeTheirs, GuardedSaveResult::TakenTheirs, {}},
        {ConflictChoice::BackToEditing, GuardedSaveResult::BackToEditing, {}},
    };
    // Deleted once for all three cases: read and recno keep pointing at the old record, which
    // stays deleted whatever is chosen.
    otherUserDeletes();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.choice));
        ui.conflicts.clear();
        ui.conflictChoices = {c.choice};
        const GuardedSaveOutcome outcome = saveGuarded(guarded(), read, QStringLiteral("Edit Part"));
        EXPECT_EQ(outcome.result, c.result);
        // There are no stored values to hand back for a deleted record, even after Keep Mine has
        // written a new one.
        EXPECT_FALSE(outcome.stored.has_value());
        EXPECT_EQ(storedNames(), c.stored);
        ASSERT_EQ(ui.conflicts.size(), 1);
        EXPECT_TRUE(ui.conflicts[0].text.startsWith(
            QStringLiteral("Another user has deleted this record since you opened it.")));
        if (c.choice == ConflictChoice::KeepMine) {
            // The new record is not the old one: clear it for the next case.
            auto table = openTableFile(path);
            // The old record is deleted, so the one just added is the only record left to find.
            table->goTop();
            table->deleteRecord();
        }
    }
}

TEST_F(GuardedSaveTest, ADeletedRecordThatCannotBeWrittenAnewIsOnlyReported)
{
    // With no way to write the record anew there is nothing to choose, so a plain message is
    // shown, and it needs an ordinary answer.
    ui.answers.push_back(Answer::Ok);
    otherUserDeletes();
    const GuardedSaveOutcome outcome = saveGuarded(guarded(false), read, QStringLiteral("Edit Part"));
    EXPECT_EQ(outcome.result, GuardedSaveResult::TakenTheirs);
    EXPECT_TRUE(ui.conflicts.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Another user has deleted this record since you opened it."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Edit Part"));
    EXPECT_EQ(writes, 0);
}

TEST(EditConflictText, ShowsStoredValuesOnOneLineEachInTheRegistersDateOrder)
{
    // The date order is a program-wide setting, so it is set here and not taken from an earlier
    // test. Day first, 4 March 2024 reads 04/03/2024.
    pv().americanDates = false;
    const StoredFields read{{QStringLiteral("D"), QStringLiteral("Date"), QDate(2024, 1, 2)},
                            {QStringLiteral("C"), QStringLiteral("Comments"), QStringLiteral("old")},
                            {QStringLiteral("N"), QStringLiteral("Cost"), 10.0},
                            {QStringLiteral("T"), QStringLiteral("Title"), QStringLiteral("SAME")}};
    // Three fields differ and the title does not. The comment now has two lines, of which the text
    // shows the first and then dots, so that a field keeps to one line.
    const StoredFields now{{QStringLiteral("D"), QStringLiteral("Date"), QDate(2024, 3, 4)},
                           {QStringLiteral("C"), QStringLiteral("Comments"), QStringLiteral("first\nsecond")},
                           {QStringLiteral("N"), QStringLiteral("Cost"), 12.5},
                           {QStringLiteral("T"), QStringLiteral("Title"), QStringLiteral("SAME")}};
    const QString text = editConflictText(read, now);
    EXPECT_TRUE(text.contains(QStringLiteral("    Date: 04/03/2024\n    Comments: first ...\n    Cost: 12.5\n\n")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Title")));
}

}  // namespace
}  // namespace velmora::test
