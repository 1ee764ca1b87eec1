// A workstation with a register open, as a second process. One command per
// line on standard input, one answer per line on standard output:
//   open <Data Path>                  -> "ready", or "refused" when another
//      copy has the register alone; VELASSET, VELEVENT and VELUSER shared
//   vehicles <count> <reg. prefix>    -> "done": that many vehicles added,
//      registrations <prefix>1, <prefix>2, ..., each given the next code
//   events <vehicle no.> <count> <first yyyymmdd> <comment>
//                                     -> "done": MOTs on consecutive days
//   assignments <vehicle no.> <count> <first yyyymmdd> <driver>
//                                     -> "done": one assignment a day
//   hold <count>                      -> "writing", then waits for a line
//      that never comes, mid-transaction: an event, count vehicles and a
//      changed first vehicle written but not committed
// A failure answers "error <reason>". The program ends at the end of its
// input.

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "event_entry_kinds.h"
#include "event_entry_store.h"
#include "getnextassetno.h"
#include "register_location.h"
#include "register_lock.h"
#include "schema.h"
#include "server_register_lock.h"
#include "table.h"
#include "working_tables.h"

using namespace velmora;

namespace {

void answer(const QString& line) { std::cout << line.toStdString() << std::endl; }

struct Workstation {
    std::unique_ptr<RegisterInUse> folderHeld;
    std::unique_ptr<ServerRegisterInUse> serverHeld;
    std::unique_ptr<Table> velasset;
    std::unique_ptr<Table> velevent;
    std::unique_ptr<Table> veluser;
    // The MOT working table, as the event screens keep one in tempdir.
    QTemporaryDir tempdir;
    std::unique_ptr<Table> tmpmot;

    // Held in use as the main loop holds it, then the tables opened.
    bool open(const QString& dataPath)
    {
        const RegisterLocation location = parseRegisterLocation(dataPath);
        if (location.isServer())
            serverHeld = ServerRegisterInUse::take(location.tables(), false);
        else
            folderHeld = RegisterInUse::take(dataPath, false);
        if (!serverHeld && !folderHeld)
            return false;
        velasset = Table::open(location.tables(), schema::table::VELASSET, OpenMode::Shared);
        velevent = Table::open(location.tables(), schema::table::VELEVENT, OpenMode::Shared);
        veluser = Table::open(location.tables(), schema::table::VELUSER, OpenMode::Shared);
        const QString tmp = QStringLiteral("TMPMOT");
        tmpmot = Table::create(TableLocation::folder(tempdir.path() + u'/'), tmp, workingTableDef(tmp));
        return true;
    }

    void addVehicles(int count, const QString& prefix)
    {
        for (int i = 1; i <= count; ++i) {
            Record vehicle = velasset->blankRecord();
            vehicle.set(schema::field::REGNO, prefix + QString::number(i));
            appendWithNextCode(*velasset, vehicle);
        }
    }

    // As the Add MOT screen saves: the key looked at and the event written
    // in one transaction.
    void addEvents(const QString& vehicle, int count, const QDate& first, const QString& comment)
    {
        const EventEntryKind& kind = eventEntryKind(QStringLiteral("MOT"), true);
        for (int i = 0; i < count; ++i) {
            EventEntryValues values;
            values.date = first.addDays(i);
            values.renewal = values.date.addYears(1);
            values.mileage = 1000 + i;
            values.cost = 54.85;
            values.comments = comment;
            velevent->inTransaction([&] {
                if (!eventRecorded(*velevent, vehicle, kind.eventType, values.date))
                    addEvent(*velevent, *tmpmot, kind, vehicle, values);
            });
        }
    }

    // As the Add Driver Assignment screen saves.
    void addAssignments(const QString& vehicle, int count, const QDate& first, const QString& driver)
    {
        for (int i = 0; i < count; ++i) {
            veluser->inTransaction([&] {
                Record row = veluser->blankRecord();
                row.set(schema::field::ASSETNO, vehicle);
                row.set(schema::field::STARTDT, first.addDays(i));
                row.set(schema::field::ENDDT, first.addDays(i + 1));
                row.set(schema::field::NAMEREF, driver);
                row.set(schema::field::COMMENTS, QStringLiteral("shift %1").arg(i));
                veluser->append(row);
            });
        }
    }

    [[noreturn]] void holdMidWrite(int count)
    {
        velevent->inTransaction([&] {
            addEvents(vehicleCodeText(1), 1, QDate(2030, 1, 1), QStringLiteral("never committed"));
            velasset->inTransaction([&] {
                addVehicles(count, QStringLiteral("HALF"));
                velasset->setOrder(schema::tag::VELASS1);
                velasset->goTop();
                velasset->replace(schema::field::MODEL, QStringLiteral("NEVER"));
                answer(QStringLiteral("writing"));
                std::string never;
                std::getline(std::cin, never);
            });
        });
        std::exit(1);
    }
};

QDate day(const QString& text) { return QDate::fromString(text, QStringLiteral("yyyyMMdd")); }

QString run(Workstation& w, const QStringList& words)
{
    const QString& command = words.value(0);
    if (command == QLatin1String("open"))
        return w.open(words.value(1)) ? QStringLiteral("ready") : QStringLiteral("refused");
    if (!w.velasset)
        return QStringLiteral("error no register is open");
    if (command == QLatin1String("vehicles")) {
        w.addVehicles(words.value(1).toInt(), words.value(2));
        return QStringLiteral("done");
    }
    const QString vehicle = vehicleCodeText(words.value(1).toLongLong());
    if (command == QLatin1String("events")) {
        w.addEvents(vehicle, words.value(2).toInt(), day(words.value(3)), words.value(4));
        return QStringLiteral("done");
    }
    if (command == QLatin1String("assignments")) {
        w.addAssignments(vehicle, words.value(2).toInt(), day(words.value(3)), words.value(4));
        return QStringLiteral("done");
    }
    if (command == QLatin1String("hold"))
        w.holdMidWrite(words.value(1).toInt());
    return QStringLiteral("error unknown command");
}

}  // namespace

int main()
{
    Workstation workstation;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        try {
            answer(run(workstation, words));
        } catch (const std::exception& error) {
            answer(QStringLiteral("error ") + QString::fromUtf8(error.what()));
        }
    }
    return 0;
}
