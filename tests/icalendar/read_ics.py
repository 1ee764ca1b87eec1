#!/usr/bin/python3
"""Reads an iCalendar file with python3-icalendar, as an outside calendar
program would, and prints what it found as JSON on standard output:
the calendar's VERSION and PRODID, and for each event its UID, SUMMARY,
start (ISO date, and whether it is a date rather than a date-time), the
days from start to end, TRANSP,
DTSTAMP (ISO, UTC) and alarms (ACTION, DESCRIPTION, TRIGGER in days)."""

import datetime
import json
import sys

import icalendar


def days(delta):
    return delta.days + delta.seconds / 86400.0


def event_of(component):
    start = component.decoded("DTSTART")
    end = component.decoded("DTEND") if "DTEND" in component else None
    stamp = component.decoded("DTSTAMP")
    return {
        "uid": str(component.get("UID")),
        "summary": str(component.get("SUMMARY")),
        "start": start.isoformat(),
        "startIsDate": isinstance(start, datetime.date) and not isinstance(start, datetime.datetime),
        "days": (end - start).days if end is not None else None,
        "transp": str(component.get("TRANSP")),
        "stamp": stamp.astimezone(datetime.timezone.utc).isoformat(),
        "alarms": [
            {
                "action": str(alarm.get("ACTION")),
                "description": str(alarm.get("DESCRIPTION")),
                "triggerDays": days(alarm.decoded("TRIGGER")),
            }
            for alarm in component.walk("VALARM")
        ],
    }


def main():
    with open(sys.argv[1], "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    print(json.dumps({
        "component": calendar.name,
        "version": str(calendar.get("VERSION")),
        "prodid": str(calendar.get("PRODID")),
        "events": [event_of(c) for c in calendar.walk("VEVENT")],
    }))


if __name__ == "__main__":
    main()
