// The Vehicle Summary Report over a register of 100,000 vehicles, half of
// them due in the chosen range: the extraction into TMPASSET beside one
// plain SQLite query selecting the same vehicles and beside one plain SQL
// statement copying them, in the same run; and the first page of the
// preview of a report of 5,000 vehicles.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "prnallasset.h"
#include "program_variables.h"
#include "report_writer.h"
#include "schema.h"
#include "summary_extraction.h"
#include "table.h"
#include "table_file.h"

using namespace velmora;

namespace {

constexpr int vehicleCount = 100000;
const QDate rangeFrom(2026, 1, 1);
const QDate rangeTo(2026, 6, 30);

SummarySelection chosenRange() { return {.renewDate = rangeFrom, .renewDateTo = rangeTo}; }

// The register, made once for the whole run. Every second vehicle has one of
// its ticked next dates in the range; the others have theirs outside it, or
// only an insurance date in it (not ticked), or are disposed.
struct Register {
    QTemporaryDir root;
    QString folder;
    sqlite3* plain = nullptr;

    Register()
    {
        qputenv("VELMORA_ROOT", root.path().toUtf8() + '/');
        resetProgramVariables(root.path() + QStringLiteral("/program/"));
        folder = root.path() + QStringLiteral("/register/");
        QDir().mkpath(folder);
        pv().datalocation = folder;
        createTableFile(tablePath(folder, QStringLiteral("VELASSET")),
                        schema::registerTable(QStringLiteral("VELASSET")).def());
        fill();
        if (sqlite3_open_v2(tablePath(folder, QStringLiteral("VELASSET")).toUtf8().constData(), &plain,
                            SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open VELASSET with SQLite");
    }
    ~Register() { sqlite3_close(plain); }

    void fill()
    {
        QRandomGenerator random(11);
        auto velasset = openTableFile(tablePath(folder, QStringLiteral("VELASSET")));
        QVector<Record> cars;
        cars.reserve(vehicleCount);
        const QDate before(2024, 1, 1);
        const QDate after(2027, 1, 1);
        const char* const dates[] = {"NEXTMOT", "NEXTTAX", "NEXTSRV"};
        for (int i = 1; i <= vehicleCount; ++i) {
            Record car = velasset->blankRecord();
            car.set(QStringLiteral("CODE"), QStringLiteral("%1").arg(i, 10));
            car.set(QStringLiteral("REGNO"), QStringLiteral("R%1").arg(random.bounded(100000000), 8, 10, QChar(u'0')));
            car.set(QStringLiteral("VIN"), QStringLiteral("VIN%1").arg(i, 14, 10, QChar(u'0')));
            car.set(QStringLiteral("MANUFACT"), QStringLiteral("MAKER %1").arg(i % 40));
            car.set(QStringLiteral("MODEL"), QStringLiteral("MODEL %1").arg(i % 300));
            car.set(QStringLiteral("COMMENTS"), QStringLiteral("Vehicle %1 of the fleet.").arg(i));
            car.set(QStringLiteral("MILEAGE"), random.bounded(150000));
            car.set(QStringLiteral("NXTMILEAGE"), random.bounded(150000));
            for (const char* field : dates)
                car.set(QString::fromLatin1(field),
                        random.bounded(2) ? before.addDays(random.bounded(700)) : after.addDays(random.bounded(700)));
            if (i % 2 == 0) {
                car.set(QString::fromLatin1(dates[random.bounded(3)]), rangeFrom.addDays(random.bounded(181)));
            } else {
                switch (random.bounded(3)) {
                case 0:
                    car.set(QStringLiteral("NEXTINS"), rangeFrom.addDays(random.bounded(181)));
                    break;
                case 1:
                    car.set(QStringLiteral("NEXTMOT"), rangeFrom.addDays(random.bounded(181)));
                    car.set(QStringLiteral("DISPOSED"), before);
                    break;
                default:
                    break;
                }
            }
            cars.append(car);
        }
        velasset->appendMany(cars);
    }
};

Register& reg()
{
    static Register made;
    return made;
}

// The extraction as the print button runs it, each time from the start:
// TMPASSET made afresh (replacing the one of the last time) with its tag on
// REGNO, one pass over VELASSET in code order reading the fields the rule
// needs, the stop question and the rule asked per vehicle, then the chosen
// vehicles copied whole, every field, into TMPASSET, its tag built.
void summaryExtraction(benchmark::State& state)
{
    reg();
    auto velasset = openTableFile(tablePath(reg().folder, QStringLiteral("VELASSET")));
    qint64 count = 0;
    for (auto _ : state) {
        auto tmpasset = makeSummaryTable();
        count = extractSummary(*velasset, *tmpasset, chosenRange(), [] { return false; });
    }
    state.counters["vehicles"] = double(count);
}

// The selection as SQL: in service, and a ticked next date in the range.
std::string plainCondition()
{
    const std::string in = "(%1 <> '' AND %1 BETWEEN '2026-01-01' AND '2026-06-30')";
    auto inRange = [&](const char* field) {
        std::string text = in;
        for (size_t at; (at = text.find("%1")) != std::string::npos;)
            text.replace(at, 2, field);
        return text;
    };
    return "_deleted = 0 AND DISPOSED = '' AND (" + inRange("NEXTMOT") + " OR " + inRange("NEXTTAX") + " OR " +
           inRange("NEXTSRV") + ")";
}

void exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "SQL failed";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// The same vehicles through one SQL query: the rule written as SQL over
// VELASSET, ordered by code, every column of each selected row read (blobs
// as bytes, everything else as text), with nothing written anywhere. What
// the extraction cannot do without: reading the selected vehicles whole.
class PlainSelection {
public:
    PlainSelection()
    {
        sqlite3* db = reg().plain;
        const std::string sql = "SELECT * FROM VELASSET WHERE " + plainCondition() + " ORDER BY CODE, _recno";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~PlainSelection() { sqlite3_finalize(statement_); }
    PlainSelection(const PlainSelection&) = delete;
    PlainSelection& operator=(const PlainSelection&) = delete;

    // Reads every selected row; returns how many.
    qint64 read()
    {
        qint64 count = 0;
        while (sqlite3_step(statement_) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement_); ++c) {
                if (sqlite3_column_type(statement_, c) == SQLITE_BLOB)
                    benchmark::DoNotOptimize(sqlite3_column_blob(statement_, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_text(statement_, c));
            }
            ++count;
        }
        sqlite3_reset(statement_);
        return count;
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

void plainQuery(benchmark::State& state)
{
    PlainSelection selection;
    qint64 count = 0;
    for (auto _ : state)
        count = selection.read();
    state.counters["vehicles"] = double(count);
}

// The extraction and the plain query taken in turn in one loop, each first
// every other time: both meet the same load of the machine, so their
// ratio holds where the separate figures drift.
void extractionBesidePlainQuery(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    reg();
    auto velasset = openTableFile(tablePath(reg().folder, QStringLiteral("VELASSET")));
    PlainSelection selection;
    Clock::duration extraction{}, plain{};
    qint64 rounds = 0;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const bool extractionNow = (side == 0) == (rounds % 2 == 0);
            const Clock::time_point start = Clock::now();
            if (extractionNow) {
                auto tmpasset = makeSummaryTable();
                benchmark::DoNotOptimize(extractSummary(*velasset, *tmpasset, chosenRange(), [] { return false; }));
            } else {
                benchmark::DoNotOptimize(selection.read());
            }
            (extractionNow ? extraction : plain) += Clock::now() - start;
        }
        ++rounds;
    }
    const auto milliseconds = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(rounds);
    };
    state.counters["extractionMs"] = milliseconds(extraction);
    state.counters["plainMs"] = milliseconds(plain);
    state.counters["ratio"] = milliseconds(extraction) / milliseconds(plain);
}

// The same vehicles copied by one SQL statement into a new file with
// VELASSET's table and a REGNO index, written as the working table is (no
// syncs, journal in memory): the least the copy itself can cost.
void plainCopy(benchmark::State& state)
{
    const QString path = pv().tempdir + QStringLiteral("PLAINCOPY.DBF");
    const std::string create = [] {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(reg().plain, "SELECT sql FROM sqlite_master WHERE name = 'VELASSET'", -1, &statement,
                           nullptr);
        sqlite3_step(statement);
        std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return sql;
    }();
    const std::string source = tablePath(reg().folder, QStringLiteral("VELASSET")).toStdString();
    qint64 count = 0;
    for (auto _ : state) {
        QFile::remove(path);
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        exec(db, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; PRAGMA locking_mode = EXCLUSIVE");
        exec(db, create);
        exec(db, "CREATE INDEX tmp_regno ON VELASSET (REGNO, _recno)");
        exec(db, "ATTACH DATABASE '" + source + "' AS source");
        exec(db, "INSERT INTO main.VELASSET SELECT * FROM source.VELASSET WHERE " + plainCondition() +
                     " ORDER BY CODE, _recno");
        count = sqlite3_changes64(db);
        exec(db, "DETACH DATABASE source");
        sqlite3_close(db);
    }
    state.counters["vehicles"] = double(count);
}

// The report of 5,000 vehicles: the layout filled from TMPASSET, then its
// first page drawn as the preview shows it.
void firstPageOfTheReport(benchmark::State& state)
{
    reg();
    auto velasset = openTableFile(tablePath(reg().folder, QStringLiteral("VELASSET")));
    const QVector<Record> cars = velasset->rows(QStringLiteral("VELASS1"), {}, 5000);
    {
        auto tmpasset = makeSummaryTable();
        tmpasset->appendMany(cars);
    }
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    const RegisterHeading heading{QStringLiteral("FLEET1"), QStringLiteral("Northern Depot"), logo};
    int pages = 0;
    for (auto _ : state) {
        const Report report = PRNALLASSET(chosenRange(), heading);
        const QImage page = renderReportPage(report, 0);
        benchmark::DoNotOptimize(page.constBits());
        state.PauseTiming();
        pages = reportPageCount(report);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}

}  // namespace

// Repeated, each for two seconds at least, for figures that hold from run
// to run on a shared machine: take the medians.
BENCHMARK(summaryExtraction)->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(plainQuery)->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(plainCopy)->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(extractionBesidePlainQuery)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(firstPageOfTheReport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
