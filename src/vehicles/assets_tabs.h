#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include "table.h"

namespace velmora {

// One column of a tab's list: a field of the working table shown as is, or
// the first line of a memo cut at a number of characters.
struct TabColumn {
    QString caption;
    QString field;
    int firstLineLimit = 0;  // memo only
};

// What differs between the six tabs of the Main Vehicle Register.
struct AssetsTab {
    QString caption;
    QString workingTable;
    QString eventType;  // empty for the driver assignments
    QVector<TabColumn> columns;
    QString addCaption;
    QString deleteTitle;
    bool rollUp = false;  // the next dates are worked out again after a change
};

// The six tabs in display order.
const QVector<AssetsTab>& assetsTabs();

// A tab's list: the working table's rows in the order of its tag (newest
// first), read in one bulk read on each refresh and put in place of the
// rows listed before. Read-only.
class TabListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TabListModel(const AssetsTab& tab, QObject* parent = nullptr);

    void refresh(const Table& workingTable);

    qint64 recnoAt(int row) const;  // 0 outside the rows
    int rowOf(qint64 recno) const;  // -1 when not listed
    const Record& recordAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const AssetsTab& tab_;
    QVector<Record> rows_;
};

}  // namespace velmora
