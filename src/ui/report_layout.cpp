/*
 * Lays a report out once into lists of fills, rules, pictures and text lines, in units independent
 * of any device, and paints those lists on request. The constructor sets the fonts, then
 * ReportFlow measures the heading, which fixes where the body begins, and moves one cursor, y_,
 * down the pages. Titles, paragraphs, fields and table rows all go through placeRow, which calls
 * newPage when room runs out; newPage redraws a running table's headings through repeatOnBreak_.
 * paintPage scales the units to the device and adds the footer, whose page total is known only
 * after the whole layout.
 */
#include "report_layout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <functional>

namespace velmora {

namespace {

// A typographic point, 1/72 inch, in layout units; font sizes, paddings and rule widths are given
// in it.
constexpr qreal pt = ReportLayout::unitsPerInch / 72.0;

qreal mm(qreal value) { return ReportLayout::unitsFromMm(value); }

const QColor markedGround(218, 218, 218);
const QColor rowRule(190, 190, 190);
const QColor headingRule(0, 0, 0);

QFont reportFont(qreal points, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // The size is set in pixels, which stand for layout units here. A point size would follow the
    // device's resolution and be enlarged a second time by the scaling in paintPage.
    font.setPixelSize(qRound(points * pt));
    font.setBold(bold);
    // Unhinted glyphs keep the advances measured here true at every resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

struct WrappedLine {
    QString text;
    qreal width = 0;
};

// The advance of texts in one font, each text measured once: a long
// report repeats its dates, makers and models thousands of times, and
// shaping a text is most of what laying it out costs.
class TextWidths {
public:
    explicit TextWidths(const QFont& font) : metrics_(font) {}
    const QFontMetricsF& metrics() const { return metrics_; }
    qreal of(const QString& text)
    {
        auto found = widths_.constFind(text);
        if (found == widths_.cend())
            found = widths_.insert(text, metrics_.horizontalAdvance(text));
        return *found;
    }

private:
    QFontMetricsF metrics_;
    // Keyed by the text alone, so one object must serve one font only.
    QHash<QString, qreal> widths_;
};

// The text broken into lines no wider than width: at word boundaries where
// possible, inside a word that is itself too long. Never returns no lines.
QVector<WrappedLine> wrapText(const QString& text, const QFont& font, TextWidths& widths, qreal width)
{
    QVector<WrappedLine> lines;
    // A text with breaks or tabs goes the long way even when it is short, because its width as one
    // string says nothing about its lines. An empty text counts as plain and gives one empty line,
    // so it still takes up a line's height.
    const bool plain = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
    });
    if (plain) {
        const qreal natural = widths.of(text);
        if (natural <= width) {
            lines.append({text, natural});
            return lines;
        }
    }
    QString prepared = text;
    // The pair must be replaced before the single carriage return: otherwise "a\r\nb" would become
    // two breaks and show a blank line between a and b. QTextLayout breaks at the line separator,
    // not at a line feed.
    prepared.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    prepared.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    prepared.replace(QLatin1Char('\t'), QLatin1Char(' '));

    QTextLayout layout(prepared, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = prepared.mid(line.textStart(), line.textLength());
        // The space at which a line was broken still belongs to it; left in, it would push
        // right-aligned and centred text off its place.
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        lines.append({part, widths.of(part)});
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines.append(WrappedLine{});
    return lines;
}

}  // namespace

// Runs the report's blocks down the pages of a ReportLayout.
class ReportFlow {
public:
    ReportFlow(ReportLayout& layout, const Report& report) : out_(layout), report_(report)
    {
        // widths_ is indexed by font role, so it is filled in role order, and the layout's fonts
        // must be set before this runs.
        for (int role = 0; role < ReportLayout::FontRoleCount; ++role)
            widths_.emplace_back(out_.fonts_[role]);
        width_ = out_.contentSize_.width();
    }

    void run()
    {
        // The heading comes first because it sets top_, on which bottom_ and the first page
        // depend.
        layOutHeading();
        const QFontMetricsF& footer = metrics(ReportLayout::Footer);
        // The body stops 3 mm above the footer's line: a page 277 mm high with a 4 mm footer line
        // gives 270 mm. The lower limit keeps at least 10 mm of body under a very tall heading, so
        // the height stays positive for the sums below.
        bottom_ = std::max(out_.contentSize_.height() - footer.lineSpacing() - mm(3), top_ + mm(10));
        newPage();
        for (qsizetype i = 0; i < report_.blocks.size(); ++i) {
            const ReportBlock& block = report_.blocks[i];
            switch (block.kind) {
            case ReportBlock::Kind::Title:
                // The title gets the block after it so that it can avoid standing alone at the
                // foot of a page.
                layOutTitle(block.text, i + 1 < report_.blocks.size() ? &report_.blocks[i + 1] : nullptr);
                break;
            case ReportBlock::Kind::Text:
                layOutText(block.text);
                break;
            case ReportBlock::Kind::Fields:
                layOutFields(block.fields);
                break;
            case ReportBlock::Kind::Image:
                layOutImage(block.image, block.maxSizeMm);
                break;
            case ReportBlock::Kind::Table:
                layOutTable(block.columns, block.rows);
                break;
            case ReportBlock::Kind::Space:
                layOutSpace(mm(block.spaceMm));
                break;
            }
        }
    }

private:
    // One cell of a row, with its lines already wrapped. It has no vertical place: drawBand puts
    // it at y_, and a split row is drawn in several bands from the same cells. Titles and
    // paragraphs are rows of a single cell.
    struct RowCell {
        qreal x = 0;
        qreal width = 0;
        ReportLayout::FontRole font = ReportLayout::Body;
        bool marked = false;
        Qt::Alignment alignment = Qt::AlignLeft;
        QVector<WrappedLine> lines;
    };

    // Two paddings part neighbouring columns, so a right-aligned number
    // never runs into the text of the column after it.
    static constexpr qreal cellPaddingX = 2.5 * pt;
    static constexpr qreal cellPaddingY = 1.0 * pt;

    const QFontMetricsF& metrics(ReportLayout::FontRole role) const { return widths_[role].metrics(); }
    const QFont& font(ReportLayout::FontRole role) const { return out_.fonts_[role]; }
    ReportLayout::Page& page() { return out_.pages_.back(); }

    QVector<WrappedLine> wrap(const QString& text, ReportLayout::FontRole role, qreal width) const
    {
        // The width is held to at least one point, since a narrow column can be left with nothing
        // once its paddings are taken off.
        return wrapText(text, font(role), widths_[role], std::max(width, pt));
    }

    void layOutHeading()
    {
        ReportLayout::Page& heading = out_.heading_;
        qreal logoWidth = 0;
        qreal logoHeight = 0;
        if (!report_.logo.isNull() && report_.logo.width() > 0 && report_.logo.height() > 0) {
            const qreal maxWidth = std::min(mm(50), width_ / 3);
            const qreal maxHeight = mm(22);
            // The smaller ratio fits the logo into both limits. With 180 mm of content the limits
            // are 50 by 22 mm, so a 400 by 100 pixel logo is scaled by 0.125 to 50 by 12.5 mm. A
            // small logo is enlarged the same way.
            const qreal scale = std::min(maxWidth / report_.logo.width(), maxHeight / report_.logo.height());
            logoWidth = report_.logo.width() * scale;
            logoHeight = report_.logo.height() * scale;
            heading.images.append({QRectF(width_ - logoWidth, 0, logoWidth, logoHeight), report_.logo});
        }
        // Heading text wraps beside the logo with 4 mm between them, on the lines below the logo's
        // foot too.
        const qreal textWidth = logoWidth > 0 ? width_ - logoWidth - mm(4) : width_;
        qreal y = 0;
        auto addLines = [&](const QString& text, ReportLayout::FontRole role) {
            const QFontMetricsF& m = metrics(role);
            for (const WrappedLine& line : wrap(text, role, textWidth)) {
                // Text items hold the baseline, which is what drawText expects, so the ascent is
                // added to the line's top.
                heading.texts.append({QPointF(0, y + m.ascent()), line.text, role});
                y += m.lineSpacing();
            }
        };
        if (!report_.title.isEmpty())
            addLines(report_.title, ReportLayout::HeadingTitle);
        for (const QString& line : report_.headingLines)
            addLines(line, ReportLayout::HeadingLine);
        // The rule clears whichever reaches lower, the text or the logo.
        const qreal ruleY = std::max(y, logoHeight) + mm(1.5);
        heading.rules.append({QLineF(0, ruleY, width_, ruleY), 0.8 * pt, headingRule});
        top_ = ruleY + mm(4);
    }

    void newPage()
    {
        out_.pages_.append(ReportLayout::Page{});
        y_ = top_;
        // This is cleared before the headings are repeated, and drawing them does not set it.
        // Repeated headings therefore don't count as body, and a row that fails to fit beneath
        // them is split there instead of asking for another page without end.
        pageHasBody_ = false;
        if (repeatOnBreak_)
            repeatOnBreak_();
    }

    // Space before a block, dropped at the top of a page.
    void gap(qreal height)
    {
        // The cursor stops at bottom_, so a gap alone doesn't start a page; the next row or
        // picture decides that.
        if (pageHasBody_)
            y_ = std::min(y_ + height, bottom_);
    }

    qreal rowLineHeight(const QVector<RowCell>& cells) const
    {
        // The cells of a row share the tallest font's line spacing, so their lines stay level when
        // bold and regular cells stand side by side.
        qreal height = 0;
        for (const RowCell& cell : cells)
            height = std::max(height, metrics(cell.font).lineSpacing());
        return height;
    }

    // Draws lines [first, first + count) of every cell in a band starting at y_.
    void drawBand(const QVector<RowCell>& cells, int first, int count, qreal lineHeight, qreal paddingY, bool ruleBelow)
    {
        // Each piece of a split row gets its own padding above and below, which is why placeRow
        // takes off both paddings for every piece.
        const qreal height = count * lineHeight + 2 * paddingY;
        for (const RowCell& cell : cells) {
            // The ground spans the full height of the band, even where this cell has fewer lines
            // than its neighbours.
            if (cell.marked)
                page().fills.append({QRectF(cell.x, y_, cell.width, height), markedGround});
            const QFontMetricsF& m = metrics(cell.font);
            // Rows without vertical padding are titles and paragraphs; they get none at the sides
            // either and so start flush with the margin.
            const qreal padX = paddingY > 0 ? cellPaddingX : 0;
            const int last = std::min(int(cell.lines.size()), first + count);
            for (int i = first; i < last; ++i) {
                const WrappedLine& line = cell.lines[i];
                qreal x = cell.x + padX;
                const qreal room = cell.width - 2 * padX;
                // The shift is never negative: a line wider than its room starts at the left
                // padding instead of reaching into the column before.
                if (cell.alignment & Qt::AlignRight)
                    x += std::max(room - line.width, 0.0);
                else if (cell.alignment & Qt::AlignHCenter)
                    x += std::max((room - line.width) / 2, 0.0);
                const qreal baseline = y_ + paddingY + (i - first) * lineHeight + m.ascent();
                page().texts.append({QPointF(x, baseline), line.text, cell.font});
            }
        }
        if (ruleBelow)
            page().rules.append({QLineF(0, y_ + height, width_, y_ + height), 0.3 * pt, rowRule});
        y_ += height;
    }

    // Places a row of cells at the current position. A row kept together
    // moves to the next page when it does not fit but would fit there; any
    // other row is split between lines.
    void placeRow(const QVector<RowCell>& cells, bool keepTogether, qreal paddingY, bool ruleBelow)
    {
        // A row counts as at least one line high, so a row of empty cells still takes its place.
        int total = 1;
        for (const RowCell& cell : cells)
            total = std::max(total, int(cell.lines.size()));
        const qreal lineHeight = rowLineHeight(cells);
        int done = 0;
        while (done < total) {
            const int remaining = total - done;
            // The number of whole lines that fit above bottom_: with 100 units left, a padding of
            // 2 and lines of 12, (100 - 4) / 12 gives 8. The small addition keeps an exact fit
            // from being rounded down to 7. The result can be zero or negative near the foot.
            int fit = int(std::floor((bottom_ - y_ - 2 * paddingY) / lineHeight + 1e-6));
            if (fit < remaining) {
                const bool fitsFreshPage = remaining * lineHeight + 2 * paddingY <= bottom_ - freshTop();
                // A break is made only when the page already has body on it. After newPage that is
                // false, so the next pass draws at least one line, and the loop ends even for a
                // row that fits nowhere.
                if (pageHasBody_ && (fit < 1 || (keepTogether && fitsFreshPage))) {
                    newPage();
                    continue;
                }
                fit = std::max(fit, 1);  // a line taller than a whole page still goes somewhere
            }
            const int count = std::min(fit, remaining);
            drawBand(cells, done, count, lineHeight, paddingY, ruleBelow);
            done += count;
            pageHasBody_ = true;
        }
    }

    // Where the body starts on a new page, below anything repeated there.
    qreal freshTop() const { return top_ + repeatHeight_; }

    RowCell singleCell(const QString& text, ReportLayout::FontRole role)
    {
        RowCell cell;
        cell.width = width_;
        cell.font = role;
        cell.lines = wrap(text, role, width_);
        return cell;
    }

    qreal rowHeight(const QVector<RowCell>& cells, qreal paddingY) const
    {
        int lines = 1;
        for (const RowCell& cell : cells)
            lines = std::max(lines, int(cell.lines.size()));
        return lines * rowLineHeight(cells) + 2 * paddingY;
    }

    // The height a kept-together row takes before anything can follow it on
    // the page: all of it when it fits on a fresh page (it moves there
    // whole), else its first line (it is split).
    // `repeated` is what stands above it on a fresh page (a table's headings).
    qreal firstPieceHeight(const QVector<RowCell>& cells, qreal paddingY, qreal repeated = 0) const
    {
        const qreal whole = rowHeight(cells, paddingY);
        // With a 250 mm body and 10 mm of repeated headings, a row of up to 240 mm counts in full;
        // one of 300 mm counts as a single line with its paddings, since placeRow will split it
        // anyway.
        return whole <= bottom_ - top_ - repeated ? whole : rowLineHeight(cells) + 2 * paddingY;
    }

    // The height of the opening of a block that must share the page with
    // what comes before it: a table's headings and first row, a first field,
    // two lines of a paragraph, a picture.
    qreal openingHeight(const ReportBlock& block)
    {
        // The allowance for a paragraph, another title or a space; a paragraph of one line
        // reserves two as well.
        const qreal twoLines = 2 * metrics(ReportLayout::Body).lineSpacing();
        switch (block.kind) {
        case ReportBlock::Kind::Table: {
            // This measures with the same functions that layOutTable and layOutFields use. The two
            // must stay in step, or a title could be left behind when its table or field moves to
            // the next page.
            const TableCells table = tableCells(block.columns);
            const qreal first = block.rows.isEmpty() ? 0
                                                     : firstPieceHeight(rowCells(table, block.rows.first()),
                                                                        cellPaddingY, table.headerHeight);
            return table.headerHeight + first;
        }
        case ReportBlock::Kind::Fields:
            return block.fields.isEmpty() ? 0 : firstPieceHeight(fieldCells(block.fields, 0), fieldPaddingY);
        case ReportBlock::Kind::Image:
            return imageSize(block.image, block.maxSizeMm).height();
        case ReportBlock::Kind::Text:
        case ReportBlock::Kind::Title:
        case ReportBlock::Kind::Space:
            break;
        }
        return twoLines;
    }

    void layOutTitle(const QString& text, const ReportBlock* next)
    {
        gap(mm(3));
        const RowCell cell = singleCell(text, ReportLayout::SectionTitle);
        // Kept with the opening of what follows.
        const qreal needed = cell.lines.size() * metrics(ReportLayout::SectionTitle).lineSpacing() + mm(3) +
                             (next ? openingHeight(*next) : 0);
        // The 3 mm in needed cover the 1 mm set below the title and the gap of up to 2 mm before
        // the next block. On a page without body a break would gain nothing, so the title is
        // placed there whatever its needs.
        if (pageHasBody_ && y_ + needed > bottom_)
            newPage();
        placeRow({cell}, true, 0, false);
        y_ = std::min(y_ + mm(1), bottom_);
    }

    void layOutText(const QString& text)
    {
        gap(mm(1.5));
        // A paragraph is not kept together: it fills the rest of the page and continues on the
        // next, split between lines.
        placeRow({singleCell(text, ReportLayout::Body)}, false, 0, false);
    }

    void layOutFields(const QVector<QPair<QString, QString>>& fields)
    {
        // Leaving before the gap means an empty block adds no space.
        if (fields.isEmpty())
            return;
        gap(mm(1.5));
        for (int i = 0; i < fields.size(); ++i)
            placeRow(fieldCells(fields, i), true, fieldPaddingY, false);
    }

    static constexpr qreal fieldPaddingY = 0.4 * pt;

    // Field i's label and value; the labels' column is as wide as the widest label.
    QVector<RowCell> fieldCells(const QVector<QPair<QString, QString>>& fields, int i) const
    {
        const QFontMetricsF& labels = metrics(ReportLayout::BodyBold);
        qreal labelWidth = 0;
        // All labels are measured for every row, so each row arrives at the same column width and
        // the values line up, also across a page break.
        for (const auto& field : fields)
            labelWidth = std::max(labelWidth, labels.horizontalAdvance(field.first));
        // The labels take 40 percent of the width at most. On 180 mm a widest label of 30 mm gives
        // a column of 33 mm; one of 90 mm is held to 72 mm and wraps at 70.
        labelWidth = std::min(labelWidth + mm(3), width_ * 0.4);
        RowCell label;
        label.width = labelWidth;
        label.font = ReportLayout::BodyBold;
        label.lines = wrap(fields[i].first, ReportLayout::BodyBold, labelWidth - mm(2));
        RowCell value;
        value.x = labelWidth;
        value.width = width_ - labelWidth;
        value.lines = wrap(fields[i].second, ReportLayout::Body, value.width);
        return {label, value};
    }

    void layOutImage(const QImage& image, QSizeF maxSizeMm)
    {
        if (image.isNull() || image.width() <= 0 || image.height() <= 0)
            return;
        gap(mm(2));
        const QSizeF size = imageSize(image, maxSizeMm);
        // A picture is not split. imageSize has limited it to the height of the body, so it fits
        // once it stands at the top of a page.
        if (pageHasBody_ && y_ + size.height() > bottom_)
            newPage();
        page().images.append({QRectF(QPointF(0, y_), size), image});
        y_ += size.height();
        pageHasBody_ = true;
    }

    // The picture's size on the page: its box, or its own size, within the page.
    QSizeF imageSize(const QImage& image, QSizeF maxSizeMm) const
    {
        if (image.isNull() || image.width() <= 0 || image.height() <= 0)
            return {};
        // Without a usable maximum size a pixel counts as 1/96 inch. A picture of 960 by 480
        // pixels is then 10 by 5 inches, and on content 7 inches wide it is reduced to 7 by 3.5.
        QSizeF box = maxSizeMm.isValid() && !maxSizeMm.isEmpty()
                         ? QSizeF(mm(maxSizeMm.width()), mm(maxSizeMm.height()))
                         : QSizeF(image.width() * unitsPerPixel, image.height() * unitsPerPixel);
        box = QSizeF(std::min(box.width(), width_), std::min(box.height(), bottom_ - top_));
        const qreal scale = std::min(box.width() / image.width(), box.height() / image.height());
        return QSizeF(image.width() * scale, image.height() * scale);
    }

    // Worked out once per table and then used for each of its rows. The lists run in parallel,
    // with one entry per column.
    struct TableCells {
        QVector<ReportColumn> columns;
        QVector<qreal> lefts;
        QVector<qreal> widths;
        QVector<RowCell> header;
        int headerLines = 1;
        qreal headerHeight = 0;  // 0 when no column has a heading
    };

    RowCell tableCell(const TableCells& table, int c, const QString& text, ReportLayout::FontRole role,
                      bool marked) const
    {
        RowCell cell;
        cell.x = table.lefts[c];
        cell.width = table.widths[c];
        cell.font = role;
        cell.marked = marked;
        cell.alignment = table.columns[c].alignment;
        // The wrap width is the room drawBand leaves between the side paddings, so the lines fit
        // where they are aligned.
        cell.lines = wrap(text, role, table.widths[c] - 2 * cellPaddingX);
        return cell;
    }

    // The columns' places on the page and the headings' cells.
    TableCells tableCells(const QVector<ReportColumn>& columns) const
    {
        TableCells table;
        table.columns = columns;
        int shares = 0;
        // A share below 1 counts as 1, here and in the widths, so the sum is not zero when there
        // are columns. Shares of 1, 2 and 1 on 180 mm give columns of 45, 90 and 45 mm, starting
        // at 0, 45 and 135.
        for (const ReportColumn& column : columns)
            shares += std::max(column.share, 1);
        qreal x = 0;
        for (const ReportColumn& column : columns) {
            const qreal w = width_ * std::max(column.share, 1) / shares;
            table.lefts.append(x);
            table.widths.append(w);
            x += w;
        }
        bool anyHeading = false;
        // This needs a loop of its own after the one above, because tableCell reads the columns'
        // places from the table.
        for (int c = 0; c < columns.size(); ++c) {
            table.header.append(tableCell(table, c, columns[c].heading, ReportLayout::BodyBold, false));
            anyHeading = anyHeading || !columns[c].heading.isEmpty();
            table.headerLines = std::max(table.headerLines, int(table.header.last().lines.size()));
        }
        // When all headings are empty the height stays 0, and drawHeader then draws neither the
        // band nor its rule.
        if (anyHeading)
            table.headerHeight = table.headerLines * rowLineHeight(table.header) + 2 * cellPaddingY;
        return table;
    }

    QVector<RowCell> rowCells(const TableCells& table, const QVector<ReportCell>& row) const
    {
        QVector<RowCell> cells;
        for (int c = 0; c < table.columns.size(); ++c) {
            // A row shorter than the columns is filled up with blank cells; cells beyond the last
            // column are left out.
            const ReportCell cell = c < row.size() ? row[c] : ReportCell{};
            cells.append(
                tableCell(table, c, cell.text, cell.marked ? ReportLayout::BodyBold : ReportLayout::Body, cell.marked));
        }
        return cells;
    }

    void layOutTable(const QVector<ReportColumn>& columns, const QVector<QVector<ReportCell>>& rows)
    {
        if (columns.isEmpty())
            return;
        gap(mm(2));
        const TableCells table = tableCells(columns);
        // The table is captured by reference and lives in this call only, so the copy kept in
        // repeatOnBreak_ must be dropped before the function returns.
        auto drawHeader = [&table, this] {
            if (table.headerHeight <= 0)
                return;
            drawBand(table.header, 0, table.headerLines, rowLineHeight(table.header), cellPaddingY, false);
            page().rules.append({QLineF(0, y_, width_, y_), 0.6 * pt, headingRule});
        };

        // The headings stay with the first row.
        const qreal first =
            rows.isEmpty() ? 0 : firstPieceHeight(rowCells(table, rows.first()), cellPaddingY, table.headerHeight);
        if (pageHasBody_ && y_ + table.headerHeight + first > bottom_)
            newPage();
        drawHeader();
        // Repeating is switched on after the first drawing: set any earlier, a page started just
        // above would draw the headings and drawHeader would draw them a second time. The height
        // goes with it, because freshTop relies on it.
        repeatOnBreak_ = drawHeader;
        repeatHeight_ = table.headerHeight;

        for (const QVector<ReportCell>& row : rows)
            placeRow(rowCells(table, row), true, cellPaddingY, true);
        // Both are reset together, so blocks after the table start new pages without its headings.
        repeatOnBreak_ = nullptr;
        repeatHeight_ = 0;
    }

    void layOutSpace(qreal height)
    {
        // Space at the top of a page is dropped. Space that would reach the foot becomes a page
        // break, and what is left of it is not carried over.
        if (!pageHasBody_)
            return;
        if (y_ + height >= bottom_)
            newPage();
        else
            y_ += height;
    }

    static constexpr qreal unitsPerPixel = ReportLayout::unitsPerInch / 96.0;

    ReportLayout& out_;
    const Report& report_;
    // Mutable because the const measuring methods add to the caches.
    mutable std::vector<TextWidths> widths_;
    qreal width_ = 0;
    qreal top_ = 0;
    qreal bottom_ = 0;
    // The top of the next item on the current page, in layout units; top_ and bottom_ bound the
    // body on every page.
    qreal y_ = 0;
    // Whether the current page holds more than headings. It decides on gaps and page breaks, so
    // code that draws body must set it.
    bool pageHasBody_ = false;
    std::function<void()> repeatOnBreak_;
    qreal repeatHeight_ = 0;
};

ReportLayout::ReportLayout(const Report& report, QSizeF contentSizeMm)
    : contentSizeMm_(contentSizeMm),
      contentSize_(unitsFromMm(contentSizeMm.width()), unitsFromMm(contentSizeMm.height()))
{
    // The fonts must be in place before ReportFlow is built, since it takes its metrics from them.
    // The same fonts serve for painting, which keeps the measured widths valid.
    fonts_[Body] = reportFont(9, false);
    fonts_[BodyBold] = reportFont(9, true);
    fonts_[HeadingTitle] = reportFont(14, true);
    fonts_[HeadingLine] = reportFont(10, false);
    fonts_[SectionTitle] = reportFont(11, true);
    fonts_[Footer] = reportFont(8, false);
    ReportFlow(*this, report).run();
}

QString ReportLayout::pageFooter(int pageNumber, int pageCount)
{
    // Page numbers count from 1, so 2 and 5 give "Page 2 of 5".
    return QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount);
}

void ReportLayout::paintItems(QPainter& painter, const Page& items) const
{
    // Fills go first, or the ground of a marked cell would cover its own text and the rules at its
    // edge.
    for (const FillItem& fill : items.fills)
        painter.fillRect(fill.rect, fill.colour);
    for (const RuleItem& rule : items.rules) {
        painter.setPen(QPen(rule.colour, rule.width));
        painter.drawLine(rule.line);
    }
    for (const ImageItem& image : items.images)
        painter.drawImage(image.rect, image.image);
    painter.setPen(Qt::black);
    // No role has the value -1, so the first text sets its font; after that the font changes only
    // when the role does.
    int current = -1;
    for (const TextItem& text : items.texts) {
        if (text.font != current) {
            painter.setFont(fonts_[text.font]);
            current = text.font;
        }
        painter.drawText(text.baseline, text.text);
    }
}

void ReportLayout::paintPage(QPainter& painter, int pageIndex) const
{
    // An index outside the pages paints nothing, not even the heading.
    if (pageIndex < 0 || pageIndex >= pageCount())
        return;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QPaintDevice* device = painter.device();
    // One layout unit becomes logical dots per inch divided by unitsPerInch, so an inch stays an
    // inch on screen and printer. The origin is wherever the caller has put it, and save and
    // restore hand the painter back unchanged.
    painter.scale(device->logicalDpiX() / unitsPerInch, device->logicalDpiY() / unitsPerInch);
    paintItems(painter, heading_);
    paintItems(painter, pages_[pageIndex]);

    const QString footer = pageFooter(pageIndex + 1, pageCount());
    const QFontMetricsF footerMetrics(fonts_[Footer]);
    painter.setFont(fonts_[Footer]);
    painter.setPen(Qt::black);
    // The footer is centred by its own width, and its baseline is raised by the descent so that
    // letters reaching below it stay inside the content area.
    const qreal x = (contentSize_.width() - footerMetrics.horizontalAdvance(footer)) / 2;
    painter.drawText(QPointF(x, contentSize_.height() - footerMetrics.descent()), footer);
    painter.restore();
}

}  // namespace velmora
