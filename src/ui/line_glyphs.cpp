#include "line_glyphs.h"

#include <QFontMetricsF>
#include <QPointF>

namespace velmora {

namespace {

// Characters that stand alone as one glyph each, needing no shaping: the
// printable Latin letters and signs.
bool standsAlone(char16_t c) { return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c < 0x250); }

qreal sum(const QVector<QPointF>& advances, qsizetype count)
{
    qreal total = 0;
    for (qsizetype i = 0; i < count; ++i)
        total += advances.at(i).x();
    return total;
}

}  // namespace

LineGlyphs::LineGlyphs(const QFont& font) : font_(font), raw_(QRawFont::fromFont(font))
{
    const QFontMetricsF metrics(font);
    ascent_ = metrics.ascent();
    descent_ = metrics.descent();
    if (!raw_.isValid())
        return;
    ellipsis_ = raw_.glyphIndexesForString(QStringLiteral("\u2026"));
    if (ellipsis_.size() != 1 || ellipsis_.front() == 0)
        ellipsis_ = raw_.glyphIndexesForString(QStringLiteral("..."));
    ellipsisWidth_ = sum(raw_.advancesForGlyphIndexes(ellipsis_, QRawFont::KernedAdvances), ellipsis_.size());
}

std::optional<LineGlyphs::Fitted> LineGlyphs::fitted(const QString& text, qreal width) const
{
    if (!raw_.isValid())
        return std::nullopt;
    for (const QChar c : text) {
        if (!standsAlone(c.unicode()))
            return std::nullopt;
    }
    QVector<quint32> glyphs = raw_.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.contains(0))
        return std::nullopt;
    QVector<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    qreal total = sum(advances, advances.size());
    if (total > width) {
        // As many whole glyphs as leave room for the ellipsis.
        qsizetype kept = 0;
        qreal used = 0;
        while (kept < glyphs.size() && used + advances.at(kept).x() + ellipsisWidth_ <= width)
            used += advances.at(kept++).x();
        glyphs.resize(kept);
        glyphs += ellipsis_;
        advances = raw_.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
        total = sum(advances, advances.size());
    }
    QVector<QPointF> positions;
    positions.reserve(glyphs.size());
    qreal x = 0;
    for (const QPointF& advance : advances) {
        positions.append(QPointF(x, 0));
        x += advance.x();
    }
    Fitted result;
    result.run.setRawFont(raw_);
    result.run.setGlyphIndexes(glyphs);
    result.run.setPositions(positions);
    result.width = total;
    return result;
}

}  // namespace velmora
