// The renewals list over a register of 20,000 vehicles and 500,000 events:
// reading every renewal due within the warning period, forecasts included,
// and opening the screen that lists them,
// beside the plain SQLite queries it needs, measured in the same run: the
// rows it reads (the vehicles in service with their next dates and
// mileages, the dated mileage readings of the last twelve months chosen by
// the database), and the same work as aggregates the database works out
// alone.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "fleet_register.h"
#include "renewals.h"
#include "renewals_due.h"
#include "renewals_due_model.h"

using namespace velmora;

namespace {

using bench::reg;
using bench::today;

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

// Renewals Due as the user opens it: the list read, its rows coloured and
// its columns fitted (today by the clock, the default warning period).
void openingTheList(benchmark::State& state)
{
    reg();
    qint64 rows = 0;
    for (auto _ : state) {
        RENEWALS screen(nullptr);
        rows = screen.model()->rowCount();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(openingTheList)->Unit(benchmark::kMillisecond)->MinTime(2);

// Reads every row of the query as the program would take its values.
qint64 readAll(sqlite3* db, const std::string& sql)
{
    return bench::readAll(db, sql, {}, [](const auto& value) { benchmark::DoNotOptimize(value); });
}

// The same reads as plain SQL: the vehicles in service with the fields the
// list needs, and the readings of the forecast's window. NOT INDEXED: left
// to itself SQLite walks the partial index of VELEVNT1 and reads the table
// in key order, ten times slower than one pass through it.
void plainQueries(benchmark::State& state)
{
    bench::Register& r = reg();
    const std::string from = today.addMonths(-12).toString(Qt::ISODate).toStdString();
    const std::string to = today.toString(Qt::ISODate).toStdString();
    qint64 rows = 0;
    for (auto _ : state) {
        rows = readAll(r.vehicles, "SELECT CODE, REGNO, NEXTMOT, NEXTTAX, NEXTINS, NEXTSRV, MILEAGE, NXTMILEAGE "
                                   "FROM VELASSET WHERE _deleted = 0 AND DISPOSED = ''");
        rows += readAll(r.events, "SELECT ASSETNO, EDATE, MILEAGE FROM VELEVENT NOT INDEXED WHERE _deleted = 0 "
                                  "AND MILEAGE > 0 AND EDATE BETWEEN '" +
                                      from + "' AND '" + to + "'");
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(plainQueries)->Unit(benchmark::kMillisecond)->MinTime(2);

// The first column of the statement's one row, the dates bound in order.
double aggregate(sqlite3* db, const char* sql, const QStringList& dates)
{
    sqlite3_stmt* statement = bench::prepare(db, sql);
    QVector<QByteArray> bound;
    for (const QString& date : dates)
        bound.append(date.toUtf8());
    for (int i = 0; i < bound.size(); ++i)
        sqlite3_bind_text(statement, i + 1, bound[i].constData(), int(bound[i].size()), SQLITE_STATIC);
    double value = 0;
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_double(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// The list's work as the database alone does it, only a sum and a count
// moved into the program: the renewals of the vehicles in service due by
// the last day (dates) or within the warning distance (mileage), and the
// vehicles with two readings or more in the forecast's window.
void plainAggregates(benchmark::State& state)
{
    bench::Register& r = reg();
    const QString last = today.addDays(int(rules.warningPeriod)).toString(Qt::ISODate);
    const QString from = today.addMonths(-12).toString(Qt::ISODate);
    const QString to = today.toString(Qt::ISODate);
    double due = 0;
    double forecastable = 0;
    for (auto _ : state) {
        due = aggregate(r.vehicles,
                        "SELECT SUM(NEXTMOT <> '' AND NEXTMOT <= ?1) + SUM(NEXTTAX <> '' AND NEXTTAX <= ?1) + "
                        "SUM(NEXTINS <> '' AND NEXTINS <= ?1) + SUM(NEXTSRV <> '' AND NEXTSRV <= ?1) + "
                        "SUM(NXTMILEAGE > 0 AND MILEAGE > 0 AND MILEAGE > NXTMILEAGE - 1000) "
                        "FROM VELASSET WHERE _deleted = 0 AND DISPOSED = ''",
                        {last});
        forecastable = aggregate(r.events,
                                 "SELECT COUNT(*) FROM (SELECT ASSETNO FROM VELEVENT NOT INDEXED WHERE _deleted = 0 "
                                 "AND MILEAGE > 0 AND EDATE BETWEEN ?1 AND ?2 GROUP BY ASSETNO HAVING COUNT(*) > 1)",
                                 {from, to});
    }
    state.counters["due"] = due;
    state.counters["forecastable"] = forecastable;
}
BENCHMARK(plainAggregates)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
