#include "working_tables.h"

#include <QHash>
#include <QVector>

#include <stdexcept>

#include "event_types.h"
#include "file_helpers.h"
#include "program_variables.h"
#include "schema.h"

namespace velmora {

namespace {

const QString eventTable = QStringLiteral("VELEVENT");
const QString assignmentTable = QStringLiteral("VELUSER");
const QString eventTag = QStringLiteral("VELEVNT1");
const QString assignmentTag = QStringLiteral("VELUSER1");

QString workingPath(const QString& name) { return Table::pathFor(pv().tempdir, name); }

}  // namespace

const QStringList& workingTableNames()
{
    static const QStringList names{motWorkingTable,       taxWorkingTable,     serviceWorkingTable,
                                   incidentWorkingTable,  insuranceWorkingTable, driverWorkingTable};
    return names;
}

QString newestFirstKey(const QString& dateField)
{
    // Days to 31/12/2099 for dates up to then. A later date gets eleven
    // blanks and '#' (which sorts before the digits) followed by the
    // negative count offset into eleven digits, so the later it is the
    // smaller its key. The empty date gets '~', after every digit.
    const QString days = QStringLiteral("CAST(julianday('2099-12-31') - julianday(") + dateField
                         + QStringLiteral(") AS INTEGER)");
    return QStringLiteral("CASE WHEN ") + dateField + QStringLiteral(" = '' THEN '~~~~~~~~~~~~' WHEN ") + dateField
           + QStringLiteral(" <= '2099-12-31' THEN printf('%12d', ") + days
           + QStringLiteral(") ELSE printf('           #%011d', 100000000000 + ") + days + QStringLiteral(") END");
}

TableDef workingTableDef(const QString& name)
{
    const bool assignments = name == driverWorkingTable;
    if (!workingTableNames().contains(name))
        throw std::out_of_range("not a working table: " + name.toStdString());
    TableDef def = schema::registerTable(assignments ? assignmentTable : eventTable).def();
    def.name = name;
    def.tags = {{name, newestFirstKey(assignments ? QStringLiteral("STARTDT") : QStringLiteral("EDATE")), false}};
    return def;
}

void makeWorkingTables()
{
    createFolderWhenMissing(pv().tempdir);
    for (const QString& name : workingTableNames())
        Table::create(workingPath(name), workingTableDef(name));
}

WorkingTables::WorkingTables()
{
    for (const QString& name : workingTableNames()) {
        auto table = Table::open(workingPath(name), OpenMode::Exclusive);
        table->setOrder(name);
        tables_[name] = std::move(table);
    }
}

Table& WorkingTables::table(const QString& name) const
{
    const auto found = tables_.find(name);
    if (found == tables_.end())
        throw std::out_of_range("not a working table: " + name.toStdString());
    return *found->second;
}

Table& WorkingTables::forEventType(const QString& etype) const { return table(workingTableForType(etype)); }

void WorkingTables::load(const QString& vehicleCode, const Table& velevent, const Table& veluser)
{
    QHash<QString, QVector<Record>> copies;
    copies[driverWorkingTable] = veluser.rows(assignmentTag, vehicleCode);
    for (const Record& event : velevent.rows(eventTag, vehicleCode))
        copies[workingTableForType(event.text(QStringLiteral("ETYPE")))].append(event);
    for (const auto& [name, table] : tables_) {
        // Each write is a transaction of its own; an empty table needs none.
        if (table->recordCount() > 0)
            table->zap();
        const QVector<Record> rows = copies.value(name);
        if (!rows.isEmpty())
            table->appendMany(rows);
        table->goTop();
    }
}

}  // namespace velmora
