/*
 * Runs one set of checks on the two vehicle entry screens, ADDASSET and EDITASSET, through their
 * common base VehicleEntryScreen. The bool parameter picks the screen: open() brings it to the
 * point where the vehicle's fields can be filled, and save() calls the saving method of that type.
 * The tests fill fields by code or by key strokes, then compare message boxes, focus, the dialog
 * result and the stored records. Where a save is expected to show a message, its answer is queued
 * beforehand.
 */
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "addasset.h"
#include "editasset.h"
#include "vehicle_entry_fixture.h"
#include "vehicle_entry_rules.h"
#include "widgets_edit_box.h"

namespace velmora {
namespace {

using test::Shown;

// The same checks on both screens: Add in its second stage, Edit on a
// vehicle that has only a code and a registration number.
class VehicleEntryFormTest : public test::VehicleEntryTest, public ::testing::WithParamInterface<bool> {
protected:
    bool adding() const { return GetParam(); }

    std::unique_ptr<VehicleEntryScreen> open()
    {
        std::unique_ptr<VehicleEntryScreen> screen;
        if (adding()) {
            auto add = std::make_unique<ADDASSET>();
            showActive(*add);
            add->regNoBox()->setText(QStringLiteral("NEW1"));
            add->more();
            screen = std::move(add);
        } else {
            // The record and pv().assetno have to be in place before EDITASSET is built, since its
            // constructor is given no code. The code is written at its full width of ten
            // characters, blanks included.
            addVehicle({{"CODE", "         1"}, {"REGNO", "OLD1"}});
            pv().assetno = QStringLiteral("         1");
            screen = std::make_unique<EDITASSET>();
            showActive(*screen);
        }
        return screen;
    }

    void save(VehicleEntryScreen& screen)
    {
        // The casts are not checked at run time. They hold because open() built the screen from
        // the same parameter.
        if (adding())
            static_cast<ADDASSET&>(screen).saveAndReturn();
        else
            static_cast<EDITASSET&>(screen).save();
    }
};

TEST_P(VehicleEntryFormTest, RequiredFieldsAreAskedForInOrder)
{
    auto screen = open();
    using Fill = std::function<void(VehicleEntryScreen&)>;
    // Each step names the first field still missing, the widget that should get the focus, and how
    // to fill it so that the next save gets one field further. With FORD entered, for example, the
    // second save passes the manufacturer and stops at the model.
    const struct {
        const char* message;
        std::function<QWidget*(VehicleEntryScreen&)> field;
        Fill fill;
    } steps[] = {
        {"You must complete the 'Manufacturer'", [](auto& s) { return s.textBox(QStringLiteral("MANUFACT")); },
         [](auto& s) { s.textBox(QStringLiteral("MANUFACT"))->setText(QStringLiteral("FORD")); }},
        {"You must complete the 'Model'", [](auto& s) { return s.textBox(QStringLiteral("MODEL")); },
         [](auto& s) { s.textBox(QStringLiteral("MODEL"))->setText(QStringLiteral("KA")); }},
        {"You must complete the 'Power Type'", [](auto& s) { return s.comboBox(QStringLiteral("POWERTYPE")); },
         [](auto& s) { s.comboBox(QStringLiteral("POWERTYPE"))->setCurrentIndex(1); }},
        {"You must complete the 'Vehicle Type'", [](auto& s) { return s.comboBox(QStringLiteral("CARTYPE")); },
         [](auto& s) { s.comboBox(QStringLiteral("CARTYPE"))->setCurrentIndex(0); }},
    };
    // A field of blanks counts as empty.
    screen->textBox(QStringLiteral("MANUFACT"))->setText(QStringLiteral("   "));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.message);
        ui.messages.clear();
        ui.answers.push_back(Answer::Ok);
        save(*screen);
        EXPECT_EQ(shown(), one(QString::fromLatin1(step.message), QStringLiteral("Problem")));
        QWidget* focused = screen->focusWidget();
        QWidget* field = step.field(*screen);
        // The focus may sit on a widget inside the field, such as the line edit of a combo box, so
        // a child of the field is accepted too.
        EXPECT_TRUE(focused == field || field->isAncestorOf(focused));
        // 0 means that the refused save has not accepted the dialog.
        EXPECT_EQ(screen->result(), 0);
        step.fill(*screen);
    }
    ui.messages.clear();
    if (adding())
        ui.answers.push_back(Answer::Ok);
    save(*screen);
    if (adding()) {
        // First Registered is asked for only when adding.
        EXPECT_EQ(shown(), one(QStringLiteral("You must complete 'First Registered'"), QStringLiteral("Problem")));
        EXPECT_TRUE(stored().isEmpty());
    } else {
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_EQ(screen->result(), QDialog::Accepted);
        // The steps chose index 1 of the power types and index 0 of the vehicle types, which are
        // DIESEL and CAR.
        EXPECT_EQ(storedTexts(QStringLiteral("POWERTYPE")), QStringList{QStringLiteral("DIESEL")});
        EXPECT_EQ(storedTexts(QStringLiteral("CARTYPE")), QStringList{QStringLiteral("CAR")});
    }
}

TEST_P(VehicleEntryFormTest, TypingIsHeldToEachFieldAndUpperCase)
{
    auto screen = open();
    // Three of the texts are one or more characters too long: the model is cut from 36 to 30, the
    // VIN from 18 to 17 and the original registration from 11 to 10. The others show just the
    // change to upper case.
    const struct {
        const char* field;
        const char* typed;
        const char* held;
    } texts[] = {
        {"MANUFACT", "land rover", "LAND ROVER"},
        {"MODEL", "abcdefghijklmnopqrstuvwxyz0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
        {"VIN", "wvwzzz1jzxw0000001", "WVWZZZ1JZXW000000"},
        {"SUPPLIER", "main dealer", "MAIN DEALER"},
        {"ORIGREGNO", "abc123defgh", "ABC123DEFG"},
        {"SOLDTO", "scrap yard", "SCRAP YARD"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.field);
        TextBox* box = screen->textBox(QString::fromLatin1(t.field));
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(t.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(t.held));
    }
    const struct {
        const char* field;
        const char* typed;
        const char* held;
    } combos[] = {
        {"POWERTYPE", "hydrogen fuel", "HYDROGEN F"},
        {"CARTYPE", "tractor", "TRACTOR"},
    };
    // Neither text is in its list, so this also shows that free text is allowed. "hydrogen fuel"
    // is held to ten characters, the blank included, which leaves "HYDROGEN F".
    for (const auto& c : combos) {
        SCOPED_TRACE(c.field);
        ComboBox* box = screen->comboBox(QString::fromLatin1(c.field));
        box->setFocus();
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(box->currentText(), QString::fromLatin1(c.held));
    }
    for (const char* field : {"MJRSRVDIST", "MJRSRVMNTH", "MNRSRVDIST", "MNRSRVMNTH"}) {
        SCOPED_TRACE(field);
        NumberBox* box = screen->numberBox(QString::fromLatin1(field));
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("123"));
        // The box takes two digits, so the third key is dropped: 123 leaves 12, not 23.
        EXPECT_EQ(box->value(), 12);
    }
    // Adding refuses to save without this date. Editing does not need it, but the same steps serve
    // both screens.
    screen->dateField(QStringLiteral("FIRSTREG"))->box()->setDate(QDate(2020, 3, 1));
    save(*screen);
    EXPECT_TRUE(ui.messages.isEmpty());
    // One record in both cases: Add stores its new vehicle, while Edit must change the one open()
    // added and not append another.
    ASSERT_EQ(stored().size(), 1);
    const Record vehicle = stored().front();
    EXPECT_EQ(trimRight(vehicle.text(QStringLiteral("POWERTYPE"))), QStringLiteral("HYDROGEN F"));
    EXPECT_EQ(trimRight(vehicle.text(QStringLiteral("CARTYPE"))), QStringLiteral("TRACTOR"));
    EXPECT_EQ(trimRight(vehicle.text(QStringLiteral("MODEL"))), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"));
    EXPECT_EQ(vehicle.number(QStringLiteral("MNRSRVMNTH")), 12);
}

TEST_P(VehicleEntryFormTest, TheListsOfferTheFixedChoices)
{
    auto screen = open();
    const auto items = [](ComboBox* box) {
        QStringList all;
        for (int i = 0; i < box->count(); ++i)
            all.append(box->itemText(i));
        return all;
    };
    // The order matters as well as the words, since the required-fields test picks entries by
    // index.
    EXPECT_EQ(items(screen->comboBox(QStringLiteral("POWERTYPE"))),
              (QStringList{"PETROL", "DIESEL", "LPG", "ELECTRIC", "MIXED", "OTHER"}));
    EXPECT_EQ(items(screen->comboBox(QStringLiteral("CARTYPE"))),
              (QStringList{"CAR", "VAN", "MPV", "COACH", "M.CYCLE", "CYCLE"}));
}

TEST_P(VehicleEntryFormTest, EachDateOpensTheCalendarByButtonAndF7)
{
    auto screen = open();
    for (const char* name : {"DATEREG", "FIRSTREG", "ACQUIRED", "DISPOSED"}) {
        SCOPED_TRACE(name);
        DateField* field = screen->dateField(QString::fromLatin1(name));
        // A date different from the calendar's answer shows that the calendar is opened on the
        // date in the box and that the answer then replaces it.
        field->box()->setDate(QDate(2019, 5, 6));
        calendarAskedWith.clear();
        calendarAnswer = QDate(2024, 2, 29);
        field->button()->click();
        EXPECT_EQ(calendarAskedWith, QVector<QDate>{QDate(2019, 5, 6)});
        EXPECT_EQ(field->box()->date(), QDate(2024, 2, 29));
        EXPECT_EQ(screen->focusWidget(), field->box());

        calendarAnswer = QDate(2023, 12, 31);
        QTest::keyClick(field->box(), Qt::Key_F7);
        EXPECT_EQ(calendarAskedWith.size(), 2);
        EXPECT_EQ(field->box()->date(), QDate(2023, 12, 31));
        EXPECT_EQ(screen->focusWidget(), field->box());

        // Shift+F7 must not open the calendar, so the count stays at the two calls made by the
        // button and by plain F7.
        QTest::keyClick(field->box(), Qt::Key_F7, Qt::ShiftModifier);
        EXPECT_EQ(calendarAskedWith.size(), 2);
    }
    // The service intervals are numbers, with no calendar of their own.
    calendarAskedWith.clear();
    screen->numberBox(QStringLiteral("MJRSRVDIST"))->setFocus();
    QTest::keyClick(screen->numberBox(QStringLiteral("MJRSRVDIST")), Qt::Key_F7);
    EXPECT_TRUE(calendarAskedWith.isEmpty());
}

TEST_P(VehicleEntryFormTest, SpellCheckButtonChecksTheComments)
{
    auto screen = open();
    screen->commentsBox()->setPlainText(QStringLiteral("tyre chnaged"));
    ui.spellChecker = [](QString& text, const QString&) {
        text = QStringLiteral("tyre changed");
        return true;
    };
    // The focus is put elsewhere first, so finding it in the comments afterwards shows that the
    // button moved it there.
    screen->textBox(QStringLiteral("MODEL"))->setFocus();
    static_cast<QAbstractButton*>(screen->spellCheckButton())->click();
    EXPECT_EQ(ui.spellCaptions, QStringList{QStringLiteral("Checking Spelling in 'Comments'")});
    EXPECT_EQ(screen->commentsBox()->toPlainText(), QStringLiteral("tyre changed"));
    EXPECT_EQ(screen->focusWidget(), screen->commentsBox());

    // A check that is not to be used leaves the text.
    ui.spellChecker = [](QString& text, const QString&) {
        text = QStringLiteral("other");
        // The checker has already changed the text it was given, so the screen must go by the
        // returned false and leave the box alone.
        return false;
    };
    static_cast<QAbstractButton*>(screen->spellCheckButton())->click();
    EXPECT_EQ(screen->commentsBox()->toPlainText(), QStringLiteral("tyre changed"));
}

// Bool() runs each test with false and with true, and the lambda names the runs Edit and Add in
// the test output.
INSTANTIATE_TEST_SUITE_P(AddAndEdit, VehicleEntryFormTest, ::testing::Bool(),
                         [](const auto& instance) { return instance.param ? "Add" : "Edit"; });

}  // namespace
}  // namespace velmora
