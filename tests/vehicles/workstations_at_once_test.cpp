/*
 * Starts several peer processes on one register, drives them with one-line text commands, and then
 * reads the tables back from this process to see what the peers left. A peer answers "ready" once
 * it has the register open and "done" after each batch, so the answers are what keep the test and
 * its peers in step. Peer numbers are written into registrations, comments and driver names, which
 * lets the checks trace a row to its writer. The tests are compiled only when the build defines
 * the path of the peer program.
 */
#ifdef WORKSTATION_PEER_PATH

// Several workstations, each a process of its own, adding to one register
// at the same moment, and one killed in the middle of a write.

#include <QDate>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "getnextassetno.h"
#include "peer_process.h"
#include "register_location.h"
#include "register_lock.h"
#include "server_register_lock.h"
#include "vehicle_entry_fixture.h"

namespace velmora::test {
namespace {

class WorkstationsAtOnceTest : public VehicleEntryTest {
protected:
    void SetUp() override
    {
        VehicleEntryTest::SetUp();
        // Both tables exist before any peer is told to open the register, so the event and
        // assignment commands and rowsOf() have something to open.
        for (const QString& name : {QStringLiteral("VELEVENT"), QStringLiteral("VELUSER")})
            createInRegister(name, schema::registerTable(name).def());
    }

    // count workstations with the register open.
    std::vector<std::unique_ptr<PeerProcess>> workstations(int count) const
    {
        // Held by pointer, so the vector can grow without moving a PeerProcess that is already
        // running.
        std::vector<std::unique_ptr<PeerProcess>> started;
        for (int i = 0; i < count; ++i) {
            started.push_back(std::make_unique<PeerProcess>(QStringLiteral(WORKSTATION_PEER_PATH)));
            started.back()->write(QStringLiteral("open ") + pv().datalocation);
        }
        // Read in a second loop, so the peers start side by side. No caller can send work until
        // every peer has answered.
        for (auto& w : started)
            EXPECT_EQ(w->readLine(), QStringLiteral("ready"));
        return started;
    }

    // Gives every workstation its command first, then waits for them all,
    // so that they work at the same time.
    static void allAtOnce(std::vector<std::unique_ptr<PeerProcess>>& all, const std::function<QString(int)>& command)
    {
        // The command is built from the peer's index, which is how each peer gets its own rows.
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i]->write(command(int(i)));
        // One answer is read for each command written. Leaving one unread would hand it to the
        // next batch, which would then seem finished too early.
        for (auto& w : all)
            EXPECT_EQ(w->readLine(), QStringLiteral("done"));
    }

    // The register to this copy alone, as an operation that needs it so
    // takes it; true when that could be had.
    static bool registerAlone(const std::function<void()>& meanwhile = {})
    {
        // The kind of location decides which of the two locks stands for the whole register; both
        // branches otherwise behave alike.
        const RegisterLocation location = parseRegisterLocation(pv().datalocation);
        if (location.isServer()) {
            // The lock stays in scope while meanwhile runs, so its work is done with the register
            // held. An exception from meanwhile passes on to the caller.
            const auto alone = ServerRegisterInUse::take(location.tables(), true);
            if (alone && meanwhile)
                meanwhile();
            return alone != nullptr;
        }
        const auto alone = RegisterInUse::take(pv().datalocation, true);
        if (alone && meanwhile)
            meanwhile();
        return alone != nullptr;
    }

    // Opens the table afresh on each call, so the rows are read after the peers' work and not
    // through a handle from before it.
    static QVector<Record> rowsOf(const char* table) { return openInRegister(QLatin1String(table))->rows(); }
};

TEST_F(WorkstationsAtOnceTest, WorkstationsAddingVehiclesAtOnceEachGetADifferentCode)
{
    const int perWorkstation = 15;
    int total = 0;
    // The second round adds to the same register: 2 * 15 = 30 vehicles after the first, 30 + 10 *
    // 15 = 180 after the second. The count is part of the registration, so W2-0-1 and W10-0-1 stay
    // apart.
    for (const int count : {2, 10}) {
        SCOPED_TRACE(count);
        auto all = workstations(count);
        allAtOnce(all,
                  [&](int i) { return QStringLiteral("vehicles %1 W%2-%3-").arg(perWorkstation).arg(count).arg(i); });
        total += count * perWorkstation;

        // Codes 1 to total, each once, and every registration given.
        QSet<QString> codes;
        QSet<QString> registrations;
        for (const Record& vehicle : stored()) {
            codes.insert(vehicle.text(QStringLiteral("CODE")));
            registrations.insert(trimRight(vehicle.text(QStringLiteral("REGNO"))));
        }
        // The set drops repeated codes, so the row count is needed beside it: 30 rows holding
        // exactly the codes 1 to 30 leave no room for a duplicate.
        EXPECT_EQ(stored().size(), total);
        QSet<QString> wanted;
        for (int code = 1; code <= total; ++code)
            wanted.insert(vehicleCodeText(code));
        EXPECT_EQ(codes, wanted);
        for (int i = 0; i < count; ++i) {
            for (int n = 1; n <= perWorkstation; ++n)
                EXPECT_TRUE(registrations.contains(QStringLiteral("W%1-%2-%3").arg(count).arg(i).arg(n)));
        }
    }
}

TEST_F(WorkstationsAtOnceTest, EventsAndAssignmentsAddedAtOnceAreAllKept)
{
    // Codes 1 and 2 are the ones that i % 2 + 1 picks below: peers 0 and 2 write to the first
    // vehicle, peers 1 and 3 to the second.
    addVehicle({{"CODE", vehicleCodeText(1)}, {"REGNO", "AB12 CDE"}});
    addVehicle({{"CODE", vehicleCodeText(2)}, {"REGNO", "XY99 ZZZ"}});
    const int count = 4;
    const int perWorkstation = 25;
    // Peers start 100 days apart and use 25 days each, so their dates never meet: peer 0 begins on
    // 1 January 2025, peer 1 on 11 April.
    const QDate first(2025, 1, 1);
    // Each on its own days, half of them on each vehicle.
    const auto firstDay = [&](int i) { return first.addDays(i * 100); };
    auto all = workstations(count);
    allAtOnce(all, [&](int i) {
        return QStringLiteral("events %1 %2 %3 peer%4")
            .arg(i % 2 + 1)
            .arg(perWorkstation)
            .arg(firstDay(i).toString(QStringLiteral("yyyyMMdd")))
            .arg(i);
    });
    // Every workstation the same MOTs at once: each is recorded once.
    const QDate shared(2029, 1, 1);
    // These days in 2029 lie clear of the peers' own days in 2025, so the shared events cannot be
    // mistaken for theirs.
    const int sharedDays = 20;
    allAtOnce(all, [&](int i) {
        return QStringLiteral("events 1 %1 %2 both%3")
            .arg(sharedDays)
            .arg(shared.toString(QStringLiteral("yyyyMMdd")))
            .arg(i);
    });
    allAtOnce(all, [&](int i) {
        return QStringLiteral("assignments %1 %2 %3 DRIVER%4")
            .arg(i % 2 + 1)
            .arg(perWorkstation)
            .arg(firstDay(i).toString(QStringLiteral("yyyyMMdd")))
            .arg(i);
    });

    const QVector<Record> events = rowsOf("VELEVENT");
    // 4 * 25 own events plus 20 shared ones make 120. Had each peer's shared events been kept,
    // there would be 180.
    EXPECT_EQ(events.size(), count * perWorkstation + sharedDays);
    // A second event with the same vehicle and date would replace the first in this hash, so only
    // the row count above can reveal duplicates.
    QHash<QString, Record> eventOn;  // by vehicle and date
    for (const Record& e : events)
        eventOn.insert(e.text(QStringLiteral("ASSETNO")) + e.date(QStringLiteral("EDATE")).toString(Qt::ISODate), e);
    for (int i = 0; i < count; ++i) {
        for (int d = 0; d < perWorkstation; ++d) {
            const QDate date = firstDay(i).addDays(d);
            const QString key = vehicleCodeText(i % 2 + 1) + date.toString(Qt::ISODate);
            // Stops here when the key is missing, since value() would otherwise give a default
            // Record to the checks below.
            ASSERT_TRUE(eventOn.contains(key)) << key.toStdString();
            const Record& e = eventOn.value(key);
            EXPECT_EQ(trimRight(e.text(QStringLiteral("ETYPE"))), QStringLiteral("MOT"));
            EXPECT_EQ(trimRight(e.text(QStringLiteral("COMMENTS"))), QStringLiteral("peer%1").arg(i));
            // Each field follows from the day number, so a row mixed from two writers would show:
            // day 24 must carry mileage 1024 and a renewal one year after its own date.
            EXPECT_EQ(e.date(QStringLiteral("RENEWAL")), date.addYears(1));
            EXPECT_EQ(e.number(QStringLiteral("MILEAGE")), 1000 + d);
        }
    }
    // Only presence is checked, because any of the four peers may be the one whose event was
    // recorded.
    for (int d = 0; d < sharedDays; ++d)
        EXPECT_TRUE(eventOn.contains(vehicleCodeText(1) + shared.addDays(d).toString(Qt::ISODate)));

    const QVector<Record> assignments = rowsOf("VELUSER");
    EXPECT_EQ(assignments.size(), count * perWorkstation);
    QSet<QString> seen;
    for (const Record& a : assignments) {
        const QString driver = trimRight(a.text(QStringLiteral("NAMEREF")));
        // Works back from the row to its writer: "DRIVER" has six characters, so "DRIVER3" gives
        // peer 3, and the start date less that peer's first day gives the shift number.
        const int i = driver.mid(6).toInt();
        const qint64 d = firstDay(i).daysTo(a.date(QStringLiteral("STARTDT")));
        EXPECT_EQ(a.text(QStringLiteral("ASSETNO")), vehicleCodeText(i % 2 + 1)) << driver.toStdString();
        EXPECT_EQ(a.date(QStringLiteral("ENDDT")), a.date(QStringLiteral("STARTDT")).addDays(1));
        EXPECT_EQ(trimRight(a.text(QStringLiteral("COMMENTS"))), QStringLiteral("shift %1").arg(d));
        // Peer numbers have one digit here, so the joined text stands for one driver and day only.
        // A repeated assignment would leave the set short of 100.
        seen.insert(driver + QString::number(d));
    }
    EXPECT_EQ(seen.size(), count * perWorkstation);
}

TEST_F(WorkstationsAtOnceTest, AWorkstationKilledMidWriteLeavesEveryRecordWholeAndTheRegisterFree)
{
    for (int i = 1; i <= 3; ++i)
        addVehicle({{"CODE", vehicleCodeText(i)}, {"REGNO", QStringLiteral("REG %1").arg(i)}, {"MODEL", "ASTRA"}});
    const QVector<Record> before = stored();
    auto all = workstations(1);
    PeerProcess& writer = *all.front();
    // The answer "writing" must arrive before the kill, or the peer might die before its write had
    // begun.
    ASSERT_EQ(writer.send(QStringLiteral("hold 5")), QStringLiteral("writing"));
    // Shows that the peer really holds the register, so that getting it alone later can be put
    // down to the peer's death.
    EXPECT_FALSE(registerAlone()) << "the workstation has the register open";
    writer.kill();

    // Taken alone within the minute a dead workstation may take to let go,
    // and then written to alone: the killed one holds no lock of any table.
    bool written = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Both outcomes of a lock still held lead to another try: registerAlone() returns false, or
    // opening a table throws TableError. written is set last, after the append has returned.
    while (!written && std::chrono::steady_clock::now() < deadline) {
        try {
            registerAlone([&] {
                auto vehicles = openInRegister(QStringLiteral("VELASSET"), OpenMode::Exclusive);
                auto events = openInRegister(QStringLiteral("VELEVENT"), OpenMode::Exclusive);
                Record vehicle = vehicles->blankRecord();
                vehicle.set(QStringLiteral("REGNO"), QStringLiteral("AFTER"));
                // Vehicles 1 to 3 exist, so the next code must be 4; the killed write may not have
                // used up a number.
                EXPECT_EQ(appendWithNextCode(*vehicles, vehicle), vehicleCodeText(4));
                written = true;
            });
        } catch (const TableError&) {
        }
        if (!written)
            QThread::msleep(20);
    }
    ASSERT_TRUE(written);

    // Nothing of the transaction it was in: the vehicles as they were, and
    // the one added after.
    const QVector<Record> after = stored();
    // Must hold before the loop below indexes after by the positions of before. The rows are
    // compared in stored order, with the new vehicle expected last.
    ASSERT_EQ(after.size(), before.size() + 1);
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].values(), before[i].values());
    EXPECT_EQ(trimRight(after.back().text(QStringLiteral("REGNO"))), QStringLiteral("AFTER"));
    EXPECT_TRUE(rowsOf("VELEVENT").isEmpty());
}

}  // namespace
}  // namespace velmora::test

#endif
