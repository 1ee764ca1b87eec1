#include "assets_grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPainter>

#include <optional>
#include <utility>

#include "assets_model.h"
#include "vehicle_entry_rules.h"
#include "widgets_number_box.h"

namespace velmora {

AssetsGrid::AssetsGrid(QWidget* parent) : QTableView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    // Rows span the list, their colour with them, however narrow the columns.
    horizontalHeader()->setStretchLastSection(true);
}

void AssetsGrid::moveQuietlyTo(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    quiet_ = true;
    setCurrentIndex(model()->index(row, column));
    quiet_ = false;
    scrollTo(currentIndex());
}

void AssetsGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (!quiet_ && current != previous)
        Q_EMIT cellEntered();
}

void AssetsGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Coming back to the window, or from a pop-up menu, is not the list
    // being entered.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Q_EMIT cellEntered();
}

void AssetsGrid::paintEvent(QPaintEvent* event)
{
    // The rows drawn are coloured under one judging of today.
    std::optional<AssetsModel::SameJudging> sameJudging;
    if (const auto* assets = qobject_cast<const AssetsModel*>(model()))
        sameJudging.emplace(*assets);
    QTableView::paintEvent(event);
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // Background, selection and focus frame by the style, without the text.
    const QString text = std::exchange(cell.text, QString());
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (text.isEmpty())
        return;
    // The text where and as the style puts it: inside the focus frame's
    // margin, in the cell's alignment and colour, elided when too long.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = cell.rect.adjusted(margin, 0, -margin, 0);
    QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const bool selected = cell.state & QStyle::State_Selected;
    painter->save();
    painter->setClipRect(area, Qt::IntersectClip);
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QString shown = cell.fontMetrics.horizontalAdvance(text) <= area.width()
                              ? text
                              : cell.fontMetrics.elidedText(text, cell.textElideMode, area.width());
    painter->drawText(area, int(cell.displayAlignment) | Qt::TextSingleLine, shown);
    painter->restore();
}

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
    box->selectAll();
}

void MileageDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<qint64>(static_cast<NumberBox*>(editor)->value()), Qt::EditRole);
}

}  // namespace velmora
