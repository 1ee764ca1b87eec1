// The Overview over the register of 20,000 vehicles and 500,000 events of
// fleet_register.h:
// opening the screen (the figures worked out and the three charts built),
// the figures alone, and beside them the plain SQLite aggregate queries the
// figures need (the fleet counted by colour, the renewals counted by month
// and kind, the costs summed by month and kind, and the reads the mileage
// forecasts need), measured in the same run.
// The goal: opening under half a second, within twice the plain queries.

#include <QApplication>
#include <QDate>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "fleet_register.h"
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

using bench::isoDate;
using bench::reg;

// Reads every row of the query as the program would take its values.
qint64 readAll(sqlite3* db, const std::string& sql, const std::vector<std::string>& values)
{
    return bench::readAll(db, sql, values, [](const auto& value) { benchmark::DoNotOptimize(value); });
}

// The queries the figures need, written by hand, in three parts: the
// counts over the vehicles, the sums over the events, the forecasts' reads.
enum class Part { VehicleCounts, CostSums, ForecastReads, All };
void plainAggregates(Part part = Part::All)
{
    const auto doing = [part](Part p) { return part == Part::All || part == p; };
    bench::Register& r = reg();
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
        benchmark::DoNotOptimize(mileageForecastsFrom(ui().today(), rules).size());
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
