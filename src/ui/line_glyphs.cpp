#include "line_glyphs.h"

#include <QFontMetricsF>
#include <QPointF>

namespace velmora {

namespace {

// Characters that stand alone as one glyph each, needing no shaping: the
// printable Latin letters and signs.
constexpr char16_t standingAloneEnd = 0x250;
bool standsAlone(char16_t c) { return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c < standingAloneEnd); }

qreal sum(const QVector<qreal>& advances)
{
    qreal total = 0;
    for (const qreal advance : advances)
        total += advance;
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
    chars_.resize(standingAloneEnd);
    ellipsis_ = raw_.glyphIndexesForString(QStringLiteral("\u2026"));
    if (ellipsis_.size() != 1 || ellipsis_.front() == 0)
        ellipsis_ = raw_.glyphIndexesForString(QStringLiteral("..."));
    QVector<qreal> alone;
    for (const QPointF& advance : raw_.advancesForGlyphIndexes(ellipsis_))
        alone.append(advance.x());
    ellipsisAlone_ = alone;
    ellipsisWidth_ = sum(advancesOf(ellipsis_, alone));
}

const LineGlyphs::CharGlyph& LineGlyphs::glyphOf(char16_t c) const
{
    CharGlyph& held = chars_[c];
    if (!held.read) {
        const QVector<quint32> glyphs = raw_.glyphIndexesForString(QString(QChar(c)));
        if (glyphs.size() == 1 && glyphs.front() != 0) {
            held.glyph = glyphs.front();
            held.advance = raw_.advancesForGlyphIndexes(glyphs).front().x();
        }
        held.read = true;
    }
    return held;
}

qreal LineGlyphs::kernedAdvance(quint32 a, quint32 b) const
{
    const quint64 pair = (quint64(a) << 32) | b;
    const auto found = kerned_.constFind(pair);
    if (found != kerned_.cend())
        return *found;
    const qreal advance = raw_.advancesForGlyphIndexes(QVector<quint32>{a, b}, QRawFont::KernedAdvances).front().x();
    kerned_.insert(pair, advance);
    return advance;
}

QVector<qreal> LineGlyphs::advancesOf(const QVector<quint32>& glyphs, const QVector<qreal>& alone) const
{
    QVector<qreal> advances(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        advances[i] = i + 1 < glyphs.size() ? kernedAdvance(glyphs[i], glyphs[i + 1]) : alone[i];
    return advances;
}

std::optional<LineGlyphs::Fitted> LineGlyphs::fitted(const QString& text, qreal width) const
{
    if (!raw_.isValid())
        return std::nullopt;
    QVector<quint32> glyphs;
    QVector<qreal> alone;
    glyphs.reserve(text.size() + ellipsis_.size());
    alone.reserve(text.size() + ellipsis_.size());
    for (const QChar c : text) {
        if (!standsAlone(c.unicode()))
            return std::nullopt;
        const CharGlyph& glyph = glyphOf(c.unicode());
        if (glyph.glyph == 0)
            return std::nullopt;
        glyphs.append(glyph.glyph);
        alone.append(glyph.advance);
    }
    QVector<qreal> advances = advancesOf(glyphs, alone);
    qreal total = sum(advances);
    if (total > width) {
        // As many whole glyphs as leave room for the ellipsis.
        qsizetype kept = 0;
        qreal used = 0;
        while (kept < glyphs.size() && used + advances.at(kept) + ellipsisWidth_ <= width)
            used += advances.at(kept++);
        glyphs.resize(kept);
        alone.resize(kept);
        glyphs += ellipsis_;
        alone += ellipsisAlone_;
        advances = advancesOf(glyphs, alone);
        total = sum(advances);
    }
    QVector<QPointF> positions;
    positions.reserve(glyphs.size());
    qreal x = 0;
    for (const qreal advance : advances) {
        positions.append(QPointF(x, 0));
        x += advance;
    }
    Fitted result;
    result.run.setRawFont(raw_);
    result.run.setGlyphIndexes(glyphs);
    result.run.setPositions(positions);
    result.width = total;
    return result;
}

}  // namespace velmora
