/*
 * Drives the two-stage screen for adding a vehicle against a real vehicle list. The first stage
 * takes a registration number; more() compares it with the stored vehicles and either shows a
 * message or opens the details, and a save then writes the row under the next code. Messages
 * gather in ui.messages and are answered from ui.answers, so a test queues its answers before the
 * step that needs them. pv().assetno carries the code of the vehicle to return to, and closing
 * without a save empties it. The last tests run the screen modally through showAddVehicle().
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "addasset.h"
#include "modal_steps.h"
#include "vehicle_entry.h"
#include "vehicle_entry_fixture.h"
#include "widgets_access_keys.h"
#include "widgets_buttons.h"
#include "widgets_edit_box.h"

namespace velmora {
namespace {

using test::Shown;

const QString kStageOne = QStringLiteral("Enter Reg. No. and click on 'More...'");
const QString kStageTwo = QStringLiteral("Enter Vehicle Details and Click on 'Save' or 'Save & Continue'");
// One message serves for a vehicle in use and for a disposed one, so the cases below share it.
const Shown kExisting{QStringLiteral("A vehicle with that Reg. No. already exists."),
                      QStringLiteral("Existing Vehicle")};

class AddassetTest : public test::VehicleEntryTest {
protected:
    // A screen in its second stage for the registration number.
    std::unique_ptr<ADDASSET> detailsFor(const QString& regno)
    {
        // The number must not be stored yet, or more() refuses it and the screen handed back is
        // still in its first stage.
        auto screen = std::make_unique<ADDASSET>();
        showActive(*screen);
        screen->regNoBox()->setText(regno);
        screen->more();
        // EXPECT rather than ASSERT: the ASSERT macros return without a value, which a function
        // returning a pointer cannot do.
        EXPECT_TRUE(screen->showingDetails());
        return screen;
    }

    // The screen must have been shown first. isVisible() is false for every child of a hidden
    // window, so the checks for visible buttons would fail and those for hidden ones would prove
    // nothing.
    static void expectStageOne(ADDASSET& screen)
    {
        EXPECT_FALSE(screen.showingDetails());
        EXPECT_EQ(screen.messageLabel()->text(), kStageOne);
        EXPECT_FALSE(screen.detailsPanel()->isVisible());
        EXPECT_TRUE(screen.regNoBox()->isEnabled());
        // After a refusal or a save the focus has to be back in the number box, so that the user
        // can type the next number at once.
        EXPECT_EQ(screen.focusWidget(), screen.regNoBox());
        EXPECT_TRUE(screen.moreButton()->isVisible());
        EXPECT_TRUE(screen.firstCloseButton()->isVisible());
        EXPECT_FALSE(screen.saveAndReturnButton()->isVisible());
        EXPECT_FALSE(screen.saveAndContinueButton()->isVisible());
        EXPECT_FALSE(screen.secondCloseButton()->isVisible());
    }
};

TEST_F(AddassetTest, OpensOnTheRegistrationNumberAlone)
{
    ADDASSET screen;
    showActive(screen);
    EXPECT_EQ(screen.objectName(), QStringLiteral("ADDASSET"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Add Vehicle"));
    EXPECT_EQ(screen.moreButton()->text(), QStringLiteral("&More..."));
    expectStageOne(screen);
    EXPECT_TRUE(screen.regNoBox()->text().isEmpty());
    EXPECT_TRUE(screen.dateField(QStringLiteral("FIRSTREG"))->box()->date().isNull());
    EXPECT_EQ(screen.numberBox(QStringLiteral("MJRSRVDIST"))->value(), 0);
    EXPECT_TRUE(screen.comboBox(QStringLiteral("POWERTYPE"))->currentText().isEmpty());
}

TEST_F(AddassetTest, MoreChecksTheRegistrationNumberWhole)
{
    // The four refused cases, two blank and two already stored, show one message each; the three
    // accepted ones show none and use no answer.
    ui.answers.assign(4, Answer::Ok);  // one Ok for each message below
    addVehicle({{"CODE", "         1"}, {"REGNO", "AB12 CDE"}});
    // A disposed vehicle still holds its registration number, so OLD1 has to be refused like one
    // in use.
    addVehicle({{"CODE", "         2"}, {"REGNO", "OLD1"}, {"DISPOSED", QDate(2023, 1, 1)}});
    // The last three numbers are near misses of the stored AB12 CDE: two are its beginnings and
    // one runs a letter past it. A comparison that stopped at the shorter text would refuse them.
    const struct {
        const char* regno;
        std::optional<Shown> refused;
    } cases[] = {
        {"",
         Shown{QStringLiteral("You must complete the Reg. No. to add a vehicle"), QStringLiteral("Complete Reg. No.")}},
        {"   ",
         Shown{QStringLiteral("You must complete the Reg. No. to add a vehicle"), QStringLiteral("Complete Reg. No.")}},
        {"AB12 CDE", kExisting},
        {"OLD1", kExisting},
        {"AB12", std::nullopt},
        {"AB12 CD", std::nullopt},
        {"AB12 CDEF", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regno);
        // The list outlives each screen, so without this the message of one case would be counted
        // in the next.
        ui.messages.clear();
        ADDASSET screen;
        showActive(screen);
        screen.regNoBox()->setText(QString::fromLatin1(c.regno));
        screen.more();
        if (c.refused) {
            // The whole list is compared, which also catches a second message shown after the
            // right one.
            ASSERT_EQ(shown(), QVector<Shown>{*c.refused});
            expectStageOne(screen);
        } else {
            EXPECT_TRUE(ui.messages.isEmpty());
            EXPECT_TRUE(screen.showingDetails());
        }
    }
}

TEST_F(AddassetTest, SecondStageShowsTheWholeRecordWithTheNumberFixed)
{
    auto screen = detailsFor(QStringLiteral("NEW1"));
    EXPECT_EQ(screen->messageLabel()->text(), kStageTwo);
    EXPECT_TRUE(screen->detailsPanel()->isVisible());
    EXPECT_FALSE(screen->regNoBox()->isEnabled());
    EXPECT_FALSE(screen->moreButton()->isVisible());
    EXPECT_FALSE(screen->firstCloseButton()->isVisible());
    EXPECT_TRUE(screen->saveAndReturnButton()->isVisible());
    EXPECT_TRUE(screen->saveAndContinueButton()->isVisible());
    EXPECT_TRUE(screen->secondCloseButton()->isVisible());
    // In a Qt button text && shows one ampersand and a single & marks the access key, so these two
    // buttons answer to Alt+S and Alt+C.
    EXPECT_EQ(screen->saveAndReturnButton()->text(), QStringLiteral("&Save  && Return"));
    EXPECT_EQ(screen->saveAndContinueButton()->text(), QStringLiteral("Save && &Continue"));
    // The number box is disabled by now, so the focus has to move to the first field that can be
    // typed in.
    EXPECT_EQ(screen->focusWidget(), screen->textBox(QStringLiteral("MANUFACT")));
}

TEST_F(AddassetTest, SaveAndReturnStoresEveryFieldWithTheNextCode)
{
    // Codes are numbers set to the right in ten characters. With 7 as the highest one stored, the
    // new vehicle must get 8.
    addVehicle({{"CODE", "         7"}, {"REGNO", "FIRST"}});
    pv().assetno = QStringLiteral("         7");
    auto screen = detailsFor(QStringLiteral("NEW1"));
    // FORD, FOCUS, PETROL, CAR and the first registration of 01/03/2020, expected below, come from
    // this helper and not from the lines that follow.
    fillRequired(*screen);
    screen->textBox(QStringLiteral("VIN"))->setText(QStringLiteral("VIN0001"));
    screen->textBox(QStringLiteral("SUPPLIER"))->setText(QStringLiteral("GARAGE"));
    screen->textBox(QStringLiteral("ORIGREGNO"))->setText(QStringLiteral("ORIG1"));
    screen->textBox(QStringLiteral("SOLDTO"))->setText(QStringLiteral("BUYER"));
    screen->dateField(QStringLiteral("DATEREG"))->box()->setDate(QDate(2021, 1, 2));
    screen->dateField(QStringLiteral("ACQUIRED"))->box()->setDate(QDate(2020, 4, 5));
    screen->dateField(QStringLiteral("DISPOSED"))->box()->setDate(QDate(2025, 6, 7));
    // The four service intervals all differ, so two fields stored in each other's place would show
    // up.
    screen->numberBox(QStringLiteral("MJRSRVDIST"))->setValue(24);
    screen->numberBox(QStringLiteral("MJRSRVMNTH"))->setValue(12);
    screen->numberBox(QStringLiteral("MNRSRVDIST"))->setValue(6);
    screen->numberBox(QStringLiteral("MNRSRVMNTH"))->setValue(3);
    screen->commentsBox()->setPlainText(QStringLiteral("Line one\nline two"));

    screen->saveAndReturn();

    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(screen->result(), QDialog::Accepted);
    // With a vehicle to return to already set, the save leaves it alone: it stays 7 and does not
    // become the new 8.
    EXPECT_EQ(pv().assetno, QStringLiteral("         7"));
    const QVector<Record> rows = stored();
    // This has to stop the test on a wrong count, as rows[1] below would otherwise read past the
    // end.
    ASSERT_EQ(rows.size(), 2);
    const Record& added = rows[1];
    const QMap<QString, QVariant> expected{{"CODE", "         8"},
                                           {"REGNO", "NEW1"},
                                           {"MANUFACT", "FORD"},
                                           {"MODEL", "FOCUS"},
                                           {"VIN", "VIN0001"},
                                           {"SUPPLIER", "GARAGE"},
                                           {"POWERTYPE", "PETROL"},
                                           {"CARTYPE", "CAR"},
                                           {"ORIGREGNO", "ORIG1"},
                                           {"SOLDTO", "BUYER"},
                                           {"COMMENTS", "Line one\nline two"}};
    // Only the right end is trimmed, so padding after a text does not matter while the leading
    // blanks of the code still count.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(trimRight(added.text(it.key())), it.value().toString()) << it.key().toStdString();
    // Compared untrimmed, to show that the code fills exactly ten characters with nothing after
    // it.
    EXPECT_EQ(added.text(QStringLiteral("CODE")), QStringLiteral("         8"));
    EXPECT_EQ(added.date(QStringLiteral("FIRSTREG")), QDate(2020, 3, 1));
    EXPECT_EQ(added.date(QStringLiteral("DATEREG")), QDate(2021, 1, 2));
    EXPECT_EQ(added.date(QStringLiteral("ACQUIRED")), QDate(2020, 4, 5));
    EXPECT_EQ(added.date(QStringLiteral("DISPOSED")), QDate(2025, 6, 7));
    EXPECT_EQ(added.number(QStringLiteral("MJRSRVDIST")), 24);
    EXPECT_EQ(added.number(QStringLiteral("MJRSRVMNTH")), 12);
    EXPECT_EQ(added.number(QStringLiteral("MNRSRVDIST")), 6);
    EXPECT_EQ(added.number(QStringLiteral("MNRSRVMNTH")), 3);
    // The screen stores what was entered and works out no next MOT, although the first
    // registration date is known.
    EXPECT_TRUE(added.date(QStringLiteral("NEXTMOT")).isNull());
}

TEST_F(AddassetTest, FirstVehicleOfAnEmptyListBecomesTheOneToReturnTo)
{
    // Nothing is stored and no vehicle is set to return to, so numbering starts at 1 and that code
    // is put in assetno. Compare the test above, where assetno already held a code and kept it.
    auto screen = detailsFor(QStringLiteral("NEW1"));
    fillRequired(*screen);
    screen->saveAndReturn();
    EXPECT_EQ(storedTexts(QStringLiteral("CODE")), QStringList{QStringLiteral("         1")});
    EXPECT_EQ(pv().assetno, QStringLiteral("         1"));
}

TEST_F(AddassetTest, SaveAndContinueKeepsTheValuesForTheNextVehicle)
{
    // Meant for the refusal further down, when NEW1 is tried a second time; the saves themselves
    // ask nothing.
    ui.answers.push_back(Answer::Ok);
    auto screen = detailsFor(QStringLiteral("NEW1"));
    fillRequired(*screen);
    screen->saveAndContinue();

    expectStageOne(*screen);
    EXPECT_EQ(screen->regNoBox()->text(), QStringLiteral("NEW1"));
    EXPECT_EQ(screen->textBox(QStringLiteral("MANUFACT"))->text(), QStringLiteral("FORD"));
    EXPECT_EQ(screen->dateField(QStringLiteral("FIRSTREG"))->box()->date(), QDate(2020, 3, 1));
    EXPECT_EQ(storedTexts(QStringLiteral("REGNO")), QStringList{QStringLiteral("NEW1")});

    // The kept number now belongs to the vehicle just saved, so going on without changing it must
    // be refused.
    screen->more();
    EXPECT_EQ(shown(), QVector<Shown>{kExisting});
    expectStageOne(*screen);

    screen->regNoBox()->setText(QStringLiteral("NEW2"));
    screen->more();
    ASSERT_TRUE(screen->showingDetails());
    screen->saveAndReturn();
    EXPECT_EQ(screen->result(), QDialog::Accepted);
    EXPECT_EQ(storedTexts(QStringLiteral("REGNO")), (QStringList{QStringLiteral("NEW1"), QStringLiteral("NEW2")}));
    // The list of saved codes grows over both saves of the same screen, in the order they were
    // made.
    EXPECT_EQ(screen->savedCodes(), (QStringList{QStringLiteral("         1"), QStringLiteral("         2")}));
    // The details were filled in once only, so the second FOCUS proves that the kept values are
    // really stored again.
    EXPECT_EQ(storedTexts(QStringLiteral("MODEL")), (QStringList{QStringLiteral("FOCUS"), QStringLiteral("FOCUS")}));
}

TEST_F(AddassetTest, AnAddNeedsFirstRegistered)
{
    ui.answers.push_back(Answer::Ok);
    auto screen = detailsFor(QStringLiteral("NEW1"));
    fillRequired(*screen);
    // A null date empties the box again after fillRequired() has set it, leaving this the one
    // required field not complete.
    screen->dateField(QStringLiteral("FIRSTREG"))->box()->setDate(QDate());
    screen->saveAndContinue();
    EXPECT_EQ(shown(), one(QStringLiteral("You must complete 'First Registered'"), QStringLiteral("Problem")));
    // A refused save stays in the second stage and puts the focus on the field that has to be
    // completed.
    EXPECT_EQ(screen->focusWidget(), screen->dateField(QStringLiteral("FIRSTREG"))->box());
    EXPECT_TRUE(screen->showingDetails());
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(AddassetTest, ClosingSavesNothingOfTheStageAndEmptiesAssetno)
{
    // No vehicle with this code is stored; it is only a value that closing must be seen to empty.
    pv().assetno = QStringLiteral("         3");
    auto screen = detailsFor(QStringLiteral("NEW1"));
    fillRequired(*screen);
    // NEW1 is stored here, before the close. Closing drops only the NEW2 stage begun afterwards,
    // so one row remains.
    screen->saveAndContinue();
    screen->regNoBox()->setText(QStringLiteral("NEW2"));
    screen->more();
    screen->secondCloseButton()->click();
    EXPECT_EQ(screen->result(), QDialog::Rejected);
    EXPECT_TRUE(pv().assetno.isEmpty());
    EXPECT_EQ(storedTexts(QStringLiteral("REGNO")), QStringList{QStringLiteral("NEW1")});
}

TEST_F(AddassetTest, EscLeavesTheScreenFromEitherStage)
{
    for (const bool details : {false, true}) {
        SCOPED_TRACE(details);
        pv().assetno = QStringLiteral("         3");
        bool saved = true;
        test::ModalSteps steps;
        // The step has to be queued before showAddVehicle(), which does not return until the
        // dialog is closed from inside the step.
        steps.then(QStringLiteral("ADDASSET"), [details](QWidget& w) {
            auto& screen = test::as<ADDASSET>(w);
            if (details) {
                QTest::keyClicks(screen.regNoBox(), QStringLiteral("new1"));
                screen.moreButton()->click();
            }
            // The key goes to the focused box and not to the dialog, so the box must let Escape
            // through for the screen to close.
            QTest::keyClick(screen.focusWidget(), Qt::Key_Escape);
        });
        saved = showAddVehicle(nullptr);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(pv().assetno.isEmpty());
        EXPECT_TRUE(stored().isEmpty());
    }
}

TEST_F(AddassetTest, KeyboardRunAddsTheVehicle)
{
    test::ModalSteps steps;
    steps.then(QStringLiteral("ADDASSET"), [](QWidget& w) {
        auto& screen = test::as<ADDASSET>(w);
        // Two controls sharing a key would make Alt with that letter ambiguous. It is checked once
        // in each stage, because each shows different buttons.
        EXPECT_TRUE(sharedAccessKeys(&screen).isEmpty()) << sharedAccessKeys(&screen).join(u',').toStdString();
        QTest::keyClicks(screen.regNoBox(), QStringLiteral("ab12 cde"));
        // Alt+M is the access key of the More button, so the mouse is not needed to reach the
        // second stage.
        QTest::keyClick(&screen, Qt::Key_M, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.showingDetails(); }));
        EXPECT_TRUE(sharedAccessKeys(&screen).isEmpty()) << sharedAccessKeys(&screen).join(u',').toStdString();
        // The text goes wherever the focus is, so finding it in MANUFACT proves that the focus
        // moved there, and finding it in capitals that the box converts what is typed.
        QTest::keyClicks(screen.focusWidget(), QStringLiteral("ford"));
        EXPECT_EQ(screen.textBox(QStringLiteral("MANUFACT"))->text(), QStringLiteral("FORD"));
        fillRequired(screen);
        // Alt+S saves and returns, which closes the dialog and lets showAddVehicle() come back
        // with true.
        QTest::keyClick(&screen, Qt::Key_S, Qt::AltModifier);
    });
    EXPECT_TRUE(showAddVehicle(nullptr));
    // The number typed in small letters is stored in capitals with its inner space kept.
    EXPECT_EQ(storedTexts(QStringLiteral("REGNO")), QStringList{QStringLiteral("AB12 CDE")});
}

}  // namespace
}  // namespace velmora
