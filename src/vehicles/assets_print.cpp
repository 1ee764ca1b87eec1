// The print button of the Main Vehicle Register: the current vehicle's
// detail report in the preview.

#include "assets.h"
#include "assets_grid.h"
#include "prnassdetail.h"
#include "program_variables.h"
#include "register_heading.h"
#include "tmpevent.h"
#include "ui.h"

namespace velmora {

void ASSETS::printVehicle()
{
    // The report shows the comments as the box shows them.
    storeComments();
    if (!onCurrentVehicle())
        return;
    pv().assetno = currentCode();
    const QString listOrder = velasset_->order();

    makeTmpEvent(pv().assetno, *velevent_);
    const Report report = PRNASSDETAIL(*velasset_, *openTmpEvent(), *veluser_, readRegisterHeading());
    ui().previewReport(report);

    velasset_->setOrder(listOrder);
    grid_->setFocus();
    showCurrentVehicle();
}

}  // namespace velmora
