/*
 * Ends the process through a replaceable handler; std::exit follows if none is set or it returns.
 */
#include "program_end.h"

#include <cstdlib>

namespace velmora {

namespace {
EndHandler& handler()
{
    static EndHandler h;
    return h;
}
}  // namespace

void setEndHandler(EndHandler h) { handler() = std::move(h); }

void endProgram(int exitCode)
{
    if (handler())
        handler()(exitCode);
    std::exit(exitCode);
}

}  // namespace velmora
