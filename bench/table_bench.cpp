// The table engine beside plain SQLite prepared statements doing the same
// work, over a generated events table of 200,000 rows.

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "table.h"
#include "table_file.h"

using namespace velmora;

namespace {

// Measures seeking, reading, skipping, bulk reading and appending through the table engine, each
// beside prepared SQLite statements on the same file. One lazily built table is shared by all
// benchmarks, opened once through the engine and once as a raw SQLite connection. The SQL is put
// together from common fragments, so the plain side searches and orders by the expression the tag
// is built on. The two sides of a random-key pair seed their generators alike and so ask for the
// same keys. The appends are registered last because they change the shared table.
constexpr int vehicles = 5000;
constexpr int eventsPerVehicle = 40;
const char* const eventTypes[] = {"INC", "INS", "MOT", "SRV", "TAX"};

// The VELEVNT1 key written out as plain SQL, as the index holds it.
const std::string key =
    "(ASSETNO || ETYPE || (CASE WHEN (EDATE) = '' THEN '        ' ELSE replace((EDATE), '-', '') END))";

// Padded on the left to the ten characters of ASSETNO, so assetNo(1000) is six spaces and "1000".
// Without the padding a seek would not match the start of any key.
QString assetNo(int vehicle) { return QStringLiteral("%1").arg(vehicle, 10); }

// The generated table, made once for the whole run.
struct Events {
    // Declared first and so destroyed last, after the destructor body has closed both connections
    // to the file inside it.
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<Table> table;
    sqlite3* plain = nullptr;

    Events()
    {
        path = tablePath(folder.path(), QStringLiteral("VELEVENT"));
        const TableDef def{QStringLiteral("VELEVENT"),
                           {{QStringLiteral("ASSETNO"), FieldType::Character, 10, 0},
                            {QStringLiteral("EDATE"), FieldType::Date, 8, 0},
                            {QStringLiteral("ETYPE"), FieldType::Character, 3, 0},
                            {QStringLiteral("COST"), FieldType::Numeric, 12, 2},
                            {QStringLiteral("MILEAGE"), FieldType::Numeric, 12, 0},
                            {QStringLiteral("RENEWAL"), FieldType::Date, 8, 0},
                            {QStringLiteral("COMMENTS"), FieldType::Memo, 4, 0},
                            {QStringLiteral("FLAG"), FieldType::Logical, 1, 0}},
                           {{QStringLiteral("VELEVNT1"), QStringLiteral("ASSETNO || ETYPE || dtos(EDATE)"), false}}};
        // The tag is part of the definition, so the index exists before the first row is added.
        auto made = createTableFile(path, def);
        QRandomGenerator random(42);
        // One transaction holds all 200,000 appends; otherwise each would be committed by itself.
        made->inTransaction([&] {
            Record record = made->blankRecord();
            for (int i = 0; i < vehicles * eventsPerVehicle; ++i) {
                const QDate date = QDate(2000, 1, 1).addDays(random.bounded(9000));
                // Vehicles are drawn at random, so 40 events each is an average and not an exact
                // count.
                record.set(QStringLiteral("ASSETNO"), assetNo(random.bounded(vehicles) + 1));
                record.set(QStringLiteral("EDATE"), date);
                record.set(QStringLiteral("ETYPE"), QString::fromLatin1(eventTypes[random.bounded(5)]));
                record.set(QStringLiteral("COST"), random.bounded(100000) / 100.0);
                record.set(QStringLiteral("MILEAGE"), random.bounded(200000));
                record.set(QStringLiteral("RENEWAL"), date.addYears(1));
                record.set(QStringLiteral("COMMENTS"), QStringLiteral("Event %1 of the register").arg(i));
                record.set(QStringLiteral("FLAG"), i % 2 == 0);
                made->append(record);
            }
        });
        // The handle that created the table is let go before the file is opened again in shared
        // mode.
        made.reset();
        table = openTableFile(path, OpenMode::Shared);
        if (sqlite3_open_v2(path.toUtf8().constData(), &plain, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the table with SQLite");
        // The engine works on the same file, so a lock met here is retried for up to five seconds
        // instead of failing at once.
        sqlite3_busy_timeout(plain, 5000);
    }
    // SQLite refuses to close a connection that still has prepared statements. The benchmarks keep
    // theirs as locals, so these are finalized long before this runs at exit.
    ~Events()
    {
        table.reset();
        sqlite3_close(plain);
    }
};

// The first call builds the table. Each benchmark makes a call ahead of its timed loop, so the
// building is not measured.
Events& events()
{
    static Events made;
    return made;
}

// Owns one prepared statement on the shared plain connection and finalizes it when it goes out of
// scope. The persistent flag tells SQLite that the statement will be kept and reused many times.
class Statement {
public:
    explicit Statement(const std::string& sql)
    {
        if (sqlite3_prepare_v3(events().plain, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(events().plain));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    // Lets the object be passed straight to the sqlite3 functions; ownership stays here.
    operator sqlite3_stmt*() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the byte array is
    // gone before the statement is stepped.
    sqlite3_bind_text(statement, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

// Copies the text out, so the result stays valid after the statement is stepped again or reset. A
// NULL column gives a null string.
QString columnText(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// Column 0 is the record number and column 1 the key, as the seek and skip loops read them. SQLite
// uses an index on an expression only where the query repeats that expression. These strings are
// initialized from top to bottom, so the key must stay defined above them.
const std::string head = "SELECT _recno, " + key + " FROM VELEVENT WHERE _deleted = 0";
// The record number settles the order of events that share vehicle, type and date.
const std::string inOrder = " ORDER BY " + key + " ASC, _recno ASC";
// Keeps the keys that begin with ?1, by a range the index can serve. With vehicle 1000 and "MOT",
// a key ending in "MOT20100512" lies inside, while "SRV20100512" sorts above the upper bound,
// which is the prefix followed by the highest Unicode character.
const std::string prefix = " AND " + key + " >= ?1 AND " + key + " < ?1 || char(1114111)";
// plainRow reads these by position, so the order here and its column numbers must change together.
const std::string columns = "_recno, ASSETNO, EDATE, ETYPE, COST, MILEAGE, RENEWAL, COMMENTS, FLAG";

// Gives the first 13 characters of a key, without the date, so a seek lands on the earliest such
// event. The 25,000 combinations share 200,000 rows, about eight each, so a combination may have
// no event and a seek may miss.
QString randomSeekKey(QRandomGenerator& random)
{
    return assetNo(random.bounded(vehicles) + 1) + QString::fromLatin1(eventTypes[random.bounded(5)]);
}

// Seek: position on the first record whose key begins with a vehicle and kind.

void engineSeek(benchmark::State& state)
{
    Table& table = *events().table;
    // The tag is chosen before the loop, so only the seek and the reading of its key are timed.
    table.setOrder(QStringLiteral("VELEVNT1"));
    QRandomGenerator random(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.seek(randomSeekKey(random)));
        benchmark::DoNotOptimize(table.currentKey());
    }
}

void plainSeek(benchmark::State& state)
{
    Statement seek(head + prefix + inOrder + " LIMIT 1");
    QRandomGenerator random(1);
    for (auto _ : state) {
        bindText(seek, 1, randomSeekKey(random));
        if (sqlite3_step(seek) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(seek, 0));
            benchmark::DoNotOptimize(columnText(seek, 1));
        }
        // SQLite rejects new bindings on a statement that has been stepped and not reset, so this
        // is needed after a miss as well as a hit.
        sqlite3_reset(seek);
    }
}

// Seek and read the whole record found.

void engineSeekRead(benchmark::State& state)
{
    Table& table = *events().table;
    table.setOrder(QStringLiteral("VELEVNT1"));
    QRandomGenerator random(1);
    for (auto _ : state) {
        table.seek(randomSeekKey(random));
        benchmark::DoNotOptimize(table.record());
    }
}

// Converts each column to a typed value, so that the plain side too pays for dates, numbers and
// strings. Dates are stored as ISO text; an empty one becomes an invalid QDate.
QVector<QVariant> plainRow(sqlite3_stmt* statement)
{
    QVector<QVariant> row;
    row.reserve(9);
    row.append(QVariant(sqlite3_column_int64(statement, 0)));
    row.append(QVariant(columnText(statement, 1)));
    row.append(QVariant(QDate::fromString(columnText(statement, 2), Qt::ISODate)));
    row.append(QVariant(columnText(statement, 3)));
    row.append(QVariant(sqlite3_column_double(statement, 4)));
    row.append(QVariant(sqlite3_column_double(statement, 5)));
    row.append(QVariant(QDate::fromString(columnText(statement, 6), Qt::ISODate)));
    row.append(QVariant(columnText(statement, 7)));
    row.append(QVariant(sqlite3_column_int64(statement, 8) != 0));
    return row;
}

void plainSeekRead(benchmark::State& state)
{
    Statement seek("SELECT " + columns + " FROM VELEVENT WHERE _deleted = 0" + prefix + inOrder + " LIMIT 1");
    QRandomGenerator random(1);
    for (auto _ : state) {
        bindText(seek, 1, randomSeekKey(random));
        if (sqlite3_step(seek) == SQLITE_ROW)
            benchmark::DoNotOptimize(plainRow(seek));
        sqlite3_reset(seek);
    }
}

// The same two side by side in one loop, in batches of the same keys taken
// in turn, each side first every other batch (the first to read a key
// warms the file's pages for the second): both meet the same load of the
// machine, so their ratio holds where the separate figures drift.
void seekReadBesidePlain(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int batch = 64;
    Table& table = *events().table;
    table.setOrder(QStringLiteral("VELEVNT1"));
    Statement seek("SELECT " + columns + " FROM VELEVENT WHERE _deleted = 0" + prefix + inOrder + " LIMIT 1");
    QRandomGenerator random(1);
    const auto engineBatch = [&](const QVector<QString>& keys) {
        for (const QString& key : keys) {
            table.seek(key);
            benchmark::DoNotOptimize(table.record());
        }
    };
    const auto plainBatch = [&](const QVector<QString>& keys) {
        for (const QString& key : keys) {
            bindText(seek, 1, key);
            if (sqlite3_step(seek) == SQLITE_ROW)
                benchmark::DoNotOptimize(plainRow(seek));
            sqlite3_reset(seek);
        }
    };
    Clock::duration engine{}, plain{};
    qint64 batches = 0;
    for (auto _ : state) {
        // The keys are drawn outside the clocked spans, so making them counts for neither side.
        QVector<QString> keys;
        for (int i = 0; i < batch; ++i)
            keys.append(randomSeekKey(random));
        for (int side = 0; side < 2; ++side) {
            // In batch 0 side 0 gives true == true, so the engine goes first. In batch 1 it gives
            // true == false, so the plain side goes first and the engine follows as side 1.
            const bool engineNow = (side == 0) == (batches % 2 == 0);
            const Clock::time_point start = Clock::now();
            if (engineNow)
                engineBatch(keys);
            else
                plainBatch(keys);
            (engineNow ? engine : plain) += Clock::now() - start;
        }
        ++batches;
    }
    // Average time for one key. The library's own time per iteration covers 64 keys on both sides,
    // so the counters are the figures to compare.
    const auto microseconds = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / double(batches * batch);
    };
    state.counters["engineUs"] = microseconds(engine);
    state.counters["plainUs"] = microseconds(plain);
    // Above 1 the engine is the slower side; 1.5 means it takes half as long again.
    state.counters["ratio"] = microseconds(engine) / microseconds(plain);
}

// Skip through the tag: 1,000 records from a vehicle on, one step at a time.

constexpr int steps = 1000;

void engineSkip(benchmark::State& state)
{
    Table& table = *events().table;
    table.setOrder(QStringLiteral("VELEVNT1"));
    for (auto _ : state) {
        // Starts at the first event of vehicle 1000. At about 40 events a vehicle, 1,000 steps end
        // near vehicle 1025, far from the end of the table.
        table.seek(assetNo(1000));
        for (int i = 0; i < steps; ++i)
            table.skip();
        benchmark::DoNotOptimize(table.recno());
    }
    // Counts records and not loops, so the rate is per skip, as in the two plain variants.
    state.SetItemsProcessed(state.iterations() * steps);
}

// The same keyset steps as the engine: same key and a later record, else the next key.
void plainSkipKeyset(benchmark::State& state)
{
    Statement seek(head + prefix + inOrder + " LIMIT 1");
    // Finds the next record among equal keys. If records 70 and 900 share a key, this goes from 70
    // to 900; from 900 it finds nothing and nextKey takes over.
    Statement sameKey(head + " AND " + key + " = ?1 AND _recno > ?2 ORDER BY _recno ASC LIMIT 1");
    Statement nextKey(head + " AND " + key + " > ?1" + inOrder + " LIMIT 1");
    for (auto _ : state) {
        bindText(seek, 1, assetNo(1000));
        sqlite3_step(seek);
        qint64 recno = sqlite3_column_int64(seek, 0);
        QString current = columnText(seek, 1);
        sqlite3_reset(seek);
        for (int i = 0; i < steps; ++i) {
            bindText(sameKey, 1, current);
            sqlite3_bind_int64(sameKey, 2, recno);
            // Points to the statement that holds the new row, or to nothing once both searches
            // have failed.
            sqlite3_stmt* found = sameKey;
            if (sqlite3_step(sameKey) != SQLITE_ROW) {
                sqlite3_reset(sameKey);
                bindText(nextKey, 1, current);
                // The cast is needed because the two branches of the conditional would otherwise
                // have no common type.
                found = sqlite3_step(nextKey) == SQLITE_ROW ? static_cast<sqlite3_stmt*>(nextKey) : nullptr;
            }
            // Past the last key the position stays where it was.
            if (found) {
                recno = sqlite3_column_int64(found, 0);
                current = columnText(found, 1);
            }
            // Both resets wait until the columns have been read, since a reset discards the row.
            // Resetting a statement that was not stepped does no harm.
            sqlite3_reset(sameKey);
            sqlite3_reset(nextKey);
        }
        benchmark::DoNotOptimize(recno);
    }
    state.SetItemsProcessed(state.iterations() * steps);
}

// One statement stepping through the rows: what a cursor that cannot see
// other writers could do.
void plainSkipStepping(benchmark::State& state)
{
    Statement walk(head + " AND " + key + " >= ?1" + inOrder);
    for (auto _ : state) {
        bindText(walk, 1, assetNo(1000));
        qint64 recno = 0;
        // The bound is inclusive because the first row stands for the seek; the 1,000 rows after
        // it are the skips.
        for (int i = 0; i <= steps && sqlite3_step(walk) == SQLITE_ROW; ++i) {
            recno = sqlite3_column_int64(walk, 0);
            benchmark::DoNotOptimize(columnText(walk, 1));
        }
        sqlite3_reset(walk);
        benchmark::DoNotOptimize(recno);
    }
    state.SetItemsProcessed(state.iterations() * steps);
}

// Append one event, each its own transaction.

void engineAppend(benchmark::State& state)
{
    Table& table = *events().table;
    Record record = table.blankRecord();
    // Vehicle 5001 lies beyond the codes the read benchmarks draw, so the added rows never turn up
    // among their results.
    record.set(QStringLiteral("ASSETNO"), assetNo(vehicles + 1));
    record.set(QStringLiteral("EDATE"), QDate(2024, 6, 1));
    record.set(QStringLiteral("ETYPE"), QStringLiteral("MOT"));
    record.set(QStringLiteral("COST"), 54.85);
    record.set(QStringLiteral("MILEAGE"), 61000);
    record.set(QStringLiteral("RENEWAL"), QDate(2025, 5, 31));
    record.set(QStringLiteral("COMMENTS"), QStringLiteral("Passed"));
    for (auto _ : state)
        table.append(record);
}

void plainAppend(benchmark::State& state)
{
    Statement insert("INSERT INTO VELEVENT (ASSETNO, EDATE, ETYPE, COST, MILEAGE, RENEWAL, COMMENTS, FLAG, _deleted) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0)");
    // Takes the write lock at the start, so any wait for the engine's connection happens here and
    // not at the insert.
    Statement begin("BEGIN IMMEDIATE");
    Statement commit("COMMIT");
    for (auto _ : state) {
        sqlite3_step(begin);
        sqlite3_reset(begin);
        // Bindings survive a reset, yet they are set again each time, so converting the values is
        // part of every measured append.
        bindText(insert, 1, assetNo(vehicles + 1));
        bindText(insert, 2, QStringLiteral("2024-06-01"));
        bindText(insert, 3, QStringLiteral("MOT"));
        sqlite3_bind_double(insert, 4, 54.85);
        sqlite3_bind_int64(insert, 5, 61000);
        bindText(insert, 6, QStringLiteral("2025-05-31"));
        bindText(insert, 7, QStringLiteral("Passed"));
        sqlite3_bind_int64(insert, 8, 0);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
}

// Bulk read of one vehicle's events in tag order (about 40 rows).

void engineBulkRead(benchmark::State& state)
{
    Table& table = *events().table;
    QRandomGenerator random(2);
    qint64 rows = 0;
    for (auto _ : state) {
        const QVector<Record> found = table.rows(QStringLiteral("VELEVNT1"), assetNo(random.bounded(vehicles) + 1));
        rows += found.size();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(rows);
}

void plainBulkRead(benchmark::State& state)
{
    // The limit is bound as -1 below, which SQLite takes as no limit, so all of the vehicle's
    // events are read.
    Statement read("SELECT " + columns + " FROM VELEVENT WHERE _deleted = 0" + prefix + inOrder + " LIMIT ?2");
    QRandomGenerator random(2);
    qint64 rows = 0;
    for (auto _ : state) {
        bindText(read, 1, assetNo(random.bounded(vehicles) + 1));
        sqlite3_bind_int64(read, 2, -1);
        QVector<QVector<QVariant>> found;
        while (sqlite3_step(read) == SQLITE_ROW)
            found.append(plainRow(read));
        sqlite3_reset(read);
        // Vehicles differ in their number of events, so the rate is worked out from the rows
        // actually read.
        rows += found.size();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(rows);
}

}  // namespace

BENCHMARK(engineSeek);
BENCHMARK(plainSeek);
// Repeated, each for a second at least, for figures that hold from run to
// run on a shared machine: take the medians.
BENCHMARK(engineSeekRead)->MinTime(1)->Repetitions(5);
BENCHMARK(plainSeekRead)->MinTime(1)->Repetitions(5);
BENCHMARK(seekReadBesidePlain)->MinTime(1)->Repetitions(5);
BENCHMARK(engineSkip);
BENCHMARK(plainSkipKeyset);
BENCHMARK(plainSkipStepping);
BENCHMARK(engineBulkRead);
BENCHMARK(plainBulkRead);
// Each append enlarges the shared table, so a fixed count adds the same 300 rows on either side
// however fast it runs.
BENCHMARK(engineAppend)->Iterations(300);
BENCHMARK(plainAppend)->Iterations(300);
