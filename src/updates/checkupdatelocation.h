#pragma once

#include "location_screen.h"

namespace velmora {

// Location to Check for System Updates: the folder the start-up check
// looks in for a newer program (`updatelocation`); Save keeps it in the INI
// file. The new setting takes effect at the next start.
class CHECKUPDATELOCATION : public LocationScreen {
    Q_OBJECT
public:
    explicit CHECKUPDATELOCATION(QWidget* parent = nullptr);
};

// Opens the screen over parent and waits until it closes.
void showCheckUpdateLocation(QWidget* parent = nullptr);

}  // namespace velmora
