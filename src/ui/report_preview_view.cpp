/*
 * Shows the sheets of a laid-out report in one scrolling column and keeps track of the current
 * page. Positions are worked out from the sheet size at zoom_, the gap and the scroll bar values,
 * so nothing is stored per page. Zoom changes from setZoom, setFit and resizeEvent meet in
 * applyZoom, which sets the scroll ranges and then places the view. While placing_ is set,
 * scrollContentsBy moves the pixels but leaves the current page alone; otherwise it takes the page
 * in the middle.
 */
#include "report_preview_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "report_layout.h"

namespace velmora {

namespace {

constexpr qreal gap = 12;  // pixels around and between the sheets, at any zoom
const QColor ground(128, 128, 128);
const QColor shadow(64, 64, 64);

}  // namespace

ReportPageView::ReportPageView(const ReportLayout& layout, const QPageLayout& pageLayout, QWidget* parent)
    : QAbstractScrollArea(parent), layout_(layout), sheetMm_(pageLayout.fullRect(QPageLayout::Millimeter).size()),
      contentOriginMm_(pageLayout.paintRect(QPageLayout::Millimeter).topLeft())
{
    setObjectName(QStringLiteral("reportPages"));
    // Always there, so that fitting the width never makes it come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then skips erasing the background, which holds because paintEvent first fills the whole
    // area with the ground colour.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

int ReportPageView::pageCount() const { return layout_.pageCount(); }

QSizeF ReportPageView::sheetSize() const
{
    // Millimetres to pixels: a 210 mm wide sheet at 96 dots per inch and zoom 1 is 210 * 96 / 25.4
    // = 793.7 pixels.
    return {sheetMm_.width() * viewport()->logicalDpiX() / 25.4 * zoom_,
            sheetMm_.height() * viewport()->logicalDpiY() / 25.4 * zoom_};
}

qreal ReportPageView::pageStep() const { return sheetSize().height() + gap; }

// A sheet that fits with a gap on both sides is centred; a wider one starts at the gap and follows
// the horizontal scroll bar.
QRectF ReportPageView::sheetRect(int index) const
{
    const QSizeF sheet = sheetSize();
    const qreal width = viewport()->width();
    const qreal x =
        sheet.width() + 2 * gap <= width ? (width - sheet.width()) / 2 : gap - horizontalScrollBar()->value();
    // On whole pixels, so that a page looks the same wherever it is scrolled to.
    return {QPointF(std::floor(x), std::floor(gap + index * pageStep() - verticalScrollBar()->value())), sheet};
}

qreal ReportPageView::fittingZoom() const
{
    // Dividing by zoom_ gives the size at zoom 1. zoom_ starts at 1 and is clamped to at least
    // 0.1, so it is not zero. The result may fall outside the limits in a tiny view; applyZoom
    // clamps it.
    const QSizeF atOne = sheetSize() / zoom_;
    const qreal byWidth = (viewport()->width() - 2 * gap) / atOne.width();
    const qreal byHeight = (viewport()->height() - 2 * gap) / atOne.height();
    return fit_ == Fit::Page ? std::min(byWidth, byHeight) : byWidth;
}

void ReportPageView::setFit(Fit fit)
{
    fit_ = fit;
    if (fit_ != Fit::None)
        applyZoom(fittingZoom());
}

void ReportPageView::setZoom(qreal zoom)
{
    // Cleared first, because applyZoom and listeners to zoomChanged read fit_.
    fit_ = Fit::None;
    applyZoom(zoom);
}

void ReportPageView::applyZoom(qreal zoom)
{
    zoom = std::clamp(zoom, minimumZoom, maximumZoom);
    // The point in the middle of the view stays there, but a whole page
    // shown is shown from its top.
    const qreal middle = verticalScrollBar()->value() + viewport()->height() / 2.0;
    // The middle as a share of the column's height, taken before zoom_ changes because pageStep
    // depends on it. With three pages 1135 pixels apart the column is 12 + 3 * 1135 = 3417 high.
    const qreal along = middle / (gap + pageCount() * pageStep());
    const bool changed = zoom != zoom_;
    zoom_ = zoom;
    // The ranges must grow before the values are set, or setValue would be cut to the old maximum.
    updateScrollBars();
    placing_ = true;
    if (fit_ == Fit::Page)
        verticalScrollBar()->setValue(qRound(current_ * pageStep()));
    else
        verticalScrollBar()->setValue(qRound(along * (gap + pageCount() * pageStep()) - viewport()->height() / 2.0));
    placing_ = false;
    viewport()->update();
    // Sent last, so a listener finds the zoom, the fit and the position already settled.
    if (changed)
        Q_EMIT zoomChanged(zoom_);
}

void ReportPageView::updateScrollBars()
{
    const QSizeF sheet = sheetSize();
    const QSize view = viewport()->size();
    const int height = qCeil(gap + pageCount() * pageStep());
    const int width = qCeil(sheet.width() + 2 * gap);
    // The largest value is the column less the view, so the last sheet's lower gap ends at the
    // bottom edge; content that fits leaves nothing to scroll.
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(std::max(1, view.height() / 20));
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(std::max(1, view.width() / 20));
}

void ReportPageView::goToPage(int pageIndex)
{
    pageIndex = std::clamp(pageIndex, 0, pageCount() - 1);
    placing_ = true;
    verticalScrollBar()->setValue(qRound(pageIndex * pageStep()));
    placing_ = false;
    // Set outright and not derived from the scroll position: near the end the bar may stop before
    // the page reaches the top, and the middle of the view could then belong to another page.
    setCurrent(pageIndex);
}

void ReportPageView::setCurrent(int pageIndex)
{
    if (pageIndex == current_)
        return;
    current_ = pageIndex;
    Q_EMIT currentPageChanged(current_);
}

void ReportPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (fit_ != Fit::None)
        applyZoom(fittingZoom());
    else
        updateScrollBars();
}

void ReportPageView::scrollContentsBy(int dx, int dy)
{
    // Shifts the pixels already drawn, so just the uncovered strip needs painting.
    viewport()->scroll(dx, dy);
    if (placing_)
        return;
    const qreal middle = verticalScrollBar()->value() + viewport()->height() / 2.0 - gap;
    // With a step of 1135 and the middle at 1700, (1700 - 12) / 1135 is 1.49, so page index 1. The
    // gap below a sheet counts as part of that sheet, and clamping covers the space above the
    // first.
    setCurrent(std::clamp(int(std::floor(middle / pageStep())), 0, pageCount() - 1));
}

void ReportPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, ground);
    const qreal pixelsPerMmX = viewport()->logicalDpiX() / 25.4 * zoom_;
    const qreal pixelsPerMmY = viewport()->logicalDpiY() / 25.4 * zoom_;
    const qreal top = verticalScrollBar()->value() + area.top() - gap;
    // Starts at the page that holds the top of the area, so long reports are not walked from the
    // beginning.
    for (int index = std::clamp(int(std::floor(top / pageStep())), 0, pageCount() - 1); index < pageCount(); ++index) {
        const QRectF sheet = sheetRect(index);
        // Sheets run downwards, so the first one below the area ends the search.
        if (sheet.top() > area.bottom())
            break;
        if (!sheet.intersects(area))
            continue;
        painter.fillRect(sheet.translated(3, 3), shadow);
        painter.fillRect(sheet, Qt::white);
        painter.save();
        painter.setClipRect(sheet.intersected(area));
        painter.translate(sheet.left() + contentOriginMm_.x() * pixelsPerMmX,
                          sheet.top() + contentOriginMm_.y() * pixelsPerMmY);
        // Scaled by the zoom alone, since paintPage allows for the device's resolution itself; the
        // offset above is in pixels and needs both.
        painter.scale(zoom_, zoom_);
        layout_.paintPage(painter, index);
        painter.restore();
        ++pagesPainted_;
    }
}

}  // namespace velmora
