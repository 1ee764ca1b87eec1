#pragma once

namespace velmora {

// Connects the parts of the program that the lower layers reach through
// interfaces: the register screens of the main loop, the INI writer of the
// picker, the back-up reminder of the settings loader, the calendar of the
// date boxes.
void installProgramParts();

}  // namespace velmora
