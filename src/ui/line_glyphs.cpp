/*
 * Turns a short text into a positioned glyph run by adding up kerned advances, and cuts it with an
 * ellipsis when it is too wide. The constructor measures the ellipsis once; after that each text
 * has its characters mapped to glyphs, placed pair by pair and, if need be, shortened and placed
 * again from the cut. Glyphs and pair advances are cached in mutable members filled by const
 * methods, so one object must not be used from two threads at once.
 */
#include "line_glyphs.h"

#include <QFontMetricsF>
#include <QPointF>

namespace velmora {

namespace {

// Characters that stand alone as one glyph each, needing no shaping: the
// printable Latin letters and signs.
constexpr char16_t standingAloneEnd = 0x250;
// The upper bound is also the size of chars_, so a character that passes here is a valid index
// into it.
bool standsAlone(char16_t c) { return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c < standingAloneEnd); }

}  // namespace

LineGlyphs::LineGlyphs(const QFont& font) : font_(font), raw_(QRawFont::fromFont(font))
{
    const QFontMetricsF metrics(font);
    ascent_ = metrics.ascent();
    descent_ = metrics.descent();
    // chars_ stays empty for an invalid font, so fitted must return before it looks up a glyph.
    if (!raw_.isValid())
        return;
    chars_.resize(standingAloneEnd);
    ellipsis_ = raw_.glyphIndexesForString(QStringLiteral("\u2026"));
    // Glyph 0 means the font lacks the single ellipsis character; three full stops take its place.
    if (ellipsis_.size() != 1 || ellipsis_.front() == 0)
        ellipsis_ = raw_.glyphIndexesForString(QStringLiteral("..."));
    for (const QPointF& advance : raw_.advancesForGlyphIndexes(ellipsis_))
        ellipsisAlone_.append(advance.x());
    QVector<QPointF> positions;
    ellipsisWidth_ = placeFrom(positions, ellipsis_, 0, 0, ellipsisAlone_.back());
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
        // Set for a missing glyph too, so the font is asked only once for each character.
        held.read = true;
    }
    return held;
}

qreal LineGlyphs::kernedAdvance(quint32 a, quint32 b) const
{
    const quint64 pair = (quint64(a) << 32) | b;
    // The pair's slot in the table of recent pairs, then the whole store.
    KernedPair& recent = recentPairs_[(a * 31 + b) % recentPairCount];
    // Pairs can share a slot: 70 with 80 gives 2250 and so slot 202, as does 1 with 171. The whole
    // pair is therefore compared, and a newcomer overwrites the slot while kerned_ keeps both.
    if (recent.pair == pair)
        return recent.advance;
    const auto found = kerned_.constFind(pair);
    qreal advance = 0;
    if (found != kerned_.cend()) {
        advance = *found;
    } else {
        advance = raw_.advancesForGlyphIndexes(QVector<quint32>{a, b}, QRawFont::KernedAdvances).front().x();
        kerned_.insert(pair, advance);
    }
    recent = {pair, advance};
    return advance;
}

qreal LineGlyphs::placeFrom(QVector<QPointF>& positions, const QVector<quint32>& glyphs, qsizetype from, qreal x,
                            qreal lastAlone) const
{
    // With two glyphs from x = 0, a kerned advance of 9 and a last advance of 8, the places are 0
    // and 9 and the returned end is 17.
    for (qsizetype i = from; i < glyphs.size(); ++i) {
        positions.append(QPointF(x, 0));
        x += i + 1 < glyphs.size() ? kernedAdvance(glyphs[i], glyphs[i + 1]) : lastAlone;
    }
    return x;
}

std::optional<LineGlyphs::Fitted> LineGlyphs::fitted(const QString& text, qreal width) const
{
    if (!raw_.isValid())
        return std::nullopt;
    QVector<quint32> glyphs;
    glyphs.reserve(text.size() + ellipsis_.size());
    qreal lastAlone = 0;
    for (const QChar c : text) {
        if (!standsAlone(c.unicode()))
            return std::nullopt;
        const CharGlyph& glyph = glyphOf(c.unicode());
        if (glyph.glyph == 0)
            return std::nullopt;
        glyphs.append(glyph.glyph);
        lastAlone = glyph.advance;
    }
    // Each glyph where the kerned advances of those before it end.
    QVector<QPointF> positions;
    positions.reserve(glyphs.size() + ellipsis_.size());
    qreal total = placeFrom(positions, glyphs, 0, 0, lastAlone);
    if (total > width) {
        // As many whole glyphs as leave room for the ellipsis, which then
        // follows the last of them, kerned to it.
        const auto endOf = [&](qsizetype i) { return i + 1 < positions.size() ? positions.at(i + 1).x() : total; };
        // With glyph ends at 10, 20, 30 and 40, an ellipsis of 12 and a width of 35, two glyphs
        // are kept: 20 + 12 fits, 30 + 12 does not.
        qsizetype kept = 0;
        while (kept < glyphs.size() && endOf(kept) + ellipsisWidth_ <= width)
            ++kept;
        glyphs.resize(kept);
        positions.resize(kept);
        glyphs += ellipsis_;
        // When no glyph fits, the ellipsis stands alone at 0, even if it is itself wider than
        // width.
        const qreal x = kept == 0 ? 0 : positions.back().x() + kernedAdvance(glyphs.at(kept - 1), glyphs.at(kept));
        total = placeFrom(positions, glyphs, kept, x, ellipsisAlone_.back());
    }
    Fitted result;
    result.run.setRawFont(raw_);
    result.run.setGlyphIndexes(glyphs);
    result.run.setPositions(positions);
    result.width = total;
    return result;
}

}  // namespace velmora
