#include "moving_register.h"

#include "chanproj_location.h"
#include "table.h"

namespace velmora {

RegisterMoveOutcome moveRegisterOfCatalogue(const RegisterLocation& from, const RegisterLocation& to,
                                            const RegisterMoveStep& step)
{
    RegisterMoveOutcome outcome = moveRegister(from, to, step);
    if (outcome.result != RegisterMoveResult::Moved)
        return outcome;
    try {
        if (pointCatalogueAtLocation(from, to.dataPath()) && step)
            step(QStringLiteral("catalogue pointed"));
    } catch (const TableError&) {
        // The rows keep the old place, which now says where it went.
    }
    return outcome;
}

}  // namespace velmora
