#!/usr/bin/env python3
"""A user's first session, typed on the keyboard under Xvfb.

Starts Velmora in an empty root and a program folder of its own, adds a
register with option 1 of New Database, creates it, passes the structure
upgrade, saves its number and title, reaches the main menu, changes the
working days, the date order and the warning period in the register's
details, switches register and leaves from the picker. Then it reads the
files left behind and checks that they hold what was typed.

Usage: register_round_trip.py <Velmora.EXE> <folder for the kept screenshots>
Exit status 77 (skipped) when Xvfb, openbox or xdotool is not installed.
"""

import os
import sys

from session import expect, leave_from_picker, open_new_register, query, run, system_code

WHOLE_RUN_SECONDS = 200

NUMBER_TYPED, NUMBER = "nf 01", "NF_01"
ABBREVIATION = "FLEET1"
DESCRIPTION = "NORTH FLEET"
TITLE = "NORTH FLEET VANS"


def read_ini_lines(program):
    with open(os.path.join(program, "Velmora.INI"), "rb") as ini:
        return ini.read().decode("utf-8").split("\r\n")


# --- the session -----------------------------------------------------------

def drive(session):
    s = session
    register, main_menu_shot = open_new_register(s, ABBREVIATION, DESCRIPTION, NUMBER_TYPED, NUMBER, TITLE)
    s.keys("space")  # the cursor starts on "Other Utilities"

    # Other Utilities opens with the cursor on its page captions.
    s.window("Other Utilities")
    s.shot("other-utilities")
    # Select Printer, Change Database No., Pack, Move Database, Change Project Details
    s.keys("Tab", "Tab", "Tab", "Tab", "Tab", "space")

    # Edit Database Details: the cursor starts in the title; then the page
    # caption, the two logo buttons and the day toggles from Sunday.
    s.window("Edit Database Details")
    s.keys(*["Tab"] * 7, "space")  # Wednesday becomes a day off
    s.keys("Tab", "Tab", "Tab", "space")  # Saturday becomes a working day
    days_shot = s.shot("working-days")
    s.keys("ctrl+Tab")  # "Labels & Dates", cursor on the back-up warning box
    s.keys("Tab", "Down")  # US date order
    s.keys("Tab")
    s.type("21")  # warning period
    s.shot("labels-and-dates")
    s.keys("alt+s")
    s.gone("Edit Database Details")

    # The settings are loaded again, with the reminder.
    s.window("Back Up Not Done")
    s.keys("alt+o")
    s.window("Other Utilities")
    s.keys("Escape")
    s.gone("Other Utilities")

    s.window("Main Menu")
    # "Switch to an Alternative Database", above "Main Vehicle Register",
    # "Reports" and "Other Utilities".
    s.keys("shift+Tab", "shift+Tab", "shift+Tab", "space")
    s.gone("Main Menu")

    s.window("Pick Database")
    s.shot("picker-again")
    leave_from_picker(s)
    return register, [main_menu_shot, days_shot]


def check_files(session, register):
    doclocation = os.path.join(session.root, "$WorkStation")
    expect("catalogue container present", os.path.exists(os.path.join(doclocation, "VELFiles.DBC")), True)
    expect("catalogue rows",
           query(os.path.join(doclocation, "VELFiles.DBF"),
                 "SELECT rtrim(DESC), length(DESC), rtrim(PATH), length(PATH) FROM DTAFILES WHERE _deleted = 0"),
           [[DESCRIPTION, "60", register, "250"]])

    expect("register container present", os.path.exists(os.path.join(register, "Velmora.DBC")), True)
    expect("no lock file left", os.path.exists(os.path.join(register, "LOCKED.DCT")), False)
    expect("register header",
           query(os.path.join(register, "VELPJ.DBF"),
                 "SELECT PROJECTNO, rtrim(PROJTITLE) FROM VELPJ WHERE _deleted = 0"),
           [[NUMBER.ljust(10), TITLE]])

    expect("structure version 0/-1", system_code(register, "-1")[0].rstrip(), "1.01")
    expect("non-working days 0/-2", system_code(register, "-2")[0].rstrip(), "SUN,WED,")
    expect("date order 0/DT", system_code(register, "DT")[0].rstrip(), "US")
    expect("warning period 0/-3", system_code(register, "-3")[0].rstrip(), "21".rjust(10))
    expect("warning distance 0/-4", system_code(register, "-4")[0].rstrip(), "1000".rjust(10))
    expect("back-up warning 0/BK", system_code(register, "BK")[1], "1")

    columns = [row[1] for row in query(os.path.join(register, "VELASSET.DBF"), "PRAGMA table_info(VELASSET)")]
    for field in ("MILEAGE", "NXTMILEAGE", "MNRSRVMNTH", "MJRSRVMNTH", "MNRSRVDIST", "MJRSRVDIST"):
        expect("upgraded field VELASSET." + field, field in columns, True)

    ini = read_ini_lines(session.program)
    expect("INI base folder (line 7)", ini[6], os.path.join(session.program, "VELDATA") + "/")
    expect("INI register last picked (line 10)", ini[9].rstrip(), DESCRIPTION)


def session_body(session):
    register, kept = drive(session)
    session.stop_everything()
    check_files(session, register)
    return kept


if __name__ == "__main__":
    sys.exit(run(__doc__, WHOLE_RUN_SECONDS, session_body,
                 "register " + NUMBER + " created, its details changed and the files hold them"))
