/*
 * Checks how RELOAD_PROJECT carries a register's settings into the program variables returned by
 * pv(). The fixture makes a VELPJ with one header record and an empty VELPM; code() and flag()
 * then write settings to VELPM, and reload() runs the procedure on that open table. Tests look at
 * pv() afterwards, so a setting has to be written before reload() to count. A hook stands in for
 * the back-up reminder and collects the dates it is called with.
 */
#include <gtest/gtest.h>

#include "program_variables.h"
#include "register_settings.h"
#include "schema.h"
#include "scripted_ui.h"
#include "system_codes.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"
#include "test_register.h"

namespace velmora {
namespace {

class ReloadProjectTest : public test::TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        // Set before the tables are made: createInRegister() is given no place, so it depends on
        // this variable.
        pv().datalocation = register_.place(folder(QStringLiteral("FLEET1")));
        auto velpj =
            test::createInRegister(QStringLiteral("VELPJ"), schema::registerTable(QStringLiteral("VELPJ")).def());
        Record header = velpj->blankRecord();
        header.set(QStringLiteral("PROJECTNO"), QStringLiteral("FLEET1"));
        header.set(QStringLiteral("PROJTITLE"), QStringLiteral("North Depot"));
        velpj->append(header);
        velpm = test::createInRegister(QStringLiteral("VELPM"), schema::registerTable(QStringLiteral("VELPM")).def());
        // The hook holds this, so TearDown() has to clear it before the fixture object goes.
        setBackupReminder([this](Table&, const QString& lastBackup) { reminders << lastBackup; });
    }
    void TearDown() override
    {
        setBackupReminder({});
        TempRootTest::TearDown();
    }

    void code(const char* c, const QString& text) { SETDESCBYREF(*velpm, "0", QString::fromLatin1(c), text); }
    void flag(const char* c, bool value) { SETFLAGBYREF(*velpm, "0", QString::fromLatin1(c), value); }
    void reload() { RELOAD_PROJECT(nullptr, velpm.get()); }

    test::TestRegister register_;
    test::ScriptedUi ui;  // today is 22/12/2026
    std::unique_ptr<Table> velpm;
    QStringList reminders;
};

TEST_F(ReloadProjectTest, LoadsTheRegistersNumberTitleAndDefaults)
{
    // With VELPM closed and no arguments, the procedure has to open both tables. VELPM is empty,
    // so the values below are the defaults.
    velpm.reset();  // opened by the procedure itself
    RELOAD_PROJECT();
    EXPECT_EQ(pv().project, QStringLiteral("FLEET1"));
    EXPECT_EQ(pv().projtitle, QStringLiteral("North Depot"));
    EXPECT_EQ(pv().inhibitdays, QStringLiteral("SAT,SUN,"));
    EXPECT_EQ(pv().warningperiod, 14);
    EXPECT_EQ(pv().warningdistance, 1000);
    EXPECT_FALSE(pv().backupwarning);
    EXPECT_FALSE(pv().autoids);
    EXPECT_FALSE(pv().americanDates);
    EXPECT_TRUE(reminders.isEmpty());
}

TEST_F(ReloadProjectTest, TheBackUpReminderShowsAfterMoreThanSevenDays)
{
    const struct {
        QString lastBackup;
        bool reminded;
    } cases[] = {
        {QStringLiteral("15/12/2026"), false},  // 7 days ago
        {QStringLiteral("14/12/2026"), true},  // 8 days ago
        {QString(), true},  // never backed up
        {QStringLiteral("22/12/2026"), false},
    };
    // The flag must be on, or no date would bring the reminder.
    flag("BK", true);
    for (const auto& c : cases) {
        reminders.clear();
        code("BK", c.lastBackup);
        reload();
        EXPECT_EQ(!reminders.isEmpty(), c.reminded) << c.lastBackup.toStdString();
        if (!reminders.isEmpty()) {
            // The hook gets the stored text as it stands, an empty one included.
            EXPECT_EQ(reminders.front(), c.lastBackup);
        }
    }
}

TEST_F(ReloadProjectTest, NoReminderWhenTheRegisterSwitchedItOff)
{
    // No back-up date is stored either, which with the flag on would have brought the reminder.
    flag("BK", false);
    reload();
    EXPECT_TRUE(reminders.isEmpty());
}

TEST_F(ReloadProjectTest, TheLastBackUpIsReadInTheRegistersDateOrder)
{
    // 12/20/2026 is 20 December in US order, no date at all in UK order.
    flag("BK", true);
    // Read as 20 December this is two days before the test's today, so no reminder is due.
    code("BK", QStringLiteral("12/20/2026"));
    code("DT", QStringLiteral("US"));
    reload();
    EXPECT_TRUE(pv().americanDates);
    EXPECT_TRUE(reminders.isEmpty());

    code("DT", QStringLiteral("UK"));
    reload();
    EXPECT_FALSE(pv().americanDates);
    // An unreadable date counts like a missing one. The list was empty after the first reload, so
    // the one entry is from this one.
    EXPECT_EQ(reminders.size(), 1);
}

TEST_F(ReloadProjectTest, WorkingDaysComeFromTheRegisterUnlessFixedForTheRun)
{
    code("-2", QStringLiteral("NONE"));
    reload();
    EXPECT_EQ(pv().inhibitdays, QStringLiteral("NONE"));

    // A value in fixdays wins over the register's and is taken with its trailing blanks; the
    // stored "NONE" must stay untouched.
    pv().fixdays = QStringLiteral("SAT,SUN,                ");
    reload();
    EXPECT_EQ(pv().inhibitdays, pv().fixdays);
    EXPECT_EQ(GETDESCBYREF(*velpm, "0", "-2").trimmed(), QStringLiteral("NONE"));
}

TEST_F(ReloadProjectTest, WarningPeriodAndDistanceFallBackBelowOne)
{
    // The same text is stored for both settings. Leading blanks are accepted, while "0", "abc" and
    // "-5" all fall back, to 14 for the period and 1000 for the distance.
    const struct {
        QString stored;
        double period;
        double distance;
    } cases[] = {
        {QStringLiteral("        30"), 30, 30}, {QStringLiteral("0"), 14, 1000},      {QStringLiteral("abc"), 14, 1000},
        {QStringLiteral("-5"), 14, 1000},       {QStringLiteral("2500"), 2500, 2500},
    };
    for (const auto& c : cases) {
        code("-3", c.stored);
        code("-4", c.stored);
        reload();
        EXPECT_EQ(pv().warningperiod, c.period) << c.stored.toStdString();
        EXPECT_EQ(pv().warningdistance, c.distance) << c.stored.toStdString();
    }
}

TEST_F(ReloadProjectTest, AutomaticCodesFlagIsLoaded)
{
    // Without this flag the first test finds autoids false, so true can come from here alone.
    flag("AI", true);
    reload();
    EXPECT_TRUE(pv().autoids);
}

}  // namespace
}  // namespace velmora
