/*
 * Keeps a copy of the record numbers and descriptions of the catalogue table and serves it to a Qt
 * view. The copy changes only in refresh, so a later change to the table shows after the next
 * call. recnoAt and rowOf translate between positions in the list and records in the table;
 * positions may shift at a refresh.
 */
#include "catalogue_list_model.h"

#include "catalogue.h"
#include "text_helpers.h"

namespace velmora {

CatalogueListModel::CatalogueListModel(QObject* parent) : QAbstractTableModel(parent) {}

void CatalogueListModel::refresh(const Table& table)
{
    // Read in full before the reset begins, so an error from the table leaves the old rows and the
    // view as they were.
    QVector<Row> rows;
    for (const Record& record : table.rows(kCatalogueTag))
        rows.append(Row{record.recno(), trimRight(record.text(kCatalogueDesc))});
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

qint64 CatalogueListModel::recnoAt(int row) const { return row >= 0 && row < rows_.size() ? rows_[row].recno : 0; }

int CatalogueListModel::rowOf(qint64 recno) const
{
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_[row].recno == recno)
            return row;
    }
    return -1;
}

QString CatalogueListModel::descriptionAt(int row) const
{
    return row >= 0 && row < rows_.size() ? rows_[row].description : QString();
}

int CatalogueListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CatalogueListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant CatalogueListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != 0 || role != Qt::DisplayRole)
        return {};
    return descriptionAt(index.row());
}

QVariant CatalogueListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return QStringLiteral("Description");
    return {};
}

}  // namespace velmora
