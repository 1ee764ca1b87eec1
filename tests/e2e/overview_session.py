#!/usr/bin/env python3
"""The Overview, typed on the keyboard under Xvfb.

Creates a register and fills it beforehand with a fleet of real size
(20,000 vehicles in every status colour, 500,000 costed events over two
years), on a screen of 1366x768. From the main menu it
opens the Overview, shows each chart's tab by its access key, saves the
costs chart as a PNG picture through the file chooser (the picture is then
read back), previews the overview report and saves it as PDF. The screenshots of the three
charts and of the report's preview are kept.

Usage: overview_session.py <Velmora.EXE> <folder for the kept screenshots>
Exit status 77 (skipped) when Xvfb, openbox or xdotool is not installed.
"""

import datetime
import os
import shutil
import struct
import sys

from session import Failure, execute, open_new_register, run, save_preview_as_pdf

WHOLE_RUN_SECONDS = 240

ABBREVIATION = "OVER1"
DESCRIPTION = "CHARTED FLEET"
NUMBER_TYPED, NUMBER = "ov 01", "OV_01"
TITLE = "CHARTED FLEET CARS"

KINDS = ["MOT", "TAX", "SRV", "INS", "INC"]


def iso(day):
    return day.isoformat()


def prepare_fleet(register, vehicles=20000, events=500000):
    """A fleet of real size: next dates from three weeks overdue to a year
    ahead, every ninth vehicle disposed of, mileages around the next
    service, and two years of costed events of every kind before today, their
    mileages read at each vehicle's own pace."""
    today = datetime.date.today().isoformat()
    execute(os.path.join(register, "VELASSET.DBF"),
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
            "INSERT INTO VELASSET (CODE, REGNO, MANUFACT, MODEL, NEXTMOT, NEXTTAX, NEXTINS, NEXTSRV, DISPOSED, "
            "MILEAGE, NXTMILEAGE) SELECT printf('%%10d', i), printf('%%-10s', 'OV' || i), printf('%%-30s', 'FORD'), "
            "printf('%%-30s', 'TRANSIT'), date('%s', ((i * 37) %% 400 - 20) || ' days'), "
            "date('%s', ((i * 53) %% 380 - 5) || ' days'), date('%s', ((i * 71) %% 390 - 2) || ' days'), "
            "date('%s', ((i * 89) %% 420 - 10) || ' days'), "
            "CASE WHEN i %% 9 = 0 THEN date('%s', '-30 days') ELSE '' END, (i * 7919) %% 60000, 60000 FROM n;"
            % (vehicles, today, today, today, today, today))
    execute(os.path.join(register, "VELEVENT.DBF"),
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
            ", e(v, d, i) AS (SELECT 1 + i %% %d, 1 + (i * 7) %% 720, i FROM n) "
            "INSERT INTO VELEVENT (ASSETNO, EDATE, ETYPE, COST, MILEAGE, RENEWAL) SELECT "
            "printf('%%10d', v), date('%s', '-' || d || ' days'), substr('%s', 1 + 3 * ((i / 7) %% 5), 3), "
            "20 + (i * 13) %% 400 + 0.5, max(0, (v * 7919) %% 60000 - d * (20 + v %% 60)), '' FROM e;"
            % (events, vehicles, today, "".join(KINDS)))


def png_size(path):
    with open(path, "rb") as picture:
        head = picture.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(path + " is not a PNG picture")
    return struct.unpack(">II", head[16:24])


def the_overview(s, register):
    kept = []
    s.window("Main Menu")
    s.keys("Tab", "Tab", "space")  # from "Other Utilities" past "Renewals Due" to "Overview"
    s.window("Overview")
    kept.append(s.shot("overview-fleet-by-status"))
    s.keys("alt+r")
    kept.append(s.shot("overview-renewals-by-month"))
    s.keys("alt+c")
    kept.append(s.shot("overview-costs-by-month"))

    picture = os.path.join(s.work, "costs-chart.png")
    s.keys("alt+s")
    s.window("Save Chart as Picture")
    s.keys("ctrl+a")
    s.type(picture)
    s.keys("Return")
    s.gone("Save Chart as Picture")
    s.wait_for(lambda: os.path.exists(picture) and os.path.getsize(picture) > 0, "the saved chart")
    width, height = png_size(picture)
    if width < 1000 or height < 500:
        raise Failure("the saved chart is only %dx%d" % (width, height))
    s.window("Overview")
    kept.append(s.shot("overview-chart-saved"))

    s.keys("alt+p")
    s.window("Fleet Overview")
    kept.append(s.shot("overview-report-preview"))
    _, pages = save_preview_as_pdf(s, "Fleet Overview", "fleet-overview")
    if shutil.which("pdftoppm") is not None and len(pages) < 3:
        raise Failure("the overview report has %d pages, not one a chart" % len(pages))
    kept.extend(pages)
    s.keys("Escape")
    s.gone("Fleet Overview")
    s.window("Overview")
    s.keys("Escape")
    s.gone("Overview")
    s.window("Main Menu")
    return kept


def drive(session):
    register, _ = open_new_register(session, ABBREVIATION, DESCRIPTION, NUMBER_TYPED, NUMBER, TITLE)
    prepare_fleet(register)
    return the_overview(session, register)


if __name__ == "__main__":
    sys.exit(run(__doc__, WHOLE_RUN_SECONDS, drive,
                 "the three charts shown by their keys, one saved as a picture, the report previewed"))
