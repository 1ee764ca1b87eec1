#pragma once

#include <QImage>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora {

// What a report says, independent of where it is drawn. A report's layout
// fills one; the report writer lays it out on pages (preview, printer, PDF,
// image). The heading is repeated at the top of every page and every page
// carries its number at the foot; the body's blocks run top to bottom and
// break across pages.

struct ReportCell {
    QString text;
    bool marked = false;  // made to stand out (bold on a tinted ground)
};

struct ReportColumn {
    QString heading;
    int share = 1;  // relative width among the table's columns
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct ReportBlock {
    enum class Kind {
        Title,  // a bold line opening a section
        Text,  // a paragraph, wrapped to the page width
        Fields,  // label and value pairs in two columns; values wrap
        Image,  // a picture scaled to fit maxSizeMm, keeping proportions
        Table,  // rows under column headings; the headings repeat after a page break; cells wrap
        Space,  // vertical space of spaceMm
    };

    Kind kind = Kind::Text;
    QString text;  // Title, Text
    QVector<QPair<QString, QString>> fields;  // Fields: label, value
    QImage image;  // Image
    QSizeF maxSizeMm;  // Image
    QVector<ReportColumn> columns;  // Table
    QVector<QVector<ReportCell>> rows;  // Table: one cell per column
    qreal spaceMm = 0;  // Space
};

struct Report {
    QString title;  // first heading line, the preview's window title, the PDF's title
    QStringList headingLines;  // further heading lines under the title on every page
    QImage logo;  // at the heading's right, scaled keeping proportions; may be null
    QVector<ReportBlock> blocks;

    void addTitle(const QString& text) { blocks.append(block(ReportBlock::Kind::Title, text)); }
    void addText(const QString& text) { blocks.append(block(ReportBlock::Kind::Text, text)); }
    void addFields(const QVector<QPair<QString, QString>>& fields)
    {
        ReportBlock b = block(ReportBlock::Kind::Fields);
        b.fields = fields;
        blocks.append(b);
    }
    void addImage(const QImage& image, QSizeF maxSizeMm)
    {
        ReportBlock b = block(ReportBlock::Kind::Image);
        b.image = image;
        b.maxSizeMm = maxSizeMm;
        blocks.append(b);
    }
    // Returns the new table; append its rows through the reference.
    ReportBlock& addTable(const QVector<ReportColumn>& columns)
    {
        ReportBlock b = block(ReportBlock::Kind::Table);
        b.columns = columns;
        blocks.append(b);
        return blocks.last();
    }
    void addSpace(qreal mm)
    {
        ReportBlock b = block(ReportBlock::Kind::Space);
        b.spaceMm = mm;
        blocks.append(b);
    }

private:
    static ReportBlock block(ReportBlock::Kind kind, const QString& text = {})
    {
        ReportBlock b;
        b.kind = kind;
        b.text = text;
        return b;
    }
};

}  // namespace velmora
