/*
 * Keeps a logo at full size and shows a copy scaled to the room in the box. New bytes and each
 * resize both end in redraw(), so the shown copy follows from picture_ alone. A separate reader
 * returns a file's raw bytes once they are recognised as an image.
 */
#include "editproj_logo.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace velmora {

LogoBox::LogoBox(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("logo"));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    // With a minimum size set, the pixmap's own size does not stop a layout from making the box
    // smaller.
    setMinimumSize(160, 100);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void LogoBox::setPicture(const QByteArray& bytes)
{
    // No picture after none: nothing to draw again, nor to lay out.
    if (bytes.isEmpty() && picture_.isNull())
        return;
    picture_ = QPixmap();
    if (!bytes.isEmpty())
        picture_.loadFromData(bytes);
    redraw();
}

QSize LogoBox::shownSize() const
{
    const QPixmap shown = pixmap();
    return shown.isNull() ? QSize() : shown.size();
}

void LogoBox::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    redraw();
}

void LogoBox::redraw()
{
    if (picture_.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    const QSize room = contentsRect().size();
    // Scaled from the full picture, so repeated resizing loses no detail: 400 x 200 in a room of
    // 160 x 100 becomes 160 x 80.
    setPixmap(picture_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

std::optional<QByteArray> readLogoFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return std::nullopt;
    return bytes;
}

QString logoFileFilter() { return QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.png *.gif);;All files (*)"); }

}  // namespace velmora
