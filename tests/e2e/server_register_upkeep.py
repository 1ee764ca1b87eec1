#!/usr/bin/env python3
"""The upkeep of a register on a PostgreSQL server, typed on the keyboard under Xvfb.

Makes a register on the test run's server from New Database and puts two
vehicles, one of them deleted, and their events in its schema with psql.
Then, at 1366x768, in Other Utilities: Change Database No. (every row that
carries the number takes the new one), Pack and Reindex (the deleted rows
are gone, the others and the indexes stay), Back-Up (the archive is made in
the chosen folder and holds the schema's rows; the back-up date is stored)
and Restore into the same register after psql changed it (the rows are
those of the archive again). Each of the three but Back-Up ends the
program, which is started again on the same register. Then Move Database
into a folder (the folder holds the schema's rows, the schema and the
catalogue name the folder) and the program opens the register there; at
the end it switches back to the catalogue, opens Find Project, and leaves.

Usage: server_register_upkeep.py <Velmora.EXE> <folder for the kept screenshots> <server state file>
Exit status 77 (skipped) when Xvfb, openbox or xdotool is not installed.
"""

import datetime
import os
import subprocess
import sys
import zipfile

from server_register import main, open_server_register
from session import WINDOW_SECONDS, Failure, expect, leave_from_picker, query

WHOLE_RUN_SECONDS = 270

DESCRIPTION = "UPKEEP FLEET"
NUMBER_TYPED, NUMBER = "uk 01", "UK_01"
NEW_NUMBER_TYPED, NEW_NUMBER = "uk02", "UK02"
TITLE = "UPKEEP FLEET LORRIES"

VEHICLES = "SELECT trim(code), rtrim(regno), rtrim(model), firstreg FROM velasset WHERE NOT _deleted ORDER BY code"
EVENTS = ("SELECT trim(assetno), etype, edate, renewal, mileage FROM velevent WHERE NOT _deleted "
          "ORDER BY assetno, edate")


def prepare(server):
    server.execute(
        "INSERT INTO velasset (code, regno, manufact, model, firstreg) VALUES "
        "(lpad('1', 10), rpad('UK1 LRY', 10), rpad('DAF', 30), rpad('XF', 30), '2019-05-01'), "
        "(lpad('2', 10), rpad('UK2 LRY', 10), rpad('SCANIA', 30), rpad('R450', 30), '2018-02-01')")
    server.execute("INSERT INTO velevent (assetno, edate, etype, renewal, mileage) VALUES "
                   "(lpad('1', 10), '2025-04-01', 'MOT', '2026-04-01', 210000), "
                   "(lpad('2', 10), '2025-02-01', 'MOT', '2026-02-01', 330000)")
    # The second vehicle and its event are deleted: a pack takes them away.
    server.execute("UPDATE velasset SET _deleted = true WHERE code = lpad('2', 10)")
    server.execute("UPDATE velevent SET _deleted = true WHERE assetno = lpad('2', 10)")


def numbered_columns(server):
    """The tables of the register whose rows carry its number."""
    return [row[0] for row in server.rows(
        "SELECT table_name FROM information_schema.columns WHERE table_schema = current_schema() "
        "AND column_name = 'projectno' ORDER BY table_name")]


def ended(s):
    """Says Ok to the message that the program has to be started again, and waits until it has ended."""
    s.window("Quit")
    s.keys("Return")
    try:
        status = s.velmora.wait(timeout=WINDOW_SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure("Velmora was still running after its Quit message")
    expect("exit status of Velmora", status, 0)
    s.velmora = None


def reopen(s, number):
    """Starts the program again on the register the catalogue last picked, up to Other Utilities."""
    s.start_velmora()
    s.window("Pick Database")
    s.keys("alt+s")  # Select Database
    s.window("Select Database")
    s.keys("alt+s")
    # Until its first back-up the register's reminder comes before the menu.
    s.wait_for(lambda: s.find_window("Main Menu") or s.find_window("Back Up Not Done"), "the main menu")
    if s.find_window("Back Up Not Done"):
        s.window("Back Up Not Done")
        s.keys("alt+o")
    s.window("Main Menu")
    s.appear("Velmora Project:" + number + ".*", pattern=True)
    s.keys("space")  # the cursor starts on "Other Utilities"
    s.window("Other Utilities")


def change_number(s, server):
    s.keys("alt+c")
    s.window("Change Database Number")
    s.keys("ctrl+a")
    s.type(NEW_NUMBER_TYPED)
    shot = s.shot("change-number-on-a-server")
    s.keys("alt+c")
    s.window("Are You Sure")
    s.keys("alt+y")
    ended(s)
    tables = numbered_columns(server)
    expect("the header among the tables that carry the number", "velpj" in tables, True)
    for table in tables:
        expect("the numbers in " + table,
               server.rows("SELECT DISTINCT rtrim(projectno) FROM %s WHERE NOT _deleted "
                           "AND projectno IS NOT NULL AND projectno <> ''" % table),
               [[NEW_NUMBER]] if table == "velpj" or server.rows("SELECT 1 FROM %s WHERE NOT _deleted AND "
                                                                   "projectno IS NOT NULL AND projectno <> '' "
                                                                   "LIMIT 1" % table) else [])
    return shot


def pack(s, server):
    vehicles, events = server.rows(VEHICLES), server.rows(EVENTS)
    indexes = server.rows("SELECT tablename, indexname FROM pg_indexes WHERE schemaname = current_schema() "
                          "ORDER BY 1, 2")
    s.keys("alt+x")
    s.window("Make Tables")
    s.keys("Return")  # "Do It!"
    ended(s)
    expect("deleted rows after the pack",
           server.rows("SELECT (SELECT count(*) FROM velasset WHERE _deleted) + "
                       "(SELECT count(*) FROM velevent WHERE _deleted)"), [["0"]])
    expect("the vehicles after the pack", server.rows(VEHICLES), vehicles)
    expect("the events after the pack", server.rows(EVENTS), events)
    expect("the indexes after the pack",
           server.rows("SELECT tablename, indexname FROM pg_indexes WHERE schemaname = current_schema() "
                       "ORDER BY 1, 2"), indexes)


def archive_rows(s, archive, table, sql):
    """The rows of one table file of the archive, read with sqlite3."""
    folder = os.path.join(s.work, "unpacked")
    with zipfile.ZipFile(archive) as zipped:
        names = [name for name in zipped.namelist() if os.path.basename(name).upper() == table + ".DBF"]
        if len(names) != 1:
            raise Failure("the archive's table file for " + table + ": found " + repr(zipped.namelist()))
        path = zipped.extract(names[0], folder)
    return query(path, sql)


def back_up(s, server, folder):
    s.keys("alt+i")  # "Import / Export Back-Up & Restore"
    s.keys("alt+b")
    s.window("Back-Up Data")
    s.keys("shift+Tab", "space")  # "..." beside the folder: the folder chooser
    s.window("Path To Export")
    s.keys("ctrl+a")
    s.type(folder)
    s.keys("Return")
    s.gone("Path To Export")
    s.window("Back-Up Data")
    chosen = s.shot("back-up-folder-chosen")
    s.keys("space")  # a folder chosen, the cursor is on "Back-Up Data"
    archive = os.path.join(folder, NEW_NUMBER + "(Velmora).ZIP")
    s.wait_for(lambda: os.path.isfile(archive), "the archive in " + folder, seconds=60)
    server.wait_rows(s, "SELECT rtrim(descrip) FROM velpm WHERE NOT _deleted AND designator = '0' AND code = 'BK'",
                     [[datetime.date.today().strftime("%d/%m/%Y")]], "the back-up date on the server")
    expect("the archive's vehicles",
           archive_rows(s, archive, "VELASSET", "SELECT trim(CODE), rtrim(REGNO), rtrim(MODEL), FIRSTREG FROM "
                                                "VELASSET WHERE _deleted = 0 ORDER BY CODE"), server.rows(VEHICLES))
    expect("the archive's events",
           archive_rows(s, archive, "VELEVENT", "SELECT trim(ASSETNO), ETYPE, EDATE, RENEWAL, MILEAGE FROM "
                                                "VELEVENT WHERE _deleted = 0 ORDER BY ASSETNO, EDATE"),
           server.rows(EVENTS))
    s.keys("Escape")
    s.gone("Back-Up Data")
    s.window("Other Utilities")
    return chosen


def restore(s, server):
    vehicles, events = server.rows(VEHICLES), server.rows(EVENTS)
    # Changed on the server after the back-up: the restore puts back the archive's rows.
    server.execute("UPDATE velasset SET model = rpad('CHANGED', 30)")
    server.execute("INSERT INTO velevent (assetno, edate, etype, renewal, mileage) VALUES "
                   "(lpad('1', 10), '2025-10-01', 'TAX', '2026-10-01', 220000)")
    s.keys("alt+r")
    s.window("Restore Data")  # the folder of the back-up is proposed; the cursor is on "Restore Data"
    shot = s.shot("restore-of-a-server-register")
    s.keys("space")
    s.window("Are You Sure")
    s.keys("alt+y")
    ended(s)
    expect("the vehicles restored", server.rows(VEHICLES), vehicles)
    expect("the events restored", server.rows(EVENTS), events)
    return shot


def move_to_folder(s, server, folder):
    """Move Database from the server into a folder: the folder holds the schema's rows, the schema names the folder
    as the register's new place, and the catalogue's row points at the folder."""
    vehicles, events = server.rows(VEHICLES), server.rows(EVENTS)
    s.keys("alt+v")
    s.window("Move Database")  # the cursor starts in "Move To"
    s.type(folder)
    shot = s.shot("move-database-from-a-server")
    s.keys("alt+m")
    s.window("Are You Sure")
    s.keys("alt+y")
    ended(s)
    expect("the vehicles in the folder",
           query(os.path.join(folder, "VELASSET.DBF"), "SELECT trim(CODE), rtrim(REGNO), rtrim(MODEL), FIRSTREG FROM "
                                                        "VELASSET WHERE _deleted = 0 ORDER BY CODE"), vehicles)
    expect("the events in the folder",
           query(os.path.join(folder, "VELEVENT.DBF"), "SELECT trim(ASSETNO), ETYPE, EDATE, RENEWAL, MILEAGE FROM "
                                                        "VELEVENT WHERE _deleted = 0 ORDER BY ASSETNO, EDATE"), events)
    expect("the new place named on the server",
           server.rows("SELECT rtrim(comment) FROM velpm WHERE NOT _deleted AND designator = '0' AND code = 'MV'"),
           [[folder]])
    expect("the catalogue row",
           query(os.path.join(s.root, "$WorkStation", "VELFiles.DBF"),
                 "SELECT rtrim(DESC), rtrim(PATH) FROM DTAFILES WHERE _deleted = 0"), [[DESCRIPTION, folder]])
    return shot


def drive_with(server):
    def drive(s):
        folder = os.path.join(s.work, "back-ups")
        os.makedirs(folder)
        _, menu_shot = open_server_register(s, server, DESCRIPTION, NUMBER_TYPED, NUMBER, TITLE)
        prepare(server)
        s.keys("space")  # the cursor starts on "Other Utilities"
        s.window("Other Utilities")
        kept = [menu_shot, change_number(s, server)]
        reopen(s, NEW_NUMBER)
        pack(s, server)
        reopen(s, NEW_NUMBER)
        kept.append(back_up(s, server, folder))
        kept.append(restore(s, server))
        reopen(s, NEW_NUMBER)
        kept.append(move_to_folder(s, server, os.path.join(s.work, "moved") + "/"))
        reopen(s, NEW_NUMBER)  # now from its folder
        s.keys("Escape")
        s.gone("Other Utilities")
        s.window("Main Menu")
        # "Switch to an Alternative Database", above "Main Vehicle Register",
        # "Reports" and "Other Utilities": back to the catalogue, which lists
        # the register's row, and out of the program from there.
        s.keys("shift+Tab", "shift+Tab", "shift+Tab", "space")
        s.gone("Main Menu")
        s.window("Pick Database")
        kept.append(s.shot("picker-after-a-server-register"))
        s.keys("alt+f")
        s.window("Find Project")
        s.keys("Escape")
        s.gone("Find Project")
        leave_from_picker(s)
        return kept

    return drive


if __name__ == "__main__":
    sys.exit(main(__doc__, WHOLE_RUN_SECONDS, drive_with,
                  "Change Database No., Pack and Reindex, Back-Up and Restore on a server register, checked with psql; "
                  "Move Database into a folder; back to the catalogue and Find Project"))
