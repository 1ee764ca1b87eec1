#include "working_tables.h"

#include <stdexcept>

#include "event_types.h"
#include "file_helpers.h"
#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"

namespace velmora {

const QStringList& workingTableNames()
{
    static const QStringList names{motWorkingTable,      taxWorkingTable,       serviceWorkingTable,
                                   incidentWorkingTable, insuranceWorkingTable, driverWorkingTable};
    return names;
}

QString newestFirstKey(const QString& dateField)
{
    // Days to 31/12/2099 for dates up to then. A later date gets eleven
    // blanks and '#' (which sorts before the digits) followed by the
    // negative count offset into eleven digits, so the later it is the
    // smaller its key. The empty date gets '~', after every digit.
    const QString days =
        QStringLiteral("CAST(julianday('2099-12-31') - julianday(") + dateField + QStringLiteral(") AS INTEGER)");
    return QStringLiteral("CASE WHEN ") + dateField + QStringLiteral(" = '' THEN '~~~~~~~~~~~~' WHEN ") + dateField +
           QStringLiteral(" <= '2099-12-31' THEN printf('%12d', ") + days +
           QStringLiteral(") ELSE printf('           #%011d', 100000000000 + ") + days + QStringLiteral(") END");
}

TableDef workingTableDef(const QString& name)
{
    const bool assignments = name == driverWorkingTable;
    if (!workingTableNames().contains(name))
        throw std::out_of_range("not a working table: " + name.toStdString());
    TableDef def = schema::registerTable(assignments ? schema::table::VELUSER : schema::table::VELEVENT).def();
    def.name = name;
    def.tags = {{name, newestFirstKey(assignments ? schema::field::STARTDT : schema::field::EDATE), false}};
    return def;
}

void makeWorkingTables()
{
    createFolderWhenMissing(pv().tempdir);
    for (const QString& name : workingTableNames())
        Table::create(workingLocation(), name, workingTableDef(name));
}

WorkingTables::WorkingTables()
{
    for (const QString& name : workingTableNames()) {
        auto table = Table::open(workingLocation(), name, OpenMode::Exclusive);
        // Display copies, emptied and filled again for every vehicle and made
        // anew with the vehicle screen: no write to them needs to survive a
        // crash, so they skip the syncs and journal file that keep the
        // register's own tables safe.
        table->makeDisposable();
        table->setOrder(name);
        tables_[name] = std::move(table);
    }
}

Table& WorkingTables::table(const QString& name) const
{
    const auto found = tables_.find(name);
    if (found == tables_.end())
        throw std::out_of_range("not a working table: " + name.toStdString());
    Table& table = *found->second;
    const auto waiting = pending_.find(name);
    if (waiting != pending_.end()) {
        // Still waiting after a failure: never the last vehicle's rows.
        const QVector<Record>& rows = waiting->second;
        table.inTransaction([&] {
            table.zap();
            if (!rows.isEmpty())
                table.appendMany(rows);
        });
        pending_.erase(waiting);
        table.goTop();
    }
    return table;
}

Table& WorkingTables::forEventType(const QString& etype) const { return table(workingTableForType(etype)); }

void WorkingTables::load(const QString& vehicleCode, const Table& velevent, const Table& veluser)
{
    pending_.clear();
    if (velevent.location().kind() == TableLocation::Kind::Server) {
        loadFromServer(vehicleCode, velevent, veluser);
        return;
    }
    // The types that have a table of their own; the table for an unknown
    // type lists every other one.
    const QString otherTypesTable = workingTableForType(QString());
    QVariantList ownTableTypes;
    for (const QString& type : {motEvent, taxEvent, serviceEvent, insuranceEvent, incidentEvent}) {
        if (workingTableForType(type) != otherTypesTable)
            ownTableTypes.append(type);
    }

    // Each table's rows are replaced in one refill, which keeps its source
    // attached and its statements prepared from one vehicle to the next.
    for (const auto& [name, table] : tables_) {
        if (name == driverWorkingTable) {
            table->refillFrom(veluser, {.tag = schema::tag::VELUSER1, .keyPrefix = vehicleCode});
        } else if (name == otherTypesTable) {
            table->refillFrom(velevent, {.tag = schema::tag::VELEVNT1,
                                         .keyPrefix = vehicleCode,
                                         .field = schema::field::ETYPE,
                                         .values = ownTableTypes,
                                         .except = true});
        } else {
            // VELEVNT1 orders by vehicle, then type, so a type's events of
            // the vehicle are the keys that begin with both; a table of
            // several types (none today) takes them all.
            QVariantList types;
            for (const QVariant& type : ownTableTypes) {
                if (workingTableForType(type.toString()) == name)
                    types.append(type);
            }
            const QString prefix = types.size() == 1 ? vehicleCode + types.front().toString() : vehicleCode;
            table->refillFrom(
                velevent,
                {.tag = schema::tag::VELEVNT1, .keyPrefix = prefix, .field = schema::field::ETYPE, .values = types});
        }
    }
}

void WorkingTables::loadFromServer(const QString& vehicleCode, const Table& velevent, const Table& veluser)
{
    // Every read from a server is a round trip: the vehicle's events are read
    // once and shared out by type here, where a refill for each table would
    // read them again for each.
    std::map<QString, QVector<Record>> shares;
    for (const Record& event : velevent.rows(schema::tag::VELEVNT1, vehicleCode))
        shares[workingTableForType(event.text(schema::field::ETYPE))].append(event);
    shares[driverWorkingTable] = veluser.rows(schema::tag::VELUSER1, vehicleCode);
    for (const auto& [name, table] : tables_)
        pending_[name] = shares[name];
}

}  // namespace velmora
