// The renewals list over a register of 20,000 vehicles and 500,000 events:
// reading every renewal due within the warning period, forecasts included,
// beside the plain SQLite queries it needs (the vehicles in service with
// their next dates and mileages, and the dated mileage readings of the last
// twelve months chosen by the database), measured in the same run.

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "program_variables.h"
#include "renewals.h"
#include "schema.h"
#include "table.h"

using namespace velmora;

namespace {

constexpr int vehicleCount = 20000;
constexpr int eventCount = 500000;
const QDate today(2025, 12, 1);
const char* const eventTypes[] = {"INC", "INS", "MOT", "SRV", "TAX"};

QString vehicleCode(int number) { return QStringLiteral("%1").arg(number, 10); }

// The register, made once for the whole run. Next dates spread from a
// month before today to a year after it; each vehicle runs at its own pace, its events read
// the mileage of their day (a few mistyped lower), dated over eleven years.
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
        for (const QString& name : {schema::table::VELASSET, schema::table::VELEVENT})
            Table::create(Table::pathFor(folder, name), schema::registerTable(name).def());
        fill();
        vehicles = openPlain(schema::table::VELASSET);
        events = openPlain(schema::table::VELEVENT);
    }
    ~Register()
    {
        sqlite3_close(vehicles);
        sqlite3_close(events);
    }

    void fill()
    {
        namespace f = schema::field;
        QRandomGenerator random(23);
        const QDate start(2015, 1, 1);
        QVector<int> pace(vehicleCount + 1);
        auto velasset = Table::open(Table::pathFor(folder, schema::table::VELASSET));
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

        auto velevent = Table::open(Table::pathFor(folder, schema::table::VELEVENT));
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
    }

    sqlite3* openPlain(const QString& table) const
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(Table::pathFor(folder, table).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("cannot open a table with SQLite");
        return db;
    }
};

Register& reg()
{
    static Register made;
    return made;
}

const RenewalRules rules{today, 14, 1000};

void renewalsList(benchmark::State& state)
{
    reg();
    qint64 count = 0;
    for (auto _ : state)
        count = renewalsDueWithin(int(rules.warningPeriod), rules).size();
    state.counters["renewals"] = double(count);
}
BENCHMARK(renewalsList)->Unit(benchmark::kMillisecond)->MinTime(2);

sqlite3_stmt* prepare(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return statement;
}

// Steps through the statement, taking each column's value; returns the rows.
qint64 readAll(sqlite3_stmt* statement)
{
    qint64 rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_TEXT)
                benchmark::DoNotOptimize(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                      sqlite3_column_bytes(statement, c)));
            else
                benchmark::DoNotOptimize(sqlite3_column_double(statement, c));
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

// The same reads as plain SQL: the vehicles in service with the fields the
// list needs, and the readings of the forecast's window. NOT INDEXED: left
// to itself SQLite walks the partial index of VELEVNT1 and reads the table
// in key order, ten times slower than one pass through it.
void plainQueries(benchmark::State& state)
{
    Register& r = reg();
    const std::string from = today.addMonths(-12).toString(Qt::ISODate).toStdString();
    const std::string to = today.toString(Qt::ISODate).toStdString();
    qint64 rows = 0;
    for (auto _ : state) {
        rows =
            readAll(prepare(r.vehicles, "SELECT CODE, REGNO, NEXTMOT, NEXTTAX, NEXTINS, NEXTSRV, MILEAGE, NXTMILEAGE "
                                        "FROM VELASSET WHERE _deleted = 0 AND DISPOSED = ''"));
        rows += readAll(prepare(r.events, "SELECT ASSETNO, EDATE, MILEAGE FROM VELEVENT NOT INDEXED WHERE _deleted = 0 "
                                          "AND MILEAGE > 0 AND EDATE BETWEEN '" +
                                              from + "' AND '" + to + "'"));
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(plainQueries)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
