#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "asset_color.h"
#include "assets.h"
#include "assets_entry_screens.h"
#include "assets_grid.h"
#include "assets_model.h"
#include "assets_tabs.h"
#include "event_entry.h"
#include "program_variables.h"
#include "qt_print.h"
#include "schema.h"
#include "scripted_ui.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"
#include "test_register.h"
#include "user_entry.h"
#include "widgets_edit_box.h"
#include "working_tables.h"

namespace velmora::test {

// A date written dd/mm/yyyy; empty text is the empty date.
inline QDate on(const char* text)
{
    const QString written = QString::fromLatin1(text);
    return written.isEmpty() ? QDate() : QDate::fromString(written, QStringLiteral("dd/MM/yyyy"));
}

// A vehicle code as VELASSET stores it: right-aligned in 10.
inline QString codeOf(int number) { return QStringLiteral("%1").arg(number, 10); }

// One call of an event entry screen, as a stand-in saw it.
struct EventEntryCall {
    QString eventType;
    bool adding = false;
    QString vehicleCode;  // velasset's current CODE
    qint64 workingRecno = 0;  // the type's working table's current record
};

// One call of a driver assignment screen, as a stand-in saw it.
struct UserEntryCall {
    bool adding = false;
    QString vehicleCode;  // velasset's current CODE
    QString tmpuser;  // the name of the table handed over as TMPUSER
    qint64 tmpuserRecno = 0;  // its current record
};

// An open register with every register table, the working tables made and
// the scripted Ui; the Main Vehicle Register opens over it with stand-in
// entry screens that record their calls and run what a test asks of them.
class AssetsTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        pv().datalocation = register_.place(folder(QStringLiteral("register")));
        pv().tempdir = folder(QStringLiteral("TEMP/Velmora"));
        for (const schema::RegisterTable& table : schema::registerTables())
            createInRegister(table.name, table.def());
        makeWorkingTables();
        ui.todayValue = today;
    }
    void TearDown() override
    {
        screen.reset();
        TempRootTest::TearDown();
    }

    static std::unique_ptr<Table> open(const char* name) { return openInRegister(QString::fromLatin1(name)); }

    // Appends a vehicle with the code and registration and the other fields
    // given; returns its record number.
    static qint64 addVehicle(int code, const QString& regno, const QMap<QString, QVariant>& fields = {})
    {
        auto table = open("VELASSET");
        Record row = table->blankRecord();
        row.set(QStringLiteral("CODE"), codeOf(code));
        row.set(QStringLiteral("REGNO"), regno);
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.set(it.key(), it.value());
        table->append(row);
        return table->recno();
    }

    static qint64 addEvent(int code, const char* type, const char* date, const QMap<QString, QVariant>& fields = {})
    {
        auto table = open("VELEVENT");
        Record row = table->blankRecord();
        row.set(QStringLiteral("ASSETNO"), codeOf(code));
        row.set(QStringLiteral("ETYPE"), QString::fromLatin1(type));
        row.set(QStringLiteral("EDATE"), on(date));
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.set(it.key(), it.value());
        table->append(row);
        return table->recno();
    }

    static qint64 addAssignment(int code, const QString& driver, const char* start, const QString& comments = {})
    {
        auto table = open("VELUSER");
        Record row = table->blankRecord();
        row.set(QStringLiteral("ASSETNO"), codeOf(code));
        row.set(QStringLiteral("NAMEREF"), driver);
        row.set(QStringLiteral("STARTDT"), on(start));
        row.set(QStringLiteral("COMMENTS"), comments);
        table->append(row);
        return table->recno();
    }

    // The live record of a table with the record number.
    static Record stored(const char* table, qint64 recno)
    {
        auto t = open(table);
        return t->goRecord(recno) ? t->record() : t->blankRecord();
    }
    static Record vehicle(qint64 recno) { return stored("VELASSET", recno); }
    static qint64 liveCount(const char* table) { return open(table)->liveCount(); }

    ASSETS& openScreen()
    {
        screen = std::make_unique<ASSETS>(nullptr, standIns());
        return *screen;
    }

    AssetsEntryScreens standIns()
    {
        AssetsEntryScreens s;
        s.addVehicle = [this](QWidget*) {
            assetnoSeen.append(pv().assetno);
            return addVehicleScreen ? addVehicleScreen() : false;
        };
        s.editVehicle = [this](QWidget*) {
            assetnoSeen.append(pv().assetno);
            return editVehicleScreen ? editVehicleScreen() : false;
        };
        s.eventEntry = [this](const QString& type, bool adding, const EventEntryTables& tables, QWidget*) {
            Table& working = tables.working.forEventType(type);
            eventCalls.append({type, adding, tables.velasset.record().text(QStringLiteral("CODE")), working.recno()});
            return eventScreen ? eventScreen(tables) : false;
        };
        s.userEntry = [this](bool adding, const UserEntryTables& tables, QWidget*) {
            userCalls.append({adding, tables.velasset.record().text(QStringLiteral("CODE")), tables.tmpuser.name(),
                              tables.tmpuser.recno()});
            return userScreen ? userScreen(tables) : false;
        };
        return s;
    }

    // The row of the list showing the vehicle's registration.
    QStringList listedRegistrations() const
    {
        QStringList regnos;
        for (int row = 0; row < screen->model()->rowCount(); ++row)
            regnos.append(screen->model()->index(row, 0).data().toString());
        return regnos;
    }
    QString currentRegistration() const
    {
        return screen->model()->index(screen->grid()->currentIndex().row(), 0).data().toString();
    }

    TestRegister register_;
    const QDate today = on("15/06/2025");
    ScriptedUi ui;
    std::unique_ptr<ASSETS> screen;
    std::function<bool()> addVehicleScreen;
    std::function<bool()> editVehicleScreen;
    std::function<bool(const EventEntryTables&)> eventScreen;
    QStringList assetnoSeen;
    QVector<EventEntryCall> eventCalls;
    std::function<bool(const UserEntryTables&)> userScreen;
    QVector<UserEntryCall> userCalls;
};

}  // namespace velmora::test
