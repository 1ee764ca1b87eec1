/*
 * Binds four entry screens by position; swapping the first two would still compile.
 */
#include "assets_entry_screens.h"

#include "event_entry.h"
#include "user_entry.h"
#include "vehicle_entry.h"

namespace velmora {

AssetsEntryScreens AssetsEntryScreens::standard()
{
    return {showAddVehicle, showEditVehicle, showEventEntry, showUserEntry};
}

}  // namespace velmora
