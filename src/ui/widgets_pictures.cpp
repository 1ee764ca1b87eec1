/*
 * Draws the icons with QPainter on request, so no image files are loaded. Each picture function
 * hands its strokes to one helper, which lends a transparent canvas and wraps the result in a
 * QIcon. Within a picture a later shape covers an earlier one, so the order of the calls matters.
 * A QPixmap needs the application object, so none of these may be called before it exists.
 */
#include "widgets_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace velmora {

namespace {

constexpr int side = 24;

QIcon drawn(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(side, side);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(pixmap);
}

}  // namespace

QIcon closePicture()
{
    // An open door with an arrow leaving through it.
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(64, 64, 64), 1.5));
        p.setBrush(QColor(160, 96, 48));
        p.drawRect(QRectF(4, 3, 11, 18));
        p.setBrush(QColor(255, 255, 224));
        p.drawPolygon(QPolygonF({QPointF(4, 3), QPointF(10, 6), QPointF(10, 23), QPointF(4, 21)}));
        p.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 12), QPointF(21, 12));
        p.drawLine(QPointF(18, 9), QPointF(21, 12));
        p.drawLine(QPointF(18, 15), QPointF(21, 12));
    });
}

QIcon calendarPicture()
{
    // A calendar leaf: red band on top, a grid of days below.
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(64, 64, 64), 1));
        p.setBrush(Qt::white);
        // With a pen one pixel wide, an edge on a half coordinate fills a whole pixel (2.5 covers
        // 2 to 3) and stays sharp under antialiasing.
        p.drawRect(QRectF(2.5, 3.5, 19, 18));
        p.setBrush(QColor(200, 0, 0));
        p.drawRect(QRectF(2.5, 3.5, 19, 5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(64, 64, 64));
        for (int row = 0; row < 3; ++row) {
            // Columns start at 5, 9.2, 13.4 and 17.6, so the last square ends at 19.8, inside the
            // leaf's edge at 21.5.
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(5 + col * 4.2, 11 + row * 3.5, 2.2, 2));
        }
    });
}

QIcon spellCheckPicture()
{
    // "abc" with a green tick.
    return drawn([](QPainter& p) {
        QFont font = p.font();
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(0, 0, 128));
        p.drawText(QRectF(0, 0, side, 12), Qt::AlignCenter, QStringLiteral("abc"));
        p.setPen(QPen(QColor(0, 140, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(10, 21), QPointF(19, 13)}));
    });
}

QIcon printPicture()
{
    // A printer with a sheet coming out of it.
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(64, 64, 64), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 2.5, 9, 8));
        p.setBrush(QColor(160, 160, 160));
        p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 1.5, 1.5);
        p.setBrush(Qt::white);
        // Drawn after the body, whose lower edge at 17.5 it covers, so the sheet hangs out in
        // front.
        p.drawRect(QRectF(6.5, 14.5, 11, 7));
        p.setPen(QPen(QColor(64, 64, 64), 0.8));
        p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
        p.drawLine(QPointF(8.5, 19), QPointF(15.5, 19));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 160, 0));
        p.drawEllipse(QPointF(18.5, 12), 1, 1);
    });
}

}  // namespace velmora
