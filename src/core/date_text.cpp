/*
 * Writes dates as text and reads typed text back, with either the day or the month first. Reading
 * splits the text by position, assigns day and month by the order, completes a short year and lets
 * QDate judge whether the day exists. The forms without an order look up the register's setting at
 * each call. Callers of the parser must tell a null date, meaning blank input, from no value,
 * meaning unreadable input.
 */
#include "date_text.h"

#include <QStringList>

#include "program_variables.h"

namespace velmora {

namespace {

// Empty text counts as not digits, which is how "1//2024" with its missing month is refused.
// Digits of other scripts are refused too.
bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Day, month and year as typed, in the given order.
struct DateParts {
    QString first;
    QString second;
    QString year;
};

std::optional<DateParts> splitDate(const QString& text)
{
    if (text.contains(u'/')) {
        const QStringList parts = text.split(u'/');
        if (parts.size() != 3)
            return std::nullopt;
        return DateParts{parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed()};
    }
    // Without separators the length decides the year: "010224" gives 01, 02 and 24, "01022024"
    // gives 01, 02 and 2024.
    if (allDigits(text) && (text.size() == 6 || text.size() == 8))
        return DateParts{text.left(2), text.mid(2, 2), text.mid(4)};
    return std::nullopt;
}

}  // namespace

DateOrder displayDateOrder() { return pv().americanDates ? DateOrder::MonthFirst : DateOrder::DayFirst; }

int yearWithCentury(int twoDigitYear) { return twoDigitYear < 60 ? 2000 + twoDigitYear : 1900 + twoDigitYear; }

QString dateText(const QDate& date, DateOrder order)
{
    if (!date.isValid())
        return {};
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // The code below has room for exactly four year digits, so other years go through Qt's own
    // formatting.
    if (year < 1 || year > 9999)
        return date.toString(order == DateOrder::DayFirst ? QStringLiteral("dd/MM/yyyy")
                                                          : QStringLiteral("MM/dd/yyyy"));
    // Written out digit by digit: lists show thousands of dates, and a
    // format read at every call costs more than all the rest of a row.
    const int first = order == DateOrder::DayFirst ? day : month;
    const int second = order == DateOrder::DayFirst ? month : day;
    // Integer division picks out each digit, with leading zeros kept: 2024 gives 2, 20 % 10 = 0,
    // 202 % 10 = 2 and 4.
    const char16_t text[10] = {
        char16_t(u'0' + first / 10),  char16_t(u'0' + first % 10),      u'/',
        char16_t(u'0' + second / 10), char16_t(u'0' + second % 10),     u'/',
        char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
        char16_t(u'0' + year % 10)};
    // The array has no terminating zero, so the length must be given.
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString dateText(const QDate& date) { return dateText(date, displayDateOrder()); }

std::optional<QDate> parseDateText(const QString& text, DateOrder order)
{
    const QString trimmed = text.trimmed();
    // An untouched entry such as "  /  /    " is left with nothing once the slashes go, and counts
    // as the empty date rather than as an error.
    if (QString(trimmed).remove(u'/').trimmed().isEmpty())
        return QDate();
    const auto parts = splitDate(trimmed);
    if (!parts)
        return std::nullopt;
    // "03/04/2024" is 3 April with the day first and 4 March with the month first.
    const QString& dayText = order == DateOrder::DayFirst ? parts->first : parts->second;
    const QString& monthText = order == DateOrder::DayFirst ? parts->second : parts->first;
    const bool shortPart = dayText.size() <= 2 && monthText.size() <= 2;
    const bool yearSize = parts->year.size() == 2 || parts->year.size() == 4;
    if (!allDigits(dayText) || !allDigits(monthText) || !allDigits(parts->year) || !shortPart || !yearSize)
        return std::nullopt;
    int year = parts->year.toInt();
    if (parts->year.size() == 2)
        year = yearWithCentury(year);
    const QDate date(year, monthText.toInt(), dayText.toInt());
    // Days such as 31/02 pass the digit checks and are caught here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> parseDateText(const QString& text) { return parseDateText(text, displayDateOrder()); }

QString startDateText() { return dateText(pv().startDate); }

}  // namespace velmora
