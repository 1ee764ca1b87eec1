// The Main Vehicle Register's way to who had the current vehicle on a date.

#include "assets.h"
#include "assets_grid.h"
#include "schema.h"
#include "text_helpers.h"
#include "whohad.h"

namespace velmora {

void ASSETS::showWhoHadVehicle()
{
    const QString regno = onCurrentVehicle() ? trimRight(velasset_->record().text(schema::field::REGNO)) : QString();
    showWhoHad(regno, this);
    grid_->setFocus();
    showCurrentVehicle();
}

}  // namespace velmora
