/*
 * Turns renewals into all-day calendar events and gathers them into a CalendarFile ready to be
 * written. The table of event kinds decides which renewals take part and supplies the last part of
 * their UIDs. renewalsCalendar takes the rules, the register's name and the clock from the
 * program's shared state, while the functions it builds on work from their arguments alone.
 */
#include "renewals_calendar.h"

#include <QUrl>

#include <algorithm>

#include "event_types.h"
#include "program_variables.h"
#include "ui.h"

namespace velmora {

namespace {

// The renewals that become events, each with the event type that records
// it: the UID's part for the renewal's type.
struct RenewalEventKind {
    RenewalType type;
    const QString& eventType;
};
const RenewalEventKind eventKinds[] = {
    {RenewalType::Mot, motEvent},
    {RenewalType::Tax, taxEvent},
    {RenewalType::Insurance, insuranceEvent},
    {RenewalType::Service, serviceEvent},
};

const RenewalEventKind* kindOf(RenewalType type)
{
    const auto found = std::find_if(std::begin(eventKinds), std::end(eventKinds),
                                    [type](const auto& kind) { return kind.type == type; });
    return found == std::end(eventKinds) ? nullptr : found;
}

// A UID part as text that cannot run into the next one: everything but
// letters, digits, '.', '_' and '~' percent-encoded ('-' included, which
// joins the parts).
QString uidPart(const QString& text)
{
    // The last argument forces '-' to be encoded although it would normally pass: "A-1" becomes
    // "A%2D1". The result is plain ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text.trimmed(), QByteArray(), "-"));
}

}  // namespace

QString renewalEventUid(const QString& registerNumber, const Renewal& renewal)
{
    const RenewalEventKind* kind = kindOf(renewal.type);
    if (!kind)
        return {};
    // The parts must go in through one arg call. An encoded part can contain text such as "%2D",
    // and with chained calls its "%2" would be taken for the second place.
    return QStringLiteral("%1-%2-%3@velmora").arg(uidPart(registerNumber), uidPart(renewal.code), kind->eventType);
}

QVector<AllDayEvent> renewalEvents(const QVector<Renewal>& renewals, const QString& registerNumber, int alarmDaysBefore)
{
    QVector<AllDayEvent> events;
    for (const Renewal& renewal : renewals) {
        const RenewalEventKind* kind = kindOf(renewal.type);
        // A renewal of a kind outside the table or without a date is passed over, so the result
        // can be shorter than the input and positions in the two lists need not agree.
        if (!kind || !renewal.due.isValid())
            continue;
        events.append({.uid = renewalEventUid(registerNumber, renewal),
                       .summary = renewalTypeName(renewal.type) + QStringLiteral(" due: ") + renewal.regno,
                       .date = renewal.due,
                       .alarmDaysBefore = alarmDaysBefore});
    }
    return events;
}

CalendarFile renewalsCalendar(const QDate& from)
{
    const ProgramVariables& v = pv();
    const RenewalRules rules = RenewalRules::current();
    // A negative count would mean no alarm to the calendar writer. Raised to 0, it gives an alarm
    // on the day itself.
    const int warningDays = std::max(0, static_cast<int>(rules.warningPeriod));
    return {.prodId = QStringLiteral("-//%1//%1 %2%3//EN").arg(v.systemname, v.version.trimmed(), v.subver),
            .stamp = QDateTime(ui().today(), ui().timeOfDay()).toUTC(),
            .events = renewalEvents(renewalsFrom(from, rules), v.project, warningDays)};
}

}  // namespace velmora
