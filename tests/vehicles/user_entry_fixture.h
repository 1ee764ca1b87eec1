/*
 * Sets up the vehicle register for the driver assignment screen tests and tears it down again. A
 * test first adds its assignments, then calls loadVehicle, which opens the tables on one vehicle
 * and fills the working tables, and only then openEntry, which builds the screen over them.
 * Results are read back from two sides: assignments reads VELUSER through a handle of its own,
 * while listed reads the TMPUSER rows the screen works on.
 */
#pragma once

#include <QApplication>
#include <QtTest/QTest>

#include <memory>

#include "assets_fixture.h"
#include "text_helpers.h"
#include "user_entry.h"
#include "widgets_date_box.h"
#include "widgets_edit_box.h"
#include "widgets_entry.h"
#include "widgets_text_box.h"

namespace velmora::test {

// A register with vehicles 1 and 2, its tables open as the vehicle screen
// holds them and a driver assignment screen built over them.
class UserEntryTest : public AssetsTest {
protected:
    void SetUp() override
    {
        // The base register must exist before vehicles can be added; typing mode and calendar
        // picker are reset so no earlier test's setting carries over.
        AssetsTest::SetUp();
        setOverwriteTyping(false);
        setCalendarPicker({});
        addVehicle(1, QStringLiteral("AB12"));
        addVehicle(2, QStringLiteral("CD34"));
    }
    void TearDown() override
    {
        // The screen works on the tables below, so it goes first, and the base class is torn down
        // once they are closed.
        entry.reset();
        working.reset();
        velasset.reset();
        velevent.reset();
        veluser.reset();
        veldrive.reset();
        AssetsTest::TearDown();
    }

    // Vehicle code current and its assignments in TMPUSER, newest first,
    // on the newest.
    void loadVehicle(int code = 1)
    {
        velasset = open("VELASSET");
        velasset->setOrder(QStringLiteral("VELASS1"));
        // Leaves VELASSET on the vehicle, which is where the screen finds the vehicle it is for.
        ASSERT_TRUE(velasset->seek(codeOf(code)));
        velevent = open("VELEVENT");
        veluser = open("VELUSER");
        veluser->setOrder(QStringLiteral("VELUSER1"));
        veldrive = open("VELDRIVE");
        veldrive->setOrder(QStringLiteral("VELDRIV1"));
        working = std::make_unique<WorkingTables>();
        working->load(codeOf(code), *velevent, *veluser);
    }

    Table& tmpuser() const { return working->table(QStringLiteral("TMPUSER")); }
    UserEntryTables tables() const { return {*velasset, *veluser, tmpuser(), *veldrive}; }

    // Builds the screen (not modal) and makes it the active window.
    UserEntryScreen& openEntry(bool adding)
    {
        // The new screen is built before the old one is destroyed, and a reference from an earlier
        // call is dead afterwards.
        entry = std::make_unique<UserEntryScreen>(tables(), adding);
        entry->show();
        QApplication::setActiveWindow(entry.get());
        // Qt reports hasFocus only inside the active window, so focus checks depend on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(entry.get()));
        return *entry;
    }

    static void addDriverNamed(const char* name)
    {
        auto table = open("VELDRIVE");
        Record row = table->blankRecord();
        row.set(QStringLiteral("NAMEREF"), QString::fromUtf8(name));
        table->append(row);
    }

    // The vehicle's live assignments in VELUSER1 order, and TMPUSER's rows.
    static QVector<Record> assignments(int code = 1)
    {
        return open("VELUSER")->rows(QStringLiteral("VELUSER1"), codeOf(code));
    }
    QVector<Record> listed() const { return tmpuser().rows(QStringLiteral("TMPUSER")); }

    static QString name(const Record& row) { return trimRight(row.text(QStringLiteral("NAMEREF"))); }

    void clickSave() { QTest::mouseClick(entry->saveButton(), Qt::LeftButton); }

    static void expectProblem(const ShownMessage& shown, const char* text)
    {
        EXPECT_EQ(shown.text, QString::fromUtf8(text));
        EXPECT_EQ(shown.title, QStringLiteral("Problem"));
        EXPECT_EQ(shown.buttons, Buttons::Ok);
        EXPECT_EQ(shown.icon, Icon::Exclamation);
    }

    // Members are destroyed in reverse order, so the screen must stay declared last, after the
    // tables it uses.
    std::unique_ptr<Table> velasset;
    std::unique_ptr<Table> velevent;
    std::unique_ptr<Table> veluser;
    std::unique_ptr<Table> veldrive;
    std::unique_ptr<WorkingTables> working;
    std::unique_ptr<UserEntryScreen> entry;
};

}  // namespace velmora::test
