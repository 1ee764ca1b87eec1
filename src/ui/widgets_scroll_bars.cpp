#include "widgets_scroll_bars.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace velmora {

namespace {

// Lines per band: below the height from which the raster engine hands a
// fill to other threads.
constexpr int bandHeight = 64;

// Paints a scroll bar as it paints itself at rest, band by band.
class BandPainter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* bar = qobject_cast<QScrollBar*>(watched);
        if (!bar || event->type() != QEvent::Paint || bar->underMouse() || bar->isSliderDown())
            return false;
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.upsideDown = bar->invertedAppearance();
        if (bar->orientation() == Qt::Horizontal)
            option.state |= QStyle::State_Horizontal;
        if (bar->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar))
            return false;  // drawn by its own rules of fading
        // Each band drawn whole into a picture of its own, which bounds
        // whatever the style draws, then copied onto the bar.
        QPainter painter(bar);
        const QRect area = static_cast<QPaintEvent*>(event)->rect();
        const qreal ratio = bar->devicePixelRatioF();
        const QBrush background = bar->palette().brush(bar->backgroundRole());
        for (int top = area.top(); top <= area.bottom(); top += bandHeight) {
            const QRect band(0, top, bar->width(), qMin(bandHeight, area.bottom() + 1 - top));
            QImage picture(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(ratio);
            QPainter bandPainter(&picture);
            bandPainter.fillRect(QRect(QPoint(0, 0), band.size()), background);
            bandPainter.translate(0, -top);
            bar->style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &bandPainter, bar);
            bandPainter.end();
            painter.drawImage(band.topLeft(), picture);
        }
        return true;
    }
};

}  // namespace

void paintScrollBarsAlone(QAbstractScrollArea& area)
{
    for (QScrollBar* bar : {area.horizontalScrollBar(), area.verticalScrollBar()}) {
        bar->setAutoFillBackground(true);
        bar->installEventFilter(new BandPainter(bar));
    }
}

}  // namespace velmora
