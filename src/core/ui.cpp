/*
 * Keeps the pointer that setUi() replaces and ui() hands out by reference.
 */
#include "ui.h"

#include <chrono>
#include <stdexcept>

namespace velmora {

namespace {
Ui* installed = nullptr;
}

qint64 Ui::monotonicMsecs()
{
    using namespace std::chrono;
    // steady_clock has no fixed epoch, so only the difference between two results means anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString Ui::chooseNewFile(const QString&, const QString&, const QString&, const QString&) { return {}; }

Ui& ui()
{
    if (!installed)
        throw std::logic_error("no Ui is installed");
    return *installed;
}

void setUi(Ui* implementation) { installed = implementation; }

}  // namespace velmora
