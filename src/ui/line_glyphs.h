#pragma once

#include <QFont>
#include <QGlyphRun>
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
    QFont font_;
    QRawFont raw_;
    QVector<quint32> ellipsis_;  // its glyphs: one, or three full stops
    qreal ellipsisWidth_ = 0;
    qreal ascent_ = 0;
    qreal descent_ = 0;
};

}  // namespace velmora
