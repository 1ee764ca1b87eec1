#pragma once

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <memory>

#include "event_entry_screen.h"
#include "event_types.h"
#include "events_fixture.h"
#include "scripted_ui.h"
#include "widgets_date_box.h"
#include "widgets_edit_box.h"
#include "widgets_entry.h"
#include "widgets_number_box.h"
#include "working_tables.h"

namespace velmora::test {

// A register with vehicle 1 current, the working tables made and loaded,
// and a scripted Ui; screens are built over them and shown active.
class EventEntryTest : public EventsTest {
protected:
    void SetUp() override
    {
        EventsTest::SetUp();
        setOverwriteTyping(true);
        setCalendarPicker({});
        addVehicle(1);
        addVehicle(2);
        makeWorkingTables();
        working = std::make_unique<WorkingTables>();
    }
    void TearDown() override
    {
        screen.reset();
        working.reset();
        EventsTest::TearDown();
    }

    // Loads the working tables for vehicle 1, as the vehicle screen does.
    void loadVehicle(int number = 1)
    {
        selectVehicle(number);
        working->load(vehicleCode(number), *velevent, *veluser);
    }

    // Opens the screen (not modal) and makes it the active window.
    EventEntryScreen& open(const QString& type, bool adding)
    {
        screen = std::make_unique<EventEntryScreen>(eventEntryKind(type, adding), tables());
        screen->show();
        QApplication::setActiveWindow(screen.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return *screen;
    }

    EventEntryTables tables() { return {*velasset, *velevent, *working}; }

    // The vehicle's live events of a type, in VELEVNT1 order.
    QVector<Record> events(const QString& type, int vehicle = 1) const
    {
        return velevent->rows(QStringLiteral("VELEVNT1"), vehicleCode(vehicle) + type);
    }
    // A working table's rows, newest first.
    QVector<Record> listed(const QString& table) const { return working->table(table).rows(table); }

    static void typeInto(QWidget* box, const QString& text)
    {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, text);
    }
    static void tabOn(QWidget* box) { QTest::keyClick(box, Qt::Key_Tab); }

    void clickSave() { QTest::mouseClick(screen->saveButton(), Qt::LeftButton); }

    ScriptedUi scripted;
    std::unique_ptr<WorkingTables> working;
    std::unique_ptr<EventEntryScreen> screen;
};

}  // namespace velmora::test
