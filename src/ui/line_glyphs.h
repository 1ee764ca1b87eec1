#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QVector>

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
    // The glyphs' advances, each kerned to the next (the last alone).
    QVector<qreal> advancesOf(const QVector<quint32>& glyphs, const QVector<qreal>& alone) const;

    QFont font_;
    QRawFont raw_;
    QVector<quint32> ellipsis_;  // its glyphs: one, or three full stops
    QVector<qreal> ellipsisAlone_;  // their advances, each alone
    qreal ellipsisWidth_ = 0;
    qreal ascent_ = 0;
    qreal descent_ = 0;
    // Read from the font once: the glyphs of the characters that stand
    // alone, and the kerned advances of the pairs drawn so far.
    mutable QVector<CharGlyph> chars_;
    mutable QHash<quint64, qreal> kerned_;
};

}  // namespace velmora
