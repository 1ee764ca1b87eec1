/*
 * Builds the controls that adding and editing a vehicle have in common, and carries values between
 * them and a vehicle record. Controls are filed under their field names in one map per kind;
 * showRecord and takeRecord walk those maps, so a box made through the building helpers is loaded
 * and read back with no further code. The captions gathered while building also pick out and label
 * the fields that writtenFields passes on. Maps and captions are filled once, in the constructor.
 */
#include "vehicle_entry_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "error_report.h"
#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"
#include "spell_check_hook.h"
#include "table.h"
#include "text_helpers.h"
#include "ui.h"
#include "vehicle_entry_rules.h"
#include "widgets_buttons.h"
#include "widgets_choice.h"
#include "widgets_date_box.h"
#include "widgets_edit_box.h"
#include "widgets_labelled_row.h"
#include "widgets_number_box.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

// The name must match the definition exactly, case included. An unknown name gives 0, and a combo
// box whose line edit has a maximum length of 0 accepts no typing.
int fieldWidth(const QString& field)
{
    for (const FieldDef& def : schema::registerTable(schema::table::VELASSET).def().fields) {
        if (def.name == field)
            return def.width;
    }
    return 0;
}

std::unique_ptr<Table> openVehicles() { return openRegisterTable(schema::table::VELASSET); }

}  // namespace

// The table is opened in the initialiser list, before any control exists. message_ has to be made
// before showDateRefusals, which is handed the label.
VehicleEntryScreen::VehicleEntryScreen(const QString& name, const QString& caption, QWidget* parent)
    : Screen(name, caption, parent), velasset_(openVehicles())
{
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    regNo_ = addTextBox(schema::field::REGNO);
    // This box sits outside the details grid and does not pass through place(), so its caption is
    // recorded by hand. Doing so before buildDetails keeps it first in captions_.
    captions_.push_back({schema::field::REGNO, QStringLiteral("Vehicle Registration No.")});

    top_ = new QHBoxLayout;
    top_->addWidget(makeLabel(QStringLiteral("Vehicle Registration No."), QChar(), regNo_, this));
    top_->addWidget(regNo_);
    // Whatever a screen later adds to topRow() comes after this stretch and so lands at the far
    // end of the strip.
    top_->addStretch();

    details_ = buildDetails();
    showDateRefusals(this, message_);
    buttons_ = new QHBoxLayout;
    buttons_->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // shrinks to the top strip while the details are hidden
    layout->addLayout(top_);
    layout->addWidget(message_);
    layout->addWidget(details_);
    layout->addLayout(buttons_);
}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete Table
// type, which the header only declares.
VehicleEntryScreen::~VehicleEntryScreen() = default;

// Makes a capitals-only box limited to the field's width and enters it in texts_, which is what
// includes it in loading, reading back and the focus search of requiredFieldsGiven.
TextBox* VehicleEntryScreen::addTextBox(const QString& field)
{
    auto* box = new TextBox(this);
    box->setObjectName(field);
    box->setUpperCase(true);
    box->setMaxChars(fieldWidth(field));
    texts_.insert(field, box);
    return box;
}

// Lays the details out in two blocks side by side: captions in grid columns 0 and 2, their boxes
// in 1 and 3. The lambdas hold row and column by reference, so each placed control moves one row
// down and assigning to the two variables starts a new block.
QWidget* VehicleEntryScreen::buildDetails()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    int column = 0;
    auto place = [&](const QString& caption, QWidget* control, const QString& unit = {}) {
        // Text boxes arrive as children of the screen; as children of the panel they are hidden
        // and shown with it.
        control->setParent(panel);
        // The field is taken from the object name, so every helper must name its control before
        // calling place().
        captions_.push_back({control->objectName(), caption});
        if (unit.isEmpty()) {
            addLabelledRow(grid, row, {.caption = caption, .box = control, .boxAlignment = Qt::AlignLeft}, column);
        } else {
            // The box with its unit: a layout in the cell, so the caption is placed by itself.
            grid->addWidget(makeLabel(caption, QChar(), control, panel), row, column);
            auto* withUnit = new QHBoxLayout;
            withUnit->addWidget(control);
            withUnit->addWidget(new QLabel(unit, panel));
            withUnit->addStretch();
            grid->addLayout(withUnit, row, column + 1);
        }
        ++row;
    };
    auto text = [&](const QString& caption, const QString& field) { place(caption, addTextBox(field)); };
    auto combo = [&](const QString& caption, const QString& field, const QStringList& choices) {
        auto* box = new ComboBox(choices, ComboBox::Entry::Editable, panel);
        box->setObjectName(field);
        box->setUpperCase(true);
        box->lineEdit()->setMaxLength(fieldWidth(field));
        // Starts with nothing chosen, so an untouched Power Type is found empty by
        // missingVehicleField instead of passing as PETROL.
        box->setCurrentIndex(-1);
        combos_.insert(field, box);
        place(caption, box);
    };
    auto date = [&](const QString& caption, const QString& field) {
        auto* box = new DateField(panel);
        box->setObjectName(field);
        box->box()->setObjectName(field);
        dates_.insert(field, box);
        place(caption, box);
    };
    auto number = [&](const QString& caption, const QString& field, const QString& unit = {}) {
        auto* box = new NumberBox(serviceIntervalPattern, panel);
        box->setObjectName(field);
        numbers_.insert(field, box);
        place(caption, box, unit);
    };

    text(QStringLiteral("Manufacturer"), schema::field::MANUFACT);
    text(QStringLiteral("Model"), schema::field::MODEL);
    text(QStringLiteral("V.I.N."), schema::field::VIN);
    text(QStringLiteral("Supplier"), schema::field::SUPPLIER);
    combo(QStringLiteral("Power Type"), schema::field::POWERTYPE, powerTypeChoices());
    combo(QStringLiteral("Vehicle Type"), schema::field::CARTYPE, vehicleTypeChoices());
    text(QStringLiteral("Original Reg. No."), schema::field::ORIGREGNO);
    date(QStringLiteral("Reg. Changed"), schema::field::DATEREG);
    // The first block leaves row at 8. The second starts again at row 0 and also places eight
    // controls, so the comments go to row 8, below both.
    const int firstColumnRows = row;
    row = 0;
    column = 2;
    date(QStringLiteral("First Registered"), schema::field::FIRSTREG);
    date(QStringLiteral("Acquired"), schema::field::ACQUIRED);
    date(QStringLiteral("Disposed"), schema::field::DISPOSED);
    text(QStringLiteral("Disposed of to"), schema::field::SOLDTO);
    const QString thousands = QStringLiteral("000's");
    number(QStringLiteral("Major Service - Mileage"), schema::field::MJRSRVDIST, thousands);
    number(QStringLiteral("Major Service - Months"), schema::field::MJRSRVMNTH);
    number(QStringLiteral("Minor Service - Mileage"), schema::field::MNRSRVDIST, thousands);
    number(QStringLiteral("Minor Service - Months"), schema::field::MNRSRVMNTH);
    row = std::max(row, firstColumnRows);

    comments_ = new EditBox(panel);
    comments_->setObjectName(schema::field::COMMENTS);
    const QString commentsCaption = QStringLiteral("Comments");
    captions_.push_back({schema::field::COMMENTS, commentsCaption});
    spellCheck_ = makeSpellCheckButton(comments_, commentsCaption, panel);
    addLabelledRow(grid, row,
                   {.caption = commentsCaption, .box = comments_, .captionAlignment = Qt::AlignTop, .boxColumns = 3});
    // The comments box spans columns 1 to 3, which leaves column 4 for its button.
    grid->addWidget(spellCheck_, row, 4, Qt::AlignTop);
    return panel;
}

// These lookups search one map each and give a null pointer for a field of another kind:
// textBox(POWERTYPE) is null, comboBox(POWERTYPE) is not.
TextBox* VehicleEntryScreen::textBox(const QString& field) const { return texts_.value(field); }
ComboBox* VehicleEntryScreen::comboBox(const QString& field) const { return combos_.value(field); }
DateField* VehicleEntryScreen::dateField(const QString& field) const { return dates_.value(field); }
NumberBox* VehicleEntryScreen::numberBox(const QString& field) const { return numbers_.value(field); }

void VehicleEntryScreen::setMessage(const QString& text) { message_->setText(text); }

// Trailing blanks are cut from text and combo values, since stored fields are padded to their
// width; the comments are shown as they are. setEditText also shows a stored type that is not
// among the proposals.
void VehicleEntryScreen::showRecord(const Record& vehicle)
{
    for (auto it = texts_.begin(); it != texts_.end(); ++it)
        it.value()->setText(trimRight(vehicle.text(it.key())));
    for (auto it = combos_.begin(); it != combos_.end(); ++it)
        it.value()->setEditText(trimRight(vehicle.text(it.key())));
    for (auto it = dates_.begin(); it != dates_.end(); ++it)
        it.value()->box()->setDate(vehicle.date(it.key()));
    for (auto it = numbers_.begin(); it != numbers_.end(); ++it)
        it.value()->setValue(vehicle.number(it.key()));
    comments_->setPlainText(vehicle.text(schema::field::COMMENTS));
}

// Reads the combo boxes by their text, not their index, so a typed value outside the list is kept.
// The comments box is in none of the maps and needs its own line, here as in showRecord.
void VehicleEntryScreen::takeRecord(Record& values) const
{
    for (auto it = texts_.begin(); it != texts_.end(); ++it)
        values.set(it.key(), it.value()->text());
    for (auto it = combos_.begin(); it != combos_.end(); ++it)
        values.set(it.key(), it.value()->currentText());
    for (auto it = dates_.begin(); it != dates_.end(); ++it)
        values.set(it.key(), it.value()->box()->date());
    for (auto it = numbers_.begin(); it != numbers_.end(); ++it)
        values.set(it.key(), it.value()->value());
    values.set(schema::field::COMMENTS, comments_->toPlainText());
}

StoredFields VehicleEntryScreen::writtenFields(const Record& vehicle) const { return storedFields(vehicle, captions_); }

// Tests a blank record filled from the screen, so the check sees just what is entered now and
// touches no record of the caller's.
bool VehicleEntryScreen::requiredFieldsGiven(bool firstRegisteredRequired)
{
    Record values = velasset().blankRecord();
    takeRecord(values);
    const std::optional<MissingVehicleField> missing = missingVehicleField(values, firstRegisteredRequired);
    if (!missing)
        return true;
    ui().message(missing->message, QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
    // The missing field may belong to any of three maps: MANUFACT is in texts_, CARTYPE in
    // combos_, FIRSTREG in dates_. A map without the field gives null and the search goes on.
    QWidget* control = texts_.value(missing->field);
    if (!control)
        control = combos_.value(missing->field);
    // The contains test is needed because box() is called on the result, which would be null for
    // an absent field.
    if (!control && dates_.contains(missing->field))
        control = dates_.value(missing->field)->box();
    if (control)
        control->setFocus(Qt::OtherFocusReason);
    return false;
}

void VehicleEntryScreen::runAction(const std::function<void()>& work) { runReported(objectName(), work); }

void VehicleEntryScreen::reject()
{
    // Emptied before the base class ends the dialog, so the caller finds no current vehicle once
    // exec() returns.
    pv().assetno.clear();
    Screen::reject();
}

}  // namespace velmora
