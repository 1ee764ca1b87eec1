#pragma once

#include <QAbstractTableModel>
#include <QVector>

#include "table.h"

namespace velmora {

// The catalogue's rows for the list of the Pick Database screen: one
// read-only column "Description", in the order of the tag, read in one
// bulk read on each refresh.
class CatalogueListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CatalogueListModel(QObject* parent = nullptr);

    // Reads the rows again from the table.
    void refresh(const Table& table);

    qint64 recnoAt(int row) const;  // 0 outside the rows
    int rowOf(qint64 recno) const;  // -1 when the record is not listed
    QString descriptionAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        qint64 recno;
        QString description;
    };
    QVector<Row> rows_;
};

}  // namespace velmora
