#include "addasset.h"

#include <QBoxLayout>
#include <QPushButton>

#include "getnextassetno.h"
#include "program_variables.h"
#include "schema.h"
#include "table.h"
#include "ui.h"
#include "vehicle_entry_rules.h"
#include "widgets_buttons.h"
#include "widgets_text_box.h"

namespace velmora {

ADDASSET::ADDASSET(QWidget* parent)
    : VehicleEntryScreen(QStringLiteral("ADDASSET"), QStringLiteral("Add Vehicle"), parent),
      assetnoWasEmpty_(pv().assetno.trimmed().isEmpty())
{
    more_ = makeButton(QStringLiteral("More..."), u'M', this);
    more_->setObjectName(QStringLiteral("more"));
    firstClose_ = new CloseButton(this);
    topRow()->addWidget(more_);
    topRow()->addWidget(firstClose_);

    saveAndReturn_ = makeButton(QStringLiteral("Save  & Return"), u'S', this);
    saveAndReturn_->setObjectName(QStringLiteral("saveAndReturn"));
    saveAndContinue_ = makeButton(QStringLiteral("Save & Continue"), u'C', this);
    saveAndContinue_->setObjectName(QStringLiteral("saveAndContinue"));
    secondClose_ = new CloseButton(this);
    buttonRow()->addWidget(saveAndReturn_);
    buttonRow()->addWidget(saveAndContinue_);
    buttonRow()->addWidget(secondClose_);

    connect(more_, &QPushButton::clicked, this, [this] { runAction([this] { more(); }); });
    connect(saveAndReturn_, &QPushButton::clicked, this, [this] { runAction([this] { saveAndReturn(); }); });
    connect(saveAndContinue_, &QPushButton::clicked, this, [this] { runAction([this] { saveAndContinue(); }); });

    showRecord(velasset().blankRecord());
    showStage(false);
}

void ADDASSET::showStage(bool details)
{
    details_ = details;
    setMessage(details ? QStringLiteral("Enter Vehicle Details and Click on 'Save' or 'Save & Continue'")
                       : QStringLiteral("Enter Reg. No. and click on 'More...'"));
    detailsPanel()->setVisible(details);
    regNoBox()->setEnabled(!details);
    more_->setVisible(!details);
    firstClose_->setVisible(!details);
    saveAndReturn_->setVisible(details);
    saveAndContinue_->setVisible(details);
    secondClose_->setVisible(details);
    (details ? static_cast<QWidget*>(textBox(schema::field::MANUFACT)) : regNoBox())->setFocus(Qt::OtherFocusReason);
}

void ADDASSET::more()
{
    if (const auto refused = newRegistrationRefused(velasset(), regNoBox()->text())) {
        ui().message(refused->message, refused->title, Buttons::Ok, Icon::Exclamation);
        regNoBox()->setFocus(Qt::OtherFocusReason);
        return;
    }
    showStage(true);
}

bool ADDASSET::saveVehicle()
{
    if (!details_ || !requiredFieldsGiven(true))
        return false;
    Record vehicle = velasset().blankRecord();
    takeRecord(vehicle);
    const QString code = appendWithNextCode(velasset(), vehicle);
    saved_.append(code);
    // With no vehicle current before the add, the new one becomes current.
    if (assetnoWasEmpty_)
        pv().assetno = code;
    return true;
}

void ADDASSET::saveAndReturn()
{
    if (saveVehicle())
        accept();
}

void ADDASSET::saveAndContinue()
{
    if (saveVehicle())
        showStage(false);
}

}  // namespace velmora
