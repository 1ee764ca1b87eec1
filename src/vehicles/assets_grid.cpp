/*
 * Reports when the user enters a cell of the vehicle list, paints and measures list cells, and
 * edits the mileage in place. The grid emits cellEntered when the current cell changes or focus
 * arrives, but not for moves made through moveQuietlyTo, after which the register refreshes the
 * details itself. Cells neither selected nor focused take a short painting path, the others go
 * through the style; both end in drawText, which tries a glyph run before ordinary text drawing.
 * Measuring uses the same kept glyphs, so column widths agree with what is drawn.
 */
#include "assets_grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPainter>
#include <QtMath>

#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "assets_model.h"
#include "line_glyphs.h"
#include "vehicle_entry_rules.h"
#include "widgets_number_box.h"

namespace velmora {

AssetsGrid::AssetsGrid(QWidget* parent) : ListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing over a cell opens its editor at once, as do the edit key, a double click and a click
    // on the cell already selected.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    // Tab leaves the list for the next control instead of stepping from cell to cell.
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    // Rows span the list, their colour with them, however narrow the columns.
    horizontalHeader()->setStretchLastSection(true);
}

// Keeps the current column, or takes column 0 when no cell is current: from row 2, column 3, a
// move to row 7 lands on row 7, column 3. A row outside the list changes nothing.
void AssetsGrid::moveQuietlyTo(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    // currentChanged runs inside setCurrentIndex, so the flag need only be up for that one call;
    // left up, it would silence the user's own moves as well.
    quiet_ = true;
    setCurrentIndex(model()->index(row, column));
    quiet_ = false;
    scrollTo(currentIndex());
}

void AssetsGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base class goes first, so that whoever receives the signal finds the view already
    // settled on the new cell.
    ListView::currentChanged(current, previous);
    if (!quiet_ && current != previous)
        Q_EMIT cellEntered();
}

// Entering the list counts even when the current cell is the same as before, which currentChanged
// alone would not report.
void AssetsGrid::focusInEvent(QFocusEvent* event)
{
    ListView::focusInEvent(event);
    // Coming back to the window, or from a pop-up menu, is not the list
    // being entered.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Q_EMIT cellEntered();
}

void AssetsGrid::paintEvent(QPaintEvent* event)
{
    // The rows drawn are coloured under one judging of today.
    std::optional<AssetsModel::SameJudging> sameJudging;
    // The judging lasts until this function returns and so spans the whole base paint. With
    // another kind of model it is never made.
    if (const auto* assets = qobject_cast<const AssetsModel*>(model()))
        sameJudging.emplace(*assets);
    ListView::paintEvent(event);
}

ListCellDelegate::ListCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

ListCellDelegate::~ListCellDelegate() = default;

namespace {

// The colour group a cell's text is drawn in, by its state.
QPalette::ColorGroup colourGroupOf(const QStyleOptionViewItem& cell)
{
    if (!(cell.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return cell.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

// The room the style leaves either side of a cell's text.
int textMargin(const QStyleOptionViewItem& cell)
{
    // A style metric of 2 gives 3 pixels a side, leaving 94 for the text in a cell 100 wide.
    const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
}

}  // namespace

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // paintPlain returns false only before it has drawn anything, so the style's path below never
    // paints over a half-drawn cell.
    if (!(option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) && paintPlain(*painter, option, index))
        return;
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // Background, selection and focus frame by the style, without the text.
    const QString text = std::exchange(cell.text, QString());
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (text.isEmpty())
        return;
    const bool selected = cell.state & QStyle::State_Selected;
    // initStyleOption has already put the model's foreground colour into this palette, so it needs
    // no look-up here.
    const QColor colour =
        cell.palette.color(colourGroupOf(cell), selected ? QPalette::HighlightedText : QPalette::Text);
    drawText(*painter, cell, cell.font, cell.displayAlignment, text, colour);
}

bool ListCellDelegate::paintPlain(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The roles a cell is drawn from, asked for at once; a cell with a
    // picture or a check box is left to the style.
    std::array<QModelRoleData, 7> roles{{QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::BackgroundRole),
                                         QModelRoleData(Qt::ForegroundRole), QModelRoleData(Qt::FontRole),
                                         QModelRoleData(Qt::TextAlignmentRole), QModelRoleData(Qt::DecorationRole),
                                         QModelRoleData(Qt::CheckStateRole)}};
    // The answers are read back by position below, so the order of the roles above must not change
    // on its own.
    index.multiData(roles);
    if (roles[5].data().isValid() || roles[6].data().isValid())
        return false;
    // The background alone, as the style fills it.
    const QVariant& background = roles[1].data();
    if (background.isValid()) {
        // A plain colour is filled directly; a pattern or gradient goes through the style, and an
        // empty brush paints nothing.
        const QBrush brush = qvariant_cast<QBrush>(background);
        if (brush.style() == Qt::SolidPattern) {
            painter.fillRect(option.rect, brush.color());
        } else if (brush.style() != Qt::NoBrush) {
            QStyleOptionViewItem cell = option;
            cell.backgroundBrush = brush;
            const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, &painter, option.widget);
        }
    }
    const QVariant& value = roles[0].data();
    // True means the cell is finished: without text, its background is all there is to draw.
    if (!value.isValid())
        return true;
    const QString text = displayText(value, option.locale);
    if (text.isEmpty())
        return true;
    const QVariant& foreground = roles[2].data();
    const QColor colour = foreground.isValid() ? qvariant_cast<QBrush>(foreground).color()
                                               : option.palette.color(colourGroupOf(option), QPalette::Text);
    const QVariant& font = roles[3].data();
    const QVariant& alignment = roles[4].data();
    // The model's font need only set what differs: one that sets just bold keeps the family and
    // size of the list's font.
    drawText(painter, option, font.isValid() ? qvariant_cast<QFont>(font).resolve(option.font) : option.font,
             alignment.isValid() ? Qt::Alignment(alignment.toInt()) : option.displayAlignment, text, colour);
    return true;
}

QSize ListCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    std::array<QModelRoleData, 5> roles{{QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::FontRole),
                                         QModelRoleData(Qt::DecorationRole), QModelRoleData(Qt::CheckStateRole),
                                         QModelRoleData(Qt::SizeHintRole)}};
    index.multiData(roles);
    // The quick measure covers only plain left-to-right text; a cell with a picture, a check box
    // or a size of its own is measured by the base class.
    if (!roles[0].data().isValid() || roles[2].data().isValid() || roles[3].data().isValid() ||
        roles[4].data().isValid() || option.direction != Qt::LeftToRight)
        return QStyledItemDelegate::sizeHint(option, index);
    const QFont font =
        roles[1].data().isValid() ? qvariant_cast<QFont>(roles[1].data()).resolve(option.font) : option.font;
    // Glyphs are kept for one font at a time and made again when a cell uses another.
    if (!glyphs_ || glyphs_->font() != font)
        glyphs_ = std::make_unique<LineGlyphs>(font);
    // With no limit on the width the text is measured whole, never elided.
    const std::optional<LineGlyphs::Fitted> fitted =
        glyphs_->fitted(displayText(roles[0].data(), option.locale), std::numeric_limits<qreal>::max());
    if (!fitted)
        return QStyledItemDelegate::sizeHint(option, index);
    // The style's size of the cell without its text, widened by the text.
    if (emptyCellFont_ != font || emptyCellFeatures_ != option.features || !emptyCellSize_.isValid()) {
        QStyleOptionViewItem empty = option;
        // With this flag the style allows for a line of text although the text is empty, so the
        // kept size serves every value in the same font and with the same features.
        empty.features |= QStyleOptionViewItem::HasDisplay;
        empty.text.clear();
        empty.font = font;
        empty.fontMetrics = QFontMetrics(font);
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        emptyCellSize_ = style->sizeFromContents(QStyle::CT_ItemViewItem, &empty, QSize(), option.widget);
        emptyCellFont_ = font;
        emptyCellFeatures_ = option.features;
    }
    // Rounded up so that the text still fits: an empty cell of 6 by 18 and a text 41.2 wide give
    // 48 by 18, and margins of 3 a side then leave 42.
    return emptyCellSize_ + QSize(qCeil(fitted->width), 0);
}

void ListCellDelegate::drawText(QPainter& painter, const QStyleOptionViewItem& cell, const QFont& font,
                                Qt::Alignment alignment, const QString& text, const QColor& colour) const
{
    // The text where and as the style puts it: inside the focus frame's
    // margin, in the cell's alignment and colour, elided when too long.
    const int margin = textMargin(cell);
    const QRect area = cell.rect.adjusted(margin, 0, -margin, 0);
    if (drawGlyphs(painter, cell, font, alignment, area, text, colour))
        return;
    painter.save();
    // Intersecting keeps the clip already set on the painter, so the text cannot spill beyond what
    // the view is painting.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetrics metrics(font);
    const QString shown = metrics.horizontalAdvance(text) <= area.width()
                              ? text
                              : metrics.elidedText(text, cell.textElideMode, area.width());
    painter.drawText(area, int(alignment) | Qt::TextSingleLine, shown);
    painter.restore();
}

bool ListCellDelegate::drawGlyphs(QPainter& painter, const QStyleOptionViewItem& cell, const QFont& font,
                                  Qt::Alignment alignment, const QRect& area, const QString& text,
                                  const QColor& colour) const
{
    // Other directions and ways of eliding are left to the ordinary drawing in drawText.
    if (cell.direction != Qt::LeftToRight || cell.textElideMode != Qt::ElideRight)
        return false;
    if (!glyphs_ || glyphs_->font() != font)
        glyphs_ = std::make_unique<LineGlyphs>(font);
    const std::optional<LineGlyphs::Fitted> fitted = glyphs_->fitted(text, area.width());
    // No clip is set for glyphs, so a run wider than the area goes back to drawText, which clips
    // it.
    if (!fitted || fitted->width > area.width())
        return false;
    // Placed as a single line of the text layout is: across by the
    // alignment, its line box (ascent and descent) centred upright.
    qreal x = area.left();
    // In an area starting at 3 and 94 wide, a text 40 wide starts at 57 when right-aligned, at 30
    // when centred and otherwise at 3.
    if (alignment & Qt::AlignRight)
        x = area.left() + area.width() - fitted->width;
    else if (alignment & Qt::AlignHCenter)
        x = area.left() + (area.width() - fitted->width) / 2;
    qreal top = area.top();
    const qreal height = glyphs_->ascent() + glyphs_->descent();
    if (alignment & Qt::AlignBottom)
        top = area.top() + area.height() - height;
    else if (alignment & Qt::AlignVCenter)
        top = area.top() + (area.height() - height) / 2;
    const QPen pen = painter.pen();
    painter.setPen(colour);
    // A glyph run is placed by its baseline, not its top, hence the ascent added.
    painter.drawGlyphRun(QPointF(x, top + glyphs_->ascent()), fitted->run);
    painter.setPen(pen);
    return true;
}

// The register looks for a NumberBox in the cell when it reopens a mileage with the typed value;
// another kind of editor would not receive it.
QWidget* MileageDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new NumberBox(vehicleMileagePattern, parent);
    box->setObjectName(QStringLiteral("mileageEditor"));
    box->setFrame(false);
    return box;
}

void MileageDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<NumberBox*>(editor);
    box->setValue(index.data(Qt::EditRole).toDouble());
    // With the old mileage selected, the first digit typed replaces it.
    box->selectAll();
}

void MileageDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The cast drops any fraction, so the model receives a whole number.
    model->setData(index, static_cast<qint64>(static_cast<NumberBox*>(editor)->value()), Qt::EditRole);
}

}  // namespace velmora
