#pragma once

#include "vehicle_entry_form.h"

class QPushButton;

namespace velmora {

class CloseButton;

// Edit Vehicle: the vehicle whose code is in assetno, every field but the
// code open to change. "Save" refuses a registration number that another
// vehicle has, and writes only while the vehicle is stored as the screen
// read it; otherwise the user chooses what to keep.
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
    // Shows the vehicle and remembers it as read.
    void load(const Record& vehicle);
    // The vehicle's fields the screen writes, as stored now; nothing when
    // it is gone.
    std::optional<StoredFields> storedNow();
    void write(bool anew);

    QPushButton* save_;
    CloseButton* close_;
    QString code_;
    QString loadedRegNo_;
    StoredFields read_;
};

}  // namespace velmora
