/*
 * Describes the register's tabs as data and lists a tab's working table from that description.
 * assetsTabs() builds the descriptions once, and each TabListModel keeps a reference to one of
 * them, which decides its columns, headings and the tag its rows are read in. refresh() takes over
 * a fresh set of records, and data() formats a cell from its record only when asked. The model
 * writes nothing back.
 */
#include "assets_tabs.h"

#include "cell_text.h"
#include "event_types.h"
#include "schema.h"
#include "text_helpers.h"

namespace velmora {

namespace {

TabColumn column(const char* caption, const QString& field) { return {QString::fromLatin1(caption), field}; }
// A limit above zero is what makes data() show a first line instead of the whole field; column()
// leaves it at 0.
TabColumn comments(int limit) { return {QStringLiteral("Comments"), schema::field::COMMENTS, limit}; }

QVector<AssetsTab> buildTabs()
{
    using namespace schema::field;
    // The values are matched to AssetsTab by position, so a member added or moved there has to be
    // added or moved in each entry here.
    return {
        {QStringLiteral("MOT"),
         motWorkingTable,
         motEvent,
         {column("Date", EDATE), column("Renewal", RENEWAL), column("Mileage", MILEAGE), comments(255)},
         QStringLiteral("Add MOT"),
         QStringLiteral("Delete MOT"),
         true},
        {QStringLiteral("TAX"),
         taxWorkingTable,
         taxEvent,
         {column("Date", EDATE), column("Mileage", MILEAGE), column("Renewal", RENEWAL), comments(255)},
         QStringLiteral("Add TAX"),
         QStringLiteral("Delete TAX record"),
         true},
        {QStringLiteral("Drivers"),
         driverWorkingTable,
         QString(),
         {column("Driver", NAMEREF), column("From", STARTDT), column("To", ENDDT), comments(250)},
         QStringLiteral("Add Driver"),
         QStringLiteral("Delete Driver record"),
         false},
        {QStringLiteral("Servicing"),
         serviceWorkingTable,
         serviceEvent,
         {column("Date", EDATE), column("Mileage", MILEAGE), column("Next Service", RENEWAL),
          column("Next Mileage", NXTMILEAGE), comments(250), column("Cost", COST)},
         QStringLiteral("Add Service"),
         QStringLiteral("Delete SERVICE record"),
         true},
        {QStringLiteral("Incidents"),
         incidentWorkingTable,
         incidentEvent,
         {column("Date", EDATE), column("Cost", COST), column("Mileage", MILEAGE), comments(250)},
         QStringLiteral("Add Incident"),
         QStringLiteral("Delete INCIDENT record"),
         false},
        {QStringLiteral("Insurance"),
         insuranceWorkingTable,
         insuranceEvent,
         {column("Date", EDATE), column("Cost", COST), column("Renewal", RENEWAL), comments(250)},
         QStringLiteral("Add Insurance"),
         QStringLiteral("Delete INSURANCE record"),
         true},
    };
}

}  // namespace

const QVector<AssetsTab>& assetsTabs()
{
    // Built on the first call and not changed afterwards, so references to its entries stay valid
    // for the models.
    static const QVector<AssetsTab> tabs = buildTabs();
    return tabs;
}

// Only a reference to the tab is kept, so the tab must outlive the model.
TabListModel::TabListModel(const AssetsTab& tab, QObject* parent) : QAbstractTableModel(parent), tab_(tab) {}

void TabListModel::refresh(const Table& workingTable)
{
    // The rows are replaced where they stand, the surplus removed and the
    // rest inserted: a reset would have the list measure its headings
    // again at its next layout, for every vehicle moved to.
    QVector<Record> fresh = workingTable.rows(tab_.workingTable);
    const int now = int(fresh.size());
    const int before = int(rows_.size());
    // Going from 5 rows to 3 removes rows 3 and 4 and replaces 0 to 2; going from 2 to 5 replaces
    // 0 and 1 and inserts 2 to 4. The begin calls come before rows_ changes, as Qt requires.
    if (now < before) {
        beginRemoveRows({}, now, before - 1);
        rows_.resize(now);
        endRemoveRows();
    }
    const int replaced = qMin(now, before);
    for (int row = 0; row < replaced; ++row)
        rows_[row] = std::move(fresh[row]);
    // With nothing replaced there is no valid index to report. A view's current cell keeps its row
    // number, not its record; recnoAt() before and rowOf() after a refresh can follow the record.
    if (replaced > 0)
        Q_EMIT dataChanged(index(0, 0), index(replaced - 1, columnCount() - 1));
    if (now > before) {
        beginInsertRows({}, before, now - 1);
        for (int row = before; row < now; ++row)
            rows_.append(std::move(fresh[row]));
        endInsertRows();
    }
}

qint64 TabListModel::recnoAt(int row) const { return row >= 0 && row < rows_.size() ? rows_.at(row).recno() : 0; }

int TabListModel::rowOf(qint64 recno) const
{
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_.at(row).recno() == recno)
            return row;
    }
    return -1;
}

// The row must be in range, and the reference holds only until the next refresh().
const Record& TabListModel::recordAt(int row) const { return rows_.at(row); }

int TabListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int TabListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(tab_.columns.size());
}

QVariant TabListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_.size())
        return {};
    const Record& row = rows_.at(index.row());
    const TabColumn& column = tab_.columns.at(index.column());
    // Columns name their field, so the position is looked up in the record and need not match the
    // table's field order.
    const int field = row.fieldIndex(column.field);
    if (column.firstLineLimit > 0)
        return firstLine(row.values().at(field).toString(), column.firstLineLimit);
    return cellText(row.fields().at(field), row.values().at(field));
}

QVariant TabListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= tab_.columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return tab_.columns.at(section).caption;
}

}  // namespace velmora
