#include "widgets_scroll_bars.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <optional>

namespace velmora {

namespace {

// Lines per band: below the height from which the raster engine hands a
// fill to other threads.
constexpr int bandHeight = 64;

// Whether a bar drawn from the one option looks as drawn from the other.
bool sameLook(const QStyleOptionSlider& a, const QStyleOptionSlider& b)
{
    return a.rect == b.rect && a.state == b.state && a.direction == b.direction && a.palette == b.palette &&
           a.orientation == b.orientation && a.minimum == b.minimum && a.maximum == b.maximum &&
           a.sliderPosition == b.sliderPosition && a.sliderValue == b.sliderValue && a.singleStep == b.singleStep &&
           a.pageStep == b.pageStep && a.upsideDown == b.upsideDown;
}

// Paints a scroll bar as it paints itself at rest, band by band, and its
// picture again while nothing it is drawn from has changed (a box whose
// text is set afresh paints its bar again, most often unchanged).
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
        const qreal ratio = bar->devicePixelRatioF();
        const QBrush background = bar->palette().brush(bar->backgroundRole());
        if (!drawnFrom_ || !sameLook(*drawnFrom_, option) || drawnStyle_ != bar->style() || drawnRatio_ != ratio ||
            drawnBackground_ != background) {
            draw(*bar, option, background, ratio);
            drawnFrom_ = option;
            drawnStyle_ = bar->style();
            drawnRatio_ = ratio;
            drawnBackground_ = background;
        }
        const QRect area = static_cast<QPaintEvent*>(event)->rect();
        QPainter painter(bar);
        painter.drawImage(QRectF(area), picture_, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
        return true;
    }

private:
    // The whole bar, each band drawn whole into a picture of its own,
    // which bounds whatever the style draws, then copied into the bar's.
    void draw(QScrollBar& bar, const QStyleOptionSlider& option, const QBrush& background, qreal ratio)
    {
        picture_ = QImage(bar.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture_.setDevicePixelRatio(ratio);
        QPainter painter(&picture_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int top = 0; top < bar.height(); top += bandHeight) {
            const QRect band(0, top, bar.width(), qMin(bandHeight, bar.height() - top));
            QImage picture(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(ratio);
            QPainter bandPainter(&picture);
            bandPainter.fillRect(QRect(QPoint(0, 0), band.size()), background);
            bandPainter.translate(0, -top);
            bar.style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &bandPainter, &bar);
            bandPainter.end();
            painter.drawImage(band.topLeft(), picture);
        }
    }

    QImage picture_;
    std::optional<QStyleOptionSlider> drawnFrom_;
    const QStyle* drawnStyle_ = nullptr;
    qreal drawnRatio_ = 0;
    QBrush drawnBackground_;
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
