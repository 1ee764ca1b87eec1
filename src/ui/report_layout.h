#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <array>

#include "report.h"

class QPainter;

namespace velmora {

// A report laid out once on pages of a given content size (the sheet less
// its margins), then painted a page at a time on any device. Positions are
// kept in device-independent units, so the page breaks are the same on the
// screen, a printer, a PDF file and an image.
class ReportLayout {
public:
    // Layout units per inch (ten per typographic point).
    static constexpr qreal unitsPerInch = 720.0;
    static qreal unitsFromMm(qreal mm) { return mm * unitsPerInch / 25.4; }

    ReportLayout(const Report& report, QSizeF contentSizeMm);

    QSizeF contentSizeMm() const { return contentSizeMm_; }
    int pageCount() const { return int(pages_.size()); }

    // Paints one page with the painter's origin at the top-left corner of
    // the content area; the scale follows the device's resolution.
    void paintPage(QPainter& painter, int pageIndex) const;

    // The footer of a page: "Page N of M" (N counted from 1).
    static QString pageFooter(int pageNumber, int pageCount);

    enum FontRole { Body, BodyBold, HeadingTitle, HeadingLine, SectionTitle, Footer, FontRoleCount };

    struct TextItem {
        QPointF baseline;  // left end of the line's baseline
        QString text;
        FontRole font;
    };
    struct FillItem {
        QRectF rect;
        QColor colour;
    };
    struct RuleItem {
        QLineF line;
        qreal width;
        QColor colour;
    };
    struct ImageItem {
        QRectF rect;
        QImage image;
    };
    struct Page {
        QVector<FillItem> fills;
        QVector<RuleItem> rules;
        QVector<ImageItem> images;
        QVector<TextItem> texts;
    };

    // What is drawn on a page besides the heading and the footer.
    const Page& page(int pageIndex) const { return pages_[pageIndex]; }
    const Page& heading() const { return heading_; }

private:
    friend class ReportFlow;

    void paintItems(QPainter& painter, const Page& items) const;

    QSizeF contentSizeMm_;
    QSizeF contentSize_;  // in layout units
    std::array<QFont, FontRoleCount> fonts_;
    Page heading_;
    QVector<Page> pages_;
};

}  // namespace velmora
