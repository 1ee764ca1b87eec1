/*
 * Edits one vehicle already in the register. The constructor looks it up by the code in assetno,
 * and load() fills the boxes and keeps the registration number and the fields as read. save()
 * checks the entry, then hands saveGuarded() that snapshot with storedNow() and write() as
 * callbacks, and acts on the outcome. Both callbacks work through the one cursor of velasset(), so
 * storedNow() has to come before write().
 */
#include "editasset.h"

#include <QBoxLayout>
#include <QPushButton>

#include "program_variables.h"
#include "schema.h"
#include "table.h"
#include "text_helpers.h"
#include "ui.h"
#include "vehicle_entry_rules.h"
#include "widgets_buttons.h"
#include "widgets_text_box.h"

namespace velmora {

EDITASSET::EDITASSET(QWidget* parent)
    : VehicleEntryScreen(QStringLiteral("EDITASSET"), QStringLiteral("Edit Vehicle"), parent)
{
    save_ = makeButton(QStringLiteral("Save"), u'S', this);
    save_->setObjectName(QStringLiteral("save"));
    close_ = new CloseButton(this);
    buttonRow()->addWidget(save_);
    buttonRow()->addWidget(close_);
    connect(save_, &QPushButton::clicked, this, [this] { runAction([this] { save(); }); });

    setMessage(QStringLiteral("Enter Details and click on 'Save' to save details'"));
    Table& vehicles = velasset();
    vehicles.setOrder(schema::tag::VELASS1);
    const QString code = pv().assetno;
    if (!code.trimmed().isEmpty() && vehicles.seek(code)) {
        const Record vehicle = vehicles.record();
        code_ = vehicle.text(schema::field::CODE);
        load(vehicle);
    } else {
        // code_ stays empty on this path, so hasVehicle() is false and save() returns at once.
        showRecord(vehicles.blankRecord());
    }
    regNoBox()->setFocus(Qt::OtherFocusReason);
}

void EDITASSET::load(const Record& vehicle)
{
    // Trimmed the same way as the entry in save(), so trailing blanks alone never count as a new
    // number.
    loadedRegNo_ = trimRight(vehicle.text(schema::field::REGNO));
    showRecord(vehicle);
    read_ = writtenFields(vehicle);
}

std::optional<StoredFields> EDITASSET::storedNow()
{
    Table& vehicles = velasset();
    vehicles.setOrder(schema::tag::VELASS1);
    if (!vehicles.seek(code_))
        return std::nullopt;
    return writtenFields(vehicles.record());
}

void EDITASSET::write(bool anew)
{
    // storedNow() has just put the table on the vehicle, when it is there.
    Record vehicle = anew ? velasset().blankRecord() : velasset().record();
    takeRecord(vehicle);
    // Set after takeRecord(), so the row keeps the code it was opened with; a vehicle stored anew
    // returns under its old code.
    vehicle.set(schema::field::CODE, code_);
    if (anew)
        velasset().append(vehicle);
    else
        velasset().replace(vehicle);
}

void EDITASSET::save()
{
    if (!hasVehicle() || !requiredFieldsGiven(false))
        return;
    const QString regno = trimRight(regNoBox()->text());
    // An unchanged number skips the lookup, which is not told which vehicle to leave out and could
    // find this one.
    if (regno != loadedRegNo_ && registrationInUse(velasset(), regno)) {
        ui().message(QStringLiteral("The registration you have entered already exists."), QStringLiteral("Problem"),
                     Buttons::Ok, Icon::Exclamation);
        regNoBox()->setFocus(Qt::OtherFocusReason);
        return;
    }
    const GuardedWrite guarded{
        [this](const std::function<void()>& work) { velasset().inTransaction(work); },
        [this] { return storedNow(); },
        [this](bool anew) {
            write(anew);
            return true;
        },
    };
    const GuardedSaveOutcome outcome = saveGuarded(guarded, read_, windowTitle());
    switch (outcome.result) {
    case GuardedSaveResult::Written:
        accept();
        break;
    case GuardedSaveResult::TakenTheirs:
        // The vehicle as stored now; one that is gone leaves nothing to edit.
        if (storedNow())
            load(velasset().record());
        else
            reject();
        break;
    case GuardedSaveResult::BackToEditing:
    case GuardedSaveResult::NotWritten:
        break;
    }
}

}  // namespace velmora
