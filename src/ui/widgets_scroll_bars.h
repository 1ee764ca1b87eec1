#pragma once

class QAbstractScrollArea;

namespace velmora {

// Makes the area's scroll bars paint their own background (the window's,
// as seen through them before), so that a scroll bar moved or set again
// is drawn alone, not with everything of the window behind and around it.
void paintScrollBarsAlone(QAbstractScrollArea& area);

}  // namespace velmora
