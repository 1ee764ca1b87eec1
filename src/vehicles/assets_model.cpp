/*
 * Keeps one compact row per vehicle and answers the view from it without going back to the table.
 * load() fixes the field order, reads the records and turns each into joined texts plus the typed
 * values its colour depends on, then maps record numbers to rows. data() cuts texts out of the row
 * and works out colours on demand, keeping each with the number of the judging that produced it.
 * An edit goes through setData() to the store set from outside, and the record it returns replaces
 * the row through updateRow().
 */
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
    {"Reg No.", schema::field::REGNO},           {"V.I.N.", schema::field::VIN},
    {"Maker", schema::field::MANUFACT},          {"Model", schema::field::MODEL},
    {"Mileage", schema::field::MILEAGE},         {"Vehicle Type", schema::field::CARTYPE},
    {"Supplier", schema::field::SUPPLIER},       {"Power Type", schema::field::POWERTYPE},
    {"Next MOT", schema::field::NEXTMOT},        {"Next TAX", schema::field::NEXTTAX},
    {"Next Service", schema::field::NEXTSRV},    {"Next Insurance", schema::field::NEXTINS},
    {"Next Mileage", schema::field::NXTMILEAGE},
};

// What a row holds besides its columns: the code that finds the vehicle
// and the disposal date its colour needs (the other colour fields are
// columns). Memos and photos are read for the current vehicle only.
const QStringList rowOnlyFields{schema::field::CODE, schema::field::DISPOSED};

// This order is the numbering the rest relies on: the columns take 0 to 12, so a column number is
// also its field number, then CODE is 13 and DISPOSED 14.
QStringList listFieldNames()
{
    QStringList names;
    for (const ColumnDef& column : columns)
        names.append(column.field);
    names += rowOnlyFields;
    return names;
}

// Throws rather than returning -1, so the result can go straight to at(). Case is ignored in the
// comparison.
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

AssetsModel::SameJudging::SameJudging(const AssetsModel& model) : model_(model)
{
    // The judging is brought up to date before the count goes up, because currentJudging() returns
    // early while the count is above zero. A second holder made inside the first changes only the
    // count.
    model_.currentJudging();
    ++model_.judgingHeld_;
}

AssetsModel::SameJudging::~SameJudging() { --model_.judgingHeld_; }

void AssetsModel::indexFields(const Table& velasset)
{
    const QStringList names = listFieldNames();
    auto defs = std::make_shared<QVector<FieldDef>>();
    for (const QString& name : names)
        defs->append(velasset.fields().at(fieldOf(velasset, name)));
    listFields_ = defs;
    tableName_ = velasset.name();
    // A row holds the list's fields in that order: each column its own.
    const auto at = [&](const QString& name) { return int(names.indexOf(name)); };
    using namespace schema::field;
    codeField_ = at(CODE);
    colourFields_ = {at(DISPOSED), at(NEXTMOT), at(NEXTTAX), at(NEXTINS), at(NEXTSRV), at(MILEAGE), at(NXTMILEAGE)};
}

// rowFrom() reads values by position, so a full record is first cut down to the list's fields in
// their order.
Record AssetsModel::listed(const Record& vehicle) const
{
    QVector<QVariant> values;
    values.reserve(listFields_->size());
    for (const FieldDef& field : *listFields_)
        values.append(vehicle.value(field.name));
    return Record(listFields_, std::move(values), vehicle.recno(), vehicle.table());
}

AssetsModel::Row AssetsModel::rowFrom(const Record& listedVehicle) const
{
    const QVector<QVariant>& values = listedVehicle.values();
    const QVector<FieldDef>& fields = *listFields_;
    Row row;
    row.recno = listedVehicle.recno();
    // Noted so that shownText() can tell when the dates among the texts were written in another
    // order.
    row.dateOrder = displayDateOrder();
    // Room for a row's usual texts at once, squeezed when done.
    QString texts;
    texts.reserve(256);
    texts += values.at(codeField_).toString();
    // Each end is the length so far: a code of 10 characters and a registration of 7 give ends[0]
    // = 10 and ends[1] = 17, and textOf(row, 1) then takes 7 characters from position 10.
    row.ends[0] = quint16(texts.size());
    for (int column = 0; column < ColumnCount; ++column) {
        texts += cellText(fields.at(column), values.at(column));
        row.ends[column + 1] = quint16(texts.size());
    }
    texts.squeeze();
    row.texts = std::move(texts);
    const ColourFields& f = colourFields_;
    row.status = {values.at(f.disposed).toDate(),    values.at(f.nextMot).toDate(), values.at(f.nextTax).toDate(),
                  values.at(f.nextIns).toDate(),     values.at(f.nextSrv).toDate(), values.at(f.mileage).toDouble(),
                  values.at(f.nxtMileage).toDouble()};
    return row;
}

QString AssetsModel::textOf(const Row& row, int i)
{
    const int from = i == 0 ? 0 : row.ends[i - 1];
    return QString(row.texts.constData() + from, row.ends[i] - from);
}

quint32 AssetsModel::currentJudging() const
{
    if (judgingHeld_ > 0)
        return judgingNumber_;
    const Judging now{ui().today(), pv().warningperiod, pv().warningdistance};
    // Numbers start at 1, because a new row carries 0 and must not match. Going from 3 to 4 makes
    // the colours worked out under 3 stale without touching their rows.
    if (judgingNumber_ == 0 || !(now == judging_)) {
        judging_ = now;
        ++judgingNumber_;
    }
    return judgingNumber_;
}

AssetStatus AssetsModel::statusOf(const Row& row) const
{
    // Called for its effect on judging_, which the next line reads; the status is not kept, so the
    // number is not needed.
    currentJudging();
    return assetStatus(row.status, judging_.today, judging_.warningPeriod, judging_.warningDistance);
}

QRgb AssetsModel::colourOf(const Row& row) const
{
    const quint32 judging = currentJudging();
    if (row.colourJudging != judging) {
        row.colour = ASSETCOLOR(row.status, judging_.today, judging_.warningPeriod, judging_.warningDistance).rgba();
        row.colourJudging = judging;
    }
    return row.colour;
}

QVariant AssetsModel::brushOf(QRgb colour) const
{
    // A paint asks for hundreds of cells' brushes in a handful of colours:
    // each made once and shared.
    for (const auto& [made, brush] : brushes_) {
        if (made == colour)
            return brush;
    }
    // The search is linear, so at most 16 colours are kept; a seventeenth empties the list and
    // starts it again. Callers get copies of the values, so clearing takes nothing from them.
    if (brushes_.size() >= 16)
        brushes_.clear();
    brushes_.emplace_back(colour, QVariant(QBrush(QColor::fromRgba(colour))));
    return brushes_.back().second;
}

void AssetsModel::load(const Table& velasset)
{
    beginResetModel();
    indexFields(velasset);
    rows_.clear();
    rowOfRecno_.clear();
    {
        // The fields are asked for in the order of listFields_, so these records go to rowFrom()
        // directly, without listed(). The block ends before the map is filled, so the vector is
        // freed first.
        QVector<Record> read = velasset.rowsWithFields(listFieldNames(), schema::tag::VELASS4);
        rows_.shrink_to_fit();
        rows_.reserve(read.size());
        // Each record is let go once its row is made: its memory is at hand
        // for the next rows, where freeing them all at the end is slower.
        for (Record& vehicle : read) {
            rows_.push_back(rowFrom(vehicle));
            vehicle = Record();
        }
    }
    rowOfRecno_.reserve(qsizetype(rows_.size()));
    for (int row = 0; row < int(rows_.size()); ++row)
        rowOfRecno_.insert(rows_[row].recno, row);
    endResetModel();
}

void AssetsModel::updateRow(const Record& vehicle)
{
    const int row = rowOf(vehicle.recno());
    if (row < 0)
        return;
    // The row keeps its place even if its registration or disposal date has changed; the next
    // load() puts it in order. The new row has no colour worked out yet, and the signal spans the
    // columns because a new colour shows across them.
    rows_[row] = rowFrom(listed(vehicle));
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

qint64 AssetsModel::recnoAt(int row) const { return row >= 0 && row < int(rows_.size()) ? rows_[row].recno : 0; }

QString AssetsModel::codeAt(int row) const
{
    return row >= 0 && row < int(rows_.size()) ? textOf(rows_[row], 0) : QString();
}

int AssetsModel::rowOf(qint64 recno) const { return rowOfRecno_.value(recno, -1); }

QString AssetsModel::shownText(const Row& row, int column) const
{
    // Texts are not rewritten when the display order changes: a date is then formatted afresh from
    // its held value, while other columns are still cut from the texts.
    if (row.dateOrder != displayDateOrder() && listFields_->at(column).type == FieldType::Date)
        return dateText(heldValue(row, column).toDate());
    return textOf(row, column + 1);
}

QVariant AssetsModel::heldValue(const Row& row, int field) const
{
    const ColourFields& f = colourFields_;
    const AssetColorFields& s = row.status;
    // These seven come from the typed values, since their texts are no substitute: a date's text
    // depends on the display order and a number's is rounded to the field's decimals.
    const std::pair<int, QVariant> colourValues[] = {
        {f.disposed, s.disposed}, {f.nextMot, s.nextMot}, {f.nextTax, s.nextTax},      {f.nextIns, s.nextIns},
        {f.nextSrv, s.nextSrv},   {f.mileage, s.mileage}, {f.nxtMileage, s.nxtMileage}};
    for (const auto& [colourField, value] : colourValues) {
        if (field == colourField)
            return value;
    }
    // The code went into the texts untrimmed and comes back as it is. Below, a text such as "Ford"
    // in a field 10 wide gets six spaces again.
    if (field == codeField_)
        return textOf(row, 0);
    // The other columns are characters, shown without the padding they are stored with.
    return textOf(row, field + 1).leftJustified(listFields_->at(field).width);
}

// The row must exist: at() throws for one outside the list, where recnoAt() gives 0 and codeAt()
// an empty text.
Record AssetsModel::recordAt(int row) const
{
    const Row& held = rows_.at(row);
    QVector<QVariant> values;
    values.reserve(listFields_->size());
    for (int field = 0; field < listFields_->size(); ++field)
        values.append(heldValue(held, field));
    return Record(listFields_, std::move(values), held.recno, tableName_);
}

int AssetsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int AssetsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant AssetsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Row& row = rows_[index.row()];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return shownText(row, column);
    case Qt::EditRole:
        return column == Mileage ? QVariant(row.status.mileage) : QVariant(shownText(row, column));
    case Qt::BackgroundRole:
        // An invalid value leaves the Mileage cell with the view's own background.
        if (column == Mileage)
            return {};
        return brushOf(colourOf(row));
    case Qt::ToolTipRole: {
        const QString reason = statusOf(row).reason;
        return reason.isEmpty() ? QVariant() : QVariant(reason);
    }
    case Qt::ForegroundRole: {
        // Set outright so that text on a status colour does not follow the palette; Mileage, which
        // has no such background, does.
        static const QVariant black = QBrush(Qt::black);
        return column == Mileage ? QVariant() : black;
    }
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
    // Views open an editor only on cells with this flag.
    if (index.isValid() && index.column() == Mileage)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool AssetsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != Mileage || !mileageStore_)
        return false;
    // The row is rebuilt from the record the store returns, not from the typed value. Text that is
    // not a number reaches the store as 0.
    const Record stored = mileageStore_(recordAt(index.row()), value.toLongLong());
    if (stored.recno() == 0)
        return false;
    updateRow(stored);
    return true;
}

}  // namespace velmora
