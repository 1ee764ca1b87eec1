#pragma once

class QAbstractScrollArea;

namespace velmora {

// Makes the area's scroll bars cheap to draw again: each paints its own
// background (the window's, as seen through it before), so that a scroll
// bar moved or set again is drawn alone, not with everything of the window
// behind and around it; and, while the mouse is away from it, it is drawn
// in bands of a few dozen lines, which Qt's raster engine fills on the
// spot (a taller fill is spread over its thread pool, whose hand-over costs
// more than the narrow bar itself).
void paintScrollBarsAlone(QAbstractScrollArea& area);

}  // namespace velmora
