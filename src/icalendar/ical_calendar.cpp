/*
 * Converts between CalendarFile and iCalendar text by way of libical's component tree. Writing
 * builds a VCALENDAR, hangs one VEVENT per event on it, with a VALARM inside where an alarm is
 * wanted, and prints the tree. Reading parses the text into such a tree, checks its kind, errors
 * and version, and then copies the values out into Qt types. A Component frees its tree on any way
 * out, exceptions included, until release passes it to a parent that frees it instead.
 */
#include "ical_calendar.h"

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

namespace velmora {

namespace {

// An icalcomponent owned here; adding it to a parent hands it over (release).
struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// libical's texts from the _r functions belong to the caller.
QByteArray takeText(char* text)
{
    // The copy is taken before the free, so the result does not depend on libical's buffer.
    QByteArray bytes(text);
    std::free(text);
    return bytes;
}

// The bytes returned are a temporary in the calls below. It lives to the end of the full
// expression, which is long enough because libical copies the text it is given.
QByteArray utf8(const QString& text) { return text.toUtf8(); }
QString fromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

icaltimetype dateValue(const QDate& date)
{
    // The null date is already marked as a date without a time, and that mark makes libical write
    // 20250331 and not a date with a time.
    icaltimetype value = icaltime_null_date();
    value.year = date.year();
    value.month = date.month();
    value.day = date.day();
    return value;
}

icaltimetype utcValue(const QDateTime& stamp)
{
    // The 0 says that the value is a moment and not a date. With the UTC zone it is written with a
    // closing Z; milliseconds are dropped.
    return icaltime_from_timet_with_zone(stamp.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
}

Component alarm(const AllDayEvent& event)
{
    icaldurationtype before = icaldurationtype_null_duration();
    // libical keeps the sign apart from the amount: 14 days before becomes is_neg 1 and days 14,
    // written -P14D. Zero days stays unsigned and means the start of the day itself. A negative
    // count must not come here, since the cast to unsigned would make it huge; vevent checks for
    // that.
    before.is_neg = event.alarmDaysBefore > 0 ? 1 : 0;
    before.days = static_cast<unsigned>(event.alarmDaysBefore);
    icaltriggertype trigger{};
    // With a null time libical writes the trigger as a duration relative to the start; a time set
    // here would be written in its place.
    trigger.time = icaltime_null_time();
    trigger.duration = before;
    Component component(icalcomponent_new_valarm());
    icalcomponent_add_property(component.get(), icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(component.get(), icalproperty_new_description(utf8(event.summary).constData()));
    icalcomponent_add_property(component.get(), icalproperty_new_trigger(trigger));
    return component;
}

Component vevent(const AllDayEvent& event, const icaltimetype& stamp)
{
    Component component(icalcomponent_new_vevent());
    icalcomponent_add_property(component.get(), icalproperty_new_uid(utf8(event.uid).constData()));
    icalcomponent_add_property(component.get(), icalproperty_new_dtstamp(stamp));
    // The end date is exclusive, so an event on 31 March 2025 gets DTSTART 20250331 and the DTEND
    // below 20250401.
    icalcomponent_add_property(component.get(), icalproperty_new_dtstart(dateValue(event.date)));
    // The whole day, said outright for the programs that take a start alone
    // as a moment; a reminder, so the day stays free.
    icalcomponent_add_property(component.get(), icalproperty_new_dtend(dateValue(event.date.addDays(1))));
    icalcomponent_add_property(component.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    icalcomponent_add_property(component.get(), icalproperty_new_summary(utf8(event.summary).constData()));
    // Zero still gets an alarm, on the day itself; a negative count means none. The release
    // matters: without it both the parent and the Component would free the alarm.
    if (event.alarmDaysBefore >= 0)
        icalcomponent_add_component(component.get(), alarm(event).release());
    return component;
}

QDate dateOf(const icaltimetype& value)
{
    // A start with a time of day is treated like a missing one. The invalid date returned makes
    // eventFrom refuse the event.
    if (icaltime_is_null_time(value) || !value.is_date)
        return {};
    return QDate(value.year, value.month, value.day);
}

// The days before the start of the event's first display alarm, -1 for none.
int alarmDaysBefore(icalcomponent* event)
{
    // libical keeps the place of this walk inside the event component. The caller's walk over the
    // events keeps its own place in the root, so the two can be nested, but a second walk over
    // this event's children within the loop would disturb this one.
    for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!action || !trigger || icalproperty_get_action(action) != ICAL_ACTION_DISPLAY)
            continue;
        // A trigger before the start is a negative number of seconds, so the sign is turned:
        // -1209600 becomes 1209600, and divided by 86400 gives 14. The division drops part days,
        // so 36 hours before reads as 1.
        return -icaldurationtype_as_int(icalproperty_get_trigger(trigger).duration) / (24 * 60 * 60);
    }
    return -1;
}

AllDayEvent eventFrom(icalcomponent* component)
{
    AllDayEvent event;
    event.uid = fromUtf8(icalcomponent_get_uid(component));
    event.summary = fromUtf8(icalcomponent_get_summary(component));
    event.date = dateOf(icalcomponent_get_dtstart(component));
    event.alarmDaysBefore = alarmDaysBefore(component);
    // The UID is checked first because the message about the date quotes it.
    if (event.uid.isEmpty())
        throw CalendarError("an event has no UID");
    if (!event.date.isValid())
        throw CalendarError("event " + event.uid.toStdString() + " does not start on a date");
    return event;
}

}  // namespace

QByteArray writeCalendar(const CalendarFile& calendar)
{
    Component root(icalcomponent_new_vcalendar());
    icalcomponent_add_property(root.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(root.get(), icalproperty_new_prodid(utf8(calendar.prodId).constData()));
    // Converted once and shared, so the events of one file carry the same DTSTAMP.
    const icaltimetype stamp = utcValue(calendar.stamp);
    for (const AllDayEvent& event : calendar.events)
        icalcomponent_add_component(root.get(), vevent(event, stamp).release());
    return takeText(icalcomponent_as_ical_string_r(root.get()));
}

CalendarFile readCalendar(const QByteArray& text)
{
    Component root(icalparser_parse_string(text.constData()));
    // Text holding several calendars comes back from libical wrapped in a component of another
    // kind, so this test refuses it along with text that gives no component.
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        throw CalendarError("the text is not one VCALENDAR");
    // libical does not stop at a bad line; it records the error in the tree and goes on. Without
    // this count a damaged file would be read with parts silently left out.
    if (icalcomponent_count_errors(root.get()) > 0)
        throw CalendarError("libical found errors in the calendar");
    icalproperty* version = icalcomponent_get_first_property(root.get(), ICAL_VERSION_PROPERTY);
    if (!version || qstrcmp(icalproperty_get_version(version), "2.0") != 0)
        throw CalendarError("the calendar is not of VERSION 2.0");

    CalendarFile calendar;
    if (icalproperty* prodId = icalcomponent_get_first_property(root.get(), ICAL_PRODID_PROPERTY))
        calendar.prodId = fromUtf8(icalproperty_get_prodid(prodId));
    for (icalcomponent* event = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
        // An event that eventFrom refuses ends the whole read with its exception, so a caller
        // never receives part of a calendar.
        calendar.events.append(eventFrom(event));
        // The first event with a DTSTAMP supplies the calendar's stamp, and later ones are not
        // looked at. If none has one, the stamp stays invalid.
        if (!calendar.stamp.isValid()) {
            const icaltimetype stamp = icalcomponent_get_dtstamp(event);
            if (!icaltime_is_null_time(stamp))
                calendar.stamp = QDateTime::fromSecsSinceEpoch(
                    icaltime_as_timet_with_zone(stamp, icaltimezone_get_utc_timezone()), Qt::UTC);
        }
    }
    return calendar;
}

}  // namespace velmora
