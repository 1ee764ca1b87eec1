// Loading a vehicle's working tables and the roll-up of its next dates, for
// a vehicle with 5,000 events, each beside a plain SQLite read of the same
// rows in the same run.

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include "program_variables.h"
#include "qt_ui.h"
#include "roll_up.h"
#include "schema.h"
#include "table.h"
#include "table_file.h"
#include "working_tables.h"

using namespace velmora;

namespace {

// The file holds 5,000 events of the measured vehicle among 50 × 100 = 5,000 of others, so half
// the rows must be passed over and reading through the index matters.
constexpr int vehicleEvents = 5000;
constexpr int otherVehicles = 50;
constexpr int otherEventsEach = 100;
const char* const eventTypes[] = {"INC", "INS", "MOT", "SRV", "TAX"};

// Right-aligns the number in ten characters, so 1 becomes nine spaces and "1". With one fixed
// width no code is the beginning of another, which the prefix range in vehicleEventsSql relies on:
// unpadded, "1" would also match the events of "10".
QString vehicleCode(int number) { return QStringLiteral("%1").arg(number, 10); }
const QString theVehicle = vehicleCode(1);

// The VELEVNT1 key as the index holds it.
const std::string eventKey =
    "(ASSETNO || ETYPE || (CASE WHEN (EDATE) = '' THEN '        ' ELSE replace((EDATE), '-', '') END))";

// A register with the vehicle, its events and those of other vehicles, and
// the working tables in tempdir; made once for the whole run.
struct Register {
    // Declared first and so destroyed last: the folder is removed only after the tables and the
    // plain connection below are closed.
    QTemporaryDir root;
    QString folder;
    std::unique_ptr<Table> velasset;
    std::unique_ptr<Table> velevent;
    std::unique_ptr<Table> veluser;
    std::unique_ptr<WorkingTables> working;
    sqlite3* plain = nullptr;

    Register()
    {
        qputenv("VELMORA_ROOT", root.path().toUtf8() + '/');
        setUi(&qtUi());  // the program's clock
        resetProgramVariables(root.path() + QStringLiteral("/program/"));
        folder = root.path() + QStringLiteral("/register/");
        QDir().mkpath(folder);
        for (const char* name : {"VELASSET", "VELEVENT", "VELUSER"}) {
            const QString table = QString::fromLatin1(name);
            createTableFile(tablePath(folder, table), schema::registerTable(table).def());
        }
        velasset = openTableFile(tablePath(folder, QStringLiteral("VELASSET")));
        velevent = openTableFile(tablePath(folder, QStringLiteral("VELEVENT")));
        veluser = openTableFile(tablePath(folder, QStringLiteral("VELUSER")));

        // The only row VELASSET gets. The other vehicles exist only as codes on events, which is
        // why rollUp can reach this vehicle with goTop().
        Record vehicle = velasset->blankRecord();
        vehicle.set(QStringLiteral("CODE"), theVehicle);
        vehicle.set(QStringLiteral("FIRSTREG"), QDate(2001, 5, 1));
        velasset->append(vehicle);

        // The fixed seed gives the same events in each run of the program, so figures from
        // different runs compare like with like.
        QRandomGenerator random(42);
        QVector<Record> events;
        const auto addEvents = [&](const QString& code, int count) {
            for (int i = 0; i < count; ++i) {
                Record event = velevent->blankRecord();
                // The offset is 0 to 8999 days, so dates run from 1 May 2001 to 20 December 2025.
                const QDate date = QDate(2001, 5, 1).addDays(random.bounded(9000));
                event.set(QStringLiteral("ASSETNO"), code);
                event.set(QStringLiteral("EDATE"), date);
                event.set(QStringLiteral("ETYPE"), QString::fromLatin1(eventTypes[random.bounded(5)]));
                event.set(QStringLiteral("COST"), random.bounded(100000) / 100.0);
                event.set(QStringLiteral("MILEAGE"), random.bounded(200000));
                event.set(QStringLiteral("RENEWAL"), date.addYears(1));
                event.set(QStringLiteral("NXTMILEAGE"), random.bounded(200000));
                event.set(QStringLiteral("COMMENTS"), QStringLiteral("Event %1 of the vehicle").arg(i));
                events.append(event);
            }
        };
        addEvents(theVehicle, vehicleEvents);
        // Codes 2 to 51, since 1 is the measured vehicle.
        for (int v = 2; v < 2 + otherVehicles; ++v)
            addEvents(vehicleCode(v), otherEventsEach);
        velevent->appendMany(events);

        QVector<Record> drivers;
        for (int i = 0; i < 20; ++i) {
            Record assignment = veluser->blankRecord();
            assignment.set(QStringLiteral("ASSETNO"), theVehicle);
            assignment.set(QStringLiteral("NAMEREF"), QStringLiteral("DRIVER %1").arg(i));
            assignment.set(QStringLiteral("STARTDT"), QDate(2001, 5, 1).addDays(i * 300));
            drivers.append(assignment);
        }
        veluser->appendMany(drivers);

        makeWorkingTables();
        working = std::make_unique<WorkingTables>();

        const QString eventsPath = tablePath(folder, QStringLiteral("VELEVENT"));
        // A second connection to the file velevent already has open, read-only so that the plain
        // side cannot change the rows being compared.
        if (sqlite3_open_v2(eventsPath.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the events with SQLite");
        // A lock held by the other connection is waited for, up to five seconds, before a step
        // gives up with SQLITE_BUSY.
        sqlite3_busy_timeout(plain, 5000);
    }
    ~Register()
    {
        // The tables are let go while their files still exist. The plain handle has no owner
        // object and is closed by hand; sqlite3_close succeeds only once its statements are
        // finalized, so each benchmark finalizes its own.
        working.reset();
        velasset.reset();
        velevent.reset();
        veluser.reset();
        sqlite3_close(plain);
    }
};

Register& reg()
{
    // Filled on the first call. Benchmarks call reg() ahead of their timing loop to keep that cost
    // out of the figures.
    static Register made;
    return made;
}

// A NULL column comes as a null pointer with length 0 and gives a null string.
QString columnText(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// The vehicle's events read with a prepared statement through the VELEVNT1
// index, every field made a value as the engine makes it.
const std::string vehicleEventsSql = "SELECT _recno, ASSETNO, EDATE, ETYPE, COST, MILEAGE, RENEWAL, COMMENTS, PHOTO, "
                                     "FLAG, NXTMILEAGE FROM VELEVENT WHERE _deleted = 0 AND " +
                                     eventKey + " >= ?1 AND " + eventKey + " < ?1 || char(1114111) ORDER BY " +
                                     eventKey + " ASC, _recno ASC";

// The persistent flag tells SQLite that the statement will be kept and run many times. The caller
// owns it and must finalize it.
sqlite3_stmt* prepare(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return statement;
}

void plainReadOfTheVehiclesEvents(benchmark::State& state)
{
    sqlite3_stmt* statement = prepare(reg().plain, vehicleEventsSql);
    const QByteArray code = theVehicle.toUtf8();
    qint64 rows = 0;
    for (auto _ : state) {
        // Selects keys from the code itself up to the code followed by the highest Unicode
        // character, thus all keys beginning with it, such as the code, "MOT" and "20100304".
        // SQLITE_STATIC makes no copy, so the bytes must outlive the reads; they are held outside
        // the loop.
        sqlite3_bind_text(statement, 1, code.constData(), code.size(), SQLITE_STATIC);
        QVector<QVector<QVariant>> read;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QVector<QVariant> row;
            // Eleven values: _recno and the ten fields, in the order of the SELECT list.
            row.reserve(11);
            row.append(QVariant(sqlite3_column_int64(statement, 0)));
            row.append(QVariant(columnText(statement, 1)));
            // An empty date does not parse and becomes an invalid QDate.
            row.append(QVariant(QDate::fromString(columnText(statement, 2), Qt::ISODate)));
            row.append(QVariant(columnText(statement, 3)));
            row.append(QVariant(sqlite3_column_double(statement, 4)));
            row.append(QVariant(sqlite3_column_int64(statement, 5)));
            row.append(QVariant(QDate::fromString(columnText(statement, 6), Qt::ISODate)));
            row.append(QVariant(columnText(statement, 7)));
            row.append(QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, 8)),
                                           sqlite3_column_bytes(statement, 8))));
            row.append(QVariant(sqlite3_column_int64(statement, 9) != 0));
            row.append(QVariant(sqlite3_column_int64(statement, 10)));
            read.append(row);
        }
        // Ends the read and lets the next round bind again; binding to a statement still being
        // stepped is refused.
        sqlite3_reset(statement);
        rows = read.size();
        // Keeps the optimizer from dropping the building of values that nothing else uses.
        benchmark::DoNotOptimize(read);
    }
    sqlite3_finalize(statement);
    state.counters["rows"] = double(rows);
}

// For scale: the same rows read and written with plain SQLite into one
// table of the working tables' structure and tag, as fast as SQLite goes
// (values passed straight through, one transaction).
void plainCopyOfTheVehiclesEvents(benchmark::State& state)
{
    const QString path = reg().root.path() + QStringLiteral("/PLAINCOPY.DBF");
    TableDef def = workingTableDef(QStringLiteral("TMPMOT"));
    // The SQL below names the table PLAINCOPY, so the borrowed structure is renamed before the
    // file is made, and its first tag with it.
    def.name = QStringLiteral("PLAINCOPY");
    def.tags.first().name = def.name;
    createTableFile(path, def);
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the copy with SQLite");
    // Each COMMIT waits for the disk, and that wait is part of the time measured.
    sqlite3_exec(target, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt* read = prepare(reg().plain, vehicleEventsSql);
    sqlite3_stmt* insert = prepare(target, "INSERT INTO PLAINCOPY (ASSETNO, EDATE, ETYPE, COST, MILEAGE, RENEWAL, "
                                           "COMMENTS, PHOTO, FLAG, NXTMILEAGE, _deleted) "
                                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 0)");
    const QByteArray code = theVehicle.toUtf8();
    for (auto _ : state) {
        // Takes the write lock at once and empties the table in the same transaction, so rounds do
        // not pile rows up.
        sqlite3_exec(target, "BEGIN IMMEDIATE; DELETE FROM PLAINCOPY", nullptr, nullptr, nullptr);
        sqlite3_bind_text(read, 1, code.constData(), code.size(), SQLITE_STATIC);
        while (sqlite3_step(read) == SQLITE_ROW) {
            // Starting at 1 skips _recno, which the target assigns itself, and makes read column n
            // match parameter ?n: 1 is ASSETNO, 10 is NXTMILEAGE.
            for (int column = 1; column <= 10; ++column)
                sqlite3_bind_value(insert, column, sqlite3_column_value(read, column));
            sqlite3_step(insert);
            // Needed before the next row's values can be bound.
            sqlite3_reset(insert);
        }
        sqlite3_reset(read);
        sqlite3_exec(target, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(insert);
    sqlite3_close(target);
}

void loadingTheWorkingTables(benchmark::State& state)
{
    Register& r = reg();
    for (auto _ : state)
        r.working->load(theVehicle, *r.velevent, *r.veluser);
    // Counted after timing, from what the last load left: 5,000 events and 20 assignments make
    // 5,020 when all are copied.
    qint64 copied = 0;
    for (const QString& name : workingTableNames())
        copied += r.working->table(name).liveCount();
    state.counters["rows"] = double(copied);
}

void rollUp(benchmark::State& state)
{
    Register& r = reg();
    // HidProcessDates is given no vehicle code, so the table is placed on its single row first,
    // outside the timing.
    r.velasset->goTop();
    // Rows written over every run: the first run brings the stored dates up
    // to date; later runs find nothing that differs and write nothing.
    static qint64 rowsWritten = 0;
    for (auto _ : state) {
        // Counts runs with a non-empty result, at most one each. The counter is static because the
        // library may call this function several times while settling the number of iterations.
        if (!HidProcessDates(*r.velasset, *r.velevent).isEmpty())
            ++rowsWritten;
    }
    state.counters["rows_written_in_all_runs"] = double(rowsWritten);
}

}  // namespace

BENCHMARK(plainReadOfTheVehiclesEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(plainCopyOfTheVehiclesEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(loadingTheWorkingTables)->Unit(benchmark::kMillisecond);
BENCHMARK(rollUp)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
