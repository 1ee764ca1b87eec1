#pragma once

#include <QString>

#include <functional>

#include "register_location.h"

namespace velmora {

enum class RegisterMoveResult {
    Moved,  // copied, counted alike table by table, and the old register marked as moved
    InUse,  // another copy of the program has the register open; nothing done
    Refused,  // the text says why; the old register is as it was
};

struct RegisterMoveOutcome {
    RegisterMoveResult result = RegisterMoveResult::Refused;
    QString text;
};

// Told of each step as the move reaches it: "<TABLE> copied", "counts
// compared", "marked as moved".
using RegisterMoveStep = std::function<void(const QString& step)>;

// Moves the register at `from` to `to`, from a folder to a server or from a
// server to a folder. The register is held alone throughout (a folder's
// LOCKED.DCT too), so it is refused while another copy has it open. The
// target is made (a new folder, or a schema holding no register yet), every
// table is copied (on a server in one transaction), the live and deleted
// records of each table are counted at both places, and only when every
// count matches is the old register marked as moved (register_moved.h).
// Stopped at any point before the mark, the old register is as it was, and
// what was copied is marked as its unfinished copy (unfinished_move.h): the
// same move run again replaces it, where anything else at the target is
// refused. A register already marked as moved is not moved again.
RegisterMoveOutcome moveRegister(const RegisterLocation& from, const RegisterLocation& to,
                                 const RegisterMoveStep& step = {});

}  // namespace velmora
