/*
 * Compares the glyph runs that LineGlyphs makes of a line of text with what Qt's own font classes
 * give for the same font. The tests cover text that fits, kerning, cutting with an ellipsis, and
 * text for which fitted() returns nothing because it needs real shaping. fitted() takes the text
 * and the width there is, and gives an optional result holding the run and its width.
 */
#include <QApplication>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include "line_glyphs.h"

namespace velmora::test {
namespace {

// The right edge of the run is where its last glyph starts plus that glyph's advance. The run must
// hold at least one glyph, as back() has no meaning on an empty list.
qreal lastRight(const QGlyphRun& run)
{
    const QVector<QPointF> positions = run.positions();
    const QVector<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
    return positions.back().x() + advances.back().x();
}

TEST(LineGlyphsTest, ALatinTextThatFitsIsEveryCharacterAsWideAsItsLayout)
{
    const QFont font = QApplication::font();
    const LineGlyphs glyphs(font);
    const QFontMetricsF metrics(font);
    for (const QString& text :
         {QStringLiteral("AB12 CDE"), QStringLiteral("Café crème, 1 234,50"), QStringLiteral("WVWZZZ1JZ3W386752")}) {
        SCOPED_TRACE(text.toStdString());
        const auto fitted = glyphs.fitted(text, 10000);
        ASSERT_TRUE(fitted);
        EXPECT_EQ(fitted->run.glyphIndexes().size(), text.size());
        // The layout's width may differ by rounding, so up to one pixel is allowed.
        EXPECT_NEAR(fitted->width, metrics.horizontalAdvance(text), 1.0);
        EXPECT_NEAR(lastRight(fitted->run), fitted->width, 1.0);
        EXPECT_EQ(fitted->run.positions().front(), QPointF(0, 0));
    }
}

TEST(LineGlyphsTest, GlyphsAndPlacesAreTheFontsOwnForTheWholeTextEachTimeItIsDrawn)
{
    const QFont font = QApplication::font();
    const QRawFont raw = QRawFont::fromFont(font);
    const LineGlyphs glyphs(font);
    // Thousands of pairs, more than the glyphs keep at hand.
    QString manyPairs;
    // Each step pairs the 94 printable ASCII characters with the one that many places further on,
    // wrapping at the end: step 1 gives !" first and ~! last. Thirty steps make 2,820 such pairs.
    for (int step = 1; step <= 30; ++step) {
        for (char16_t c = u'!'; c <= u'~'; ++c) {
            manyPairs += QChar(c);
            manyPairs += QChar(char16_t(u'!' + (c - u'!' + step) % 94));
        }
    }
    // Pairs that fonts kern, and the same text again once its pairs are
    // known, and again after the many pairs.
    for (const QString& text : {QStringLiteral("AVATAR WAY To Yo"), QStringLiteral("LT. P.A. (VW) 7/11"),
                                QStringLiteral("AVATAR WAY To Yo"), QStringLiteral("r.y, f, T."), manyPairs,
                                QStringLiteral("AVATAR WAY To Yo"), QStringLiteral("LT. P.A. (VW) 7/11")}) {
        SCOPED_TRACE(text.left(40).toStdString());
        const QVector<quint32> expected = raw.glyphIndexesForString(text);
        const QVector<QPointF> advances = raw.advancesForGlyphIndexes(expected, QRawFont::KernedAdvances);
        // The width is huge because the text of many pairs must not be cut either.
        const auto fitted = glyphs.fitted(text, 1e9);
        ASSERT_TRUE(fitted);
        EXPECT_EQ(fitted->run.glyphIndexes(), expected);
        qreal x = 0;
        const QVector<QPointF> positions = fitted->run.positions();
        // Each glyph must start where the kerned advances before it add up to, so one wrong pair
        // shifts the rest of the line and shows at its index.
        for (qsizetype i = 0; i < positions.size(); ++i) {
            EXPECT_DOUBLE_EQ(positions.at(i).x(), x) << i;
            x += advances.at(i).x();
        }
        EXPECT_DOUBLE_EQ(fitted->width, x);
    }
}

TEST(LineGlyphsTest, ATextTooWideIsCutWithAnEllipsisWithinTheWidth)
{
    const QFont font = QApplication::font();
    const LineGlyphs glyphs(font);
    const QString text = QStringLiteral("SUPPLIER OF VANS AND TRUCKS");
    const qreal whole = glyphs.fitted(text, 10000)->width;
    const QVector<quint32> ellipsis = QRawFont::fromFont(font).glyphIndexesForString(QStringLiteral("\u2026"));
    // The widths are one pixel too few, half, and one pixel, which has no room even for the
    // ellipsis. The ellipsis is still expected there, so the width is checked only for the first
    // two.
    for (const qreal width : {whole - 1, whole / 2, qreal(1)}) {
        SCOPED_TRACE(width);
        const auto fitted = glyphs.fitted(text, width);
        ASSERT_TRUE(fitted);
        const QVector<quint32> shown = fitted->run.glyphIndexes();
        // At most 27 glyphs may remain for the 27 characters: the ellipsis takes the place of one
        // character or more.
        EXPECT_LT(shown.size(), text.size() + 1);
        EXPECT_EQ(shown.back(), ellipsis.front());
        if (width >= whole / 2) {
            EXPECT_LE(fitted->width, width);
        }
    }
    // The prefix kept is the one an elided text keeps.
    const QFontMetricsF metrics(font);
    const QString elided = metrics.elidedText(text, Qt::ElideRight, whole / 2);
    // The elided string counts its ellipsis as one character, as the run counts it as one glyph,
    // so equal sizes mean equally long prefixes.
    EXPECT_EQ(glyphs.fitted(text, whole / 2)->run.glyphIndexes().size(), elided.size());
}

TEST(LineGlyphsTest, ATextThatNeedsShapingIsLeftToTheLayout)
{
    const LineGlyphs glyphs(QApplication::font());
    for (const QString& text : {QStringLiteral("e\u0301t\u00e9"), QStringLiteral("\u0645\u0631\u062d\u0628\u0627"),
                                QStringLiteral("tab\there"), QStringLiteral("\U0001F697 van")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(glyphs.fitted(text, 10000));
    }
    // An empty text still gives a result, so a missing result means "use the layout" and not
    // "nothing to draw".
    EXPECT_TRUE(glyphs.fitted(QString(), 10000));
}

}  // namespace
}  // namespace velmora::test
