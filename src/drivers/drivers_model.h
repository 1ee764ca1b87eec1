#pragma once

#include <QAbstractTableModel>
#include <QVector>

#include "table.h"

namespace velmora {

// The drivers register's list: every driver in name order, read in one bulk
// read on each refresh. Columns: name, licence number, and the first line
// (at most 250 characters) of the convictions and of the comments.
class DriversModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void refresh(const Table& veldrive);

    qint64 recnoAt(int row) const;  // 0 outside the rows
    int rowOf(qint64 recno) const;  // -1 when not listed

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<Record> rows_;
};

}  // namespace velmora
