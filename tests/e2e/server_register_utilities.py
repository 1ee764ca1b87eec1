#!/usr/bin/env python3
"""The main menu's utilities on a register on a PostgreSQL server, typed on the keyboard under Xvfb.

Makes a register on the test run's server from New Database and puts a
vehicle with its MOT, two drivers and an assignment in its schema with
psql. Then, at 1366x768, in Other Utilities: the register's details (a
report logo, a day off and the warning period), the printer choice, the
register's settings saved as the defaults for new registers, the
vehicles, events, drivers and assignments exported to CSV files, vehicles
and an event imported from them, and the renewals exported as an
iCalendar file. After each it reads the schema with psql: the logo and
the settings are stored there and in the defaults, the exported files
hold the schema's rows, the imported vehicles are in the schema with
codes of their own, and the calendar holds the vehicles' next dates. The
screens of the workstation's own settings (the zip program, where to look
for updates, the on-line check) are opened and closed.

Usage: server_register_utilities.py <Velmora.EXE> <folder for the kept screenshots> <server state file>
Exit status 77 (skipped) when Xvfb, openbox or xdotool is not installed.
"""

import csv
import datetime
import hashlib
import os
import sys

from server_register import main, open_server_register, write_logo
from session import Failure, day_text, expect, query

WHOLE_RUN_SECONDS = 240

DESCRIPTION = "UTILITY FLEET"
NUMBER_TYPED, NUMBER = "ut 01", "UT_01"
TITLE = "UTILITY FLEET VANS"
IMPORTED = [("IMP1 ABC", "MERCEDES-BENZ", "SPRINTER"), ("IMP2 ABC", "IVECO", "DAILY")]


def prepare(server):
    server.execute(
        "INSERT INTO velasset (code, regno, manufact, model, firstreg) VALUES "
        "(lpad('1', 10), rpad('UT1 VAN', 10), rpad('FORD', 30), rpad('TRANSIT', 30), '2020-01-01')")
    server.execute("UPDATE velasset SET nextmot = '2026-03-01'")
    server.execute("INSERT INTO veldrive (nameref) VALUES (rpad('A DRIVER', 30)), (rpad('B DRIVER', 30))")
    server.execute("INSERT INTO veluser (assetno, nameref, startdt) VALUES (lpad('1', 10), rpad('B DRIVER', 30), "
                   "'2025-05-01')")
    server.execute("INSERT INTO velevent (assetno, edate, etype, renewal, mileage, cost) VALUES "
                   "(lpad('1', 10), '2025-03-01', 'MOT', '2026-03-01', 15000, 54.85)")


def register_details(s, server):
    # Select Printer, Change Database No., Pack, Move Database, Change Project Details
    s.keys("Tab", "Tab", "Tab", "Tab", "Tab", "space")
    # Edit Database Details: the cursor starts in the title; then the page
    # caption, the two logo buttons and the day toggles from Sunday. The
    # logo is kept in the register's header on the server.
    s.window("Edit Database Details")
    logo = write_logo(os.path.join(s.work, "logo.png"))
    s.keys("Tab", "Tab", "space")  # past the page caption to "Change Report Logo"
    s.window("Select Logo file")
    s.type(logo)
    s.keys("Return")
    s.gone("Select Logo file")
    s.window("Edit Database Details")
    with open(logo, "rb") as picture:
        digest = hashlib.md5(picture.read()).hexdigest()
    server.wait_rows(s, "SELECT md5(logo) FROM velpj WHERE NOT _deleted", [[digest]], "the logo on the server")
    s.keys(*["Tab"] * 5, "space")  # past "Clear Report Logo" and the toggles from Sunday: Wednesday becomes a day off
    shot = s.shot("register-details-on-a-server")
    s.keys("ctrl+Tab")  # "Labels & Dates", cursor on the back-up warning box
    s.keys("Tab", "Tab")  # past the date order to the warning period
    s.type("21")
    s.keys("alt+s")
    s.gone("Edit Database Details")
    # The settings are read again, with the reminder of a register never backed up.
    s.window("Back Up Not Done")
    s.keys("alt+o")
    server.wait_rows(s, "SELECT rtrim(descrip) FROM velpm WHERE NOT _deleted AND designator = '0' "
                        "AND rtrim(code) IN ('-2', '-3') ORDER BY code",
                     [["SUN,WED,SAT,"], ["21".rjust(10)]], "the days off and the warning period on the server")
    s.window("Other Utilities")
    return shot


def printer_and_defaults(s, server):
    s.keys("alt+p")
    s.window("Select Default")  # asks whether the default printer is to be used: Return says Yes
    s.keys("Return")
    s.gone("Select Default")
    s.window("Other Utilities")

    s.keys("alt+i", "alt+s")  # "Import / Export Back-Up & Restore", "Save Settings as Defaults for New Projects"
    s.window("Are You Sure")
    s.keys("alt+y")
    s.window("Ok")
    s.keys("Return")
    s.gone("Ok")
    s.window("Other Utilities")
    defaults = os.path.join(s.program, "DEFAULTS", "VELPM.DBF")
    expect("the defaults' days off and warning period",
           query(defaults, "SELECT rtrim(DESCRIP) FROM VELPM WHERE _deleted = 0 AND DESIGNATOR = '0' "
                           "AND rtrim(CODE) IN ('-2', '-3') ORDER BY CODE"),
           [row for row in server.rows("SELECT rtrim(descrip) FROM velpm WHERE NOT _deleted AND designator = '0' "
                                       "AND rtrim(code) IN ('-2', '-3') ORDER BY code")])


def visit(s, key, caption):
    """Opens a screen of Other Utilities with its key and leaves it with Esc."""
    s.keys(key)
    s.window(caption)
    s.keys("Escape")
    s.gone(caption)
    s.window("Other Utilities")


def workstation_settings(s):
    """The screens that keep this workstation's own settings, not the register's: each opens over a server
    register and closes."""
    visit(s, "alt+z", "Location of DEZAR Program")  # on the back-up page
    s.keys("ctrl+Tab")  # "System Updates"
    visit(s, "alt+u", "Location to Check for System Updates")
    s.keys("Tab")  # on to "Check On-line for Updates"
    visit(s, "space", "Online Update Check")


def exported(s, key, caption, name):
    """Exports through the page's button and its file chooser; gives the file's rows."""
    path = os.path.join(s.work, name)
    s.keys(key)
    s.window(caption)
    s.keys("ctrl+a")
    s.type(path)
    s.keys("Return")
    s.gone(caption)
    s.window("Done")
    s.keys("Return")
    s.gone("Done")
    s.window("Other Utilities")
    with open(path, newline="", encoding="utf-8-sig") as f:
        text = f.read()
    dialect = csv.Sniffer().sniff(text.splitlines()[0], delimiters=",;\t")
    rows = list(csv.reader(text.splitlines(), dialect))
    return [dict(zip(rows[0], row)) for row in rows[1:]]


def export_and_import(s, server):
    s.keys("alt+m")  # "Import and Export"
    vehicles = exported(s, "alt+v", "Export Vehicles", "vehicles.csv")
    expect("the vehicles exported", [(v["CODE"], v["REGNO"], v["MANUFACT"], v["MODEL"], v["FIRSTREG"]) for v in vehicles],
           [tuple(row) for row in server.rows("SELECT trim(code), rtrim(regno), rtrim(manufact), rtrim(model), "
                                              "firstreg FROM velasset WHERE NOT _deleted ORDER BY regno")])
    events = exported(s, "alt+e", "Export Events", "events.csv")
    expect("the events exported", [(e["REGNO"], e["ETYPE"], e["EDATE"], e["RENEWAL"], e["MILEAGE"], e["COST"])
                                   for e in events],
           [tuple(row) for row in server.rows("SELECT 'UT1 VAN', etype, edate, renewal, mileage, "
                                              "round(cost::numeric, 2) FROM velevent WHERE NOT _deleted")])

    spreadsheet = os.path.join(s.work, "new vehicles.csv")
    with open(spreadsheet, "w", newline="", encoding="utf-8-sig") as f:
        csv.writer(f, delimiter=";").writerows(
            [["Registration", "Make", "Model", "Power Type", "Vehicle Type", "First Registered"]]
            + [[regno, maker, model, "DIESEL", "VAN", "2022-06-01"] for regno, maker, model in IMPORTED])
    s.keys("alt+h")  # "Import Vehicles": the file chooser, its name box focused
    s.window("Select the CSV File to Import")
    s.type(spreadsheet)
    s.keys("Return")
    s.gone("Select the CSV File to Import")
    s.window("Import Vehicles")
    s.keys("Tab", "Tab", "Down", "Down")  # "Make" is not a caption it knows: its field from "(skip)" to MANUFACT
    shot = s.shot("import-vehicles-on-a-server")
    s.keys("alt+i")
    s.window("Done")
    s.keys("Return")
    s.gone("Done")
    s.gone("Import Vehicles")  # closed once it has imported
    s.window("Other Utilities")
    server.wait_rows(s, "SELECT rtrim(regno), rtrim(manufact), rtrim(model), rtrim(powertype), rtrim(cartype), "
                        "firstreg FROM velasset WHERE NOT _deleted AND regno LIKE 'IMP%' ORDER BY regno",
                     [[regno, maker, model, "DIESEL", "VAN", "2022-06-01"] for regno, maker, model in IMPORTED],
                     "the imported vehicles on the server")
    codes = [row[0] for row in server.rows("SELECT code FROM velasset WHERE NOT _deleted")]
    expect("the vehicles' codes, each its own", len(set(codes)), 3)
    return shot


def drivers_exported(s, server):
    drivers = exported(s, "alt+d", "Export Drivers", "drivers.csv")
    expect("the drivers exported", [d["NAMEREF"] for d in drivers],
           [row[0] for row in server.rows("SELECT rtrim(nameref) FROM veldrive WHERE NOT _deleted ORDER BY nameref")])
    assignments = exported(s, "alt+g", "Export Driver Assignments", "assignments.csv")
    expect("the assignments exported", [(a["REGNO"], a["NAMEREF"], a["STARTDT"]) for a in assignments],
           [tuple(row) for row in server.rows("SELECT 'UT1 VAN', rtrim(nameref), startdt FROM veluser "
                                              "WHERE NOT _deleted")])


def events_imported(s, server):
    spreadsheet = os.path.join(s.work, "new events.csv")
    with open(spreadsheet, "w", newline="", encoding="utf-8-sig") as f:
        csv.writer(f, delimiter=";").writerows(
            [["Registration", "Type", "Date", "Renewal", "Mileage", "Cost"],
             ["UT1 VAN", "TAX", "2025-09-01", "2026-09-01", "18000", "190"]])
    s.keys("alt+t")  # "Import Events": the file chooser, its name box focused
    s.window("Select the CSV File to Import")
    s.type(spreadsheet)
    s.keys("Return")
    s.gone("Select the CSV File to Import")
    s.window("Import Events")
    s.keys("alt+i")
    s.window("Done")
    s.keys("Return")
    s.gone("Done")
    s.gone("Import Events")
    s.window("Other Utilities")
    server.wait_rows(s, "SELECT trim(assetno), edate, renewal, mileage, round(cost::numeric) FROM velevent "
                        "WHERE NOT _deleted AND etype = 'TAX'", [["1", "2025-09-01", "2026-09-01", "18000", "190"]],
                     "the imported event on the server")


def renewals_calendar(s, server):
    """The iCalendar export of the renewals due from a date typed in its box."""
    s.keys("alt+n")
    screen = s.window("Export Renewals Calendar")
    s.keys("ctrl+a")
    s.type(day_text(datetime.date(2025, 1, 1)))
    s.keys("alt+e")
    s.another("Export Renewals Calendar", screen)  # the chooser of the file to write
    path = os.path.join(s.work, "renewals.ics")
    s.keys("ctrl+a")
    s.type(path)
    s.keys("Return")
    s.wait_for(lambda: os.path.isfile(path), "the calendar file")
    s.another("Export Renewals Calendar", screen)  # how many renewals it wrote
    s.keys("Return")
    s.gone("Export Renewals Calendar")
    s.window("Other Utilities")
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("\r\n ", "")
    # The vehicles' next dates are the renewals; none has service intervals to forecast from.
    renewals = server.rows("SELECT kind, replace(due::text, '-', '') FROM velasset, LATERAL (VALUES ('MOT', nextmot), "
                           "('TAX', nexttax), ('service', nextsrv), ('insurance', nextins)) AS next(kind, due) "
                           "WHERE NOT _deleted AND due::text >= '2025-01-01' ORDER BY due")
    expect("the calendar's entries", text.count("BEGIN:VEVENT"), len(renewals))
    for kind, day in renewals:
        expect("a renewal of " + kind + " on " + day + " in the calendar", ("DTSTART;VALUE=DATE:" + day) in text, True)


def drive_with(server):
    def drive(s):
        _, menu_shot = open_server_register(s, server, DESCRIPTION, NUMBER_TYPED, NUMBER, TITLE)
        prepare(server)
        s.keys("space")  # the cursor starts on "Other Utilities"
        s.window("Other Utilities")
        kept = [menu_shot, register_details(s, server)]
        printer_and_defaults(s, server)
        workstation_settings(s)
        kept.append(export_and_import(s, server))
        drivers_exported(s, server)
        events_imported(s, server)
        renewals_calendar(s, server)
        s.keys("Escape")
        s.gone("Other Utilities")
        s.window("Main Menu")
        return kept

    return drive


if __name__ == "__main__":
    sys.exit(main(__doc__, WHOLE_RUN_SECONDS, drive_with,
                  "the register's details, the printer, the defaults, CSV export and import, the iCalendar export and the "
                  "workstation settings on a server register, "
                  "checked with psql"))
