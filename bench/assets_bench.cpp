// The Main Vehicle Register over a register of 20,000 vehicles and 500,000
// events, driven headless: opening the screen, moving to another vehicle
// (comments, photo and the six tabs shown afresh) and one keystroke of the
// incremental find. Each beside the plain SQLite work the action needs
// (its reads, and for a move the working tables refilled), measured in the
// same run. Besides, the memory the process holds with the screen open
// over a register of 100,000 vehicles with memos and photos.

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>

#include <malloc.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "assets.h"
#include "assets_grid.h"
#include "assets_model.h"
#include "event_types.h"
#include "program_variables.h"
#include "schema.h"
#include "table.h"
#include "table_file.h"
#include "widgets_text_box.h"
#include "working_tables.h"

using namespace velmora;

namespace {

constexpr int vehicleCount = 20000;
constexpr int eventCount = 500000;
const char* const eventTypes[] = {"INC", "INS", "MOT", "SRV", "TAX"};
const char* const letters = "ABCDEFGHJKLMNOPRSTUVWXY";

QString vehicleCode(int number) { return QStringLiteral("%1").arg(number, 10); }

QByteArray smallPhoto(QRandomGenerator& random)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(random.generate()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The register, made once for the whole run, with the working tables.
struct Register {
    QTemporaryDir root;
    QString folder;
    sqlite3* vehicles = nullptr;
    sqlite3* events = nullptr;
    sqlite3* assignments = nullptr;
    int vehicleTotal;
    int eventTotal;

    explicit Register(int vehicleNumber = vehicleCount, int eventNumber = eventCount)
        : vehicleTotal(vehicleNumber), eventTotal(eventNumber)
    {
        qputenv("VELMORA_ROOT", root.path().toUtf8() + '/');
        resetProgramVariables(root.path() + QStringLiteral("/program/"));
        folder = root.path() + QStringLiteral("/register/");
        QDir().mkpath(folder);
        pv().datalocation = folder;
        for (const schema::RegisterTable& table : schema::registerTables())
            createTableFile(tablePath(folder, table.name), table.def());
        fill();
        makeWorkingTables();
        vehicles = openPlain("VELASSET");
        events = openPlain("VELEVENT");
        assignments = openPlain("VELUSER");
    }
    ~Register()
    {
        sqlite3_close(vehicles);
        sqlite3_close(events);
        sqlite3_close(assignments);
    }

    void fill()
    {
        QRandomGenerator random(7);
        auto velasset = openTableFile(tablePath(folder, QStringLiteral("VELASSET")));
        QVector<Record> cars;
        const QDate start(2015, 1, 1);
        for (int i = 1; i <= vehicleTotal; ++i) {
            Record car = velasset->blankRecord();
            QString regno;
            for (int c = 0; c < 2; ++c)
                regno += QChar::fromLatin1(letters[random.bounded(23)]);
            regno += QStringLiteral("%1 ").arg(random.bounded(100), 2, 10, QChar(u'0'));
            for (int c = 0; c < 3; ++c)
                regno += QChar::fromLatin1(letters[random.bounded(23)]);
            car.set(QStringLiteral("CODE"), vehicleCode(i));
            car.set(QStringLiteral("REGNO"), regno);
            car.set(QStringLiteral("VIN"), QStringLiteral("VIN%1").arg(i, 14, 10, QChar(u'0')));
            car.set(QStringLiteral("MANUFACT"), QStringLiteral("MAKER %1").arg(i % 40));
            car.set(QStringLiteral("MODEL"), QStringLiteral("MODEL %1").arg(i % 300));
            car.set(QStringLiteral("CARTYPE"), QStringLiteral("VAN"));
            car.set(QStringLiteral("SUPPLIER"), QStringLiteral("SUPPLIER %1").arg(i % 25));
            car.set(QStringLiteral("POWERTYPE"), QStringLiteral("DIESEL"));
            car.set(QStringLiteral("FIRSTREG"), start.addDays(random.bounded(3000)));
            car.set(QStringLiteral("NEXTMOT"), start.addDays(random.bounded(4500)));
            car.set(QStringLiteral("NEXTTAX"), start.addDays(random.bounded(4500)));
            car.set(QStringLiteral("NEXTSRV"), start.addDays(random.bounded(4500)));
            car.set(QStringLiteral("NEXTINS"), start.addDays(random.bounded(4500)));
            if (random.bounded(20) == 0)
                car.set(QStringLiteral("DISPOSED"), start.addDays(random.bounded(3000)));
            car.set(QStringLiteral("MILEAGE"), random.bounded(150000));
            car.set(QStringLiteral("NXTMILEAGE"), random.bounded(150000));
            car.set(QStringLiteral("COMMENTS"),
                    QStringLiteral("Vehicle %1 of the fleet.\r\nKept at depot %2.").arg(i).arg(i % 9));
            if (random.bounded(10) == 0)
                car.set(QStringLiteral("PHOTO"), smallPhoto(random));
            cars.append(car);
        }
        velasset->appendMany(cars);

        auto velevent = openTableFile(tablePath(folder, QStringLiteral("VELEVENT")));
        QVector<Record> eventRows;
        eventRows.reserve(eventTotal);
        for (int i = 0; i < eventTotal; ++i) {
            Record event = velevent->blankRecord();
            const QDate date = start.addDays(random.bounded(4000));
            event.set(QStringLiteral("ASSETNO"), vehicleCode(1 + random.bounded(vehicleTotal)));
            event.set(QStringLiteral("EDATE"), date);
            event.set(QStringLiteral("ETYPE"), QString::fromLatin1(eventTypes[random.bounded(5)]));
            event.set(QStringLiteral("COST"), random.bounded(100000) / 100.0);
            event.set(QStringLiteral("MILEAGE"), random.bounded(150000));
            event.set(QStringLiteral("RENEWAL"), date.addYears(1));
            event.set(QStringLiteral("NXTMILEAGE"), random.bounded(150000));
            event.set(QStringLiteral("COMMENTS"), QStringLiteral("Event %1, first line\r\nsecond line").arg(i));
            eventRows.append(event);
        }
        velevent->appendMany(eventRows);

        auto veluser = openTableFile(tablePath(folder, QStringLiteral("VELUSER")));
        QVector<Record> assignmentRows;
        for (int i = 0; i < vehicleTotal; ++i) {
            Record assignment = veluser->blankRecord();
            assignment.set(QStringLiteral("ASSETNO"), vehicleCode(1 + i));
            assignment.set(QStringLiteral("NAMEREF"), QStringLiteral("DRIVER %1").arg(i % 500));
            assignment.set(QStringLiteral("STARTDT"), start.addDays(random.bounded(3000)));
            assignmentRows.append(assignment);
        }
        veluser->appendMany(assignmentRows);
    }

    sqlite3* openPlain(const char* table) const
    {
        sqlite3* db = nullptr;
        const QString path = tablePath(folder, QString::fromLatin1(table));
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open a table with SQLite");
        sqlite3_busy_timeout(db, 5000);
        return db;
    }
};

Register& reg()
{
    static Register made;
    return made;
}

sqlite3_stmt* prepare(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return statement;
}

// A tag's key expression as its index holds it, so that the plain queries
// read through the same index.
std::string keyOf(sqlite3* db, const char* tag)
{
    sqlite3_stmt* statement = prepare(db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?1");
    const std::string index = std::string("tag_") + tag;
    sqlite3_bind_text(statement, 1, index.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) != SQLITE_ROW)
        throw std::runtime_error("no such tag");
    const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    const size_t from = sql.find("((") + 1;
    const size_t to = sql.rfind(") WHERE");
    std::string key = sql.substr(from, to - from);
    if (key.size() > 5 && key.compare(key.size() - 5, 5, " DESC") == 0)
        key.resize(key.size() - 5);
    return key;
}

// Reads every row the statement gives, making a value of each column as the
// engine does, and calls also (when given) on each; returns the rows read.
qint64 readAll(sqlite3_stmt* statement, const std::function<void()>& also = {})
{
    qint64 rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QVector<QVariant> row;
        const int columns = sqlite3_column_count(statement);
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                row.append(QVariant(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_FLOAT:
                row.append(QVariant(sqlite3_column_double(statement, c)));
                break;
            case SQLITE_BLOB:
                row.append(QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, c)),
                                               sqlite3_column_bytes(statement, c))));
                break;
            default: {
                const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                                       sqlite3_column_bytes(statement, c));
                // Dates are made dates, as the engine makes them.
                if (text.size() == 10 && text.at(4) == u'-' && text.at(7) == u'-')
                    row.append(QVariant(QDate::fromString(text, Qt::ISODate)));
                else
                    row.append(QVariant(text));
            }
            }
        }
        benchmark::DoNotOptimize(row);
        if (also)
            also();
        ++rows;
    }
    sqlite3_reset(statement);
    return rows;
}

void execPlain(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// One working table written with plain SQLite: a file of the same structure
// and tag, written as the screen's working tables are (no syncs, journal in
// memory, held exclusively), emptied and filled with bound inserts.
struct PlainWorkingTable {
    sqlite3* db = nullptr;
    sqlite3_stmt* begin;
    sqlite3_stmt* empty;
    sqlite3_stmt* insert;
    sqlite3_stmt* commit;

    explicit PlainWorkingTable(const QString& name)
    {
        const QString folder = reg().root.path() + QStringLiteral("/plain/");
        QDir().mkpath(folder);
        const QString path = tablePath(folder, name);
        createTableFile(path, workingTableDef(name));
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open a working table with SQLite");
        execPlain(db, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; PRAGMA locking_mode = EXCLUSIVE");
        const std::string table = name.toStdString();
        begin = prepare(db, "BEGIN");
        empty = prepare(db, "DELETE FROM " + table);
        commit = prepare(db, "COMMIT");
        // Every column but _recno, which the insert numbers.
        sqlite3_stmt* columns = prepare(db, "SELECT * FROM " + table + " LIMIT 0");
        std::string names, marks;
        for (int c = 1; c < sqlite3_column_count(columns); ++c) {
            names += std::string(c > 1 ? ", " : "") + sqlite3_column_name(columns, c);
            marks += std::string(c > 1 ? ", " : "") + "?" + std::to_string(c);
        }
        sqlite3_finalize(columns);
        insert = prepare(db, "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")");
    }
    ~PlainWorkingTable()
    {
        for (sqlite3_stmt* statement : {begin, empty, insert, commit})
            sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    static void run(sqlite3_stmt* statement)
    {
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    void startRefill()
    {
        run(begin);
        run(empty);
    }
    // The row the statement stands on (its first column _recno), copied.
    void add(sqlite3_stmt* row)
    {
        for (int c = 1; c < sqlite3_column_count(row); ++c)
            sqlite3_bind_value(insert, c, sqlite3_column_value(row, c));
        run(insert);
    }
    void endRefill() { run(commit); }
};

// The plain reads of the screen: the whole list, the first registration
// beginning with a text, and one vehicle's record, events and assignments;
// and the writes a move needs: the six working tables emptied and each
// event and assignment read written into its table.
struct PlainReads {
    sqlite3_stmt* list;
    sqlite3_stmt* find;
    sqlite3_stmt* vehicle;
    sqlite3_stmt* events;
    sqlite3_stmt* assignments;
    std::map<std::string, std::unique_ptr<PlainWorkingTable>> working;

    PlainReads()
    {
        for (const QString& name : workingTableNames())
            working[name.toStdString()] = std::make_unique<PlainWorkingTable>(name);
        Register& r = reg();
        const std::string listKey = keyOf(r.vehicles, "VELASS4");
        const std::string regKey = keyOf(r.vehicles, "VELASS3");
        const std::string eventKey = keyOf(r.events, "VELEVNT1");
        const std::string userKey = keyOf(r.assignments, "VELUSER1");
        const auto prefixed = [](const std::string& key) {
            return " AND " + key + " >= ?1 AND " + key + " < ?1 || char(1114111) ORDER BY " + key + ", _recno";
        };
        list = prepare(r.vehicles, "SELECT * FROM VELASSET WHERE _deleted = 0 ORDER BY " + listKey + ", _recno");
        find = prepare(r.vehicles, "SELECT * FROM VELASSET WHERE _deleted = 0" + prefixed(regKey) + " LIMIT 1");
        vehicle = prepare(r.vehicles, "SELECT * FROM VELASSET WHERE _recno = ?1 AND _deleted = 0");
        events = prepare(r.events, "SELECT * FROM VELEVENT WHERE _deleted = 0" + prefixed(eventKey));
        assignments = prepare(r.assignments, "SELECT * FROM VELUSER WHERE _deleted = 0" + prefixed(userKey));
    }
    ~PlainReads()
    {
        for (sqlite3_stmt* statement : {list, find, vehicle, events, assignments})
            sqlite3_finalize(statement);
    }

    qint64 vehicleDetails(qint64 recno, const QByteArray& code)
    {
        sqlite3_bind_int64(vehicle, 1, recno);
        qint64 rows = readAll(vehicle);
        for (auto& [name, table] : working)
            table->startRefill();
        sqlite3_bind_text(events, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        rows += readAll(events, [&] {
            const std::string type(reinterpret_cast<const char*>(sqlite3_column_text(events, 3)), 3);
            working.at(workingTableForType(QString::fromStdString(type)).toStdString())->add(events);
        });
        sqlite3_bind_text(assignments, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        rows += readAll(assignments, [&] { working.at(driverWorkingTable.toStdString())->add(assignments); });
        for (auto& [name, table] : working)
            table->endRefill();
        return rows;
    }

    // The first vehicle whose registration begins with the text, then the
    // reads and writes of a move to it.
    qint64 foundDetails(const QByteArray& text)
    {
        sqlite3_bind_text(find, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        qint64 recno = 0;
        QByteArray code;
        if (sqlite3_step(find) == SQLITE_ROW) {
            recno = sqlite3_column_int64(find, 0);
            code = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(find, 1)), 10);
        }
        sqlite3_reset(find);
        return 1 + vehicleDetails(recno, code);
    }
};

// The vehicles moved between: spread over the list.
int rowOfStep(int step, int rows) { return int((qint64(step) * 7919) % rows); }

// Registration prefixes typed into the find box in turn.
QString findText(int step)
{
    return QString(QChar::fromLatin1(letters[step % 23])) + QChar::fromLatin1(letters[(step * 7) % 23]);
}

// The screen over the register, shown and drawn once.
std::unique_ptr<ASSETS> shownScreen()
{
    reg();
    auto screen = std::make_unique<ASSETS>();
    screen->show();
    QApplication::processEvents();
    return screen;
}

void openingTheScreen(benchmark::State& state)
{
    reg();
    for (auto _ : state) {
        auto screen = std::make_unique<ASSETS>();
        screen->show();
        QApplication::processEvents();
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}

void plainReadsForOpening(benchmark::State& state)
{
    PlainReads plain;
    // The first vehicle of the list, found once.
    auto velasset = openTableFile(tablePath(reg().folder, QStringLiteral("VELASSET")));
    const Record first = velasset->rows(QStringLiteral("VELASS4"), {}, 1).front();
    const QByteArray code = first.text(QStringLiteral("CODE")).toUtf8();
    qint64 rows = 0;
    for (auto _ : state)
        rows = readAll(plain.list) + plain.vehicleDetails(first.recno(), code);
    state.counters["rows"] = double(rows);
}

void movingToAnotherVehicle(benchmark::State& state)
{
    const auto shown = shownScreen();
    ASSETS& screen = *shown;
    int step = 0;
    for (auto _ : state) {
        const int row = rowOfStep(++step, screen.model()->rowCount());
        screen.grid()->setCurrentIndex(screen.model()->index(row, 0));
        QApplication::processEvents();
    }
}

void plainReadsForMoving(benchmark::State& state)
{
    PlainReads plain;
    auto velasset = openTableFile(tablePath(reg().folder, QStringLiteral("VELASSET")));
    const QVector<Record> list = velasset->rows(QStringLiteral("VELASS4"));
    int step = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const Record& car = list.at(rowOfStep(++step, int(list.size())));
        rows = plain.vehicleDetails(car.recno(), car.text(QStringLiteral("CODE")).toUtf8());
    }
    state.counters["rows"] = double(rows);
}

void oneFindKeystroke(benchmark::State& state)
{
    const auto shown = shownScreen();
    ASSETS& screen = *shown;
    int step = 0;
    for (auto _ : state) {
        screen.findBox()->setText(findText(++step));
        QApplication::processEvents();
    }
}

void plainReadsForFinding(benchmark::State& state)
{
    PlainReads plain;
    auto velasset = openTableFile(tablePath(reg().folder, QStringLiteral("VELASSET")));
    int step = 0;
    qint64 rows = 0;
    for (auto _ : state)
        rows = plain.foundDetails(findText(++step).toUtf8());
    state.counters["rows"] = double(rows);
}

// The parts of a move, for reading its figure: the six working tables
// refilled for the vehicle (beside plainReadsForMoving, which does the same
// reads and writes), and the list drawn again after moving far, which the
// plain side has no counterpart of.
void refillingTheWorkingTables(benchmark::State& state)
{
    reg();
    WorkingTables working;
    auto velasset = openTableFile(tablePath(reg().folder, QStringLiteral("VELASSET")));
    auto velevent = openTableFile(tablePath(reg().folder, QStringLiteral("VELEVENT")));
    auto veluser = openTableFile(tablePath(reg().folder, QStringLiteral("VELUSER")));
    const QVector<Record> list = velasset->rows(QStringLiteral("VELASS4"));
    int step = 0;
    for (auto _ : state) {
        const Record& car = list.at(rowOfStep(++step, int(list.size())));
        working.load(car.text(QStringLiteral("CODE")), *velevent, *veluser);
    }
}

// The same refill with the screen's move and paint between refills left
// untimed: what the paint leaves of the caches makes the refill slower
// than when it runs alone, by as much as inside the screen.
void refillingBetweenPaints(benchmark::State& state)
{
    const auto shown = shownScreen();
    ASSETS& screen = *shown;
    // The screen holds its working tables: these are another six, made
    // in a folder of their own.
    const QString screenTemp = pv().tempdir;
    pv().tempdir = reg().root.path() + QStringLiteral("/between/");
    makeWorkingTables();
    WorkingTables working;
    pv().tempdir = screenTemp;
    auto velasset = openTableFile(tablePath(reg().folder, QStringLiteral("VELASSET")));
    auto velevent = openTableFile(tablePath(reg().folder, QStringLiteral("VELEVENT")));
    auto veluser = openTableFile(tablePath(reg().folder, QStringLiteral("VELUSER")));
    const QVector<Record> list = velasset->rows(QStringLiteral("VELASS4"));
    int step = 0;
    for (auto _ : state) {
        const Record& car = list.at(rowOfStep(++step, int(list.size())));
        working.load(car.text(QStringLiteral("CODE")), *velevent, *veluser);
        state.PauseTiming();
        screen.grid()->moveQuietlyTo(rowOfStep(step, screen.model()->rowCount()));
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void drawingTheListAfterAMove(benchmark::State& state)
{
    const auto shown = shownScreen();
    ASSETS& screen = *shown;
    int step = 0;
    for (auto _ : state) {
        screen.grid()->moveQuietlyTo(rowOfStep(++step, screen.model()->rowCount()));
        QApplication::processEvents();
    }
}

// A move and a find keystroke split in two: the synchronous work of the
// action (the vehicle read, the working tables refilled, the details and
// the tab in sight filled) with the paint that follows left untimed, and
// that paint (every widget the action changed, drawn as the event loop
// draws it) with the action left untimed.
template <typename Action>
void timedApart(benchmark::State& state, bool paintTimed, Action action)
{
    const auto shown = shownScreen();
    ASSETS& screen = *shown;
    int step = 0;
    for (auto _ : state) {
        if (paintTimed)
            state.PauseTiming();
        action(screen, ++step);
        if (paintTimed)
            state.ResumeTiming();
        else
            state.PauseTiming();
        QApplication::processEvents();
        if (!paintTimed)
            state.ResumeTiming();
    }
}

void moveTo(ASSETS& screen, int step)
{
    screen.grid()->setCurrentIndex(screen.model()->index(rowOfStep(step, screen.model()->rowCount()), 0));
}

void findFor(ASSETS& screen, int step) { screen.findBox()->setText(findText(step)); }

void movingWithoutItsPaint(benchmark::State& state) { timedApart(state, false, moveTo); }
void paintAfterAMove(benchmark::State& state) { timedApart(state, true, moveTo); }
void findKeystrokeWithoutItsPaint(benchmark::State& state) { timedApart(state, false, findFor); }
void paintAfterAFindKeystroke(benchmark::State& state) { timedApart(state, true, findFor); }

// An action of the screen beside the plain SQLite work it needs, in one
// loop: the action's own work, the paint that follows, then the plain side,
// each timed. The plain side runs where the action's next work would, after
// a paint, so that both meet the same load and the same caches.
template <typename Action, typename Plain>
void besidePlainReads(benchmark::State& state, Action action, Plain plainSide)
{
    using Clock = std::chrono::steady_clock;
    const auto shown = shownScreen();
    ASSETS& screen = *shown;
    PlainReads plain;
    Clock::duration work{}, paint{}, plainWork{};
    int step = 0;
    for (auto _ : state) {
        ++step;
        const Clock::time_point start = Clock::now();
        action(screen, step);
        const Clock::time_point acted = Clock::now();
        QApplication::processEvents();
        const Clock::time_point painted = Clock::now();
        benchmark::DoNotOptimize(plainSide(plain, screen, step));
        const Clock::time_point read = Clock::now();
        work += acted - start;
        paint += painted - acted;
        plainWork += read - painted;
    }
    const auto milliseconds = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(step);
    };
    state.counters["workMs"] = milliseconds(work);
    state.counters["paintMs"] = milliseconds(paint);
    state.counters["plainMs"] = milliseconds(plainWork);
    state.counters["workRatio"] = milliseconds(work) / milliseconds(plainWork);
    state.counters["wholeRatio"] = milliseconds(work + paint) / milliseconds(plainWork);
}

// The plain reads and writes of a move to the vehicle of the step's row.
qint64 plainMove(PlainReads& plain, ASSETS& screen, int step)
{
    const int row = rowOfStep(step, screen.model()->rowCount());
    return plain.vehicleDetails(screen.model()->recnoAt(row), screen.model()->codeAt(row).toUtf8());
}

// The plain find of the step's text and the move to the vehicle found.
qint64 plainFind(PlainReads& plain, ASSETS&, int step) { return plain.foundDetails(findText(step).toUtf8()); }

void movingBesidePlainReads(benchmark::State& state) { besidePlainReads(state, moveTo, plainMove); }
void findingBesidePlainReads(benchmark::State& state) { besidePlainReads(state, findFor, plainFind); }

// The process's resident memory in kilobytes (VmRSS), 0 when unknown;
// freed memory is handed back first, so that what filling the register
// left free does not hide what the screen holds.
double residentKilobytes()
{
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble();
    }
    return 0;
}

// The screen open over 100,000 vehicles, each with comments and one in ten
// with a photo: the resident memory with it open, and what opening it added.
void memoryWithTheScreenOpen(benchmark::State& state)
{
    static Register big(100000, 0);
    pv().datalocation = big.folder;
    double open = 0, added = 0;
    for (auto _ : state) {
        const double before = residentKilobytes();
        auto screen = std::make_unique<ASSETS>();
        screen->show();
        QApplication::processEvents();
        open = residentKilobytes();
        added = open - before;
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["rssMB"] = open / 1024;
    state.counters["openingAddedMB"] = added / 1024;
}

}  // namespace

BENCHMARK(openingTheScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(plainReadsForOpening)->Unit(benchmark::kMillisecond);
BENCHMARK(movingToAnotherVehicle)->Unit(benchmark::kMillisecond);
BENCHMARK(plainReadsForMoving)->Unit(benchmark::kMillisecond);
BENCHMARK(oneFindKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(plainReadsForFinding)->Unit(benchmark::kMillisecond);
BENCHMARK(refillingTheWorkingTables)->Unit(benchmark::kMillisecond);
BENCHMARK(refillingBetweenPaints)->Unit(benchmark::kMillisecond);
BENCHMARK(drawingTheListAfterAMove)->Unit(benchmark::kMillisecond);
BENCHMARK(movingWithoutItsPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(movingBesidePlainReads)->Unit(benchmark::kMillisecond);
BENCHMARK(findingBesidePlainReads)->Unit(benchmark::kMillisecond);
BENCHMARK(paintAfterAMove)->Unit(benchmark::kMillisecond);
BENCHMARK(findKeystrokeWithoutItsPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(paintAfterAFindKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(memoryWithTheScreenOpen)->Unit(benchmark::kMillisecond)->Iterations(1);
