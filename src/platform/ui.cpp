/*
 * Hands out one Ui for the whole program; setUi(nullptr) brings back qtUi().
 */
#include "ui.h"

#include "qt_ui.h"

namespace velmora {

namespace {
Ui* installed = nullptr;
}

Ui& ui() { return installed ? *installed : qtUi(); }

void setUi(Ui* implementation) { installed = implementation; }

}  // namespace velmora
