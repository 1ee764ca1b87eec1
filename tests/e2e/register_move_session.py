#!/usr/bin/env python3
"""A folder register moved to a PostgreSQL server, typed on the keyboard under Xvfb.

Makes a register in a folder with New Database, opens Other Utilities and
its Move Database screen, types the test run's server and a schema of its
own as the place to move to and agrees; the program says where the register
went and ends. psql then finds the register's header in the schema, the old
folder's VELPM names the new place, and the catalogue row points at the
server. Started again, the program opens the register on the server from
the same row, up to its main menu.

Usage: register_move_session.py <Velmora.EXE> <folder for the kept screenshots> <server state file>
The state file is the one the ctest fixture's PostgreSQL server writes (its
socket folder, then its user). Exit status 77 (skipped) when Xvfb, openbox
or xdotool is not installed.
"""

import os
import shutil
import subprocess
import sys

from server_register import Server
from session import WINDOW_SECONDS, Failure, ere, expect, open_new_register, query, run, system_code

WHOLE_RUN_SECONDS = 240

ABBREVIATION = "MOVING"
DESCRIPTION = "MOVING FLEET"
NUMBER_TYPED, NUMBER = "mv 01", "MV_01"
TITLE = "MOVING FLEET VANS"

SCHEMA = "e2e_move_%d" % os.getpid()


def drive_with(server):
    def drive(session):
        s = session
        register, _ = open_new_register(s, ABBREVIATION, DESCRIPTION, NUMBER_TYPED, NUMBER, TITLE)
        s.keys("space")  # the cursor starts on "Other Utilities"
        s.window("Other Utilities")
        s.keys("alt+v")

        # The cursor starts in "Move To".
        s.window("Move Database")
        s.type(server.data_path)
        move_shot = s.shot("move-database-to-a-server")
        s.keys("alt+m")
        s.window("Are You Sure")
        s.keys("alt+y")
        s.window("Quit")
        moved_shot = s.shot("database-moved")
        s.keys("Return")
        try:
            status = s.velmora.wait(timeout=WINDOW_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure("Velmora was still running after the move")
        expect("exit status of Velmora after the move", status, 0)

        header = "SELECT rtrim(projectno), rtrim(projtitle) FROM %s.velpj WHERE NOT _deleted" % SCHEMA
        expect("the register's header on the server", server.rows(header), [[NUMBER, TITLE]])
        moved_to = query(os.path.join(register, "VELPM.DBF"),
                         "SELECT rtrim(COMMENT) FROM VELPM WHERE _deleted = 0 AND DESIGNATOR = '0' AND CODE = 'MV'")
        expect("the new place named in the old register", moved_to, [[server.data_path]])
        expect("the old register's structure", system_code(register, "-1")[0].rstrip(), "99.99")
        catalogue = os.path.join(s.root, "$WorkStation", "VELFiles.DBF")
        expect("the catalogue row", query(catalogue, "SELECT rtrim(DESC), rtrim(PATH) FROM DTAFILES WHERE _deleted = 0"),
               [[DESCRIPTION, server.data_path]])

        # Started again: the same row opens the register on the server.
        s.start_velmora()
        s.window("Pick Database")
        s.keys("alt+s")
        s.window("Select Database")
        s.keys("alt+s")
        s.window("Back Up Not Done")
        s.keys("alt+o")
        s.appear("Velmora Project:" + ere(NUMBER) + " *" + ere(" Name:" + TITLE), pattern=True)
        s.window("Main Menu")
        menu_shot = s.shot("main-menu-of-the-moved-register")
        # The register is held in use on the server while it is open.
        held = ("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid <> pg_backend_pid()")
        s.wait_for(lambda: server.try_rows(held) not in ([], [["0"]]), "the moved register held in use on the server")
        return [move_shot, moved_shot, menu_shot]

    return drive


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("psql") is None:
        print("FAILED: psql is needed to read the register on the server (scripts/install-deps.sh test)")
        return 1
    server = Server(sys.argv.pop(), SCHEMA)
    try:
        return run(__doc__, WHOLE_RUN_SECONDS, drive_with(server),
                   "a folder register moved to a server from Other Utilities, read with psql and opened there")
    finally:
        server.try_rows("DROP SCHEMA IF EXISTS %s CASCADE" % SCHEMA)


if __name__ == "__main__":
    sys.exit(main())
