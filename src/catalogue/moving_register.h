#pragma once

#include "register_move.h"

namespace velmora {

// Moves the register at `from` to `to` (register_move.h) and, once it is
// moved, points this workstation's catalogue at its new place ("catalogue
// pointed" is the last step told). When the catalogue cannot be had, its
// rows keep the old place: opening the old register then points them at
// the new one.
RegisterMoveOutcome moveRegisterOfCatalogue(const RegisterLocation& from, const RegisterLocation& to,
                                            const RegisterMoveStep& step = {});

}  // namespace velmora
