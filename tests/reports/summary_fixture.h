/*
 * Builds a complete small vehicle register on disk for the summary tests and reads the result
 * table back. SetUp() creates the folders, points the global pv() at them and then creates the
 * tables, so the code under test finds its data by the same route as in the program. A test next
 * calls addVehicles(), runs an extraction, directly or through the screen, and compares
 * summaryRegistrations() with its expectation. Table handles are opened for each call and released
 * at its end, which keeps them out of the way of tests that need exclusive access.
 */
#pragma once

#include <QBuffer>
#include <QDate>
#include <QImage>

#include <memory>

#include "picture_bytes.h"
#include "program_variables.h"
#include "qt_print.h"
#include "schema.h"
#include "scripted_ui.h"
#include "summary_extraction.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"
#include "test_register.h"

namespace velmora::test {

// A vehicle of the register as the summary report sees it.
struct Vehicle {
    QString regno;
    // A date left out stays invalid and is stored as an empty field, which means "nothing due";
    // for `disposed` it means the vehicle is still in use.
    QDate nextMot = {};
    QDate nextTax = {};
    QDate nextSrv = {};
    QDate nextIns = {};
    QDate disposed = {};
    // When left empty, addVehicles() fills in FORD and TRANSIT.
    QString maker = {};
    QString model = {};
    int nextMileage = 0;
};

// An open register FLEET1 ("Northern Depot", with a logo) holding all eight
// tables, a temporary folder, and a scripted Ui.
class SummaryTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        reg = register_.place(folder(QStringLiteral("VELDATA/FLEET1")));
        // pv() is global, so these values are set anew for each test and before the tables are
        // created, as those calls are given no folder.
        pv().datalocation = reg;
        pv().tempdir = folder(QStringLiteral("TEMP/Velmora"));
        pv().project = QStringLiteral("FLEET1");
        for (const schema::RegisterTable& table : schema::registerTables())
            createInRegister(table.name, table.def());
        auto velpj = open(QStringLiteral("VELPJ"));
        Record header = velpj->blankRecord();
        header.set(QStringLiteral("PROJECTNO"), QStringLiteral("FLEET1"));
        header.set(QStringLiteral("PROJTITLE"), QStringLiteral("Northern Depot"));
        header.set(QStringLiteral("LOGO"), pictureFileBytes(40, 20, Qt::red));
        velpj->append(header);
    }

    std::unique_ptr<Table> open(const QString& name) const { return openInRegister(name); }

    // Appends the vehicles with codes following those already there; every
    // field gets a value of its own, so that a copy can be compared whole.
    void addVehicles(const QVector<Vehicle>& vehicles)
    {
        auto velasset = open(QStringLiteral("VELASSET"));
        QVector<Record> rows;
        for (const Vehicle& v : vehicles) {
            // The rows are appended only after the loop, so the live count stands still and the
            // batch size has to be added. With two vehicles in the table, the second of a batch
            // gets 2 + 1 + 1 = 4.
            const qint64 number = velasset->liveCount() + rows.size() + 1;
            Record row = velasset->blankRecord();
            // Right-aligned in ten characters, so that codes sort as text in numeric order: 2
            // comes before 10.
            row.set(QStringLiteral("CODE"), QStringLiteral("%1").arg(number, 10));
            row.set(QStringLiteral("VIN"), QStringLiteral("VIN%1").arg(number));
            row.set(QStringLiteral("REGNO"), v.regno);
            // Seven characters after "OLD" keep the value to ten at most.
            row.set(QStringLiteral("ORIGREGNO"), QStringLiteral("OLD") + v.regno.left(7));
            // The remainder keeps the day between 1 and 28: number 27 gives 28, number 28 gives 1.
            row.set(QStringLiteral("DATEREG"), QDate(2019, 3, int(number % 28) + 1));
            row.set(QStringLiteral("MANUFACT"), v.maker.isEmpty() ? QStringLiteral("FORD") : v.maker);
            row.set(QStringLiteral("MODEL"), v.model.isEmpty() ? QStringLiteral("TRANSIT") : v.model);
            row.set(QStringLiteral("CARTYPE"), QStringLiteral("VAN"));
            row.set(QStringLiteral("SUPPLIER"), QStringLiteral("DEALER %1").arg(number));
            row.set(QStringLiteral("POWERTYPE"), QStringLiteral("DIESEL"));
            row.set(QStringLiteral("FIRSTREG"), QDate(2018, 1, int(number % 28) + 1));
            row.set(QStringLiteral("NEXTMOT"), v.nextMot);
            row.set(QStringLiteral("NEXTTAX"), v.nextTax);
            row.set(QStringLiteral("NEXTINS"), v.nextIns);
            row.set(QStringLiteral("NEXTSRV"), v.nextSrv);
            row.set(QStringLiteral("ACQUIRED"), QDate(2018, 2, 1));
            row.set(QStringLiteral("DISPOSED"), v.disposed);
            row.set(QStringLiteral("SOLDTO"), v.disposed.isValid() ? QStringLiteral("SCRAP CO") : QString());
            row.set(QStringLiteral("PHOTO"), pictureFileBytes(8, 6, Qt::blue));
            row.set(QStringLiteral("COMMENTS"), QStringLiteral("Vehicle %1\r\nsecond line").arg(number));
            row.set(QStringLiteral("FLAG"), number % 2 == 0);
            row.set(QStringLiteral("MILEAGE"), 1000 * number);
            row.set(QStringLiteral("NXTMILEAGE"), v.nextMileage);
            row.set(QStringLiteral("MNRSRVMNTH"), 6);
            row.set(QStringLiteral("MJRSRVMNTH"), 12);
            row.set(QStringLiteral("MNRSRVDIST"), 6);
            row.set(QStringLiteral("MJRSRVDIST"), 12);
            rows.append(row);
        }
        velasset->appendMany(rows);
    }

    // The registrations TMPASSET holds, in its own order.
    QStringList summaryRegistrations() const
    {
        auto tmpasset = openTableFile(tablePath(pv().tempdir, kSummaryTable), OpenMode::ReadOnly);
        QStringList regnos;
        // Walks the table by its tag on REGNO, so the list comes back sorted by registration.
        for (const Record& row : tmpasset->rows(kSummaryTable))
            regnos.append(row.text(QStringLiteral("REGNO")).trimmed());
        return regnos;
    }

    ScriptedUi ui;
    TestRegister register_;
    QString reg;
};

}  // namespace velmora::test
