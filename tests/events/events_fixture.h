/*
 * Gives event tests a temporary register with three empty tables, and short helpers to fill it.
 * SetUp creates the tables and opens them; tests then append vehicles, events and assignments
 * through the shared table pointers. Those helpers move the current record, so a test that needs a
 * certain vehicle selects it afterwards.
 */
#pragma once

#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "program_variables.h"
#include "qt_print.h"
#include "schema.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"
#include "test_register.h"

// Readable values in failure messages.
inline void PrintTo(const QDate& date, std::ostream* os)
{
    *os << (date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")).toStdString() : std::string("(empty date)"));
}

namespace velmora::test {

// A date written dd/mm/yyyy; empty text is the empty date.
inline QDate day(const char* text)
{
    // Text that is not a real date also ends as the empty date, without an error, so a mistyped
    // date in a test can pass for a blank one.
    const QString written = QString::fromLatin1(text);
    return written.isEmpty() ? QDate() : QDate::fromString(written, QStringLiteral("dd/MM/yyyy"));
}

// A vehicle code as VELASSET stores it: right-aligned in 10.
inline QString vehicleCode(int number) { return QStringLiteral("%1").arg(number, 10); }

// An aggregate with defaults, so a test writes only the leading fields: {"MOT", "10/05/2024"} is a
// live event of vehicle 1 with no renewal.
struct EventRow {
    const char* type;
    const char* date;
    const char* renewal = "";
    qint64 nxtMileage = 0;
    bool deleted = false;
    int vehicle = 1;
};

// An open register with its vehicles, events and driver assignments tables.
class EventsTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        pv().datalocation = register_.place(folder(QStringLiteral("register")));
        for (const char* name : {"VELASSET", "VELEVENT", "VELUSER"})
            createInRegister(QString::fromLatin1(name), schema::registerTable(QString::fromLatin1(name)).def());
        openTables();
    }
    void TearDown() override
    {
        // Reverses SetUp: the tables are closed before the base class tears down.
        closeTables();
        TempRootTest::TearDown();
    }

    // Separate from SetUp, so a test can close the tables, look at their files and open them
    // again.
    void openTables()
    {
        velasset = openInRegister(QStringLiteral("VELASSET"));
        velevent = openInRegister(QStringLiteral("VELEVENT"));
        veluser = openInRegister(QStringLiteral("VELUSER"));
    }
    void closeTables()
    {
        velasset.reset();
        velevent.reset();
        veluser.reset();
    }

    void addVehicle(int number, const QDate& firstRegistered = {})
    {
        Record row = velasset->blankRecord();
        row.set(QStringLiteral("CODE"), vehicleCode(number));
        row.set(QStringLiteral("REGNO"), QStringLiteral("REG%1").arg(number));
        row.set(QStringLiteral("FIRSTREG"), firstRegistered);
        velasset->append(row);
    }

    void addEvent(const EventRow& event)
    {
        Record row = velevent->blankRecord();
        row.set(QStringLiteral("ASSETNO"), vehicleCode(event.vehicle));
        row.set(QStringLiteral("ETYPE"), QString::fromLatin1(event.type));
        row.set(QStringLiteral("EDATE"), day(event.date));
        row.set(QStringLiteral("RENEWAL"), day(event.renewal));
        row.set(QStringLiteral("NXTMILEAGE"), event.nxtMileage);
        row.set(QStringLiteral("COMMENTS"),
                QStringLiteral("%1 on %2").arg(QString::fromLatin1(event.type), QString::fromLatin1(event.date)));
        velevent->append(row);
        // deleteRecord() acts on the current record, so it must directly follow the append that
        // made the new row current.
        if (event.deleted)
            velevent->deleteRecord();
    }

    void addAssignment(int vehicle, const QString& driver, const QDate& start)
    {
        Record row = veluser->blankRecord();
        row.set(QStringLiteral("ASSETNO"), vehicleCode(vehicle));
        row.set(QStringLiteral("NAMEREF"), driver);
        row.set(QStringLiteral("STARTDT"), start);
        veluser->append(row);
    }

    // Puts VELASSET on the given vehicle.
    void selectVehicle(int number)
    {
        // The order is set first because seek() looks the code up through it. A failed ASSERT
        // leaves only this helper, not the calling test.
        velasset->setOrder(QStringLiteral("VELASS1"));
        ASSERT_TRUE(velasset->seek(vehicleCode(number)));
    }

    // SQLite's change counter of a table file not open at the time.
    static quint32 changeCounter(const QString& path)
    {
        // Reads the four bytes at offset 24, highest first: 0, 0, 1, 2 give 258. The quint8 casts
        // stop bytes from 128 up being sign-extended. An unreadable or short file gives 0, so two
        // failed reads compare equal.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray header = file.read(28);
        if (header.size() < 28)
            return 0;
        return (quint32(quint8(header[24])) << 24) | (quint32(quint8(header[25])) << 16) |
               (quint32(quint8(header[26])) << 8) | quint32(quint8(header[27]));
    }

    // Declared before the tables, so it is destroyed after them.
    TestRegister register_;
    std::unique_ptr<Table> velasset;
    std::unique_ptr<Table> velevent;
    std::unique_ptr<Table> veluser;
};

}  // namespace velmora::test
