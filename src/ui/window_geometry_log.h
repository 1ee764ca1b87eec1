#pragma once

namespace velmora {

// Where each window and each of its buttons lies on the screen, for the
// keyboard-driven sessions that check every screen fits: when the
// environment variable VELMORA_GEOMETRY_LOG names a file, that file is
// written afresh (JSON) within a fraction of a second of any change. Each window lists its caption, object
// name, frame and client rectangles, the screen's free area, and every
// visible button with its caption and rectangle, all in screen
// coordinates. Without the variable nothing is watched.
void startWindowGeometryLog();

}  // namespace velmora
