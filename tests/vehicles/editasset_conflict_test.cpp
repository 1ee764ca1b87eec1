/*
 * Checks what saving an open Edit Vehicle screen does when the same record has been changed or
 * deleted in the meantime by another process. The fixture stores two vehicles, points pv().assetno
 * at the second and starts a peer that has the table open as well. Each scenario then keeps one
 * order: construct the screen so that it reads the record, write or delete through the peer, queue
 * the answer in ui.conflictChoices, and call save(). Results are read from the dialog result, the
 * questions recorded in ui.conflicts, the text boxes and the stored records.
 */
#include <QPushButton>

#include <gtest/gtest.h>

#include "editasset.h"
#include "peer_process.h"
#include "vehicle_entry_fixture.h"
#include "widgets_edit_box.h"

namespace velmora::test {
namespace {

// Edit Vehicle open on vehicle 2 while a second process, another
// workstation, writes the same VELASSET.
class EditassetConflictTest : public VehicleEntryTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because addVehicle() and pv() below rely on it.
        VehicleEntryTest::SetUp();
        addVehicle({{"CODE", "         1"}, {"REGNO", "AB12 CDE"}});
        edited = addVehicle({{"CODE", "         2"},
                             {"REGNO", "XY99 ZZZ"},
                             {"MANUFACT", "VAUXHALL"},
                             {"MODEL", "ASTRA"},
                             {"POWERTYPE", "DIESEL"},
                             {"CARTYPE", "VAN"},
                             {"NEXTMOT", QDate(2025, 3, 4)},
                             {"MILEAGE", 45000}});
        pv().assetno = QStringLiteral("         2");
        peer = std::make_unique<PeerProcess>(QStringLiteral(TABLE_PEER_PATH));
        ASSERT_TRUE(peer->started());
        // Waiting for "ready" makes sure the peer has the table open before a test sends its first
        // write. A fatal failure here makes GoogleTest skip the test body, though TearDown still
        // runs.
        ASSERT_EQ(peer->send(QStringLiteral("open %1 VELASSET shared").arg(pv().datalocation)),
                  QStringLiteral("ready"));
    }
    void TearDown() override
    {
        // The peer goes before the base tear-down, so it no longer has the table open when the
        // fixture cleans up. If SetUp failed early the pointer is null and reset() does nothing.
        peer.reset();
        VehicleEntryTest::TearDown();
    }

    // The other workstation's writes to vehicle 2.
    void otherWrites(const char* field, const char* value)
    {
        // The value comes last in the command because it may contain spaces: with edited at 2, a
        // call could send "replace 2 REGNO NEW 1". Waiting for "ok" puts the write before whatever
        // the test does next.
        ASSERT_EQ(
            peer->send(QStringLiteral("replace %1 %2 %3").arg(edited).arg(QLatin1String(field), QLatin1String(value))),
            QStringLiteral("ok"));
    }
    void otherDeletes() { ASSERT_EQ(peer->send(QStringLiteral("delete %1").arg(edited)), QStringLiteral("ok")); }

    // Vehicle 2 as stored now, when it is there.
    std::optional<Record> vehicleTwo() const
    {
        // The search goes by CODE, not record number, since a vehicle that is saved again after a
        // deletion gets a different number. Callers that dereference the result directly rely on
        // the vehicle being there.
        for (const Record& r : stored()) {
            if (r.text(QStringLiteral("CODE")) == QStringLiteral("         2"))
                return r;
        }
        return std::nullopt;
    }

    std::unique_ptr<PeerProcess> peer;
    // Record number of vehicle 2, used to address it in peer commands. It must be updated whenever
    // the vehicle is added again.
    qint64 edited = 0;
};

TEST_F(EditassetConflictTest, AChangeToAFieldTheScreenDoesNotWriteIsKeptWithoutAQuestion)
{
    EDITASSET screen;
    screen.textBox(QStringLiteral("MODEL"))->setText(QStringLiteral("ZAFIRA"));
    otherWrites("NEXTMOT", "2026-05-06");  // what the roll-up writes after an event is saved
    otherWrites("MILEAGE", "47000");
    screen.save();
    EXPECT_TRUE(ui.conflicts.isEmpty());
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    const Record stored = *vehicleTwo();
    EXPECT_EQ(trimRight(stored.text(QStringLiteral("MODEL"))), QStringLiteral("ZAFIRA"));
    EXPECT_EQ(stored.date(QStringLiteral("NEXTMOT")), QDate(2026, 5, 6));
    EXPECT_EQ(stored.number(QStringLiteral("MILEAGE")), 47000);
}

TEST_F(EditassetConflictTest, EachChoiceOverAVehicleChangedOrRenumberedElsewhere)
{
    struct Case {
        // The field the peer changes, the value it writes, and the label under which the conflict
        // message shows that field.
        const char* field;
        const char* theirs;
        const char* caption;
        ConflictChoice choice;
    };
    const Case cases[] = {
        {"MODEL", "CORSA", "Model", ConflictChoice::KeepMine},
        {"MODEL", "CORSA", "Model", ConflictChoice::TakeTheirs},
        {"MODEL", "CORSA", "Model", ConflictChoice::BackToEditing},
        {"REGNO", "NEW 1", "Vehicle Registration No.", ConflictChoice::KeepMine},
        {"REGNO", "NEW 1", "Vehicle Registration No.", ConflictChoice::TakeTheirs},
        {"REGNO", "NEW 1", "Vehicle Registration No.", ConflictChoice::BackToEditing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(int(c.choice)));
        // Earlier cases leave their results behind, such as OPEL after KeepMine, so the three
        // fields are put back before the screen opens and reads them.
        otherWrites("MANUFACT", "VAUXHALL");
        otherWrites("MODEL", "ASTRA");
        otherWrites("REGNO", "XY99 ZZZ");
        ui.conflicts.clear();
        EDITASSET screen;
        screen.textBox(QStringLiteral("MANUFACT"))->setText(QStringLiteral("OPEL"));
        otherWrites(c.field, c.theirs);
        // Taken after the peer's write, so any later difference can come only from save().
        const QVector<Record> before = stored();

        ui.conflictChoices = {c.choice};
        screen.save();
        ASSERT_EQ(ui.conflicts.size(), 1);
        EXPECT_EQ(ui.conflicts[0].title, QStringLiteral("Edit Vehicle"));
        EXPECT_TRUE(ui.conflicts[0].text.contains(
            QStringLiteral("Stored now:\n    %1: %2\n").arg(QLatin1String(c.caption), QLatin1String(c.theirs))))
            << ui.conflicts[0].text.toStdString();
        const Record now = *vehicleTwo();
        const QString field = QLatin1String(c.field);
        switch (c.choice) {
        case ConflictChoice::KeepMine:
            EXPECT_EQ(screen.result(), QDialog::Accepted);
            EXPECT_EQ(trimRight(now.text(QStringLiteral("MANUFACT"))), QStringLiteral("OPEL"));
            // KeepMine also restores the field the user never touched: the peer's CORSA goes back
            // to the ASTRA that the screen had read.
            EXPECT_EQ(trimRight(now.text(field)),
                      field == QLatin1String("MODEL") ? QStringLiteral("ASTRA") : QStringLiteral("XY99 ZZZ"));
            break;
        case ConflictChoice::TakeTheirs:
        case ConflictChoice::BackToEditing: {
            // Nothing written; the screen stays open, showing theirs or still
            // the user's entries.
            EXPECT_EQ(screen.result(), 0);
            const QVector<Record> after = stored();
            ASSERT_EQ(after.size(), before.size());
            for (qsizetype i = 0; i < after.size(); ++i)
                EXPECT_EQ(after[i].values(), before[i].values());
            const bool taken = c.choice == ConflictChoice::TakeTheirs;
            // TakeTheirs replaces the whole screen, so the user's OPEL is dropped even though the
            // peer changed a different field.
            EXPECT_EQ(screen.textBox(QStringLiteral("MANUFACT"))->text(),
                      taken ? QStringLiteral("VAUXHALL") : QStringLiteral("OPEL"));
            EXPECT_EQ(screen.textBox(field)->text(),
                      taken ? QLatin1String(c.theirs)
                            : (field == QLatin1String("MODEL") ? QStringLiteral("ASTRA") : QStringLiteral("XY99 ZZZ")));
            if (taken) {
                // Taken as read: a second Save writes without a question.
                ui.conflicts.clear();
                screen.save();
                EXPECT_TRUE(ui.conflicts.isEmpty());
                EXPECT_EQ(screen.result(), QDialog::Accepted);
            } else {
                // Asked again at the next Save, and nothing written before.
                ui.conflictChoices = {ConflictChoice::BackToEditing};
                screen.save();
                // The list was not cleared after the first save, so two entries mean one question
                // for each save.
                EXPECT_EQ(ui.conflicts.size(), 2);
                EXPECT_EQ(trimRight(vehicleTwo()->text(QStringLiteral("MANUFACT"))), QStringLiteral("VAUXHALL"));
            }
            break;
        }
        }
    }
}

TEST_F(EditassetConflictTest, EachChoiceOverAVehicleDeletedElsewhere)
{
    // KeepMine has to stay last. It stores vehicle 2 under a new record number, so a following
    // pass would skip the add below and delete by an outdated number in edited.
    for (const ConflictChoice choice :
         {ConflictChoice::BackToEditing, ConflictChoice::TakeTheirs, ConflictChoice::KeepMine}) {
        SCOPED_TRACE(int(choice));
        if (!vehicleTwo())
            edited = addVehicle({{"CODE", "         2"},
                                 {"REGNO", "XY99 ZZZ"},
                                 {"MANUFACT", "VAUXHALL"},
                                 {"MODEL", "ASTRA"},
                                 {"POWERTYPE", "DIESEL"},
                                 {"CARTYPE", "VAN"}});
        // The TakeTheirs pass empties this, and the next screen needs it to open on vehicle 2.
        pv().assetno = QStringLiteral("         2");
        ui.conflicts.clear();
        EDITASSET screen;
        screen.textBox(QStringLiteral("MODEL"))->setText(QStringLiteral("ZAFIRA"));
        otherDeletes();
        ui.conflictChoices = {choice};
        screen.save();
        ASSERT_EQ(ui.conflicts.size(), 1);
        EXPECT_TRUE(ui.conflicts[0].text.startsWith(
            QStringLiteral("Another user has deleted this record since you opened it.")));
        switch (choice) {
        case ConflictChoice::KeepMine: {
            EXPECT_EQ(screen.result(), QDialog::Accepted);
            const std::optional<Record> again = vehicleTwo();
            ASSERT_TRUE(again.has_value());
            // The vehicle comes back as a new record; the deleted one is not revived.
            EXPECT_NE(again->recno(), edited);
            EXPECT_EQ(trimRight(again->text(QStringLiteral("MODEL"))), QStringLiteral("ZAFIRA"));
            EXPECT_EQ(trimRight(again->text(QStringLiteral("REGNO"))), QStringLiteral("XY99 ZZZ"));
            break;
        }
        case ConflictChoice::TakeTheirs:
            EXPECT_EQ(screen.result(), QDialog::Rejected);
            // The selection is cleared too, so it no longer names a vehicle that is gone.
            EXPECT_TRUE(pv().assetno.isEmpty());
            EXPECT_FALSE(vehicleTwo().has_value());
            break;
        case ConflictChoice::BackToEditing:
            // QDialog::Rejected is also 0, so it is the ZAFIRA entry still in its box that sets
            // this outcome apart from TakeTheirs.
            EXPECT_EQ(screen.result(), 0);
            EXPECT_FALSE(vehicleTwo().has_value());
            EXPECT_EQ(screen.textBox(QStringLiteral("MODEL"))->text(), QStringLiteral("ZAFIRA"));
            break;
        }
    }
}

}  // namespace
}  // namespace velmora::test
