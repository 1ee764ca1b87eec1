#pragma once

// A register of real size for the renewals and overview benchmarks and
// screenshots: 20,000 vehicles and 500,000 events in a temporary root, made
// once per run, with plain SQLite handles on its two tables and the means
// of running the plain queries the comparisons need.

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "program_variables.h"
#include "schema.h"
#include "table.h"
#include "table_files.h"

namespace velmora::bench {

constexpr int vehicleCount = 20000;
constexpr int eventCount = 500000;
// Today by the system clock, as the screens take it through the Qt Ui.
inline const QDate today = QDate::currentDate();
inline const char* const eventTypes[] = {"INC", "INS", "MOT", "SRV", "TAX"};

inline QString vehicleCode(int number) { return QStringLiteral("%1").arg(number, 10); }

// Fills the vehicles, events and register header of a register whose
// tables are made and empty, wherever they are kept.
inline void fillFleet(const TableLocation& at)
{
    namespace f = schema::field;
    QRandomGenerator random(23);
    const QDate start = today.addYears(-11);
    QVector<int> pace(vehicleCount + 1);
    auto velasset = Table::open(at, schema::table::VELASSET);
    QVector<Record> cars;
    for (int i = 1; i <= vehicleCount; ++i) {
        pace[i] = 10 + random.bounded(80);  // miles a day
        Record car = velasset->blankRecord();
        car.set(f::CODE, vehicleCode(i));
        car.set(f::REGNO, QStringLiteral("R%1").arg(random.bounded(100000000), 8, 10, QChar(u'0')));
        car.set(f::MANUFACT, QStringLiteral("MAKER %1").arg(i % 40));
        car.set(f::COMMENTS, QStringLiteral("Vehicle %1 of the fleet.").arg(i));
        for (const QString& next : {f::NEXTMOT, f::NEXTTAX, f::NEXTINS, f::NEXTSRV})
            car.set(next, today.addDays(random.bounded(395) - 30));
        if (random.bounded(20) == 0)
            car.set(f::DISPOSED, start.addDays(random.bounded(3000)));
        const int mileage = int(start.daysTo(today)) * pace[i];
        car.set(f::MILEAGE, random.bounded(4) == 0 ? 0 : mileage);
        car.set(f::NXTMILEAGE, random.bounded(10) == 0 ? 0 : mileage + random.bounded(-2000, 12000));
        cars.append(car);
    }
    velasset->appendMany(cars);

    auto velevent = Table::open(at, schema::table::VELEVENT);
    QVector<Record> rows;
    rows.reserve(eventCount);
    for (int i = 0; i < eventCount; ++i) {
        const int vehicle = 1 + random.bounded(vehicleCount);
        const QDate date = start.addDays(random.bounded(int(start.daysTo(today))));
        Record event = velevent->blankRecord();
        event.set(f::ASSETNO, vehicleCode(vehicle));
        event.set(f::EDATE, date);
        event.set(f::ETYPE, QString::fromLatin1(eventTypes[random.bounded(5)]));
        event.set(f::COST, random.bounded(100000) / 100.0);
        const qint64 mileage = start.daysTo(date) * pace[vehicle];
        event.set(f::MILEAGE, random.bounded(8) == 0 ? 0 : random.bounded(50) == 0 ? mileage / 10 : mileage);
        event.set(f::RENEWAL, date.addYears(1));
        event.set(f::COMMENTS, QStringLiteral("Event %1, first line\r\nsecond line").arg(i));
        rows.append(event);
    }
    velevent->appendMany(rows);
    auto velpj = Table::open(at, schema::table::VELPJ);
    Record header = velpj->blankRecord();
    header.set(f::PROJECTNO, QStringLiteral("FLEET20K"));
    header.set(f::PROJTITLE, QStringLiteral("TWENTY THOUSAND VEHICLES"));
    velpj->append(header);
}

// One driver assignment for each vehicle, from a pool of 500 drivers.
inline void fillAssignments(const TableLocation& at)
{
    namespace f = schema::field;
    QRandomGenerator random(29);
    auto veluser = Table::open(at, schema::table::VELUSER);
    QVector<Record> rows;
    for (int i = 1; i <= vehicleCount; ++i) {
        Record assignment = veluser->blankRecord();
        assignment.set(f::ASSETNO, vehicleCode(i));
        assignment.set(f::NAMEREF, QStringLiteral("DRIVER %1").arg(i % 500));
        assignment.set(f::STARTDT, today.addDays(-random.bounded(3000)));
        rows.append(assignment);
    }
    veluser->appendMany(rows);
}

// The register, made once for the whole run. Next dates spread from a
// month before today to a year after it; each vehicle runs at its own
// pace, its events read the mileage of their day (a few mistyped lower),
// dated over the years up to today.
struct Register {
    QTemporaryDir root;
    QString folder;
    sqlite3* vehicles = nullptr;
    sqlite3* events = nullptr;

    Register()
    {
        qputenv("VELMORA_ROOT", root.path().toUtf8() + '/');
        resetProgramVariables(root.path() + QStringLiteral("/program/"));
        folder = root.path() + QStringLiteral("/register/");
        QDir().mkpath(folder);
        pv().datalocation = folder;
        pv().tempdir = root.path() + QStringLiteral("/temp/");
        for (const QString& name :
             {schema::table::VELASSET, schema::table::VELEVENT, schema::table::VELPJ, schema::table::VELPM})
            Table::create(TableLocation::folder(folder), name, schema::registerTable(name).def());
        fillFleet(TableLocation::folder(folder));
        pv().project = QStringLiteral("FLEET20K");
        vehicles = openPlain(schema::table::VELASSET);
        events = openPlain(schema::table::VELEVENT);
    }
    ~Register()
    {
        sqlite3_close(vehicles);
        sqlite3_close(events);
    }

    sqlite3* openPlain(const QString& table) const
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(tableFilePath(folder, table).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("cannot open a table with SQLite");
        return db;
    }
};

inline Register& reg()
{
    static Register made;
    return made;
}

inline sqlite3_stmt* prepare(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return statement;
}

// Steps through every row of the query, the texts bound in order, taking
// each column's value as the program would (texts as QString); returns the
// rows.
template <typename Consume>
qint64 readAll(sqlite3* db, const std::string& sql, const std::vector<std::string>& values, Consume consume)
{
    sqlite3_stmt* statement = prepare(db, sql);
    for (int i = 0; i < int(values.size()); ++i)
        sqlite3_bind_text(statement, i + 1, values[i].c_str(), -1, SQLITE_TRANSIENT);
    qint64 rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_TEXT)
                consume(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                          sqlite3_column_bytes(statement, c)));
            else
                consume(sqlite3_column_double(statement, c));
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

inline std::string isoDate(const QDate& day) { return day.toString(Qt::ISODate).toStdString(); }

}  // namespace velmora::bench
