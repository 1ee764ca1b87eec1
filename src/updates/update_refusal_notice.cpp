#include "update_refusal_notice.h"

#include "program_variables.h"
#include "refused_update.h"
#include "ui.h"

namespace velmora {

void tellRefusedUpdate()
{
    auto refused = readRefusedUpdate(pv().whereami);
    if (!refused || refused->told)
        return;
    refused->told = true;
    // Told before it is shown, so no later start says it again.
    writeRefusedUpdate(pv().whereami, *refused);
    ui().message(QStringLiteral("The update of Velmora was not installed; the program you have is still in place:") +
                     pv().crlf + refused->reason,
                 QStringLiteral("Problem"), Buttons::Ok, Icon::Exclamation);
}

}  // namespace velmora
