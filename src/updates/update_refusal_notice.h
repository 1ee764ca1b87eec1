#pragma once

namespace velmora {

// At start: when the updater refused an update and the user has not been
// told, says why (OK, exclamation icon, title "Problem") and marks the
// refusal as told, so it is said once. The refusal itself stays, so the
// local check does not hand over for the same file again.
void tellRefusedUpdate();

}  // namespace velmora
