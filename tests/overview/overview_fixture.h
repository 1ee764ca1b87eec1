/*
 * Gives the overview tests a register of empty tables and a fixed today, so that counts by date
 * come out the same on every run. SetUp places the register and creates its tables; the add
 * methods then append records, each opening the table for itself.
 */
#pragma once

#include <QDate>
#include <QMap>
#include <QVariant>

#include <gtest/gtest.h>

#include "program_variables.h"
#include "schema.h"
#include "scripted_ui.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"
#include "test_register.h"

namespace velmora::test {

// A date written dd/mm/yyyy; empty text is the empty date.
inline QDate on(const char* text)
{
    const QString written = QString::fromLatin1(text);
    // Text that does not fit the format also gives an invalid date, so a mistyped one behaves like
    // an empty one.
    return written.isEmpty() ? QDate() : QDate::fromString(written, QStringLiteral("dd/MM/yyyy"));
}

// An open register with every register table, empty, and the scripted Ui
// whose today is 15/06/2026.
class OverviewTest : public TempRootTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since folder() is used on the next line.
        TempRootTest::SetUp();
        pv().datalocation = register_.place(folder(QStringLiteral("register")));
        for (const schema::RegisterTable& table : schema::registerTables())
            createInRegister(table.name, table.def());
        ui.todayValue = today;
    }

    static std::unique_ptr<Table> open(const QString& name) { return openInRegister(name); }

    // Appends a record to the register table with the fields given.
    static void add(const QString& table, const QMap<QString, QVariant>& fields)
    {
        auto t = open(table);
        // Fields not given keep the values of a blank record.
        Record row = t->blankRecord();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.set(it.key(), it.value());
        t->append(row);
    }
    static void addVehicle(int code, const QMap<QString, QVariant>& fields)
    {
        QMap<QString, QVariant> all = fields;
        // Right-aligned to ten characters: 7 becomes nine blanks and "7". Events must write
        // ASSETNO the same way to belong to the vehicle.
        all[schema::field::CODE] = QStringLiteral("%1").arg(code, 10);
        // A mileage given by the caller is kept; otherwise the next service is due at 100000.
        all[schema::field::NXTMILEAGE] = all.value(schema::field::NXTMILEAGE, 100000);
        add(schema::table::VELASSET, all);
    }
    // Books each cost to vehicle number 1, whether or not a test has added it.
    static void addCost(const char* type, const char* date, double cost)
    {
        add(schema::table::VELEVENT, {{schema::field::ASSETNO, QStringLiteral("%1").arg(1, 10)},
                                      {schema::field::ETYPE, QString::fromLatin1(type)},
                                      {schema::field::EDATE, on(date)},
                                      {schema::field::COST, cost}});
    }

    TestRegister register_;
    const QDate today = on("15/06/2026");
    ScriptedUi ui;
};

}  // namespace velmora::test
