#pragma once

#include <QAbstractScrollArea>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

namespace velmora {

class ReportLayout;

// The pages of a report laid out once, shown one under another on a grey
// ground at a zoom the user picks, or one that fits the page's width or the
// whole page into the view (kept while the view is resized). Only the pages
// in view are painted, as they come into view, so the first page shows at
// once however long the report is.
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Fit { None, Width, Page };

    static constexpr qreal minimumZoom = 0.1;
    static constexpr qreal maximumZoom = 8.0;

    // layout was made for pageLayout's content size and outlives the view.
    ReportPageView(const ReportLayout& layout, const QPageLayout& pageLayout, QWidget* parent = nullptr);

    int pageCount() const;
    // The page the user is reading (from 0): the one last gone to, or the
    // one in the middle of the view after scrolling.
    int currentPage() const { return current_; }
    void goToPage(int pageIndex);  // brought to the top of the view, clamped to the pages

    // 1 shows the sheet at its printed size on this screen.
    qreal zoom() const { return zoom_; }
    void setZoom(qreal zoom);  // clamped; stops fitting
    Fit fit() const { return fit_; }
    void setFit(Fit fit);

    // Where a page's sheet is in the viewport now (its corner on a whole pixel).
    QRectF sheetRect(int index) const;

    // Pages drawn since the view was made (a page drawn again counts again).
    int pagesPainted() const { return pagesPainted_; }

Q_SIGNALS:
    void currentPageChanged(int pageIndex);
    void zoomChanged(qreal zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF sheetSize() const;  // pixels, at the current zoom
    qreal pageStep() const;  // from one page's top to the next one's
    qreal fittingZoom() const;
    void applyZoom(qreal zoom);
    void updateScrollBars();
    void setCurrent(int pageIndex);

    const ReportLayout& layout_;
    QSizeF sheetMm_;
    QPointF contentOriginMm_;
    qreal zoom_ = 1;
    Fit fit_ = Fit::Width;
    int current_ = 0;
    bool placing_ = false;  // the view is scrolled by the program, not the user
    int pagesPainted_ = 0;
};

}  // namespace velmora
