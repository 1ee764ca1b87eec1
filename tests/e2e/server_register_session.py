#!/usr/bin/env python3
"""The vehicles of a register on a PostgreSQL server, typed on the keyboard under Xvfb.

Adds a register with option 2 of New Database, its Data Path typed on the
list as the test run's server and a schema of its own, and creates it (the
table make and the structure upgrade run on the server). On the Main
Vehicle Register, at 1366x768, it adds two vehicles, edits one found with
the find box, types mileages in the list moving from one vehicle to the
next, adds an event of each kind on the tabs and edits one, marks a holiday
on the calendar of a date box, adds a driver in the drivers register and
assigns the driver to a vehicle, sets a vehicle's photo, opens Who Had It
and deletes the other vehicle. After each screen it reads the schema with
psql: what was typed is stored, the vehicle's next dates follow its events,
and no folder was made for the register.

Usage: server_register_session.py <Velmora.EXE> <folder for the kept screenshots> <server state file>
The state file is the one the ctest fixture's PostgreSQL server writes (its
socket folder, then its user). Exit status 77 (skipped) when Xvfb, openbox
or xdotool is not installed.
"""

import datetime
import hashlib
import json
import os
import sys

from server_register import main, no_register_folder, open_server_register, write_logo
from session import (Failure, add_driver_by_keys, add_mot_by_keys, add_vehicle_by_keys, assign_driver_by_keys,
                     day_text, expect, press_on_tab)

WHOLE_RUN_SECONDS = 240

DESCRIPTION = "SERVER FLEET"
NUMBER_TYPED, NUMBER = "sf 01", "SF_01"
TITLE = "SERVER FLEET VANS"
REGNO, OTHER_REGNO = "SRV 1", "SRV 2"
MANUFACTURER, MODEL, POWER_TYPE, VEHICLE_TYPE = "FORD", "TRANSIT", "DIESEL", "VAN"
EDITED_MODEL, SUPPLIER = "TRANSIT CUSTOM", "NORTHERN VANS"
DRIVER_TYPED, DRIVER = "o'neill", "O'NEILL"

TODAY = datetime.date.today()


def days_ago(days):
    return TODAY - datetime.timedelta(days=days)


def vehicles(server):
    return server.rows("SELECT rtrim(regno), code, rtrim(manufact), rtrim(model), rtrim(supplier), mileage, nextmot, "
                       "nexttax, nextsrv, nextins, nxtmileage FROM velasset WHERE NOT _deleted ORDER BY regno")


def the_vehicles(s, server):
    """Two vehicles added, one edited, mileages typed in the list. Gives the vehicles' codes."""
    first_registered = TODAY.replace(year=TODAY.year - 4, day=min(TODAY.day, 28))
    s.keys("shift+Tab", "shift+Tab", "space")  # "Main Vehicle Register", two above "Other Utilities"
    s.window("Main Vehicle Register")
    add_vehicle_by_keys(s, REGNO, MANUFACTURER, MODEL, POWER_TYPE, VEHICLE_TYPE, first_registered)
    add_vehicle_by_keys(s, OTHER_REGNO, "VAUXHALL", "VIVARO", "PETROL", "CAR", first_registered, "vehicle-details")
    server.wait_rows(s, "SELECT count(*) FROM velasset WHERE NOT _deleted", [["2"]], "the two vehicles on the server")
    first, second = vehicles(server)
    expect("the first vehicle's details", first[:1] + first[2:4] + [first[5]], [REGNO, MANUFACTURER, MODEL, "0"])
    expect("the second vehicle's details", second[:1] + second[2:4], [OTHER_REGNO, "VAUXHALL", "VIVARO"])
    # The register held no vehicle: the first becomes current and its next
    # MOT is rolled up to three years after first registration.
    first_mot = first_registered.replace(year=first_registered.year + 3).isoformat()
    server.wait_rows(s, "SELECT nextmot FROM velasset WHERE rtrim(regno) = '%s'" % REGNO, [[first_mot]],
                     "the first vehicle's first MOT")

    # Edit: the find box moves to the vehicle; the cursor starts on the
    # registration, then the make, the model, the VIN and the supplier.
    s.keys("alt+f", "ctrl+a")
    s.type(REGNO.lower())
    s.keys("alt+e")
    s.window("Edit Vehicle")
    s.keys("Tab", "Tab", "ctrl+a")
    s.type(EDITED_MODEL.lower())
    s.keys("Tab", "Tab", "ctrl+a")
    s.type(SUPPLIER.lower())
    s.shot("edit-vehicle")
    s.keys("alt+s")
    s.gone("Edit Vehicle")
    server.wait_rows(s, "SELECT rtrim(model), rtrim(supplier) FROM velasset WHERE rtrim(regno) = '%s'" % REGNO,
                     [[EDITED_MODEL, SUPPLIER]], "the edited vehicle")

    # The list: back from the find box onto the found vehicle's row, along
    # to its Mileage, typed; down to the next vehicle, typed again.
    s.window("Main Vehicle Register")
    s.keys("alt+f", "ctrl+a")
    s.type(REGNO.lower())
    s.keys("shift+Tab", "Home", *["Right"] * 4)
    s.type("12500")
    s.keys("Return", "Down")
    s.type("8250")
    s.keys("Return")
    server.wait_rows(s, "SELECT rtrim(regno), mileage FROM velasset ORDER BY regno",
                     [[REGNO, "12500"], [OTHER_REGNO, "8250"]], "the mileages typed in the list")
    return first[1], second[1]


def the_events(s, server, code):
    """An event of each kind on its tab, one edited, each read back with its vehicle's next dates."""
    mot = days_ago(30)
    add_mot_by_keys(s, REGNO, mot)

    tax, tax_renewal = days_ago(20), days_ago(20) + datetime.timedelta(days=180)
    press_on_tab(s, REGNO, "TAX")
    s.window("Add TAX")
    s.type(day_text(tax))
    s.keys("Tab")
    s.type(day_text(tax_renewal))
    s.keys("Tab", "Tab", "Tab")  # past "+6mth" and "+12mth" to the mileage
    s.type("12000")
    s.keys("Tab")
    s.type("145.50")
    s.keys("alt+s")
    s.gone("Add TAX")

    service = days_ago(10)
    service_due = service + datetime.timedelta(days=365)
    press_on_tab(s, REGNO, "Servicing")
    s.window("Add Service")
    s.type(day_text(service))
    s.keys("Tab")
    s.type(day_text(service_due))
    s.keys("Tab", "Tab", "Tab")  # past the two months buttons to the mileage
    s.type("12300")
    s.keys("Tab", "Tab", "space")  # "+6000": the next service on the grid of 6,000 miles, at least 3,000 on
    s.keys("Tab", "Tab", "Tab")  # on from the next mileage past the two distance buttons to the cost
    s.type("320")
    s.shot("add-service")
    s.keys("alt+s")
    s.gone("Add Service")

    insurance, insurance_renewal = days_ago(5), days_ago(5) + datetime.timedelta(days=365)
    press_on_tab(s, REGNO, "Insurance")
    s.window("Add Insurance")
    s.type(day_text(insurance))
    s.keys("Tab")
    s.type(day_text(insurance_renewal))
    s.keys("Tab", "Tab")
    s.type("899.99")
    s.keys("alt+s")
    s.gone("Add Insurance")

    incident = days_ago(3)
    press_on_tab(s, REGNO, "Incidents")
    s.window("Add Incident")
    s.type(day_text(incident))
    s.keys("Tab")
    s.type("12400")
    s.keys("Tab")
    s.type("75")
    s.keys("Tab")
    s.type("kerb damage, near side")
    s.keys("alt+s")
    s.gone("Add Incident")

    events = ("SELECT etype, edate, coalesce(renewal::text, ''), mileage, nxtmileage, round(cost::numeric, 2), "
              "rtrim(comments) "
              "FROM velevent WHERE NOT _deleted AND assetno = '%s' ORDER BY edate" % code)
    server.wait_rows(s, events, [
        ["MOT", mot.isoformat(), (mot + datetime.timedelta(days=365)).isoformat(), "0", "0", "0.00", ""],
        ["TAX", tax.isoformat(), tax_renewal.isoformat(), "12000", "0", "145.50", ""],
        ["SRV", service.isoformat(), service_due.isoformat(), "12300", "18000", "320.00", ""],
        ["INS", insurance.isoformat(), insurance_renewal.isoformat(), "0", "0", "899.99", ""],
        ["INC", incident.isoformat(), "", "12400", "0", "75.00", "kerb damage, near side"],
    ], "the five events on the server")

    # Edit on the tab shown: the TAX event, its cost.
    press_on_tab(s, REGNO, "TAX", "Edit")
    s.window("Edit TAX")
    s.keys(*["Tab"] * 5)  # from the date past the renewal, its two buttons and the mileage to the cost
    s.type("150")
    s.keys("alt+s")
    s.gone("Edit TAX")
    server.wait_rows(s, "SELECT round(cost::numeric, 2) FROM velevent WHERE NOT _deleted AND assetno = '%s' AND etype = 'TAX'" % code,
                     [["150.00"]], "the edited TAX event")

    # The vehicle's next dates follow its events; the next mileage is the service's.
    server.wait_rows(s, "SELECT nextmot, nexttax, nextsrv, nextins, nxtmileage FROM velasset WHERE code = '%s'" % code,
                     [[(mot + datetime.timedelta(days=365)).isoformat(), tax_renewal.isoformat(),
                       service_due.isoformat(), insurance_renewal.isoformat(), "18000"]],
                     "the vehicle's next dates to follow its events")
    s.window("Main Vehicle Register")
    return s.shot("vehicle-register-on-a-server")


def day_button(s, log_path, day):
    """The middle of the calendar's button for that day, from the program's geometry log."""
    with open(log_path, encoding="utf-8") as log:
        windows = json.load(log)["windows"]
    for window in windows:
        if window["title"] == "Calendar":
            for button in window["buttons"]:
                if button["text"].strip() == str(day):
                    x, y, width, height = button["rect"]
                    return x + width // 2, y + height // 2
    raise Failure("the geometry log shows no button for day %d on the calendar" % day)


def a_holiday(s, server, log_path):
    """A holiday marked with the right button on the calendar of a date box."""
    day = 15 if TODAY.day != 15 else 16
    holiday = TODAY.replace(day=day)
    press_on_tab(s, REGNO, "Incidents")
    s.window("Add Incident")
    s.keys("F7")  # the calendar of the date box, on today's month
    s.window("Calendar")
    found = []
    s.wait_for(lambda: found.append(safe_day_button(s, log_path, day)) or found[-1], "the calendar's day buttons")
    x, y = found[-1]
    s.xdo("mousemove", str(x), str(y), "click", "3")
    server.wait_rows(s, "SELECT hdate FROM velhol WHERE NOT _deleted", [[holiday.isoformat()]],
                     "the holiday on the server")
    shot = s.shot("calendar-with-a-holiday")
    s.keys("Escape")
    s.gone("Calendar")
    s.window("Add Incident")
    s.keys("Escape")
    s.gone("Add Incident")
    return shot


def safe_day_button(s, log_path, day):
    try:
        return day_button(s, log_path, day)
    except (OSError, ValueError, KeyError, Failure):
        return None


def the_driver(s, server, code):
    s.keys("Escape")
    s.gone("Main Vehicle Register")
    s.window("Main Menu")
    s.keys("Tab", "Tab", "space")  # from "Main Vehicle Register" past "Reports" to "Other Utilities"
    add_driver_by_keys(s, DRIVER_TYPED)
    server.wait_rows(s, "SELECT rtrim(nameref) FROM veldrive WHERE NOT _deleted", [[DRIVER]],
                     "the driver on the server")
    s.keys("Escape")
    s.gone("Other Utilities")
    s.window("Main Menu")
    s.keys("shift+Tab", "shift+Tab", "space")
    s.window("Main Vehicle Register")
    start = days_ago(40)
    assign_driver_by_keys(s, OTHER_REGNO, day_text(start))
    other = server.rows("SELECT code FROM velasset WHERE rtrim(regno) = '%s'" % OTHER_REGNO)[0][0]
    server.wait_rows(s, "SELECT assetno, rtrim(nameref), startdt, coalesce(enddt::text, '') FROM veluser "
                        "WHERE NOT _deleted", [[other, DRIVER, start.isoformat(), ""]], "the assignment on the server")
    s.window("Main Vehicle Register")
    shot = s.shot("drivers-tab-on-a-server")
    s.keys("Escape")
    s.gone("Main Vehicle Register")
    s.window("Main Menu")
    return shot


def button_centre(log_path, caption, text):
    """The middle of a window's button, from the program's geometry log; None while it is not there."""
    try:
        with open(log_path, encoding="utf-8") as log:
            windows = json.load(log)["windows"]
    except (OSError, ValueError, KeyError):
        return None
    for window in windows:
        if window["title"] == caption:
            for button in window["buttons"]:
                if button["text"].replace("&", "") == text:
                    x, y, width, height = button["rect"]
                    return x + width // 2, y + height // 2
    return None


def photo_and_delete(s, server, log_path):
    """A photo set on a vehicle is kept in its row on the server; the other vehicle is deleted."""
    s.keys("space")  # the cursor is back on "Main Vehicle Register"
    s.window("Main Vehicle Register")
    s.keys("alt+f", "ctrl+a")
    s.type(REGNO.lower())
    photo = write_logo(os.path.join(s.work, "photo.png"), 64, 48)
    found = []
    s.wait_for(lambda: found.append(button_centre(log_path, "Main Vehicle Register", "Set Photo")) or found[-1],
               'the "Set Photo" button')
    x, y = found[-1]
    s.xdo("mousemove", str(x), str(y), "click", "1")
    s.window("Select Logo file")
    s.type(photo)
    s.keys("Return")
    s.gone("Select Logo file")
    with open(photo, "rb") as picture:
        digest = hashlib.md5(picture.read()).hexdigest()
    server.wait_rows(s, "SELECT rtrim(regno), md5(photo) FROM velasset WHERE photo IS NOT NULL AND "
                        "length(photo) > 0", [[REGNO, digest]], "the photo on the server")
    s.window("Main Vehicle Register")
    shot = s.shot("vehicle-photo-on-a-server")
    s.keys("alt+w")  # "Who Had It": the drivers of the current vehicle
    s.window("Who Had the Vehicle")
    s.keys("Escape")
    s.gone("Who Had the Vehicle")
    s.window("Main Vehicle Register")

    s.keys("alt+f", "ctrl+a")
    s.type(OTHER_REGNO.lower())
    s.keys("alt+f", "Tab", "Tab", "Tab", "space")  # past Add and Edit to the vehicle's Delete
    s.window("Delete Vehicle")
    s.keys("alt+y")
    s.gone("Delete Vehicle")
    server.wait_rows(s, "SELECT rtrim(regno) FROM velasset WHERE NOT _deleted", [[REGNO]],
                     "the vehicle deleted on the server")
    s.window("Done")
    s.keys("Return")
    s.gone("Done")
    s.window("Main Vehicle Register")
    s.keys("Escape")
    s.gone("Main Vehicle Register")
    s.window("Main Menu")
    return shot


def drive_with(server):
    def drive(s):
        log_path = s.work + "/geometry.json"
        s.env["VELMORA_GEOMETRY_LOG"] = log_path
        catalogue_row, menu_shot = open_server_register(s, server, DESCRIPTION, NUMBER_TYPED, NUMBER, TITLE)
        code, _ = the_vehicles(s, server)
        grid_shot = the_events(s, server, code)
        calendar_shot = a_holiday(s, server, log_path)
        drivers_shot = the_driver(s, server, code)
        photo_shot = photo_and_delete(s, server, log_path)
        no_register_folder(s)
        return [catalogue_row, menu_shot, grid_shot, calendar_shot, drivers_shot, photo_shot]

    return drive


if __name__ == "__main__":
    sys.exit(main(__doc__, WHOLE_RUN_SECONDS, drive_with,
                  "a register made on a server from New Database; its vehicles, events, holiday, driver and "
                  "assignment read back with psql"))
