#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace velmora {

// One-line texts of one font turned into glyphs without laying each out
// anew, for the hundreds of short texts a list draws: the characters are
// mapped to glyphs one by one and their advances taken, kerned, from the
// font. Texts that need shaping (characters beyond the Latin letters, or
// missing from the font) are left to the caller's text layout.
class LineGlyphs {
public:
    explicit LineGlyphs(const QFont& font);

    const QFont& font() const { return font_; }
    // The font's line box above and below the baseline, as a text layout has it.
    qreal ascent() const { return ascent_; }
    qreal descent() const { return descent_; }

    struct Fitted {
        QGlyphRun run;  // placed from x = 0 on the baseline
        qreal width = 0;
    };
    // The text's glyphs, cut at the end with an ellipsis so as to fit
    // within width when it is wider, as an elided text is; nothing when the
    // text needs shaping.
    std::optional<Fitted> fitted(const QString& text, qreal width) const;

private:
    // A character's glyph, 0 when the font has none, and its advance alone.
    struct CharGlyph {
        quint32 glyph = 0;
        qreal advance = 0;
        bool read = false;
    };
    const CharGlyph& glyphOf(char16_t c) const;
    // The advance of glyph a when b follows it, as the font kerns the pair.
    qreal kernedAdvance(quint32 a, quint32 b) const;
    // Appends the places of glyphs from index from on, the first at x and
    // each next one its advance kerned to it further (lastAlone the last
    // glyph's own); returns where the last one ends.
    qreal placeFrom(QVector<QPointF>& positions, const QVector<quint32>& glyphs, qsizetype from, qreal x,
                    qreal lastAlone) const;

    QFont font_;
    QRawFont raw_;
    QVector<quint32> ellipsis_;  // its glyphs: one, or three full stops
    QVector<qreal> ellipsisAlone_;  // their advances, each alone
    qreal ellipsisWidth_ = 0;
    qreal ascent_ = 0;
    qreal descent_ = 0;
    // Read from the font once: the glyphs of the characters that stand
    // alone, and the kerned advances of the pairs drawn so far, the pairs
    // last met also in a small table by pair, looked up before the store
    // (a list draws thousands of pairs at each paint).
    mutable QVector<CharGlyph> chars_;
    mutable QHash<quint64, qreal> kerned_;
    struct KernedPair {
        quint64 pair = ~quint64(0);  // none: glyph indexes are far smaller
        qreal advance = 0;
    };
    static constexpr quint32 recentPairCount = 2048;
    mutable std::array<KernedPair, recentPairCount> recentPairs_{};
};

}  // namespace velmora
