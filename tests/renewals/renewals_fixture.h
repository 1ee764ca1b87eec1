/*
 * Sets up a temporary register with open vehicles and events tables, and gives short ways to fill
 * it and to read the results. Tests write dates as text, which on() turns into dates for the rows,
 * and line() turns renewals back into text to compare. Everything is measured from the fixed
 * kToday, so the expected results do not move with the calendar.
 */
#pragma once

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "program_variables.h"
#include "renewals.h"
#include "schema.h"
#include "table.h"
#include "temp_root.h"
#include "test_register.h"

// GoogleTest finds PrintTo in the namespace of the type it prints. QDate is in the global
// namespace, so this has to stay outside velmora.
inline void PrintTo(const QDate& date, std::ostream* os)
{
    *os << (date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")).toStdString() : std::string("(empty date)"));
}

namespace velmora::test {

// A date written dd/mm/yyyy; empty text is the empty date.
inline QDate on(const char* text)
{
    // Text that is no date in this form also gives an invalid date, so a mistyped date acts like
    // an empty one.
    const QString written = QString::fromLatin1(text);
    return written.isEmpty() ? QDate() : QDate::fromString(written, QStringLiteral("dd/MM/yyyy"));
}

inline const QDate kToday = on("15/06/2025");

// A vehicle as the list reads it: next dates written dd/mm/yyyy.
struct VehicleRow {
    // Tests fill these by position, so the order of the fields matters. Whatever is left out means
    // no date or a mileage of 0.
    const char* regno;
    const char* nextMot = "";
    const char* nextTax = "";
    const char* nextIns = "";
    const char* nextSrv = "";
    double mileage = 0;
    double nextMileage = 0;
    const char* disposed = "";
};

// An open register with its vehicles and events tables.
class RenewalsTest : public TempRootTest {
protected:
    // The register's place is set before the tables are made, and each table has to exist before
    // it is opened.
    void SetUp() override
    {
        TempRootTest::SetUp();
        pv().datalocation = register_.place(folder(QStringLiteral("register")));
        pv().tempdir = folder(QStringLiteral("temp"));
        for (const QString& name : {schema::table::VELASSET, schema::table::VELEVENT})
            createInRegister(name, schema::registerTable(name).def());
        velasset = openInRegister(schema::table::VELASSET);
        velevent = openInRegister(schema::table::VELEVENT);
    }
    // The tables are closed before the base class tears down the folders they lie in.
    void TearDown() override
    {
        velasset.reset();
        velevent.reset();
        TempRootTest::TearDown();
    }

    // Adds the vehicle; returns its code.
    QString addVehicle(const VehicleRow& vehicle)
    {
        namespace f = schema::field;
        // The code is the next number, right-aligned in ten characters: the first vehicle gets
        // nine spaces and a 1. It comes from the live count, so codes start again at 1 once all
        // vehicles are deleted.
        const QString code = QStringLiteral("%1").arg(velasset->liveCount() + 1, 10);
        Record row = velasset->blankRecord();
        row.set(f::CODE, code);
        row.set(f::REGNO, QString::fromLatin1(vehicle.regno));
        row.set(f::NEXTMOT, on(vehicle.nextMot));
        row.set(f::NEXTTAX, on(vehicle.nextTax));
        row.set(f::NEXTINS, on(vehicle.nextIns));
        row.set(f::NEXTSRV, on(vehicle.nextSrv));
        row.set(f::MILEAGE, vehicle.mileage);
        row.set(f::NXTMILEAGE, vehicle.nextMileage);
        row.set(f::DISPOSED, on(vehicle.disposed));
        velasset->append(row);
        return code;
    }

    // Adds an event with a mileage to the vehicle of that code. Deleting acts on the current
    // record, so it relies on append leaving the new row current.
    void addReading(const QString& code, const char* date, double mileage, const char* type = "SRV",
                    bool deleted = false)
    {
        namespace f = schema::field;
        Record row = velevent->blankRecord();
        row.set(f::ASSETNO, code);
        row.set(f::ETYPE, QString::fromLatin1(type));
        row.set(f::EDATE, on(date));
        row.set(f::MILEAGE, mileage);
        velevent->append(row);
        if (deleted)
            velevent->deleteRecord();
    }

    // Warns of dates less than 14 days off and of mileages less than 1,000 miles off.
    static RenewalRules rules() { return {kToday, 14, 1000}; }

    // Declared before the tables, so it is destroyed after them.
    TestRegister register_;
    std::unique_ptr<Table> velasset;
    std::unique_ptr<Table> velevent;
};

// A renewal in a line: "REG1 MOT 06/06/2025", "REG3 Service by mileage -".
inline QString line(const Renewal& renewal)
{
    // The date is not just a fixed due date: a service by mileage gives its forecast here, or no
    // date if there is none.
    const QDate when = renewal.when();
    return QStringLiteral("%1 %2 %3")
        .arg(renewal.regno, renewalTypeName(renewal.type),
             when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-"));
}

// Keeps the order of the renewals, so a comparison checks the sorting too.
inline QStringList lines(const QVector<Renewal>& renewals)
{
    QStringList result;
    for (const Renewal& renewal : renewals)
        result.append(line(renewal));
    return result;
}

}  // namespace velmora::test
