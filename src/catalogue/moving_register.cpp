#include "moving_register.h"

#include "chanproj_location.h"
#include "table.h"

namespace velmora {

QString listedPath(const RegisterLocation& to) { return to.isServer() ? to.typed : to.folder; }

RegisterMoveOutcome moveRegisterOfCatalogue(const RegisterLocation& from, const RegisterLocation& to,
                                            const RegisterMoveStep& step)
{
    RegisterMoveOutcome outcome = moveRegister(from, to, step);
    if (outcome.result != RegisterMoveResult::Moved)
        return outcome;
    try {
        if (pointCatalogueAtLocation(from, listedPath(to)) && step)
            step(QStringLiteral("catalogue pointed"));
    } catch (const TableError&) {
        // The rows keep the old place, which now says where it went.
    }
    return outcome;
}

}  // namespace velmora
