#!/usr/bin/env python3
"""The reports and answers of a register on a PostgreSQL server, typed on the keyboard under Xvfb.

Makes a register on the test run's server from New Database and puts two
vehicles, their events, a driver and an assignment in its schema with psql.
Then, at 1366x768, it previews the Vehicle Summary Report, the Renewals Due
list (its "offer when opened" choice stored on the server) and, from the
vehicle register it opens, the Vehicle Detail Report; it shows the
Overview's charts and previews its report, and asks Who Had the Vehicle on
a day and previews the statement. Each report is saved as PDF and its text
(pdftotext) holds what psql reads from the schema.

Usage: server_register_reports.py <Velmora.EXE> <folder for the kept screenshots> <server state file>
Exit status 77 (skipped) when Xvfb, openbox or xdotool is not installed.
"""

import datetime
import os
import re
import sys

from server_register import main, open_server_register
from session import (Failure, day_text, expect, expect_lines, pdf_text, press_on_main_menu, save_preview_as_pdf)

WHOLE_RUN_SECONDS = 240

DESCRIPTION = "REPORTED FLEET"
NUMBER_TYPED, NUMBER = "rp 01", "RP_01"
TITLE = "REPORTED FLEET VANS"
DUE, IN_ORDER = "AB12 CDE", "XY34 ZZZ"
DRIVER = "ALICE SMITH"

TODAY = datetime.date.today()


def on(days):
    return (TODAY + datetime.timedelta(days=days)).isoformat()


def prepare(server):
    """Two vehicles: one with its MOT overdue and its service due within the
    warning period, one in order; their events, a driver and who had the
    first vehicle since a month ago."""
    server.execute(
        "INSERT INTO velasset (code, regno, manufact, model, cartype, powertype, firstreg, nextmot, nexttax, nextsrv, "
        "nextins, mileage, nxtmileage) VALUES "
        "(lpad('1', 10), rpad('%s', 10), rpad('FORD', 30), rpad('TRANSIT', 30), rpad('VAN', 30), rpad('DIESEL', 10), "
        "'2020-01-01', '%s', '%s', '%s', '%s', 20000, 30000), "
        "(lpad('2', 10), rpad('%s', 10), rpad('VAUXHALL', 30), rpad('VIVARO', 30), rpad('VAN', 30), "
        "rpad('PETROL', 10), '2021-01-01', '%s', '%s', '%s', '%s', 5000, 30000)"
        % (DUE, on(-10), on(100), on(5), on(200), IN_ORDER, on(300), on(300), on(300), on(300)))
    server.execute(
        "INSERT INTO velevent (assetno, edate, etype, renewal, mileage, cost) VALUES "
        "(lpad('1', 10), '%s', 'MOT', '%s', 15000, 54.85), (lpad('1', 10), '%s', 'SRV', '%s', 18000, 210), "
        "(lpad('2', 10), '%s', 'MOT', '%s', 4000, 54.85)" % (on(-375), on(-10), on(-360), on(5), on(-65), on(300)))
    server.execute("INSERT INTO veldrive (nameref, licenceno) VALUES (rpad('%s', 30), rpad('SMITH802155AJ9IJ', 30))"
                   % DRIVER)
    server.execute("INSERT INTO veluser (assetno, nameref, startdt) VALUES (lpad('1', 10), rpad('%s', 30), '%s')"
                   % (DRIVER, on(-30)))


def due_within(server, days):
    """The registrations of the vehicles in service with a next date due within the days, as psql reads them."""
    return [row[0] for row in server.rows(
        "SELECT rtrim(regno) FROM velasset WHERE NOT _deleted AND disposed = '' AND least("
        "nullif(nextmot, ''), nullif(nexttax, ''), nullif(nextsrv, ''), nullif(nextins, '')) <= '%s' ORDER BY regno"
        % on(days))]


def saved_report(s, caption, name, preview=None):
    """Saves the preview in front as PDF, closes it and gives the PDF's text."""
    pdf, pages = save_preview_as_pdf(s, caption, name, preview)
    s.keys("Escape")
    return pdf_text(pdf), pages


def the_summary_report(s, server):
    s.window("Vehicle Summary Report")
    screen = s.appear("Vehicle Summary Report")
    s.keys("Tab")  # from "From" to "To"
    s.type(day_text(TODAY + datetime.timedelta(days=30)))
    s.keys(*["Tab"] * 9, "space")  # past the four period buttons and the four kinds to the print button
    preview = s.another("Vehicle Summary Report", screen)
    shot = s.shot("summary-report-preview")
    text, _ = saved_report(s, "Vehicle Summary Report", "summary-report", preview)
    expect_lines("the summary report", text, "Database " + NUMBER + ": " + TITLE)
    listed = [regno for regno in (DUE, IN_ORDER) if re.search(r"\b" + re.escape(regno) + r"\b", text)]
    expect("the vehicles on the summary report", listed, due_within(server, 30))
    expect_lines("the summary report", text, re.escape(DUE) + ".*FORD.*TRANSIT")
    s.window("Vehicle Summary Report")
    s.keys("Escape")
    s.gone("Vehicle Summary Report")
    s.window("Reports")
    s.keys("Escape")
    s.gone("Reports")
    return shot


def the_renewals_due(s, server):
    screen = s.window("Renewals Due")
    kept = [s.shot("renewals-due-on-a-server")]
    offered = "SELECT flag FROM velpm WHERE NOT _deleted AND designator = '0' AND rtrim(code) = 'RL'"
    s.keys("alt+o")  # no longer offered when the register is opened
    server.wait_rows(s, offered, [["1"]], "the choice not to offer the list, on the server")
    s.keys("alt+p")
    preview = s.another("Renewals Due", screen)
    text, _ = saved_report(s, "Renewals Due", "renewals-due", preview)
    expect_lines("the Renewals Due list", text,
                 re.escape(day_text(datetime.date.fromisoformat(on(-10)))) + r"\s+" + re.escape(DUE) + r"\s+MOT",
                 re.escape(day_text(datetime.date.fromisoformat(on(5)))) + r"\s+" + re.escape(DUE) + r"\s+Service")
    expect("the vehicle in order on the Renewals Due list", IN_ORDER in text, False)
    expect("vehicles due within the warning period", due_within(server, 14), [DUE])

    # Back from the choice to the list: Return on its first renewal opens
    # the vehicle register on its vehicle.
    s.focus_on(screen, "Renewals Due")
    s.keys("shift+Tab", "Return")
    s.window("Main Vehicle Register")
    kept.append(the_detail_report(s, server))
    s.keys("Escape")
    s.gone("Main Vehicle Register")
    s.window("Renewals Due")
    s.keys("alt+o")
    server.wait_rows(s, offered, [["0"]], "the list offered again, on the server")
    s.keys("Escape")
    s.gone("Renewals Due")
    return kept


def the_detail_report(s, server):
    s.keys("alt+f", "Tab", "Tab", "Tab", "Tab", "space")  # past the three vehicle buttons to the print button
    s.window("Vehicle Detail Report")
    shot = s.shot("vehicle-detail-report-preview")
    text, _ = saved_report(s, "Vehicle Detail Report", "vehicle-detail-report")
    s.gone("Vehicle Detail Report")
    model, = server.rows("SELECT rtrim(model) FROM velasset WHERE rtrim(regno) = '%s'" % DUE)[0]
    mot = server.rows("SELECT edate, renewal, mileage, round(cost::numeric, 2) FROM velevent WHERE NOT _deleted "
                      "AND assetno = lpad('1', 10) AND etype = 'MOT'")[0]
    expect_lines("the vehicle detail report", text, "Vehicle Registration No. " + re.escape(DUE), model, DRIVER,
                 r"\s+".join(re.escape(field) for field in [day_text(datetime.date.fromisoformat(mot[0])),
                                                           day_text(datetime.date.fromisoformat(mot[1])), mot[2],
                                                           mot[3]]))
    s.window("Main Vehicle Register")
    return shot


def the_overview(s):
    s.window("Overview")
    kept = [s.shot("overview-on-a-server")]
    s.keys("alt+r")
    s.keys("alt+c")
    kept.append(s.shot("overview-costs-on-a-server"))
    s.keys("alt+p")
    s.window("Fleet Overview")
    text, pages = saved_report(s, "Fleet Overview", "fleet-overview")
    s.gone("Fleet Overview")
    expect_lines("the overview report", text, "Database " + NUMBER + ": " + TITLE)
    kept.extend(pages[:1])
    s.window("Overview")
    s.keys("Escape")
    s.gone("Overview")
    return kept


def who_had(s, server):
    s.window("Who Had the Vehicle")
    s.type(DUE.replace(" ", "").lower())
    s.keys("Tab")
    s.type(day_text(TODAY))
    s.keys("Return")  # Find
    shot = s.shot("who-had-on-a-server")
    s.keys("alt+p")
    s.window("Driver of a Vehicle on a Date")
    text, _ = saved_report(s, "Driver of a Vehicle on a Date", "who-had-statement")
    s.gone("Driver of a Vehicle on a Date")
    drivers = server.rows("SELECT rtrim(nameref) FROM veluser WHERE NOT _deleted AND assetno = lpad('1', 10) "
                          "AND startdt <= '%s' AND (enddt = '' OR enddt >= '%s')" % (on(0), on(0)))
    expect("the drivers of the day on the server", drivers, [[DRIVER]])
    expect_lines("the statement", text, re.escape(DUE), DRIVER)
    s.window("Who Had the Vehicle")
    s.keys("Escape")
    s.gone("Who Had the Vehicle")
    return shot


def drive_with(server):
    def drive(s):
        _, menu_shot = open_server_register(s, server, DESCRIPTION, NUMBER_TYPED, NUMBER, TITLE)
        prepare(server)
        kept = [menu_shot]
        at = press_on_main_menu(s, "Other Utilities", "Reports")
        s.window("Reports")
        s.keys("space")  # "Vehicle Summary Report"
        kept.append(the_summary_report(s, server))
        at = press_on_main_menu(s, at, "Renewals Due")
        kept.extend(the_renewals_due(s, server))
        at = press_on_main_menu(s, at, "Overview")
        kept.extend(the_overview(s))
        at = press_on_main_menu(s, at, "Who Had the Vehicle")
        kept.append(who_had(s, server))
        s.window("Main Menu")
        return kept

    return drive


if __name__ == "__main__":
    sys.exit(main(__doc__, WHOLE_RUN_SECONDS, drive_with,
                  "the reports, Renewals Due, the Overview and Who Had the Vehicle on a server register, their PDFs "
                  "holding what psql reads"))
