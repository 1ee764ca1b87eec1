#!/usr/bin/env python3
"""A driver assigned to a vehicle, typed on the keyboard under Xvfb.

Creates a register and puts one vehicle in it beforehand. In Other
Utilities > Drivers it adds a driver, typed in small letters. Then, on the
Main Vehicle Register, it opens the vehicle's "Drivers" tab, clicks
"Add Driver", takes the driver from the picker ("..." then "Select
Driver"), types the start date and saves: the assignment is stored in
VELUSER and listed on the tab. The screenshots of the
picker, of the entry screen and of the tab are kept.

Usage: driver_assignment.py <Velmora.EXE> <folder for the kept screenshots>
Exit status 77 (skipped) when Xvfb, openbox or xdotool is not installed.
"""

import os
import sys

from session import add_driver_by_keys, assign_driver_by_keys, execute, expect, open_new_register, query, run, try_query

WHOLE_RUN_SECONDS = 240

ABBREVIATION = "DRIVE1"
DESCRIPTION = "DRIVEN FLEET"
NUMBER_TYPED, NUMBER = "dv 01", "DV_01"
TITLE = "DRIVEN FLEET CARS"

REGNO = "DRV 1"
CODE = "1".rjust(10)
DRIVER_TYPED, DRIVER = "o'hara", "O'HARA"
START_TYPED, START = "03/02/2025", "2025-02-03"  # the register keeps the UK date order


def prepare_vehicle(register):
    execute(os.path.join(register, "VELASSET.DBF"),
            "INSERT INTO VELASSET (CODE, REGNO, MANUFACT, MODEL, CARTYPE, POWERTYPE, FIRSTREG) VALUES "
            "(printf('%%10d', 1), printf('%%-10s', '%s'), printf('%%-30s', 'FORD'), printf('%%-30s', 'FOCUS'), "
            "printf('%%-30s', 'CAR'), printf('%%-10s', 'PETROL'), '2020-01-01');" % REGNO)


def drivers_register(register):
    return try_query(os.path.join(register, "VELDRIVE.DBF"),
                     "SELECT rtrim(NAMEREF) FROM VELDRIVE WHERE _deleted = 0")


def assignments(register):
    return try_query(os.path.join(register, "VELUSER.DBF"),
                     "SELECT ASSETNO, rtrim(NAMEREF), STARTDT, ENDDT FROM VELUSER WHERE _deleted = 0")


def add_driver_to_register(s, register):
    s.keys("space")  # the cursor starts on "Other Utilities"
    add_driver_by_keys(s, DRIVER_TYPED)
    s.wait_for(lambda: drivers_register(register) == [[DRIVER]], "the driver in the drivers register")
    s.keys("Escape")
    s.gone("Other Utilities")


def assign_driver(s, register):
    s.window("Main Menu")
    # "Main Vehicle Register" is above "Reports", which is above "Other
    # Utilities", where the cursor is back.
    s.keys("shift+Tab", "shift+Tab", "space")
    s.window("Main Vehicle Register")
    picker_shot, entry_shot = assign_driver_by_keys(s, REGNO, START_TYPED)

    s.wait_for(lambda: assignments(register), "the assignment")
    expect("the assignment stored", assignments(register), [[CODE, DRIVER, START, ""]])
    s.window("Main Vehicle Register")
    tab_shot = s.shot("drivers-tab-with-the-assignment")

    s.keys("Escape")
    s.gone("Main Vehicle Register")
    s.window("Main Menu")
    return [picker_shot, entry_shot, tab_shot]


def drive(session):
    s = session
    register, _ = open_new_register(s, ABBREVIATION, DESCRIPTION, NUMBER_TYPED, NUMBER, TITLE)
    prepare_vehicle(register)
    add_driver_to_register(s, register)
    kept = assign_driver(s, register)
    s.stop_everything()
    expect("the drivers register", query(os.path.join(register, "VELDRIVE.DBF"),
                                         "SELECT rtrim(NAMEREF) FROM VELDRIVE WHERE _deleted = 0"), [[DRIVER]])
    return kept


if __name__ == "__main__":
    sys.exit(run(__doc__, WHOLE_RUN_SECONDS, drive,
                 "a driver added in the register, assigned to a vehicle through the picker and listed on its tab"))
