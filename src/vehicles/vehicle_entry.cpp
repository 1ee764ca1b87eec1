/*
 * Runs the two vehicle screens modally and reports acceptance; the edit screen never opens if
 * hasVehicle() is false.
 */
#include "vehicle_entry.h"

#include "addasset.h"
#include "editasset.h"

namespace velmora {

bool showAddVehicle(QWidget* parent)
{
    ADDASSET screen(parent);
    return screen.exec() == QDialog::Accepted;
}

bool showEditVehicle(QWidget* parent)
{
    EDITASSET screen(parent);
    if (!screen.hasVehicle())
        return false;
    return screen.exec() == QDialog::Accepted;
}

}  // namespace velmora
