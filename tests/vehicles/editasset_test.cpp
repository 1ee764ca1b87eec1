/*
 * Runs the Edit Vehicle dialog against a register of three vehicles and checks what it shows,
 * stores and reports. The vehicle to edit travels in pv().assetno: each test sets that code or
 * keeps the fixture's, opens the screen, changes boxes by field name and calls save(), or drives
 * the dialog through showEditVehicle() with steps queued beforehand. Results are then read back
 * from the vehicle table, not from the screen. The ui object stands between screen and user:
 * answers and conflict choices have to be queued in it before save(), and the messages shown are
 * collected from it afterwards.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "editasset.h"
#include "modal_steps.h"
#include "vehicle_entry.h"
#include "vehicle_entry_fixture.h"
#include "widgets_buttons.h"
#include "widgets_edit_box.h"

namespace velmora {
namespace {

using test::Shown;

// Codes are right-aligned in ten characters, so vehicle 2 is nine blanks and a 2, and the tests
// compare them with the blanks kept. The edited vehicle lies between two others, so that a write
// landing on a neighbour shows up.
class EditassetTest : public test::VehicleEntryTest {
protected:
    void SetUp() override
    {
        VehicleEntryTest::SetUp();
        addVehicle({{"CODE", "         1"}, {"REGNO", "AB12 CDE"}});
        // DISPOSED is left out so that one date box has nothing to show. NEXTMOT, MILEAGE and
        // PHOTO are given values because the save test must find them unchanged although this
        // screen doesn't keep them.
        edited = addVehicle({{"CODE", "         2"},
                             {"REGNO", "XY99 ZZZ"},
                             {"MANUFACT", "VAUXHALL"},
                             {"MODEL", "ASTRA"},
                             {"VIN", "VIN2"},
                             {"SUPPLIER", "DEALER"},
                             {"POWERTYPE", "DIESEL"},
                             {"CARTYPE", "VAN"},
                             {"ORIGREGNO", "ORIG2"},
                             {"DATEREG", QDate(2019, 1, 2)},
                             {"FIRSTREG", QDate(2018, 3, 4)},
                             {"ACQUIRED", QDate(2018, 5, 6)},
                             {"SOLDTO", ""},
                             {"MJRSRVDIST", 20},
                             {"MJRSRVMNTH", 24},
                             {"MNRSRVDIST", 10},
                             {"MNRSRVMNTH", 12},
                             {"COMMENTS", "First line\nSecond"},
                             {"NEXTMOT", QDate(2025, 3, 4)},
                             {"MILEAGE", 45000},
                             {"PHOTO", QByteArray("picture")}});
        addVehicle({{"CODE", "         3"}, {"REGNO", "CD34"}});
        pv().assetno = QStringLiteral("         2");
    }

    // Finds the row by record number, so it still works after a test has changed the registration.
    // The check is an EXPECT because an ASSERT can't be used in a function that returns a value.
    Record editedRecord() const
    {
        auto table = vehicles();
        EXPECT_TRUE(table->goRecord(edited));
        return table->record();
    }

    // Record number of vehicle 2 as addVehicle() returned it, not its code.
    qint64 edited = 0;
};

TEST_F(EditassetTest, OpensOnTheVehicleInAssetno)
{
    EDITASSET screen;
    showActive(screen);
    // Stops the test here if no vehicle was loaded, since the lines below read the boxes that
    // belong to one.
    ASSERT_TRUE(screen.hasVehicle());
    EXPECT_EQ(screen.objectName(), QStringLiteral("EDITASSET"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Edit Vehicle"));
    EXPECT_EQ(screen.messageLabel()->text(), QStringLiteral("Enter Details and click on 'Save' to save details'"));
    EXPECT_EQ(screen.saveButton()->text(), QStringLiteral("&Save"));
    EXPECT_EQ(screen.focusWidget(), screen.regNoBox());
    EXPECT_TRUE(screen.regNoBox()->isEnabled());
    EXPECT_TRUE(screen.detailsPanel()->isVisible());
    EXPECT_EQ(screen.regNoBox()->text(), QStringLiteral("XY99 ZZZ"));
    EXPECT_EQ(screen.textBox(QStringLiteral("MANUFACT"))->text(), QStringLiteral("VAUXHALL"));
    EXPECT_EQ(screen.textBox(QStringLiteral("VIN"))->text(), QStringLiteral("VIN2"));
    EXPECT_EQ(screen.comboBox(QStringLiteral("POWERTYPE"))->currentText(), QStringLiteral("DIESEL"));
    EXPECT_EQ(screen.comboBox(QStringLiteral("CARTYPE"))->currentText(), QStringLiteral("VAN"));
    EXPECT_EQ(screen.dateField(QStringLiteral("FIRSTREG"))->box()->date(), QDate(2018, 3, 4));
    // 4 March 2018 is written day first here; the next test expects the same date as 03/04/2018.
    EXPECT_EQ(screen.dateField(QStringLiteral("FIRSTREG"))->box()->text(), QStringLiteral("04/03/2018"));
    EXPECT_TRUE(screen.dateField(QStringLiteral("DISPOSED"))->box()->date().isNull());
    EXPECT_EQ(screen.numberBox(QStringLiteral("MJRSRVMNTH"))->value(), 24);
    EXPECT_EQ(screen.commentsBox()->toPlainText(), QStringLiteral("First line\nSecond"));
}

TEST_F(EditassetTest, DatesFollowTheRegistersOrder)
{
    // Set before the screen is built. The screen is never shown in this test, so the text must
    // already be in the box after construction.
    pv().americanDates = true;
    EDITASSET screen;
    EXPECT_EQ(screen.dateField(QStringLiteral("FIRSTREG"))->box()->text(), QStringLiteral("03/04/2018"));
}

TEST_F(EditassetTest, SaveStoresTheScreenAndKeepsCodeAndOtherFields)
{
    EDITASSET screen;
    showActive(screen);
    // One box of each kind is changed: text, date, number and comments. DISPOSED and SOLDTO also
    // go from empty to filled, while MANUFACT is left alone and must come back as it was.
    screen.textBox(QStringLiteral("MODEL"))->setText(QStringLiteral("CORSA"));
    screen.dateField(QStringLiteral("DISPOSED"))->box()->setDate(QDate(2026, 1, 31));
    screen.textBox(QStringLiteral("SOLDTO"))->setText(QStringLiteral("AUCTION"));
    screen.numberBox(QStringLiteral("MNRSRVDIST"))->setValue(5);
    screen.commentsBox()->setPlainText(QStringLiteral("Sold"));
    screen.save();

    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    // A successful save leaves the code in place for the caller, whereas closing without saving
    // empties it.
    EXPECT_EQ(pv().assetno, QStringLiteral("         2"));
    const Record vehicle = editedRecord();
    EXPECT_EQ(vehicle.text(QStringLiteral("CODE")), QStringLiteral("         2"));
    // Trailing blanks are trimmed so that the comparison doesn't depend on padding in the stored
    // text.
    EXPECT_EQ(trimRight(vehicle.text(QStringLiteral("MODEL"))), QStringLiteral("CORSA"));
    EXPECT_EQ(trimRight(vehicle.text(QStringLiteral("MANUFACT"))), QStringLiteral("VAUXHALL"));
    EXPECT_EQ(vehicle.date(QStringLiteral("DISPOSED")), QDate(2026, 1, 31));
    EXPECT_EQ(trimRight(vehicle.text(QStringLiteral("SOLDTO"))), QStringLiteral("AUCTION"));
    EXPECT_EQ(vehicle.number(QStringLiteral("MNRSRVDIST")), 5);
    EXPECT_EQ(vehicle.text(QStringLiteral("COMMENTS")), QStringLiteral("Sold"));
    // Kept by the other screens, not this one.
    EXPECT_EQ(vehicle.date(QStringLiteral("NEXTMOT")), QDate(2025, 3, 4));
    EXPECT_EQ(vehicle.number(QStringLiteral("MILEAGE")), 45000);
    EXPECT_EQ(vehicle.bytes(QStringLiteral("PHOTO")), QByteArray("picture"));
    // Three numbers in the old order show that the save rewrote its own row, added none and left
    // both neighbours alone.
    EXPECT_EQ(storedTexts(QStringLiteral("REGNO")),
              (QStringList{QStringLiteral("AB12 CDE"), QStringLiteral("XY99 ZZZ"), QStringLiteral("CD34")}));
}

TEST_F(EditassetTest, RegistrationNumberMayNotBeAnotherVehiclesWhole)
{
    ui.answers.assign(2, Answer::Ok);  // one Ok for each message below
    // AB12 is the start of the stored AB12 CDE, and CD34 X begins with the stored CD34. Both must
    // be accepted, so a comparison by prefix in either direction fails here, and only an equal
    // number on another vehicle is refused.
    const struct {
        const char* regno;
        bool refused;
    } cases[] = {
        {"XY99 ZZZ", false},  // unchanged: not tested
        {"AB12 CDE", true},  {"CD34", true}, {"AB12", false},  // the beginning of another is no clash
        {"CD34 X", false},   {"", false},  // cleared
        {"NEW9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regno);
        // Messages add up across cases and the code may have been changed by the screen before, so
        // both are reset before each new screen is built.
        ui.messages.clear();
        pv().assetno = QStringLiteral("         2");
        EDITASSET screen;
        showActive(screen);
        const QStringList before = storedTexts(QStringLiteral("REGNO"));
        // A second field is changed along with the registration, so that a refusal can be seen to
        // hold back the whole record and not just REGNO.
        screen.textBox(QStringLiteral("MODEL"))->setText(QStringLiteral("CHANGED"));
        screen.regNoBox()->setText(QString::fromLatin1(c.regno));
        screen.save();
        if (c.refused) {
            EXPECT_EQ(shown(), one(QStringLiteral("The registration you have entered already exists."),
                                   QStringLiteral("Problem")));
            EXPECT_EQ(screen.focusWidget(), screen.regNoBox());
            // 0 is the result a QDialog starts with, so the refused save has not accepted the
            // dialog.
            EXPECT_EQ(screen.result(), 0);
            EXPECT_EQ(storedTexts(QStringLiteral("REGNO")), before);
            EXPECT_EQ(trimRight(editedRecord().text(QStringLiteral("MODEL"))), QStringLiteral("ASTRA"));
        } else {
            EXPECT_TRUE(ui.messages.isEmpty());
            EXPECT_EQ(screen.result(), QDialog::Accepted);
            EXPECT_EQ(trimRight(editedRecord().text(QStringLiteral("REGNO"))), QString::fromLatin1(c.regno));
            EXPECT_EQ(trimRight(editedRecord().text(QStringLiteral("MODEL"))), QStringLiteral("CHANGED"));
            // Put back for the next case.
            auto table = vehicles();
            // Without this the next case would start from the values just saved: after the first
            // case MODEL would be CHANGED, and the refused AB12 CDE case, which expects ASTRA,
            // would fail.
            table->goRecord(edited);
            table->replace(QStringLiteral("REGNO"), QStringLiteral("XY99 ZZZ"));
            table->replace(QStringLiteral("MODEL"), QStringLiteral("ASTRA"));
        }
    }
}

// Vehicles 1 and 2 both have an empty registration here, so a row looked up by that number could
// be the wrong one. The save must still reach vehicle 2, and CHANGED may appear in the second
// place only.
TEST_F(EditassetTest, AVehicleWithAnEmptyNumberIsStoredIntoItselfOnly)
{
    auto table = vehicles();
    table->goRecord(1);
    table->replace(QStringLiteral("REGNO"), QString());
    table->goRecord(edited);
    table->replace(QStringLiteral("REGNO"), QString());
    EDITASSET screen;
    screen.textBox(QStringLiteral("MODEL"))->setText(QStringLiteral("CHANGED"));
    screen.save();
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_EQ(storedTexts(QStringLiteral("CODE")), (QStringList{"         1", "         2", "         3"}));
    EXPECT_EQ(storedTexts(QStringLiteral("MODEL")), (QStringList{"", "CHANGED", ""}));
}

TEST_F(EditassetTest, VehicleDeletedElsewhereIsReportedAndNothingWrittenBeforeTheUserChooses)
{
    EDITASSET screen;
    showActive(screen);
    screen.textBox(QStringLiteral("MODEL"))->setText(QStringLiteral("CHANGED"));
    {
        auto other = vehicles();
        other->goRecord(edited);
        other->deleteRecord();
    }
    // Taken after the deletion and before save(), so the comparison at the end covers what save()
    // did and nothing else.
    const QVector<Record> before = stored();
    // The choice is queued before save(), which asks for it. Going back to editing has to leave
    // the screen open and the code in place.
    ui.conflictChoices = {ConflictChoice::BackToEditing};
    screen.save();
    ASSERT_EQ(ui.conflicts.size(), 1);
    EXPECT_TRUE(
        ui.conflicts[0].text.startsWith(QStringLiteral("Another user has deleted this record since you opened it.")));
    EXPECT_EQ(ui.conflicts[0].title, QStringLiteral("Edit Vehicle"));
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(pv().assetno, QStringLiteral("         2"));
    const QVector<Record> after = stored();
    // Both lists are indexed together below, so a difference in length must stop the test first.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].values(), before[i].values());
}

TEST_F(EditassetTest, ClosingSavesNothingAndEmptiesAssetno)
{
    const QVector<Record> before = stored();
    test::ModalSteps steps;
    // showEditVehicle() doesn't return until the dialog closes, so the step that types and presses
    // Escape is handed over beforehand and runs while the dialog is open.
    steps.then(QStringLiteral("EDITASSET"), [](QWidget& w) {
        auto& screen = test::as<EDITASSET>(w);
        // Typing replaces the number that was in the box and turns letters to capitals as they
        // arrive: zz1 over XY99 ZZZ leaves ZZ1.
        QTest::keyClicks(screen.regNoBox(), QStringLiteral("zz1"));
        EXPECT_EQ(screen.regNoBox()->text(), QStringLiteral("ZZ1"));
        QTest::keyClick(screen.focusWidget(), Qt::Key_Escape);
    });
    EXPECT_FALSE(showEditVehicle(nullptr));
    EXPECT_TRUE(pv().assetno.isEmpty());
    const QVector<Record> after = stored();
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].values(), before[i].values());
}

TEST_F(EditassetTest, SavedEditReportsTrue)
{
    test::ModalSteps steps;
    steps.then(QStringLiteral("EDITASSET"), [](QWidget& w) {
        auto& screen = test::as<EDITASSET>(w);
        screen.textBox(QStringLiteral("MODEL"))->setText(QStringLiteral("ZAFIRA"));
        // Alt+S reaches the Save button through the ampersand in its text, &Save, so the shortcut
        // is tested together with the true result.
        QTest::keyClick(&screen, Qt::Key_S, Qt::AltModifier);
    });
    EXPECT_TRUE(showEditVehicle(nullptr));
    EXPECT_EQ(trimRight(editedRecord().text(QStringLiteral("MODEL"))), QStringLiteral("ZAFIRA"));
}

// The fixture's codes run from 1 to 3, so 9 finds no vehicle. The caller learns of it from the
// false result alone, as no message is shown.
TEST_F(EditassetTest, NoVehicleWithTheCodeOpensNothing)
{
    for (const char* code : {"", "         9"}) {
        SCOPED_TRACE(code);
        pv().assetno = QString::fromLatin1(code);
        test::ModalSteps steps;  // any screen that opened would fail the test
        EXPECT_FALSE(showEditVehicle(nullptr));
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

}  // namespace
}  // namespace velmora
