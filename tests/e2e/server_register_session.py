#!/usr/bin/env python3
"""A register on a PostgreSQL server, typed on the keyboard under Xvfb.

Adds a register with option 2 of New Database, its Data Path typed on the
list as the test run's server and a schema of its own; creates
it (the table make and the structure upgrade run on the server), saves its
number and title (no back-up reminder comes), opens "Main Vehicle Register", adds a vehicle and an MOT
for it. Then it reads the schema with psql: the header, the vehicle, the
MOT and the vehicle's next MOT following it are there, and no folder was
made for the register.

Usage: server_register_session.py <Velmora.EXE> <folder for the kept screenshots> <server state file>
The state file is the one the ctest fixture's PostgreSQL server writes (its
socket folder, then its user). Exit status 77 (skipped) when Xvfb, openbox
or xdotool is not installed.
"""

import datetime
import os
import shutil
import subprocess
import sys

from session import Failure, add_mot_by_keys, add_vehicle_by_keys, expect, run

WHOLE_RUN_SECONDS = 240

DESCRIPTION = "SERVER FLEET"
NUMBER_TYPED, NUMBER = "sf 01", "SF_01"
TITLE = "SERVER FLEET VANS"
REGNO = "SRV 1"
MANUFACTURER, MODEL, POWER_TYPE, VEHICLE_TYPE = "FORD", "TRANSIT", "DIESEL", "VAN"

SCHEMA = "e2e_%d" % os.getpid()


class Server:
    """The test run's server, read with psql."""

    def __init__(self, state_file):
        with open(state_file) as state:
            lines = state.read().split("\n")
        self.folder, self.user = lines[0], lines[1]
        self.data_path = "postgresql:///postgres?host=%s&user=%s&schema=%s" % (self.folder, self.user, SCHEMA)

    def rows(self, sql):
        result = subprocess.run(["psql", "-X", "-A", "-t", "-F", "\t", "-v", "ON_ERROR_STOP=1", "-h", self.folder,
                                 "-U", self.user, "-d", "postgres", "-c", sql],
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise Failure("psql: " + result.stderr.strip())
        return [line.split("\t") for line in result.stdout.splitlines() if line]

    def try_rows(self, sql):
        try:
            return self.rows(sql)
        except Failure:
            return []


def drive_with(server):
    def drive(session):
        s = session
        s.start_display()
        s.start_velmora()

        # New Database, option 2: the row's description and Data Path are
        # typed on the list (option 1 makes folders below the base folder).
        s.window("Pick Database")
        s.keys("alt+a")
        s.window("New Database")
        s.keys("shift+Tab", "Up", "space")  # from the abbreviation to the last option, up to option 2, chosen
        s.shot("new-database-option-2")
        s.keys("alt+t")
        s.gone("New Database")

        s.window("Pick Database")
        s.keys("ctrl+a")
        s.type(DESCRIPTION.lower())
        s.keys("Tab", "ctrl+a")
        s.type(server.data_path)
        s.shot("data-path-of-a-register-on-a-server")
        s.keys("alt+s")  # Save
        catalogue_row = s.shot("register-on-a-server-listed")
        s.keys("alt+s")  # Select Database
        s.window("Data Location")
        s.shot("create-new-database-on-the-server")
        s.keys("alt+o")

        s.window("Updating Database Structure")
        s.keys("alt+u")
        version = ("SELECT rtrim(descrip) FROM %s.velpm WHERE NOT _deleted AND designator = '0' AND code = '-1'"
                   % SCHEMA)
        s.wait_for(lambda: server.try_rows(version) == [["1.01"]], "the structure upgrade to finish")
        s.window("Updating Database Structure")
        s.keys("alt+d")
        s.gone("Updating Database Structure")

        s.window("Select Database")
        s.type(NUMBER_TYPED)
        s.keys("Tab")
        s.type(TITLE.lower())
        s.keys("alt+s")
        header = "SELECT rtrim(projectno), rtrim(projtitle) FROM %s.velpj WHERE NOT _deleted" % SCHEMA
        s.wait_for(lambda: server.try_rows(header) == [[NUMBER, TITLE]], "the register's number to be saved")
        s.window("Select Database")
        s.keys("alt+s")
        # A new register has never been backed up: the reminder comes, as for a folder.
        s.window("Back Up Not Done")
        s.keys("alt+o")
        s.window("Main Menu")
        menu_shot = s.shot("main-menu-of-a-register-on-a-server")

        today = datetime.date.today()
        first_registered = today.replace(year=today.year - 4, day=min(today.day, 28))
        mot_date = today - datetime.timedelta(days=30)
        renewal = mot_date + datetime.timedelta(days=365)

        # "Main Vehicle Register" is two above "Other Utilities", where the cursor starts.
        s.keys("shift+Tab", "shift+Tab", "space")
        s.window("Main Vehicle Register")
        add_vehicle_by_keys(s, REGNO, MANUFACTURER, MODEL, POWER_TYPE, VEHICLE_TYPE, first_registered)

        vehicle = ("SELECT code, rtrim(manufact), rtrim(model), rtrim(powertype), rtrim(cartype), firstreg, nextmot "
                   "FROM %s.velasset WHERE NOT _deleted AND rtrim(regno) = '%s'" % (SCHEMA, REGNO))
        s.wait_for(lambda: server.try_rows(vehicle), "the new vehicle on the server")
        code, manufacturer, model, power, kind, firstreg, nextmot = server.rows(vehicle)[0]
        expect("new vehicle's details", [manufacturer, model, power, kind, firstreg],
               [MANUFACTURER, MODEL, POWER_TYPE, VEHICLE_TYPE, first_registered.isoformat()])
        # The register held no vehicle: the new one becomes current and its
        # next MOT is rolled up to three years after first registration.
        first_mot = first_registered.replace(year=first_registered.year + 3)
        s.wait_for(lambda: server.rows(vehicle)[0][6] == first_mot.isoformat(), "the new vehicle's first MOT")

        # As in a folder register.
        add_mot_by_keys(s, REGNO, mot_date)

        mots = ("SELECT edate, renewal FROM %s.velevent WHERE NOT _deleted AND assetno = '%s' AND etype = 'MOT'"
                % (SCHEMA, code))
        s.wait_for(lambda: server.try_rows(mots), "the MOT on the server")
        expect("the MOT stored", server.rows(mots), [[mot_date.isoformat(), renewal.isoformat()]])
        s.wait_for(lambda: (server.try_rows(vehicle) or [[""] * 7])[0][6] == renewal.isoformat(),
                   "the vehicle's next MOT to follow the MOT's renewal")
        s.window("Main Vehicle Register")
        grid_shot = s.shot("vehicle-register-on-a-server")

        s.keys("Escape")
        s.gone("Main Vehicle Register")
        s.window("Main Menu")
        # No folder was made for the register, named after the URI or not.
        for folder in (s.program, s.root, os.path.join(s.work, "home")):
            for _, names, _ in os.walk(folder):
                expect("a folder named after the server's address in " + folder,
                       [name for name in names if name.startswith("postgresql")], [])
        expect("folders made below the base folder", os.path.exists(s.register_base) and os.listdir(s.register_base)
               or [], [])
        return [catalogue_row, menu_shot, grid_shot]

    return drive


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("psql") is None:
        print("FAILED: psql is needed to read the register on the server (scripts/install-deps.sh test)")
        return 1
    server = Server(sys.argv.pop())
    try:
        return run(__doc__, WHOLE_RUN_SECONDS, drive_with(server),
                   "a register made on a server from New Database; its vehicle and MOT read back with psql")
    finally:
        server.try_rows("DROP SCHEMA IF EXISTS %s CASCADE" % SCHEMA)


if __name__ == "__main__":
    sys.exit(main())
