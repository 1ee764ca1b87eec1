#include "assets_grid.h"

#include <QFocusEvent>
#include <QHeaderView>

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

QWidget* MileageDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new NumberBox(QStringLiteral("999999999999"), parent);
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
