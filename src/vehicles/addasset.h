#pragma once

#include "vehicle_entry_form.h"

class QPushButton;

namespace velmora {

class CloseButton;

// Add Vehicle: first only the registration number, which must be new
// ("More..."), then the whole record, saved as a new vehicle with the next
// code. "Save & Continue" saves and goes back to the first stage with the
// values kept, for the next vehicle.
class ADDASSET : public VehicleEntryScreen {
    Q_OBJECT
public:
    explicit ADDASSET(QWidget* parent = nullptr);

    QPushButton* moreButton() const { return more_; }
    QPushButton* saveAndReturnButton() const { return saveAndReturn_; }
    QPushButton* saveAndContinueButton() const { return saveAndContinue_; }
    CloseButton* firstCloseButton() const { return firstClose_; }
    CloseButton* secondCloseButton() const { return secondClose_; }
    // True once "More..." has accepted the registration number.
    bool showingDetails() const { return details_; }
    // Codes of the vehicles saved so far, in order.
    const QStringList& savedCodes() const { return saved_; }

    void more();
    void saveAndReturn();
    void saveAndContinue();

private:
    void showStage(bool details);
    bool saveVehicle();

    QPushButton* more_;
    CloseButton* firstClose_;
    QPushButton* saveAndReturn_;
    QPushButton* saveAndContinue_;
    CloseButton* secondClose_;
    bool details_ = false;
    bool assetnoWasEmpty_;
    QStringList saved_;
};

}  // namespace velmora
