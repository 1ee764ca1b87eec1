#pragma once

#include <functional>

namespace velmora {

// Every place where the program ends goes through endProgram(). The
// application's handler ends the process; tests install one that throws
// ProgramEnded, so a test sees the end without its own process ending.
[[noreturn]] void endProgram(int exitCode = 0);

struct ProgramEnded {
    int exitCode = 0;
};

using EndHandler = std::function<void(int exitCode)>;
// The handler must not return (exit or throw). Empty restores the default,
// which exits the process.
void setEndHandler(EndHandler handler);

}  // namespace velmora
