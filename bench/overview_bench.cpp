// The Overview over a register of 20,000 vehicles and 500,000 events:
// opening the screen (the figures worked out and the three charts built),
// the figures alone, and beside them the plain SQLite aggregate queries the
// figures need (the fleet counted by colour, the renewals counted by month
// and kind, the costs summed by month and kind, and the reads the mileage
// forecasts need), measured in the same run.
// The goal: opening under half a second, within twice the plain queries.

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "overview.h"
#include "overview_figures.h"
#include "program_variables.h"
#include "renewals.h"
#include "schema.h"
#include "table.h"
#include "table_files.h"
#include "ui.h"

using namespace velmora;

namespace {

constexpr int vehicleCount = 20000;
constexpr int eventCount = 500000;

sqlite3* openPlain(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open a table with SQLite");
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void execPlain(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        throw std::runtime_error(error ? error : "sqlite3_exec");
}

// The register, made once for the run: the tables made by the engine, the
// rows written straight into them by SQLite (dates around today).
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
        for (const schema::RegisterTable& table : schema::registerTables())
            Table::create(TableLocation::folder(folder), table.name, table.def());
        const std::string start = QDate::currentDate().addYears(-3).toString(Qt::ISODate).toStdString();
        fill("VELASSET",
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(vehicleCount) +
                 ") INSERT INTO VELASSET (CODE, REGNO, NEXTMOT, NEXTTAX, NEXTINS, NEXTSRV, DISPOSED, MILEAGE, "
                 "NXTMILEAGE) SELECT printf('%10d', i), printf('%-10s', 'RG' || i), "
                 "date('now', ((i * 37) % 500 - 60) || ' days'), date('now', ((i * 53) % 500 - 30) || ' days'), "
                 "date('now', ((i * 71) % 500 - 10) || ' days'), date('now', ((i * 89) % 500 - 90) || ' days'), "
                 "CASE WHEN i % 20 = 0 THEN '2024-01-01' ELSE '' END, (i * 7919) % 150000, (i * 104729) % 150000 "
                 "FROM n;");
        fill("VELEVENT", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                             std::to_string(eventCount) +
                             ") INSERT INTO VELEVENT (ASSETNO, EDATE, ETYPE, COST, MILEAGE, RENEWAL, COMMENTS) SELECT "
                             "printf('%10d', 1 + i % " +
                             std::to_string(vehicleCount) + "), date('" + start +
                             "', ((i * 7) % 1200) || ' days'), substr('MOTTAXSRVINSINC', 1 + 3 * (i % 5), 3), "
                             "(i % 100000) / 100.0, i % 150000, date('" +
                             start + "', ((i * 7) % 1200 + 365) || ' days'), 'Event ' || i FROM n;");
        vehicles = openPlain(tableFilePath(folder, QStringLiteral("VELASSET")), SQLITE_OPEN_READONLY);
        events = openPlain(tableFilePath(folder, QStringLiteral("VELEVENT")), SQLITE_OPEN_READONLY);
    }
    ~Register()
    {
        sqlite3_close(vehicles);
        sqlite3_close(events);
    }

    void fill(const char* table, const std::string& sql) const
    {
        sqlite3* db = openPlain(tableFilePath(folder, QString::fromLatin1(table)), SQLITE_OPEN_READWRITE);
        execPlain(db, "BEGIN; " + sql + " COMMIT;");
        sqlite3_close(db);
    }
};

Register& reg()
{
    static Register made;
    return made;
}

// Steps through every row of a query, reading its columns.
qint64 readAll(sqlite3* db, const std::string& sql, const std::vector<std::string>& values)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (int i = 0; i < int(values.size()); ++i)
        sqlite3_bind_text(statement, i + 1, values[i].c_str(), -1, SQLITE_TRANSIENT);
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

std::string isoDate(const QDate& day) { return day.toString(Qt::ISODate).toStdString(); }

// The queries the figures need, written by hand, in three parts: the
// counts over the vehicles, the sums over the events, the forecasts' reads.
enum class Part { VehicleCounts, CostSums, ForecastReads, All };
void plainAggregates(Part part = Part::All)
{
    const auto doing = [part](Part p) { return part == Part::All || part == p; };
    Register& r = reg();
    const QDate today = ui().today();
    const std::string now = isoDate(today);
    const std::string soon = isoDate(today.addDays(14));
    const char* dates[] = {"NEXTMOT", "NEXTTAX", "NEXTINS", "NEXTSRV"};
    auto before = [&](const char* bound) {
        std::string tests;
        for (const char* field : dates)
            tests +=
                std::string(tests.empty() ? "" : " OR ") + "(" + field + " <> '' AND " + field + " < " + bound + ")";
        return tests;
    };
    if (doing(Part::VehicleCounts))
        readAll(r.vehicles,
                "SELECT CASE WHEN DISPOSED <> '' THEN 0 WHEN " + before("?1") +
                    " OR MILEAGE > NXTMILEAGE THEN 1 WHEN " + before("?2") +
                    " OR MILEAGE > NXTMILEAGE - 1000 THEN 2 ELSE 3 END, COUNT(*) FROM VELASSET NOT INDEXED WHERE "
                    "_deleted = 0 "
                    "GROUP BY 1",
                {now, soon});

    const QDate month(today.year(), today.month(), 1);
    const std::string yearOn = isoDate(month.addMonths(12).addDays(-1));
    for (const char* field : dates) {
        if (doing(Part::VehicleCounts))
            readAll(r.vehicles,
                    std::string("SELECT substr(") + field +
                        ", 1, 7), COUNT(*) FROM VELASSET NOT INDEXED WHERE _deleted = 0 AND "
                        "DISPOSED = '' AND " +
                        field + " >= ?1 AND " + field + " <= ?2 GROUP BY 1",
                    {now, yearOn});
    }
    if (doing(Part::CostSums))
        readAll(r.events,
                "SELECT substr(EDATE, 1, 7), CASE ETYPE WHEN 'MOT' THEN 0 WHEN 'TAX' THEN 1 WHEN 'SRV' THEN 2 "
                "WHEN 'INS' THEN 3 ELSE 4 END, SUM(COST) FROM VELEVENT NOT INDEXED WHERE _deleted = 0 AND EDATE >= ?1 "
                "AND EDATE <= ?2 "
                "GROUP BY 1, 2",
                {isoDate(month.addMonths(-23)), isoDate(month.addMonths(1).addDays(-1))});

    // The forecasts of service by mileage: the vehicles in service with
    // their next dates and mileages, and the readings of the last twelve
    // months (one pass through the events, as the renewals benchmark reads them).
    if (!doing(Part::ForecastReads))
        return;
    readAll(r.vehicles,
            "SELECT CODE, REGNO, NEXTMOT, NEXTTAX, NEXTINS, NEXTSRV, MILEAGE, NXTMILEAGE FROM VELASSET "
            "WHERE _deleted = 0 AND DISPOSED = ''",
            {});
    readAll(r.events,
            "SELECT ASSETNO, EDATE, MILEAGE FROM VELEVENT NOT INDEXED WHERE _deleted = 0 AND MILEAGE > 0 "
            "AND EDATE BETWEEN ?1 AND ?2",
            {isoDate(today.addMonths(-12)), now});
}

void openingTheOverview(benchmark::State& state)
{
    reg();
    for (auto _ : state) {
        OVERVIEW screen;
        benchmark::DoNotOptimize(screen.figures().status.inOrder);
    }
}

void workingOutTheFigures(benchmark::State& state)
{
    reg();
    for (auto _ : state)
        benchmark::DoNotOptimize(loadOverviewFigures(ui().today()).costs.total());
}

void plainAggregateQueries(benchmark::State& state)
{
    reg();
    for (auto _ : state)
        plainAggregates();
}

// The parts, each beside the plain queries it needs.
void costsByMonthAlone(benchmark::State& state)
{
    reg();
    const auto velevent = Table::open(TableLocation::folder(reg().folder), schema::table::VELEVENT);
    for (auto _ : state)
        benchmark::DoNotOptimize(costsByMonth(*velevent, ui().today()).total());
}
void plainCostSums(benchmark::State& state)
{
    reg();
    for (auto _ : state)
        plainAggregates(Part::CostSums);
}
void countsOfTheVehicles(benchmark::State& state)
{
    reg();
    const auto velasset = Table::open(TableLocation::folder(reg().folder), schema::table::VELASSET);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fleetByStatus(*velasset, ui().today(), 14, 1000).inOrder);
        benchmark::DoNotOptimize(renewalsByMonth(*velasset, ui().today()).total());
    }
}
void plainVehicleCounts(benchmark::State& state)
{
    reg();
    for (auto _ : state)
        plainAggregates(Part::VehicleCounts);
}
void mileageForecasts(benchmark::State& state)
{
    reg();
    const RenewalRules rules{ui().today(), 14, 1000};
    for (auto _ : state)
        benchmark::DoNotOptimize(renewalsFrom(ui().today(), rules).size());
}
void plainForecastReads(benchmark::State& state)
{
    reg();
    for (auto _ : state)
        plainAggregates(Part::ForecastReads);
}

}  // namespace

BENCHMARK(openingTheOverview)->Unit(benchmark::kMillisecond);
BENCHMARK(workingOutTheFigures)->Unit(benchmark::kMillisecond);
BENCHMARK(plainAggregateQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(costsByMonthAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(plainCostSums)->Unit(benchmark::kMillisecond);
BENCHMARK(countsOfTheVehicles)->Unit(benchmark::kMillisecond);
BENCHMARK(plainVehicleCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(mileageForecasts)->Unit(benchmark::kMillisecond);
BENCHMARK(plainForecastReads)->Unit(benchmark::kMillisecond);
