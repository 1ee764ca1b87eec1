#pragma once

#include "vehicle_entry_form.h"

class QPushButton;

namespace velmora {

class CloseButton;

// Edit Vehicle: the vehicle whose code is in assetno, every field but the
// code open to change. "Save" refuses a registration number that another
// vehicle has.
class EDITASSET : public VehicleEntryScreen {
    Q_OBJECT
public:
    explicit EDITASSET(QWidget* parent = nullptr);

    // False when no vehicle has the code in assetno; the screen is then empty.
    bool hasVehicle() const { return !code_.isEmpty(); }
    QPushButton* saveButton() const { return save_; }
    CloseButton* closeButton() const { return close_; }

    void save();

private:
    // Goes to the vehicle being edited; false when it is no longer there
    // as it was loaded (deleted, or its number changed elsewhere).
    bool findVehicle();

    QPushButton* save_;
    CloseButton* close_;
    QString code_;
    QString loadedRegNo_;
};

}  // namespace velmora
