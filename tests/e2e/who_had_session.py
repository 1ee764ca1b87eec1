#!/usr/bin/env python3
"""Who had the vehicle, typed on the keyboard under Xvfb.

Creates a register with a vehicle, two drivers and their assignments
beforehand (two of them covering the day asked), among 20,000 other
vehicles and their assignments, on a screen of 1366x768. From the main menu it
opens "Who Had the Vehicle", types the registration in small letters
without its blank and the date, finds the drivers and previews the
statement; then, from the Main Vehicle Register, "Who Had It" opens the
same screen on the current vehicle. The screenshots of the answers and of
the statement are kept.

Usage: who_had_session.py <Velmora.EXE> <folder for the kept screenshots>
Exit status 77 (skipped) when Xvfb, openbox or xdotool is not installed.
"""

import os
import shutil
import sys

from session import Failure, execute, open_new_register, run, save_preview_as_pdf

WHOLE_RUN_SECONDS = 240

ABBREVIATION = "WHO1"
DESCRIPTION = "NOTICED FLEET"
NUMBER_TYPED, NUMBER = "wh 01", "WH_01"
TITLE = "NOTICED FLEET CARS"

REGNO, REGNO_TYPED = "AB12 CDE", "ab12cde"
DAY_TYPED = "10/03/2026"


def prepare(register):
    execute(os.path.join(register, "VELASSET.DBF"),
            "INSERT INTO VELASSET (CODE, REGNO, MANUFACT, MODEL) VALUES "
            "(printf('%%10d', 1), printf('%%-10s', '%s'), printf('%%-30s', 'FORD'), printf('%%-30s', 'TRANSIT')), "
            "(printf('%%10d', 2), printf('%%-10s', 'XY34 ZZZ'), printf('%%-30s', 'VAUXHALL'), "
            "printf('%%-30s', 'VIVARO'));" % REGNO)
    execute(os.path.join(register, "VELDRIVE.DBF"),
            "INSERT INTO VELDRIVE (NAMEREF, LICENCENO) VALUES "
            "(printf('%-30s', 'ALICE SMITH'), printf('%-30s', 'SMITH802155AJ9IJ')), "
            "(printf('%-30s', 'BOB JONES'), printf('%-30s', 'JONES711239BB1CD'));")
    # A register of real size around them: 20,000 more vehicles, each with
    # two assignments of drivers not in the drivers register.
    execute(os.path.join(register, "VELASSET.DBF"),
            "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 20002) "
            "INSERT INTO VELASSET (CODE, REGNO, MANUFACT, MODEL) SELECT printf('%10d', i), "
            "printf('%-10s', 'FL' || i), printf('%-30s', 'FORD'), printf('%-30s', 'FOCUS') FROM n;")
    execute(os.path.join(register, "VELUSER.DBF"),
            "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 40004) "
            "INSERT INTO VELUSER (ASSETNO, NAMEREF, STARTDT, ENDDT) SELECT printf('%10d', 3 + i / 2), "
            "printf('%-30s', 'DRIVER ' || (i % 5000)), CASE WHEN i % 2 = 0 THEN '2024-01-01' ELSE '2025-07-01' END, "
            "CASE WHEN i % 2 = 0 THEN '2025-06-30' ELSE '' END FROM n;")
    execute(os.path.join(register, "VELUSER.DBF"),
            "INSERT INTO VELUSER (ASSETNO, NAMEREF, STARTDT, ENDDT) VALUES "
            "(printf('%10d', 1), printf('%-30s', 'ALICE SMITH'), '2026-01-01', ''), "
            "(printf('%10d', 1), printf('%-30s', 'BOB JONES'), '2026-03-01', '2026-03-10'), "
            "(printf('%10d', 2), printf('%-30s', 'BOB JONES'), '2026-03-11', ''), "
            "(printf('%10d', 2), printf('%-30s', 'ALICE SMITH'), '2025-01-01', '2025-12-31');")


def from_the_main_menu(s):
    kept = []
    s.window("Main Menu")
    s.keys("Tab", "Tab", "Tab", "space")  # from "Other Utilities" past "Renewals Due" and "Overview"
    s.window("Who Had the Vehicle")
    s.type(REGNO_TYPED)
    s.keys("Tab")
    s.type(DAY_TYPED)
    s.keys("Return")  # Find
    kept.append(s.shot("who-had-two-drivers"))
    s.keys("alt+p")
    s.window("Driver of a Vehicle on a Date")
    kept.append(s.shot("who-had-statement"))
    _, pages = save_preview_as_pdf(s, "Driver of a Vehicle on a Date", "who-had-statement")
    if shutil.which("pdftoppm") is not None and len(pages) != 1:
        raise Failure("the statement has %d pages, not one" % len(pages))
    kept.extend(pages)
    s.keys("Escape")
    s.gone("Driver of a Vehicle on a Date")
    s.window("Who Had the Vehicle")
    s.keys("Escape")
    s.gone("Who Had the Vehicle")
    return kept


def from_the_vehicle_register(s):
    s.window("Main Menu")
    # The cursor is back on "Who Had the Vehicle"; "Main Vehicle Register"
    # is five buttons above it.
    s.keys(*["shift+Tab"] * 5, "space")
    s.window("Main Vehicle Register")
    s.keys("alt+w")
    s.window("Who Had the Vehicle")
    s.keys("alt+d")
    s.type(DAY_TYPED)
    s.keys("Return")  # Find
    shot = s.shot("who-had-from-the-vehicle-register")
    s.keys("Escape")
    s.gone("Who Had the Vehicle")
    s.window("Main Vehicle Register")
    s.keys("Escape")
    s.gone("Main Vehicle Register")
    s.window("Main Menu")
    return shot


def drive(session):
    register, _ = open_new_register(session, ABBREVIATION, DESCRIPTION, NUMBER_TYPED, NUMBER, TITLE)
    prepare(register)
    kept = from_the_main_menu(session)
    kept.append(from_the_vehicle_register(session))
    return kept


if __name__ == "__main__":
    sys.exit(run(__doc__, WHOLE_RUN_SECONDS, drive,
                 "the drivers of a day found from the menu and from the vehicle register, the statement previewed"))
