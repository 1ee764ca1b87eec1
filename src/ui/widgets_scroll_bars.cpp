#include "widgets_scroll_bars.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace velmora {

void paintScrollBarsAlone(QAbstractScrollArea& area)
{
    for (QScrollBar* bar : {area.horizontalScrollBar(), area.verticalScrollBar()})
        bar->setAutoFillBackground(true);
}

}  // namespace velmora
