"""What the keyboard-driven sessions on a server register share: the test
run's PostgreSQL server read with psql, a register made on it from New
Database, and the start and cleanup of such a session.
"""

import os
import shutil
import struct
import subprocess
import sys
import zlib

from session import Failure, expect, run, try_query


class Server:
    """The test run's server, read with psql, and the schema of one register on it."""

    def __init__(self, state_file, schema):
        with open(state_file) as state:
            lines = state.read().split("\n")
        self.folder, self.user = lines[0], lines[1]
        self.schema = schema
        self.data_path = "postgresql:///postgres?host=%s&user=%s&schema=%s" % (self.folder, self.user, schema)

    def rows(self, sql):
        """The rows of a statement, its tables named without their schema."""
        result = subprocess.run(["psql", "-X", "-A", "-t", "-F", "\t", "-v", "ON_ERROR_STOP=1", "-h", self.folder,
                                 "-U", self.user, "-d", "postgres", "-c",
                                 "SET search_path TO %s; %s" % (self.schema, sql)],
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise Failure("psql: " + result.stderr.strip())
        return [line.split("\t") for line in result.stdout.splitlines() if line and line != "SET"]

    def try_rows(self, sql):
        try:
            return self.rows(sql)
        except Failure:
            return []

    def execute(self, sql):
        self.rows(sql)

    def wait_rows(self, s, sql, expected, what):
        """Waits until the statement gives the expected rows, and says what it gave when it does not."""
        seen = []
        try:
            s.wait_for(lambda: seen.append(self.try_rows(sql)) or seen[-1] == expected, what)
        except Failure as failure:
            raise Failure(str(failure) + ": expected " + repr(expected) + ", found " + repr(seen[-1:]))

    def drop(self):
        self.try_rows("DROP SCHEMA IF EXISTS %s CASCADE" % self.schema)


def open_server_register(s, server, description, number_typed, number, title):
    """From the start of the program to the main menu of a new register on the server.

    New Database option 2: the row's description and Data Path (the server
    and the register's schema) are typed on the list; creating it runs the
    table make and the structure upgrade on the server; then the register's
    number and title. A new register has never been backed up: the
    reminder comes, as for a folder. Gives the screenshots of the listed row
    and of the main menu.
    """
    s.start_display()
    s.start_velmora()

    s.window("Pick Database")
    s.keys("alt+a")
    s.window("New Database")
    s.keys("shift+Tab", "Up", "space")  # from the abbreviation to the last option, up to option 2, chosen
    s.keys("alt+t")
    s.gone("New Database")

    s.window("Pick Database")
    catalogue = os.path.join(s.root, "$WorkStation", "VELFiles.DBF")
    row = "SELECT rtrim(DESC), rtrim(PATH) FROM DTAFILES WHERE _deleted = 0"
    wanted = [[description, server.data_path]]
    for attempt in range(2):
        s.keys("ctrl+a")
        s.type(description.lower())
        s.keys("Tab", "ctrl+a")
        s.type(server.data_path)
        s.keys("alt+s")  # Save
        saved = []
        try:
            s.wait_for(lambda: saved.append(try_query(catalogue, row)) or saved[-1] == wanted, "the row saved")
            break
        except Failure:
            # Under load a key typed as the picker takes the keyboard back
            # from New Database now and then reaches the list instead of
            # the row: the row is edited again, its box focused by Edit.
            if attempt == 1:
                raise Failure("the catalogue's row: expected " + repr(wanted) + ", found " + repr(saved[-1:]))
            s.window("Pick Database")
            s.keys("alt+e")
    catalogue_row = s.shot("register-on-a-server-listed")
    s.keys("alt+s")  # Select Database
    s.window("Data Location")
    s.keys("alt+o")

    s.window("Updating Database Structure")
    s.keys("alt+u")
    server.wait_rows(s, "SELECT rtrim(descrip) FROM velpm WHERE NOT _deleted AND designator = '0' AND code = '-1'",
                     [["1.01"]], "the structure upgrade to finish")
    s.window("Updating Database Structure")
    s.keys("alt+d")
    s.gone("Updating Database Structure")

    s.window("Select Database")
    s.type(number_typed)
    s.keys("Tab")
    s.type(title.lower())
    s.keys("alt+s")
    server.wait_rows(s, "SELECT rtrim(projectno), rtrim(projtitle) FROM velpj WHERE NOT _deleted",
                     [[number, title]], "the register's number to be saved")
    s.window("Select Database")
    s.keys("alt+s")
    s.window("Back Up Not Done")
    s.keys("alt+o")
    s.window("Main Menu")
    return catalogue_row, s.shot("main-menu-of-a-register-on-a-server")


def no_register_folder(s):
    """No folder was made for a register on a server, named after its URI or not."""
    for folder in (s.program, s.root, os.path.join(s.work, "home")):
        for _, names, _ in os.walk(folder):
            expect("a folder named after the server's address in " + folder,
                   [name for name in names if name.startswith("postgresql")], [])
    expect("folders made below the base folder",
           os.path.exists(s.register_base) and os.listdir(s.register_base) or [], [])


def write_logo(path, width=48, height=16):
    """A small picture: a PNG of red and white stripes."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    lines = b"".join(b"\0" + b"".join(b"\xff\0\0" if (x // 8) % 2 else b"\xff\xff\xff" for x in range(width))
                     for _ in range(height))
    with open(path, "wb") as picture:
        picture.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                      + chunk(b"IDAT", zlib.compress(lines)) + chunk(b"IEND", b""))
    return path


def main(doc, whole_run_seconds, drive_with, passed_text):
    """Runs a session on a register of its own schema on the server named by
    the state file, the last argument, and drops the schema after it."""
    if len(sys.argv) != 4:
        print(doc, file=sys.stderr)
        return 2
    if shutil.which("psql") is None:
        print("FAILED: psql is needed to read the register on the server (scripts/install-deps.sh test)")
        return 1
    name = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    server = Server(sys.argv.pop(), "e2e_%s_%d" % (name, os.getpid()))
    try:
        return run(doc, whole_run_seconds, drive_with(server), passed_text)
    finally:
        server.drop()
