#include "ui.h"

#include <chrono>

#include "qt_ui.h"

namespace velmora {

namespace {
Ui* installed = nullptr;
}

qint64 Ui::monotonicMsecs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Ui& ui() { return installed ? *installed : qtUi(); }

void setUi(Ui* implementation) { installed = implementation; }

}  // namespace velmora
