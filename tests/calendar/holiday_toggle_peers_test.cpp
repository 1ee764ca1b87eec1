/*
 * Runs two separate processes that toggle holidays in the same VELHOL table at the same time, then
 * counts the rows per date. Each process gets dates of its own plus a shared set, sent as one
 * command line and answered with one line. It is built only when HOLIDAY_PEER_PATH names the peer
 * program.
 */
#ifdef HOLIDAY_PEER_PATH

#include <QDate>
#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "peer_process.h"

namespace velmora::test {
namespace {

// The holiday_peer program as a second workstation.
class HolidayPeer : public PeerProcess {
public:
    HolidayPeer() : PeerProcess(QStringLiteral(HOLIDAY_PEER_PATH)) {}
    QString answer() { return readLine(); }
};

QString toggleCommand(const QVector<QDate>& dates)
{
    QString command = QStringLiteral("toggle");
    // The peer parses the same yyyyMMdd form and splits on spaces, giving for example "toggle
    // 20250101 20270101".
    for (const QDate& date : dates)
        command += u' ' + date.toString(QStringLiteral("yyyyMMdd"));
    return command;
}

// Consecutive days from the first.
QVector<QDate> days(const QDate& first, int count)
{
    QVector<QDate> dates;
    for (int i = 0; i < count; ++i)
        dates.append(first.addDays(i));
    return dates;
}

class HolidayTogglePeersTest : public HolidayTest {};

TEST_F(HolidayTogglePeersTest, TwoWorkstationsTogglingAtOnceLoseNoMarkAndMakeNoSecondRow)
{
    // Free slots that both will reach for first.
    addHolidayRows(QVector<QDate>(40));
    // The three ranges fall in different years and cannot overlap, so each date has one known
    // final state.
    const QVector<QDate> onlyFirst = days(QDate(2025, 1, 1), 120);
    const QVector<QDate> onlySecond = days(QDate(2026, 1, 1), 120);
    // Each toggles these once, so in the end they are unmarked.
    const QVector<QDate> both = days(QDate(2027, 1, 1), 60);

    HolidayPeer first;
    HolidayPeer second;
    ASSERT_TRUE(first.started() && second.started());
    first.write(QStringLiteral("open ") + pv().datalocation);
    second.write(QStringLiteral("open ") + pv().datalocation);
    // Both peers must have the table open before either is told to toggle.
    ASSERT_EQ(first.answer(), QStringLiteral("ready"));
    ASSERT_EQ(second.answer(), QStringLiteral("ready"));

    // Interleaved so that the two meet on the shared dates while both run.
    QVector<QDate> firstDates;
    QVector<QDate> secondDates;
    for (int i = 0; i < onlyFirst.size(); ++i) {
        firstDates.append(onlyFirst.at(i));
        secondDates.append(onlySecond.at(i));
        // Every even i adds a shared date: i from 0 to 118 gives indexes 0 to 59, all 60 of them,
        // at the same places in both lists.
        if (i % 2 == 0) {
            firstDates.append(both.at(i / 2));
            secondDates.append(both.at(i / 2));
        }
    }
    // Both commands go out before either answer is awaited; waiting in between would run the peers
    // one after the other.
    first.write(toggleCommand(firstDates));
    second.write(toggleCommand(secondDates));
    ASSERT_EQ(first.answer(), QStringLiteral("done"));
    ASSERT_EQ(second.answer(), QStringLiteral("done"));

    QHash<QDate, int> rowsPerDate;
    for (const QDate& date : holidayRows()) {
        // Free slots carry no date and are not counted.
        if (date.isValid())
            ++rowsPerDate[date];
    }
    // A count of 0 is a lost mark and 2 a duplicate row.
    for (const QDate& date : onlyFirst + onlySecond)
        EXPECT_EQ(rowsPerDate.value(date), 1) << date.toString(Qt::ISODate).toStdString();
    for (const QDate& date : both)
        EXPECT_EQ(rowsPerDate.value(date), 0) << date.toString(Qt::ISODate).toStdString();
    // value() adds no entries, so the size is still the number of distinct stored dates: 120 + 120
    // = 240.
    EXPECT_EQ(rowsPerDate.size(), onlyFirst.size() + onlySecond.size());
}

}  // namespace
}  // namespace velmora::test

#endif
