#include "editasset.h"

#include <QBoxLayout>
#include <QPushButton>

#include "program_variables.h"
#include "table.h"
#include "text_helpers.h"
#include "ui.h"
#include "vehicle_entry_rules.h"
#include "widgets_buttons.h"
#include "widgets_text_box.h"

namespace velmora {

namespace {

const QString kCode = QStringLiteral("CODE");
const QString kRegNo = QStringLiteral("REGNO");

}  // namespace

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
    vehicles.setOrder(QStringLiteral("VELASS1"));
    const QString code = pv().assetno;
    if (!code.trimmed().isEmpty() && vehicles.seek(code)) {
        const Record vehicle = vehicles.record();
        code_ = vehicle.text(kCode);
        loadedRegNo_ = trimRight(vehicle.text(kRegNo));
        showRecord(vehicle);
    } else {
        showRecord(vehicles.blankRecord());
    }
    regNoBox()->setFocus(Qt::OtherFocusReason);
}

bool EDITASSET::findVehicle()
{
    Table& vehicles = velasset();
    vehicles.setOrder(QStringLiteral("VELASS1"));
    return vehicles.seek(code_) && trimRight(vehicles.record().text(kRegNo)) == loadedRegNo_;
}

void EDITASSET::save()
{
    if (!hasVehicle() || !requiredFieldsGiven(false))
        return;
    const QString regno = trimRight(regNoBox()->text());
    if (regno != loadedRegNo_ && registrationInUse(velasset(), regno)) {
        ui().message(QStringLiteral("The registration you have entered already exists."), QStringLiteral("Problem"),
                     Buttons::Ok, Icon::Exclamation);
        regNoBox()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Found and stored in one transaction. A vehicle another workstation
    // deleted meanwhile: nothing to store, nothing to say.
    bool found = false;
    velasset().inTransaction([&] {
        found = findVehicle();
        if (!found)
            return;
        Record vehicle = velasset().record();
        takeRecord(vehicle);
        vehicle.set(kCode, code_);
        velasset().replace(vehicle);
    });
    if (found)
        accept();
    else
        reject();
}

}  // namespace velmora
