#pragma once

class QWidget;

namespace velmora {

// Opens "Add Vehicle" (ADDASSET) over the register's VELASSET table. The
// user may save several vehicles before closing. Returns true when the
// screen was left after "Save  & Return"; false when it was closed (Esc or
// a close button), in which case pv().assetno is emptied. Vehicles saved
// with "Save & Continue" stay saved either way. When pv().assetno was
// empty on opening (no vehicle current), a saved vehicle's code is put
// there, so that the caller makes the new vehicle current.
bool showAddVehicle(QWidget* parent);

// Opens "Edit Vehicle" (EDITASSET) on the vehicle whose code, as stored,
// is in pv().assetno. Returns true when the vehicle was saved; false when the
// screen was closed without saving (pv().assetno is then emptied) or when no
// vehicle has that code (nothing shown, nothing changed).
bool showEditVehicle(QWidget* parent);

}  // namespace velmora
