#include "assets_model.h"

#include <QBrush>

#include "asset_color.h"
#include "cell_text.h"
#include "program_variables.h"
#include "schema.h"
#include "ui.h"

namespace velmora {

namespace {

struct ColumnDef {
    const char* caption;
    const QString& field;
};

// The columns in display order; the vehicle code is not shown.
const ColumnDef columns[AssetsModel::ColumnCount] = {
    {"Reg No.", schema::field::REGNO},          {"V.I.N.", schema::field::VIN},
    {"Maker", schema::field::MANUFACT},         {"Model", schema::field::MODEL},
    {"Mileage", schema::field::MILEAGE},        {"Vehicle Type", schema::field::CARTYPE},
    {"Supplier", schema::field::SUPPLIER},      {"Power Type", schema::field::POWERTYPE},
    {"Next MOT", schema::field::NEXTMOT},       {"Next TAX", schema::field::NEXTTAX},
    {"Next Service", schema::field::NEXTSRV},   {"Next Insurance", schema::field::NEXTINS},
    {"Next Mileage", schema::field::NXTMILEAGE},
};

// What a row holds besides its columns: the code that finds the vehicle
// and the disposal date its colour needs (the other colour fields are
// columns). Memos and photos are read for the current vehicle only.
const QStringList rowOnlyFields{schema::field::CODE, schema::field::DISPOSED};

QStringList listFieldNames()
{
    QStringList names;
    for (const ColumnDef& column : columns)
        names.append(column.field);
    names += rowOnlyFields;
    return names;
}

int fieldOf(const Table& table, const QString& field)
{
    const QVector<FieldDef>& fields = table.fields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw TableError(table.name(), field, QStringLiteral("unknown field"));
}

}  // namespace

AssetsModel::AssetsModel(QObject* parent) : QAbstractTableModel(parent) {}

void AssetsModel::indexFields(const Table& velasset)
{
    const QStringList names = listFieldNames();
    auto defs = std::make_shared<QVector<FieldDef>>();
    for (const QString& name : names)
        defs->append(velasset.fields().at(fieldOf(velasset, name)));
    listFields_ = defs;
    // A row holds the list's fields in that order: each column its own.
    const auto at = [&](const QString& name) { return int(names.indexOf(name)); };
    using namespace schema::field;
    codeField_ = at(CODE);
    colourFields_ = {at(DISPOSED), at(NEXTMOT), at(NEXTTAX), at(NEXTINS), at(NEXTSRV), at(MILEAGE), at(NXTMILEAGE)};
}

Record AssetsModel::listed(const Record& vehicle) const
{
    QVector<QVariant> values;
    values.reserve(listFields_->size());
    for (const FieldDef& field : *listFields_)
        values.append(vehicle.value(field.name));
    return Record(listFields_, std::move(values), vehicle.recno(), vehicle.table());
}

AssetStatus AssetsModel::statusOf(const Record& vehicle) const
{
    const QVector<QVariant>& values = vehicle.values();
    const ColourFields& f = colourFields_;
    const AssetColorFields row{values.at(f.disposed).toDate(), values.at(f.nextMot).toDate(),
                               values.at(f.nextTax).toDate(),  values.at(f.nextIns).toDate(),
                               values.at(f.nextSrv).toDate(),  values.at(f.mileage).toDouble(),
                               values.at(f.nxtMileage).toDouble()};
    return assetStatus(row, ui().today(), pv().warningperiod, pv().warningdistance);
}

void AssetsModel::load(const Table& velasset)
{
    beginResetModel();
    indexFields(velasset);
    rows_ = velasset.rowsWithFields(listFieldNames(), schema::tag::VELASS4);
    rowOfRecno_.clear();
    rowOfRecno_.reserve(rows_.size());
    for (int row = 0; row < rows_.size(); ++row)
        rowOfRecno_.insert(rows_.at(row).recno(), row);
    endResetModel();
}

void AssetsModel::updateRow(const Record& vehicle)
{
    const int row = rowOf(vehicle.recno());
    if (row < 0)
        return;
    rows_[row] = listed(vehicle);
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

qint64 AssetsModel::recnoAt(int row) const { return row >= 0 && row < rows_.size() ? rows_.at(row).recno() : 0; }

QString AssetsModel::codeAt(int row) const
{
    return row >= 0 && row < rows_.size() ? rows_.at(row).values().at(codeField_).toString() : QString();
}

int AssetsModel::rowOf(qint64 recno) const { return rowOfRecno_.value(recno, -1); }

const Record& AssetsModel::recordAt(int row) const { return rows_.at(row); }

int AssetsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int AssetsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant AssetsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Record& vehicle = rows_.at(index.row());
    const QVector<QVariant>& values = vehicle.values();
    const int field = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(vehicle.fields().at(field), values.at(field));
    case Qt::EditRole:
        return index.column() == Mileage ? values.at(field) : QVariant(cellText(vehicle.fields().at(field), values.at(field)));
    case Qt::BackgroundRole:
        if (index.column() == Mileage)
            return {};
        return QBrush(statusOf(vehicle).colour);
    case Qt::ToolTipRole: {
        const QString reason = statusOf(vehicle).reason;
        return reason.isEmpty() ? QVariant() : QVariant(reason);
    }
    case Qt::ForegroundRole:
        return index.column() == Mileage ? QVariant() : QVariant(QBrush(Qt::black));
    default:
        return {};
    }
}

QVariant AssetsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(columns[section].caption);
}

Qt::ItemFlags AssetsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == Mileage)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool AssetsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != Mileage || !mileageStore_)
        return false;
    const Record stored = mileageStore_(recordAt(index.row()), value.toLongLong());
    if (stored.recno() == 0)
        return false;
    updateRow(stored);
    return true;
}

}  // namespace velmora
