// Pack and reindex of a large register beside a plain SQLite copy of the
// same rows. The register is made by the table make and filled with 5,000
// vehicles and 250,000 events, of which every tenth is deleted; each
// iteration works on a fresh copy of its files.

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "make_tables.h"
#include "schema.h"
#include "table.h"
#include "table_file.h"
#include "table_keys.h"

using namespace velmora;

namespace {

// Times the table make, run again over a register that already holds rows, against hand-written
// SQLite statements that copy and index the live ones. The register is generated from a fixed seed
// the first time it is asked for and then serves as a template. Each iteration pauses the clock,
// takes a numbered copy of the template and lets one side rewrite that copy. The template itself
// must stay unchanged, or later iterations would start from different data.
constexpr int vehicles = 5000;
constexpr int events = 250000;
const char* const eventTypes[] = {"INC", "INS", "MOT", "SRV", "TAX"};

class SilentProgress : public MakeTablesProgress {
public:
    void message(const QString&) override {}
    void tableText(const QString&, const QString&) override {}
    void othersText(const QString&) override {}
};

// Right-aligned to ten characters, so code(42) is eight spaces and "42". CODE and ASSETNO both use
// it, which keeps them equal as text and makes text order agree with number order.
QString code(int vehicle) { return QStringLiteral("%1").arg(vehicle, 10); }

// Marks records 1, 11, 21 and so on, which leaves 4,500 of 5,000 vehicles and 225,000 of 250,000
// events live. The deletion acts on the current record, so goRecord has to come first.
void deleteEveryTenth(Table& table)
{
    table.inTransaction([&] {
        const qint64 records = table.recordCount();
        for (qint64 recno = 1; recno <= records; recno += 10) {
            table.goRecord(recno);
            table.deleteRecord();
        }
    });
}

// The filled register, made once; iterations copy its files.
struct Register {
    QTemporaryDir dir;
    QString folder;

    Register()
    {
        // The template has a subfolder of its own beside the copies, so listing its files never
        // picks up a copy.
        folder = dir.path() + QStringLiteral("/template/");
        QDir().mkpath(folder);
        SilentProgress progress;
        makeTables(folder, QString(), progress);
        // One seeded generator feeds both tables in turn. Adding or moving a draw changes all the
        // values drawn after it, and so the data that earlier figures were measured on.
        QRandomGenerator random(42);
        {
            // The block ends the table's exclusive use before the next table is filled and before
            // its files are copied.
            auto assets = openTableFile(tablePath(folder, QStringLiteral("VELASSET")), OpenMode::Exclusive);
            QVector<Record> rows;
            Record r = assets->blankRecord();
            for (int i = 1; i <= vehicles; ++i) {
                r.set(QStringLiteral("CODE"), code(i));
                r.set(QStringLiteral("VIN"), QStringLiteral("VIN%1").arg(random.bounded(1000000000)));
                r.set(QStringLiteral("REGNO"), QStringLiteral("R%1").arg(random.bounded(1000000)));
                r.set(QStringLiteral("MANUFACT"), QStringLiteral("MAKER %1").arg(i % 40));
                // Every seventh vehicle gets a date, vehicle 7 for example 2020-01-08; the others
                // get a null date.
                r.set(QStringLiteral("DISPOSED"), i % 7 == 0 ? QDate(2020, 1, 1).addDays(i) : QDate());
                r.set(QStringLiteral("COMMENTS"), QStringLiteral("Vehicle %1 of the fleet").arg(i));
                rows.append(r);
            }
            assets->appendMany(rows);
            deleteEveryTenth(*assets);
        }
        {
            auto table = openTableFile(tablePath(folder, QStringLiteral("VELEVENT")), OpenMode::Exclusive);
            QVector<Record> rows;
            Record r = table->blankRecord();
            for (int i = 0; i < events; ++i) {
                const QDate date = QDate(2000, 1, 1).addDays(random.bounded(9000));
                // The draw is 0 to 4999, so adding one gives the codes 1 to 5000 made above, those
                // of the deleted vehicles included.
                r.set(QStringLiteral("ASSETNO"), code(random.bounded(vehicles) + 1));
                r.set(QStringLiteral("EDATE"), date);
                r.set(QStringLiteral("ETYPE"), QString::fromLatin1(eventTypes[random.bounded(5)]));
                r.set(QStringLiteral("COST"), random.bounded(100000) / 100.0);
                r.set(QStringLiteral("MILEAGE"), random.bounded(200000));
                r.set(QStringLiteral("RENEWAL"), date.addYears(1));
                r.set(QStringLiteral("COMMENTS"), QStringLiteral("Event %1 of the register").arg(i));
                rows.append(r);
            }
            table->appendMany(rows);
            deleteEveryTenth(*table);
        }
    }

    // A fresh copy of the register's files in a folder of its own.
    QString copy(int n) const
    {
        const QString target = dir.path() + QStringLiteral("/copy%1/").arg(n);
        // QFile::copy does not overwrite, and both benchmarks number their copies from 1, so a
        // folder left by the other one has to go first.
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        for (const QString& file : QDir(folder).entryList(QDir::Files)) {
            if (!QFile::copy(folder + file, target + file))
                throw std::runtime_error("cannot copy the register");
        }
        return target;
    }
};

Register& made()
{
    // Built on the first call, which both benchmarks make while the clock is paused.
    static Register once;
    return once;
}

void exec(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The text belongs to SQLite, so it is copied into the string before being freed.
        const std::string message = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// The plain copy: the live rows into a new table and its indexes on the
// same keys, in one transaction, for the vehicles and the events.
void plainCopy(const QString& folder)
{
    for (const char* name : {"VELASSET", "VELEVENT"}) {
        const schema::RegisterTable& t = schema::registerTable(QLatin1String(name));
        sqlite3* db = nullptr;
        // Without the create flag a missing file is an error instead of a new empty database.
        if (sqlite3_open_v2(tablePath(folder, t.name).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("cannot open the table with SQLite");
        exec(db, QStringLiteral("PRAGMA synchronous = FULL; PRAGMA journal_mode = DELETE; BEGIN"));
        QStringList columns;
        for (const FieldDef& f : t.def(schema::kStructure100).fields)
            columns.append(table_keys::quoted(f.name));
        const QString list = columns.join(QStringLiteral(", "));
        // WHERE 0 matches no row, so this takes over only the columns; the insert below is what
        // fills them.
        exec(db, QStringLiteral("CREATE TABLE copied AS SELECT %1 FROM %2 WHERE 0").arg(list, t.name));
        exec(db, QStringLiteral("INSERT INTO copied SELECT %1 FROM %2 WHERE NOT _deleted ORDER BY _recno")
                     .arg(list, t.name));
        // The indexes come after the rows, so each is built in one pass over the filled table.
        for (const TagDef& tag : t.tags)
            exec(db, QStringLiteral("CREATE INDEX copied_%1 ON copied ((%2))")
                         .arg(tag.name, table_keys::expandKeyExpression(t.name, tag.name, tag.expression)));
        exec(db, QStringLiteral("COMMIT"));
        sqlite3_close(db);
    }
}

void packAndReindex(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = made().copy(++n);
        state.ResumeTiming();
        SilentProgress progress;
        if (makeTables(folder, QString(), progress) != MakeTablesResult::Done)
            state.SkipWithError("the register was locked");
    }
}

void plainSqliteCopy(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = made().copy(++n);
        state.ResumeTiming();
        plainCopy(folder);
    }
}

}  // namespace

// The count is fixed because each iteration leaves a full copy of the register in the temporary
// folder until the run ends.
BENCHMARK(packAndReindex)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(plainSqliteCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
