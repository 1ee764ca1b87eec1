/*
 * Keeps a copy of the table's rows from the last refresh and answers the view from it, with one
 * array describing the columns. Callers translate between row and record number, since rows can
 * shift with each refresh.
 */
#include "drivers_model.h"

#include "schema.h"
#include "text_helpers.h"

namespace velmora {

namespace {

// The order of the entries is the column order on screen. memo makes data() show only a shortened
// first line instead of the whole text.
struct Column {
    const char* caption;
    const QString& field;
    bool memo;
};
const Column columns[] = {{"Driver", schema::field::NAMEREF, false},
                          {"Licence No.", schema::field::LICENCENO, false},
                          {"Convictions", schema::field::CONVICTS, true},
                          {"Comments", schema::field::COMMENTS, true}};
const int memoLimit = 250;

}  // namespace

void DriversModel::refresh(const Table& veldrive)
{
    // A reset makes the view drop its current index, so callers must find their row again by
    // record number through rowOf.
    beginResetModel();
    rows_ = veldrive.rows(schema::tag::VELDRIV1);
    endResetModel();
}

qint64 DriversModel::recnoAt(int row) const { return row >= 0 && row < rows_.size() ? rows_.at(row).recno() : 0; }

int DriversModel::rowOf(qint64 recno) const
{
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_.at(row).recno() == recno)
            return row;
    }
    return -1;
}

int DriversModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int DriversModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(std::size(columns));
}

QVariant DriversModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_.size())
        return {};
    // The column needs no check here: the model's own indexes run from 0 to columnCount() - 1.
    const Column& column = columns[index.column()];
    const QString text = rows_.at(index.row()).text(column.field);
    return column.memo ? firstLine(text, memoLimit) : trimRight(text);
}

QVariant DriversModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    return QString::fromLatin1(columns[section].caption);
}

}  // namespace velmora
