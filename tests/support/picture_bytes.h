#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace velmora::test {

// The bytes of a picture file: one colour, of the given size and format.
inline QByteArray pictureFileBytes(int width, int height, const QColor& colour = Qt::darkGreen,
                                   const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}  // namespace velmora::test
