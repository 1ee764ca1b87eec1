/*
 * Tests writing and reading calendar files from several sides: a round trip through writeCalendar
 * and readCalendar, the exact lines of the text, and a second reading of the same text by a Python
 * process. One fixed stamp and one set of awkward events feed all three, and the results are
 * compared with those same constants, so the input is also the expected output. The last test goes
 * the other way and gives readCalendar texts written by hand, expecting CalendarError for each
 * case in its list.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ical_calendar.h"
#include "python_reader.h"

namespace velmora::test {
namespace {

// In UTC, so that the expected DTSTAMP of 20261222T100000Z does not depend on the time zone of the
// machine.
const QDateTime stamp(QDate(2026, 12, 22), QTime(10, 0), Qt::UTC);

CalendarFile calendarOf(QVector<AllDayEvent> events)
{
    return {.prodId = QStringLiteral("-//Velmora//Velmora 1.01C//EN"), .stamp = stamp, .events = std::move(events)};
}

// Texts the format gives a meaning to, text beyond ASCII, and a text long
// enough to be folded across lines.
const QVector<AllDayEvent> oddEvents{
    {QStringLiteral("plain@velmora"), QStringLiteral("MOT due: AB12 CDE"), QDate(2027, 3, 15), 14},
    {QStringLiteral("comma,semi;colon"), QStringLiteral("Tax due: A,B;C:D"), QDate(2027, 1, 1), 0},
    {QStringLiteral("back\\slash"), QStringLiteral("Service due: A\\B \"quoted\""), QDate(2028, 2, 29), 30},
    {QStringLiteral("ünï-çødé"), QStringLiteral("Insurance due: ÅÉÎ Ø€£ 車"), QDate(2027, 12, 31), 7},
    {QStringLiteral("no-alarm"), QStringLiteral("MOT due: X"), QDate(2027, 6, 1), -1},
    {QStringLiteral("long-") + QString(60, QChar(u'é')), QStringLiteral("Tax due: ") + QString(80, QChar(u'€')),
     QDate(2027, 7, 7), 14},
};

TEST(IcalCalendar, WhatIsWrittenReadsBackTheSame)
{
    // A backslash before N, which python3-icalendar 4.0 reads as a line
    // break: libical alone reads that one back.
    QVector<AllDayEvent> events = oddEvents;
    // Added here and not to oddEvents, which the Python test compares too. The literal holds a
    // real backslash before N and before n, no line break, so the backslash itself has to survive
    // the trip.
    events.append({QStringLiteral("n"), QStringLiteral("Service due: \\N\\n"), QDate(2027, 5, 5), 1});
    const CalendarFile read = readCalendar(writeCalendar(calendarOf(events)));
    EXPECT_EQ(read.prodId, QStringLiteral("-//Velmora//Velmora 1.01C//EN"));
    EXPECT_EQ(read.stamp, stamp);
    EXPECT_EQ(read.events, events);
}

TEST(IcalCalendar, TheTextIsWrittenAsTheFormatAsks)
{
    const QByteArray text = writeCalendar(calendarOf(oddEvents));
    // Each expected line carries its CRLF, so a value with anything after it does not match. The
    // end date is the day after the last one: an event on 15 March 2027 ends on the 16th. In texts
    // the comma and the semicolon get a backslash, the colon does not.
    for (const char* line :
         {"BEGIN:VCALENDAR\r\n", "VERSION:2.0\r\n", "PRODID:-//Velmora//Velmora 1.01C//EN\r\n", "BEGIN:VEVENT\r\n",
          "DTSTAMP:20261222T100000Z\r\n", "DTSTART;VALUE=DATE:20270315\r\n", "DTEND;VALUE=DATE:20270316\r\n",
          "TRANSP:TRANSPARENT\r\n", "SUMMARY:MOT due: AB12 CDE\r\n", "BEGIN:VALARM\r\n", "ACTION:DISPLAY\r\n",
          "TRIGGER:-P14D\r\n", "DESCRIPTION:MOT due: AB12 CDE\r\n", "SUMMARY:Tax due: A\\,B\\;C:D\r\n",
          "UID:comma\\,semi\\;colon\r\n", "END:VCALENDAR\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    EXPECT_TRUE(text.startsWith("BEGIN:VCALENDAR\r\n"));
    // Lines end in CRLF, none is longer than 75 octets, and folding never
    // cuts a character of several bytes in two.
    for (const QByteArray& line : text.split('\n')) {
        // Splitting at the line feed leaves the carriage return on each piece, and an empty piece
        // after the last line.
        EXPECT_TRUE(line.isEmpty() || line.endsWith('\r')) << line.constData();
        // 75 octets and the carriage return that is still there make 76.
        EXPECT_LE(line.size(), 76) << line.constData();
        // Half a character would decode to a replacement character and encode to other bytes. The
        // 80 euro signs take 240 bytes, so their line has to be folded.
        EXPECT_TRUE(QString::fromUtf8(line).toUtf8() == line) << line.constData();
    }
}

TEST(IcalCalendar, PythonsReaderReadsTheSameEvents)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("odd.ics"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeCalendar(calendarOf(oddEvents)));
    // Closed before Python starts, so that no bytes are left in the buffer when the other process
    // opens the file.
    file.close();

    const PythonReading reading = readWithPython(path);
    // Fatal, because after a failed run the other members are empty and would only add misleading
    // failures.
    ASSERT_EQ(reading.error, QString());
    EXPECT_EQ(reading.component, QStringLiteral("VCALENDAR"));
    EXPECT_EQ(reading.version, QStringLiteral("2.0"));
    EXPECT_EQ(reading.prodId, QStringLiteral("-//Velmora//Velmora 1.01C//EN"));
    EXPECT_EQ(reading.events, oddEvents);
    EXPECT_EQ(reading.stamps, QVector<QDateTime>(oddEvents.size(), stamp));
    EXPECT_TRUE(reading.faults.isEmpty()) << reading.faults.join(u'\n').toStdString();
}

TEST(IcalCalendar, TextThatIsNotSuchACalendarIsRefused)
{
    // A whole event, which the last check of this test reads: the cases that reuse it are refused
    // for what is around it.
    const QByteArray event = "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20261222T100000Z\r\nDTSTART;VALUE=DATE:20270101\r\n"
                             "END:VEVENT\r\n";
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"not iCalendar", "hello"},
        {"an event alone", event},
        {"another version", "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nPRODID:x\r\n" + event + "END:VCALENDAR\r\n"},
        {"an event without UID",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270101\r\n"
         "END:VEVENT\r\nEND:VCALENDAR\r\n"},
        {"a start at a time",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART:20270101T090000Z\r\n"
         "END:VEVENT\r\nEND:VCALENDAR\r\n"},
        {"a property libical cannot parse",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:2027-99\r\n"
         "END:VEVENT\r\nEND:VCALENDAR\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(readCalendar(c.text), CalendarError) << c.what;
    // The same calendar with its version is read.
    EXPECT_EQ(
        readCalendar("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n" + event + "END:VCALENDAR\r\n").events.size(), 1);
}

}  // namespace
}  // namespace velmora::test
