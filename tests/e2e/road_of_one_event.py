#!/usr/bin/env python3
"""The road of one event, typed on the keyboard under Xvfb.

Creates a register, puts four vehicles in it beforehand (one disposed, one
with its MOT overdue, one with its MOT due within the warning period, one in
order), opens "Main Vehicle Register" from the main menu and adds a vehicle:
with no next dates and its mileage within the warning distance of its next
mileage, its row is yellow. Then it adds an MOT on the MOT tab whose renewal
is already past: the stored next MOT follows the event and the row turns red
on the screen. The screenshot of the grid with its red, yellow, white and
grey rows is kept.

Usage: road_of_one_event.py <Velmora.EXE> <folder for the kept screenshots>
Exit status 77 (skipped) when Xvfb, openbox or xdotool is not installed.
"""

import datetime
import os
import sys

from session import Failure, add_mot_by_keys, add_vehicle_by_keys, execute, expect, open_new_register, query, run, try_query

WHOLE_RUN_SECONDS = 240

ABBREVIATION = "ROAD1"
DESCRIPTION = "ROAD FLEET"
NUMBER_TYPED, NUMBER = "rf 01", "RF_01"
TITLE = "ROAD FLEET CARS"

REGNO = "ROAD 1"
MANUFACTURER, MODEL, POWER_TYPE, VEHICLE_TYPE = "FORD", "TRANSIT", "DIESEL", "VAN"

GREY, RED, YELLOW, WHITE = (192, 192, 192), (255, 0, 0), (255, 255, 0), (255, 255, 255)
COLOUR_NAMES = {GREY: "grey", RED: "red", YELLOW: "yellow", WHITE: "white"}

# The prepared vehicles: registration, days from today to the renewal of
# its MOT, days from today to the disposal (None: in service). Each has
# 1,000 miles on the clock and its service renewed to 300 days ahead and
# 99,000 miles, so only the MOT and the disposal decide the colour. The
# next dates are those its events give, so a roll-up leaves them as they are.
PREPARED = [
    ("RED 01", -10, None),
    ("WHITE 01", 300, None),
    ("YELLOW 01", 1, None),
    ("YGREY 01", -10, -30),
]


def days_on(days):
    return "date('now', 'localtime', '%+d days')" % days


def prepare_vehicles(register):
    vehicles, events = [], []
    for number, (regno, mot_days, disposed_days) in enumerate(PREPARED, start=1):
        code = "printf('%%10d', %d)" % number
        disposed = "''" if disposed_days is None else days_on(disposed_days)
        vehicles.append("(%s, printf('%%-10s', '%s'), printf('%%-30s', 'VAUXHALL'), printf('%%-30s', 'ASTRA'), "
                        "printf('%%-30s', 'CAR'), printf('%%-10s', 'PETROL'), %s, %s, %s, %s, 1000, 99000)"
                        % (code, regno, days_on(-1200), days_on(mot_days), days_on(300), disposed))
        events.append("(%s, %s, 'MOT', %s, 1000, 0)" % (code, days_on(mot_days - 365), days_on(mot_days)))
        events.append("(%s, %s, 'SRV', %s, 1000, 99000)" % (code, days_on(-65), days_on(300)))
    execute(os.path.join(register, "VELASSET.DBF"),
            "INSERT INTO VELASSET (CODE, REGNO, MANUFACT, MODEL, CARTYPE, POWERTYPE, FIRSTREG, NEXTMOT, NEXTSRV, "
            "DISPOSED, MILEAGE, NXTMILEAGE) VALUES " + ", ".join(vehicles) + ";")
    execute(os.path.join(register, "VELEVENT.DBF"),
            "INSERT INTO VELEVENT (ASSETNO, EDATE, ETYPE, RENEWAL, MILEAGE, NXTMILEAGE) VALUES " +
            ", ".join(events) + ";")


def row_colours(session, window, name):
    """The status colours of the grid's rows, top to bottom, as the screen shows them.

    A pixel line belongs to a row when most of the window's width is one
    status colour (the Mileage column, the current cell and the text are the
    rest); lines of one colour next to each other make a row when they are
    taller than a grid line. Gives the screenshot and the colour names.
    """
    path, width, height, lines = session.window_pixels(window, name)
    runs = []
    for line in lines:
        counts = {}
        for pixel in line:
            if pixel in COLOUR_NAMES:
                counts[pixel] = counts.get(pixel, 0) + 1
        dominant = max(counts, key=counts.get) if counts else None
        colour = dominant if dominant is not None and counts[dominant] * 2 > width else None
        if runs and runs[-1][0] == colour:
            runs[-1][1] += 1
        else:
            runs.append([colour, 1])
    colours = [COLOUR_NAMES[colour] for colour, size in runs if colour is not None and size >= 8]
    # The screen's own ground is the grey of a disposed row, so bands of it
    # above the grid (beside the taller picture buttons) read as grey rows.
    # Disposed vehicles are listed last, so the grid's first row is never grey
    # while one in service is listed: leading grey bands are not rows.
    while colours and colours[0] == "grey" and any(colour != "grey" for colour in colours):
        colours.pop(0)
    return path, colours


def wait_for_rows(session, window, name, expected):
    """Waits until the grid's first rows show the expected colours."""
    seen = []

    def shown():
        seen.append(row_colours(session, window, name))
        return seen[-1][1][:len(expected)] == expected

    try:
        session.wait_for(shown, "the grid's rows to show " + repr(expected))
    except Failure:
        raise Failure("the grid's rows show " + repr(seen[-1][1]) + ", expected " + repr(expected) +
                      " at the start (" + seen[-1][0] + ")")
    return seen[-1][0]


def vehicle_row(register):
    return try_query(os.path.join(register, "VELASSET.DBF"),
                     "SELECT CODE, rtrim(MANUFACT), rtrim(MODEL), rtrim(POWERTYPE), rtrim(CARTYPE), FIRSTREG, NEXTMOT "
                     "FROM VELASSET WHERE _deleted = 0 AND rtrim(REGNO) = '%s'" % REGNO)


def drive(session):
    s = session
    register, _ = open_new_register(s, ABBREVIATION, DESCRIPTION, NUMBER_TYPED, NUMBER, TITLE)
    # A new register has no warning period of its own: 14 days are used,
    # so the renewal a day ahead is due and the one 300 days ahead is not.
    prepare_vehicles(register)

    today = datetime.date.today()
    first_registered = today.replace(year=today.year - 4, day=min(today.day, 28))
    mot_date = today - datetime.timedelta(days=400)
    renewal = mot_date + datetime.timedelta(days=365)  # 35 days ago: overdue

    # "Main Vehicle Register" is above "Reports", which is above "Other
    # Utilities", where the cursor starts.
    s.keys("shift+Tab", "shift+Tab", "space")
    assets = s.window("Main Vehicle Register")
    wait_for_rows(s, assets, "prepared-grid", ["red", "white", "yellow", "grey"])

    add_vehicle_by_keys(s, REGNO, MANUFACTURER, MODEL, POWER_TYPE, VEHICLE_TYPE, first_registered, "vehicle-details")

    s.wait_for(lambda: vehicle_row(register), "the new vehicle")
    code, manufacturer, model, power, kind, firstreg, nextmot = vehicle_row(register)[0]
    expect("new vehicle's details", [manufacturer, model, power, kind, firstreg],
           [MANUFACTURER, MODEL, POWER_TYPE, VEHICLE_TYPE, first_registered.isoformat()])
    # The vehicle current before the add stays current; the new one has no
    # next dates yet, and its mileage is within the warning distance of its
    # next mileage (both 0): yellow.
    expect("new vehicle's next MOT", nextmot, "")
    s.window("Main Vehicle Register")
    wait_for_rows(s, assets, "new-vehicle", ["red", "yellow", "white", "yellow", "grey"])

    add_mot_by_keys(s, REGNO, mot_date, "mot-entered")

    velevent = os.path.join(register, "VELEVENT.DBF")
    mots = "SELECT EDATE, RENEWAL FROM VELEVENT WHERE _deleted = 0 AND ASSETNO = '%s' AND ETYPE = 'MOT'" % code
    s.wait_for(lambda: try_query(velevent, mots), "the MOT")
    expect("the MOT stored", query(velevent, mots), [[mot_date.isoformat(), renewal.isoformat()]])
    s.wait_for(lambda: (vehicle_row(register) or [[""] * 7])[0][6] == renewal.isoformat(),
               "the vehicle's next MOT to follow the MOT's renewal")
    s.window("Main Vehicle Register")
    grid_shot = wait_for_rows(s, assets, "grid-red-white-yellow-grey", ["red", "red", "white", "yellow", "grey"])

    s.keys("Escape")
    s.gone("Main Vehicle Register")
    s.window("Main Menu")
    return [grid_shot]


if __name__ == "__main__":
    sys.exit(run(__doc__, WHOLE_RUN_SECONDS, drive,
                 "a vehicle and its MOT added; its row went from yellow to red as its next MOT fell overdue"))
