/*
 * Exports the dated renewals of a register to an iCalendar file and reads the file back with two
 * independent readers, one based on libical and one in Python. Answers for the file chooser and
 * the message boxes are queued in a scripted user interface before the export runs, since the
 * screen asks for them during the call. Some tests drive the EXPORTICS screen directly, while the
 * last one goes through the modal entry point. The fixed clock and the shared output path make the
 * events, the stamps and the file predictable.
 */
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include "date_text.h"
#include "exportics.h"
#include "modal_steps.h"
#include "python_reader.h"
#include "renewals_calendar.h"
#include "renewals_fixture.h"
#include "scripted_ui.h"
#include "widgets_buttons.h"
#include "widgets_date_box.h"

namespace velmora::test {
namespace {

// The default alarm of 30 matches the warning period that SetUp stores, so an expected event
// without its own figure follows that setting.
AllDayEvent event(const char* uid, const QString& summary, const char* date, int alarm = 30)
{
    return {QString::fromLatin1(uid), summary, on(date), alarm};
}

// A register FLEET 1/A (a number with a blank and a slash), warning period
// 30 days, and the clock at kToday.
class ExportIcsTest : public RenewalsTest {
protected:
    void SetUp() override
    {
        RenewalsTest::SetUp();
        // The blank at the end must vanish: the uids below start with FLEET%201%2FA and the
        // proposed file name with FLEET_1_A.
        pv().project = QStringLiteral("FLEET 1/A ");
        pv().warningperiod = 30;
        ui.todayValue = kToday;
        out = folder(QStringLiteral("out"));
        path = out + QStringLiteral("renewals.ics");
    }

    // The screen's export from the date, to path.
    void exportFrom(const QDate& from)
    {
        EXPORTICS screen;
        screen.fromBox()->setDate(from);
        // Both answers are queued first: the path for the file chooser, then Ok for the message
        // that reports the result.
        ui.saveFiles = {path};
        ui.answers = {Answer::Ok};
        screen.exportCalendar();
        EXPECT_EQ(screen.result(), QDialog::Accepted);
    }

    // Changes a field of the vehicle with the code.
    void change(const QString& code, const QString& field, const QVariant& value)
    {
        // seek() looks the value up in the current order, so the order by code has to be set
        // first. A failed assertion here leaves this helper only; the calling test carries on with
        // the failure recorded.
        velasset->setOrder(schema::tag::VELASS1);
        ASSERT_TRUE(velasset->seek(code));
        velasset->replace(field, value);
    }

    // A file that is missing or cannot be opened gives the same empty result as an empty file.
    QByteArray written() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ScriptedUi ui;
    QString out;
    QString path;
};

TEST_F(ExportIcsTest, EveryDatedRenewalFromTheDateIsOneEventAsBothReadersSee)
{
    // The service falls on the starting date itself and is exported, while the insurance is one
    // day too early, so the limit includes the day chosen. Three of this vehicle's four dates
    // remain, and the insurance of the third vehicle makes the 4 in the message.
    addVehicle({.regno = "AB12 CDE",
                .nextMot = "15/03/2026",
                .nextTax = "30/06/2025",
                .nextIns = "14/06/2025",
                .nextSrv = "15/06/2025"});
    // Disposed: left out whatever falls due.
    addVehicle({.regno = "SOLD 1", .nextMot = "01/08/2025", .nextTax = "01/08/2025", .disposed = "01/06/2025"});
    // Commas, semicolons and letters beyond ASCII in a registration.
    const QString odd = QStringLiteral("A,B;C ÅØ€");
    // iCalendar text puts a backslash before commas and semicolons and is written in UTF-8, so
    // both readers must give this registration back exactly as it was stored.
    const QString oddCode = addVehicle({.regno = "", .nextIns = "01/01/2026"});
    change(oddCode, schema::field::REGNO, odd);
    // A service by mileage alone makes no event.
    addVehicle({.regno = "MILES 1", .mileage = 12000, .nextMileage = 10000});

    exportFrom(kToday);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("4 renewals written to %1.").arg(path));
    EXPECT_EQ(ui.saveFileCaptions, QStringList{QStringLiteral("Export Renewals Calendar")});

    // Sorted by date; the insurance due the day before the date is left out.
    const QVector<AllDayEvent> expected{
        event("FLEET%201%2FA-1-SRV@velmora", QStringLiteral("Service due: AB12 CDE"), "15/06/2025"),
        event("FLEET%201%2FA-1-TAX@velmora", QStringLiteral("Tax due: AB12 CDE"), "30/06/2025"),
        event("FLEET%201%2FA-3-INS@velmora", QStringLiteral("Insurance due: ") + odd, "01/01/2026"),
        event("FLEET%201%2FA-1-MOT@velmora", QStringLiteral("MOT due: AB12 CDE"), "15/03/2026"),
    };
    // The stamp is the scripted clock's day and time turned to UTC. Both readers are held to this
    // one value, and the Python reader reports it once for each event.
    const QDateTime stamp = QDateTime(kToday, ui.timeValue).toUTC();
    const CalendarFile byLibical = readCalendar(written());
    EXPECT_EQ(byLibical.events, expected);
    EXPECT_EQ(byLibical.stamp, stamp);
    EXPECT_EQ(byLibical.prodId, QStringLiteral("-//Velmora//Velmora 1.01C//EN"));

    const PythonReading byPython = readWithPython(path);
    // Stops here if the Python reader failed, as its other fields would then say nothing about the
    // file.
    ASSERT_EQ(byPython.error, QString());
    EXPECT_EQ(byPython.component, QStringLiteral("VCALENDAR"));
    EXPECT_EQ(byPython.version, QStringLiteral("2.0"));
    EXPECT_EQ(byPython.prodId, byLibical.prodId);
    EXPECT_EQ(byPython.events, expected);
    EXPECT_EQ(byPython.stamps, QVector<QDateTime>(expected.size(), stamp));
    EXPECT_TRUE(byPython.faults.isEmpty()) << byPython.faults.join(u'\n').toStdString();
}

// The uid is made from register number, vehicle code and renewal type, with no date in it. A
// calendar program that imports the newer file can therefore move the event it already has instead
// of adding a second one.
TEST_F(ExportIcsTest, ANewerFileKeepsEachRenewalsUidWhenItsDateMoves)
{
    const QString code = addVehicle({.regno = "AB12 CDE", .nextMot = "15/03/2026", .nextTax = "30/06/2025"});
    addVehicle({.regno = "CD34 EFG", .nextMot = "15/03/2026"});
    exportFrom(kToday);
    const QVector<AllDayEvent> first = readCalendar(written()).events;
    exportFrom(kToday);
    EXPECT_EQ(readCalendar(written()).events, first);

    // The MOT is renewed: the same event, a year on.
    change(code, schema::field::NEXTMOT, on("15/03/2027"));
    exportFrom(kToday);
    const QVector<AllDayEvent> moved = readCalendar(written()).events;
    ASSERT_EQ(moved.size(), first.size());
    QStringList firstUids, movedUids;
    for (const AllDayEvent& e : first)
        firstUids << e.uid;
    for (const AllDayEvent& e : moved)
        movedUids << e.uid;
    // Events are ordered by date, so moving the first vehicle's MOT to 2027 puts it behind the
    // second vehicle's MOT of 15/03/2026. Sorting both lists leaves the uids themselves to
    // compare.
    firstUids.sort();
    movedUids.sort();
    EXPECT_EQ(movedUids, firstUids);
    EXPECT_EQ(moved.back(), event("FLEET%201%2FA-1-MOT@velmora", QStringLiteral("MOT due: AB12 CDE"), "15/03/2027"));
}

TEST_F(ExportIcsTest, TheUidTellsRegistersVehiclesAndTypesApart)
{
    const auto uid = [](const char* registerNumber, const char* code, RenewalType type) {
        Renewal renewal;
        renewal.code = QString::fromLatin1(code);
        renewal.type = type;
        return renewalEventUid(QString::fromLatin1(registerNumber), renewal);
    };
    // Codes come padded with blanks, which do not reach the uid. Left unescaped, register FLEET-1
    // with code 2 and register FLEET with code 1-2 would both give FLEET-1-2-MOT.
    const QStringList uids{uid("FLEET1", "        12", RenewalType::Mot), uid("FLEET1", "        12", RenewalType::Tax),
                           uid("FLEET1", "         1", RenewalType::Mot), uid("FLEET2", "        12", RenewalType::Mot),
                           // Parts that would run together if '-' were left as it is.
                           uid("FLEET-1", "        2", RenewalType::Mot), uid("FLEET", "      1-2", RenewalType::Mot)};
    EXPECT_EQ(uids.front(), QStringLiteral("FLEET1-12-MOT@velmora"));
    // A set drops duplicates, so equal sizes mean that no two uids are the same.
    EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), uids.size()) << uids.join(u' ').toStdString();
    // A service due by mileage has no date to put in a calendar, and its uid is empty.
    EXPECT_EQ(uid("FLEET1", "12", RenewalType::ServiceByMileage), QString());
}

TEST_F(ExportIcsTest, AFileNamedAfterTheRegisterIsProposedInTheExportFolder)
{
    pv().export_path = out;
    EXPORTICS screen;
    // A renewal has to be due, or the screen would report that there is nothing to export and
    // never reach the chooser. It is added after the screen was built, so the register is read at
    // export time.
    addVehicle({.regno = "AB12 CDE", .nextMot = "15/03/2026"});
    screen.exportCalendar();  // the chooser is cancelled
    EXPECT_EQ(ui.saveFileStarts, QStringList{out + QStringLiteral("FLEET_1_A renewals.ics")});
    EXPECT_NE(screen.result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(ui.messages.isEmpty());
}

// The cases follow the order of the checks: the date, then whether anything is due, then the file
// chooser, then the write. The first two must stop before the chooser opens, which is why they
// queue no path and expect no caption.
TEST_F(ExportIcsTest, WhatCannotBeExportedIsSaidAndWritesNothing)
{
    addVehicle({.regno = "AB12 CDE", .nextMot = "15/03/2026"});
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("the earlier file\n");
    kept.close();

    const struct {
        const char* what;
        QDate from;
        QString chosen;  // empty: the chooser is not to be asked
        QString text;
        QString title;
    } cases[] = {
        {"no date",
         QDate(),
         {},
         QStringLiteral("Please enter the date the renewals fall due from."),
         QStringLiteral("Problem")},
        {"nothing due from the date",
         on("16/03/2026"),
         {},
         QStringLiteral("No renewal falls due on or after 16/03/2026."),
         QStringLiteral("No Data to Export")},
        {"a folder that is not there", kToday, out + QStringLiteral("missing/renewals.ics"),
         QStringLiteral("The calendar could not be written to %1missing/renewals.ics:\r\n").arg(out),
         QStringLiteral("Problem")},
        {"a folder in the file's place", kToday, out,
         QStringLiteral("The calendar could not be written to %1:\r\n").arg(out), QStringLiteral("Problem")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPORTICS screen;
        screen.fromBox()->setDate(c.from);
        if (!c.chosen.isEmpty())
            ui.saveFiles = {c.chosen};
        ui.answers = {Answer::Ok};
        // The scripted interface is shared by all the cases, so captions from the case before
        // would spoil the count below.
        ui.saveFileCaptions.clear();
        screen.exportCalendar();
        // Compares the start alone, because after a failed write the reason follows on the next
        // line of the message.
        EXPECT_TRUE(ui.lastMessage().text.startsWith(c.text)) << ui.lastMessage().text.toStdString();
        EXPECT_EQ(ui.lastMessage().title, c.title);
        EXPECT_EQ(ui.saveFileCaptions.size(), c.chosen.isEmpty() ? 0 : 1);
        EXPECT_NE(screen.result(), QDialog::Accepted);
        // Fails the case if a queued path or answer was left over, which would otherwise be taken
        // by the next case.
        ui.expectScriptUsed();
    }
    // Neither the earlier export nor the folder may change: the old content is intact and no
    // partly written file lies beside it.
    EXPECT_EQ(written(), QByteArray("the earlier file\n"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("renewals.ics")});
}

TEST_F(ExportIcsTest, TheWholeExportAsksTheDateThenTheFileAndLeavingEitherWritesNothing)
{
    addVehicle({.regno = "AB12 CDE", .nextMot = "15/03/2026", .nextTax = "30/06/2025"});
    // Closing the screen at the date, and closing it after cancelling the
    // file chooser: nothing asked beyond, nothing said, nothing written.
    for (const bool cancelChooser : {false, true}) {
        SCOPED_TRACE(cancelChooser ? "file chooser cancelled" : "screen closed at the date");
        ui.saveFileCaptions.clear();
        ModalSteps steps;
        // The step is registered before the export starts, because exportRenewalsCalendar does not
        // return until the modal screen has closed.
        steps.then(QStringLiteral("EXPORTICS"), [cancelChooser](QWidget& shown) {
            auto& screen = as<EXPORTICS>(shown);
            EXPECT_EQ(screen.fromBox()->date(), kToday);
            // No path is queued, so the chooser counts as cancelled. The screen stays open after
            // that, and the click on the close button is what ends it.
            if (cancelChooser)
                screen.exportButton()->click();
            screen.closeButton()->click();
        });
        exportRenewalsCalendar();
        EXPECT_EQ(steps.seen(), QStringList{QStringLiteral("EXPORTICS")});
        EXPECT_EQ(ui.saveFileCaptions.size(), cancelChooser ? 1 : 0);
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_TRUE(QDir(out).isEmpty());
    }

    // A date picked, a file chosen: written, said, and the screen closes.
    ui.saveFiles = {path};
    ui.answers = {Answer::Ok};
    ModalSteps steps;
    // No click on the close button here: a successful export closes the screen by itself. Starting
    // from 01/07/2025 leaves out the tax of 30/06/2025, so one renewal remains and the message
    // uses the singular.
    steps.then(QStringLiteral("EXPORTICS"), [](QWidget& shown) {
        auto& screen = as<EXPORTICS>(shown);
        screen.fromBox()->setDate(on("01/07/2025"));
        screen.exportButton()->click();
    });
    exportRenewalsCalendar();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("1 renewal written to %1.").arg(path));
    EXPECT_EQ(
        readCalendar(written()).events,
        QVector<AllDayEvent>{event("FLEET%201%2FA-1-MOT@velmora", QStringLiteral("MOT due: AB12 CDE"), "15/03/2026")});
}

}  // namespace
}  // namespace velmora::test
