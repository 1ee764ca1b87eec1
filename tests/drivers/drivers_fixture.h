/*
 * Gives the driver tests an empty drivers table in a register of its own, together with a Ui that
 * takes its answers from the test. SetUp() fixes the data folder, creates the table and opens it
 * in name order; the tests then fill it with addDriver() and read it back with column(). Fixtures
 * that own a screen destroy it before they call TearDown() here, because that closes the table.
 */
#pragma once

#include <QApplication>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

#include "program_variables.h"
#include "qt_print.h"
#include "schema.h"
#include "scripted_ui.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"
#include "test_register.h"
#include "text_helpers.h"
#include "widgets_entry.h"

namespace velmora::test {

// Only the name has to be given: {"JONES", "L1"} leaves both memos empty. The texts are read as
// UTF-8.
struct DriverRow {
    const char* name;
    const char* licence = "";
    const char* convicts = "";
    const char* comments = "";
};

// An open register with its drivers table and a scripted Ui.
class DriversTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        setOverwriteTyping(false);
        // The calls below name only the table, so the folder it belongs in has to be set before
        // them.
        pv().datalocation = register_.place(folder(QStringLiteral("register")));
        veldrive =
            createInRegister(QStringLiteral("VELDRIVE"), schema::registerTable(QStringLiteral("VELDRIVE")).def());
        // Closes the table object that created the file before the same table is opened again for
        // the tests.
        veldrive.reset();
        veldrive = openInRegister(QStringLiteral("VELDRIVE"));
        veldrive->setOrder(QStringLiteral("VELDRIV1"));
    }
    void TearDown() override
    {
        // Closed before the base class clears up, since the table's files lie in its temporary
        // folder.
        veldrive.reset();
        TempRootTest::TearDown();
    }

    qint64 addDriver(const DriverRow& row)
    {
        Record record = veldrive->blankRecord();
        record.set(QStringLiteral("NAMEREF"), QString::fromUtf8(row.name));
        record.set(QStringLiteral("LICENCENO"), QString::fromUtf8(row.licence));
        record.set(QStringLiteral("CONVICTS"), QString::fromUtf8(row.convicts));
        record.set(QStringLiteral("COMMENTS"), QString::fromUtf8(row.comments));
        veldrive->append(record);
        // The record just appended is the current one, so this is its number. Adding a driver
        // therefore moves veldrive, and a test that needs another record goes there afterwards.
        return veldrive->recno();
    }

    // A field of every live driver in name order, without its padding.
    QStringList column(const char* field) const
    {
        QStringList values;
        for (const Record& driver : veldrive->rows(QStringLiteral("VELDRIV1")))
            values << trimRight(driver.text(QString::fromLatin1(field)));
        return values;
    }

    static void showActive(QWidget& screen)
    {
        screen.show();
        QApplication::setActiveWindow(&screen);
        // Qt gives a widget the focus only in an active window, so the focus checks in the tests
        // depend on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    static void expectMessage(const ShownMessage& shown, const char* text, const char* title, Buttons buttons)
    {
        EXPECT_EQ(shown.text, QString::fromUtf8(text));
        EXPECT_EQ(shown.title, QString::fromUtf8(title));
        EXPECT_EQ(shown.buttons, buttons);
        // The icon is not a parameter: the tests expect the exclamation mark even for a plain
        // notice such as "Driver Deleted".
        EXPECT_EQ(shown.icon, Icon::Exclamation);
    }

    TestRegister register_;
    ScriptedUi scripted;
    std::unique_ptr<Table> veldrive;
};

}  // namespace velmora::test
