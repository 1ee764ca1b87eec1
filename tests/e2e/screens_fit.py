#!/usr/bin/env python3
"""Every screen fits a 1366x768 laptop screen, typed on the keyboard under Xvfb.

Runs the program on a 1366x768 display and opens, by keys alone, the
screens of the program in their states: the picker (its list, its edit
mode and its question), New Database, the register's making
and upgrade, the Database Selection Menu, the back-up reminder, the main
menu, the Main Vehicle Register over a fleet, both stages of Add Vehicle,
Edit Vehicle, the spell checker, the tabs' entry screens for adding and
for editing, the calendar, the driver picker, the report previews and
their "Save as PDF" file chooser, the photo chooser, Reports and the
summary report, each page of Other Utilities and the screens it opens
(the folder choosers of Back-Up and Restore among them), the on-line
update check while it downloads (from a slow local server) and after,
Find Project, and the messages met on the way.

How a window is checked: the program is started with VELMORA_GEOMETRY_LOG
naming a file, into which it writes, shortly after any window is shown,
moved or resized, every visible window with its frame and client
rectangles and every visible button with its rectangle (Qt's own
geometry, in screen coordinates). For each window the session gives the
keyboard to, the session waits until that file lists the window at the
place and size the X server gives it (xdotool getwindowgeometry), so the
file is known to describe what is on the screen, and then checks that
every listed window, frame included, and every one of its buttons lies
inside the screen, and each button inside its window.

The screenshots of the vehicle register and of the import's matching at
1366x768 are kept.

Usage: screens_fit.py <Velmora.EXE> <folder for the kept screenshots>
Exit status 77 (skipped) when Xvfb, openbox or xdotool is not installed.
"""

import csv
import hashlib
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import time

from session import Failure, ere, execute, open_new_register, run

WHOLE_RUN_SECONDS = 170
WIDTH, HEIGHT = 1366, 768

ABBREVIATION = "FIT1"
DESCRIPTION = "LAPTOP FLEET"
NUMBER_TYPED, NUMBER = "lf 01", "LF_01"
TITLE = "LAPTOP FLEET CARS"

MAKERS = ["MERCEDES-BENZ", "VOLKSWAGEN COMMERCIAL", "VAUXHALL", "LAND ROVER", "FORD"]
MODELS = ["SPRINTER 314 CDI LWB HIGH ROOF", "CRAFTER CR35 TDI", "ASTRA SPORTS TOURER", "DEFENDER 110", "TRANSIT"]
SUPPLIERS = ["NORTHERN FLEET SUPPLIES LTD", "ARNOLD CLARK", "EVANS HALSHAW VANS", "LOCAL GARAGE", "LEX AUTOLEASE"]


class FitChecker:
    """Checks the windows on the screen against the program's geometry log."""

    def __init__(self, session, log_path):
        self.s = session
        self.log_path = log_path
        self.checked = []

    def read_log(self):
        try:
            with open(self.log_path, encoding="utf-8") as log:
                return json.load(log)
        except (OSError, ValueError):
            return None

    def current_entry(self, caption, window):
        """The log, once it lists the window where the X server has it."""
        client, frame = x_geometry(self.s, window)
        log = self.read_log()
        self.last_seen = (client, log and [(e["title"], e["client"]) for e in log["windows"]])
        if log is None:
            return None
        for entry in log["windows"]:
            if entry["title"] == caption and entry["client"] == client:
                return log, frame
        return None

    def check(self, caption, window):
        found = []

        def settled():
            first = self.current_entry(caption, window)
            if first is None:
                return False
            time.sleep(0.3)
            again = self.current_entry(caption, window)
            found[:] = [again]
            return again is not None and again[0]["serial"] == first[0]["serial"] and again[1] == first[1]

        def problems_now():
            log, frame = found[0]
            problems = []
            if not inside(frame, [0, 0, WIDTH, HEIGHT]):
                problems.append('"' + caption + '" frame ' + repr(frame) + " is not inside the screen")
            for entry in log["windows"]:
                problems += window_problems(entry)
            return problems

        self.last_seen = None
        try:
            self.s.wait_for(settled, 'the geometry log to show "' + caption + '" as the X server has it', seconds=10)
        except Failure as failure:
            raise Failure(str(failure) + " (X server, log: " + repr(self.last_seen) + ")")
        # A window placed before the window manager framed it is fitted again
        # once its frame is known, which a busy desktop may delay by seconds.
        deadline = time.monotonic() + 5
        problems = problems_now()
        while problems and time.monotonic() < deadline:
            time.sleep(0.2)
            if settled():
                problems = problems_now()
        if problems:
            shot = self.s.shot("misfit-" + caption.replace(" ", "-").replace("/", "-"))
            raise Failure('with "' + caption + '" on the screen: ' + "; ".join(problems) + " (screen: " + str(shot)
                          + ")")
        self.checked.append(caption)


def xwininfo(s, *arguments):
    result = subprocess.run(["xwininfo", *arguments], env=s.env, capture_output=True, text=True, timeout=10)
    if result.returncode != 0:
        raise Failure("xwininfo " + " ".join(arguments) + ": " + result.stderr.strip())
    return result.stdout


def absolute_rect(info):
    fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    return [int(fields[name].strip()) for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width",
                                                   "Height")]


def x_geometry(s, window):
    """The window's client area and the window manager's frame around it,
    as the X server has them: the frame is the window's ancestor just
    below the root window."""
    client = absolute_rect(xwininfo(s, "-id", window))
    frame_id = window
    while True:
        tree = xwininfo(s, "-tree", "-id", frame_id)
        root = re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1)
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1)
        if parent == root:
            break
        frame_id = parent
    return client, absolute_rect(xwininfo(s, "-id", frame_id))


def inside(rect, outer):
    x, y, w, h = rect
    ox, oy, ow, oh = outer
    return x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def window_problems(entry):
    screen = [0, 0, WIDTH, HEIGHT]
    name = '"' + entry["title"] + '" (' + entry["name"] + ")"
    problems = []
    if not inside(entry["client"], screen):
        problems.append(name + " at " + repr(entry["client"]) + " is not inside the screen")
    for button in entry["buttons"]:
        label = button["text"] or button["tip"] or button["name"] or "a picture button"
        if not inside(button["rect"], screen):
            problems.append(name + ' button "' + label + '" at ' + repr(button["rect"]) + " is off the screen")
        elif not inside(button["rect"], entry["client"]):
            problems.append(name + ' button "' + label + '" at ' + repr(button["rect"]) + " is outside its window")
    return problems


# --- a fleet that fills the register's columns ------------------------------

def prepare_fleet(register, count=40):
    vehicles = []
    for n in range(1, count + 1):
        vehicles.append(
            "(printf('%%10d', %d), printf('%%-10s', 'FLT %03d'), printf('%%-20s', 'WDB9066331S%06d'), "
            "printf('%%-30s', '%s'), printf('%%-30s', '%s'), printf('%%-30s', '%s'), printf('%%-30s', '%s'), "
            "printf('%%-10s', 'DIESEL'), '2021-03-01', date('now', '+%d days'), date('now', '+%d days'), "
            "date('now', '+%d days'), date('now', '+%d days'), %d, %d)"
            % (n, n, 100000 + n, MAKERS[n % 5], MODELS[n % 5], "PANEL VAN" if n % 2 else "ESTATE CAR",
               SUPPLIERS[n % 5], n * 9, n * 7, n * 11, n * 5, 12000 * n, 12000 * n + 10000))
    execute(os.path.join(register, "VELASSET.DBF"),
            "INSERT INTO VELASSET (CODE, REGNO, VIN, MANUFACT, MODEL, CARTYPE, SUPPLIER, POWERTYPE, FIRSTREG, "
            "NEXTMOT, NEXTTAX, NEXTSRV, NEXTINS, MILEAGE, NXTMILEAGE) VALUES " + ", ".join(vehicles) + ";")
    # An event of each kind and a driver on every vehicle, for the edit screens.
    events = ["(printf('%%10d', %d), date('now', '-30 days'), '%s', date('now', '+335 days'), 1000, 0)" % (n, kind)
              for n in range(1, count + 1) for kind in ("MOT", "TAX", "SRV", "INS", "INC")]
    execute(os.path.join(register, "VELEVENT.DBF"),
            "INSERT INTO VELEVENT (ASSETNO, EDATE, ETYPE, RENEWAL, MILEAGE, NXTMILEAGE) VALUES " + ", ".join(events)
            + ";")
    execute(os.path.join(register, "VELDRIVE.DBF"),
            "INSERT INTO VELDRIVE (NAMEREF, LICENCENO) VALUES (printf('%-30s', 'ALEXANDRA PEMBERTON-SMYTHE'), "
            "printf('%-30s', 'PEMBE751120AB9CD'));")
    users = ["(printf('%%10d', %d), printf('%%-30s', 'ALEXANDRA PEMBERTON-SMYTHE'), date('now', '-90 days'))" % n
             for n in range(1, count + 1)]
    execute(os.path.join(register, "VELUSER.DBF"),
            "INSERT INTO VELUSER (ASSETNO, NAMEREF, STARTDT) VALUES " + ", ".join(users) + ";")


# --- a slow update server ---------------------------------------------------

ARCHIVE = os.urandom(300000)


class SlowUpdateServer(http.server.BaseHTTPRequestHandler):
    """Offers a newer version whose archive comes slowly, so the progress
    area is on the screen for a while; its digest is wrong, so nothing is
    installed."""

    def do_GET(self):
        if self.path.endswith("Latest.html"):
            body = ("Product: Velmora\r\nVersion: 9.99\r\nSubVer : Z\r\nSHA-256: " +
                    hashlib.sha256(b"another archive").hexdigest() + "\r\n").encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(ARCHIVE)))
        self.end_headers()
        step = len(ARCHIVE) // 30
        for start in range(0, len(ARCHIVE), step):
            try:
                self.wfile.write(ARCHIVE[start:start + step])
                self.wfile.flush()
            except OSError:
                return
            time.sleep(0.1)

    def log_message(self, *arguments):
        pass


def start_update_server(s):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), SlowUpdateServer)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with open(os.path.join(s.program, "VelmoraUpdate.conf"), "w") as conf:
        conf.write("[General]\nserver=http://127.0.0.1:%d\n" % server.server_address[1])
    return server


# --- the screens, screen by screen ------------------------------------------

def the_vehicle_register(s, register):
    prepare_fleet(register)
    s.keys("shift+Tab", "shift+Tab", "space")  # "Main Vehicle Register"
    s.window("Main Vehicle Register")
    kept = [s.shot("vehicle-register-1366x768")]

    s.keys("alt+a")
    s.window("Add Vehicle")
    s.type("new 1")
    s.keys("alt+m")  # the second stage: the vehicle's details
    s.window("Add Vehicle")
    s.checker.check("Add Vehicle", s.appear("Add Vehicle"))
    kept.append(s.shot("add-vehicle-details"))
    s.keys("Escape")
    s.gone("Add Vehicle")
    s.window("Main Vehicle Register")

    s.keys("alt+f", "Tab", "Tab", "space")  # the vehicle's Edit
    s.window("Edit Vehicle")
    close(s, "Edit Vehicle", "Main Vehicle Register")

    # An unknown word in the comments, then their spell-check button.
    s.keys("alt+f", *["shift+Tab"] * 6)
    s.type("qwertzx")
    s.keys("alt+f", *["shift+Tab"] * 5, "space")
    s.window("Checking Spelling in 'Comments'")
    close(s, "Checking Spelling in 'Comments'", "Main Vehicle Register")

    # The tabs' entry screens, the calendar from a date box, the driver picker.
    for tab, caption in enumerate(["Add MOT", "Add TAX", "Add Driver", "Add Service", "Add Incident",
                                   "Add Insurance"]):
        # Back from the find box to the shown tab's buttons (Delete, Edit,
        # Add): the first tab's Add, or on from the Delete of the tab before
        # to the next tab and its Add.
        if tab == 0:
            s.keys("alt+f", *["shift+Tab"] * 9, "space")
        else:
            s.keys("alt+f", *["shift+Tab"] * 7, "ctrl+Tab", "Tab", "space")
        s.window(caption)
        if caption == "Add Driver":
            s.keys("Tab", "space")  # "..." beside the name
            s.window("Drivers")
            s.keys("Escape")
            s.gone("Drivers")
            s.window(caption)
        else:
            s.keys("F7")  # the first box is the event's date
            s.window("Calendar")
            s.keys("Escape")
            s.gone("Calendar")
            s.window(caption)
        s.keys("Escape")
        s.gone(caption)
        s.window("Main Vehicle Register")
        # The shown tab's Edit, on the vehicle's event or driver.
        s.keys("alt+f", *["shift+Tab"] * 8, "space")
        s.window(caption.replace("Add", "Edit", 1))
        close(s, caption.replace("Add", "Edit", 1), "Main Vehicle Register")

    s.keys("alt+f", "Tab", "Tab", "Tab", "Tab", "space")  # the print button
    s.window("Vehicle Detail Report")
    kept.append(s.shot("vehicle-detail-preview"))
    s.keys("ctrl+s")  # "Save as PDF..."
    s.window("Save as PDF")
    close(s, "Save as PDF", "Vehicle Detail Report")
    s.keys("Escape")
    s.gone("Vehicle Detail Report")
    s.window("Main Vehicle Register")

    s.keys("alt+f", *["shift+Tab"] * 4, "space")  # "Set Photo": the picture chooser
    s.window("Select Logo file")
    s.keys("Escape")
    s.gone("Select Logo file")
    s.window("Main Vehicle Register")

    s.keys("alt+f", "Tab", "Tab", "Tab", "space")  # the vehicle's Delete
    s.window("Delete Vehicle")
    s.keys("alt+n")
    s.gone("Delete Vehicle")
    s.window("Main Vehicle Register")
    s.keys("Escape")
    s.gone("Main Vehicle Register")
    s.window("Main Menu")
    return kept


def close(s, caption, back_to, keys=("Escape",)):
    s.keys(*keys)
    s.gone(caption)
    return s.window(back_to)


def visit(s, key, caption, back_to):
    """Opens a window with a key, checks it (window()) and leaves it with Esc."""
    s.keys(key)
    s.window(caption)
    close(s, caption, back_to)


def recheck(s, caption):
    """Checks a window again after it changed on the screen."""
    s.checker.check(caption, s.appear(caption))


def the_reports(s):
    s.keys("Tab", "space")  # from "Main Vehicle Register" on to "Reports"
    s.window("Reports")
    s.keys("space")  # "Vehicle Summary Report"
    s.window("Vehicle Summary Report")
    s.keys("F7")  # the calendar of the "From" box
    s.window("Calendar")
    close(s, "Calendar", "Vehicle Summary Report")
    close(s, "Vehicle Summary Report", "Reports")
    close(s, "Reports", "Main Menu")


def the_other_utilities(s):
    s.keys("Tab", "space")  # from "Reports" on to "Other Utilities"
    s.window("Other Utilities")
    s.keys("alt+p")
    s.window("Select Default")  # asks whether the default printer is to be used: Return says Yes
    close(s, "Select Default", "Other Utilities", keys=("Return",))
    visit(s, "alt+c", "Change Database Number", "Other Utilities")
    visit(s, "alt+x", "Make Tables", "Other Utilities")
    visit(s, "alt+v", "Move Database", "Other Utilities")
    s.keys("Tab", "Tab", "Tab", "Tab", "Tab", "space")  # from the page tabs on to "Change Project Details"
    s.window("Edit Database Details")
    s.keys("ctrl+Tab")  # its second page
    recheck(s, "Edit Database Details")
    close(s, "Edit Database Details", "Back Up Not Done")  # the register's settings are read again
    close(s, "Back Up Not Done", "Other Utilities", keys=("alt+o",))
    s.keys("alt+d")
    s.window("Drivers")
    visit(s, "alt+a", "Add Driver", "Drivers")
    close(s, "Drivers", "Other Utilities")

    s.keys("alt+i")  # "Import / Export Back-Up & Restore"
    recheck(s, "Other Utilities")
    for key, caption in (("alt+r", "Restore Data"), ("alt+b", "Back-Up Data")):
        s.keys(key)
        s.window(caption)
        s.keys("shift+Tab", "space")  # "..." beside the folder: the folder chooser
        s.window("Path To Export")
        close(s, "Path To Export", caption)
        close(s, caption, "Other Utilities")
    visit(s, "alt+z", "Location of DEZAR Program", "Other Utilities")

    s.keys("ctrl+Tab")  # "System Updates"
    recheck(s, "Other Utilities")
    visit(s, "alt+u", "Location to Check for System Updates", "Other Utilities")
    s.keys("Tab", "space")  # "Check On-line for Updates"
    s.window("Online Update Check")
    s.keys("alt+c")
    s.window("Download Update")
    s.keys("alt+y")
    s.gone("Download Update")
    # While the archive comes, the screen shows its progress area.
    recheck(s, "Online Update Check")
    s.window("Problem")  # the archive's digest is not the one published
    s.shot("online-update-refused")
    close(s, "Problem", "Online Update Check", keys=("Return",))
    close(s, "Online Update Check", "Other Utilities")

    s.keys("alt+m")  # "Import and Export"
    recheck(s, "Other Utilities")
    visit(s, "alt+v", "Export Vehicles", "Other Utilities")  # the chooser of the file to write
    spreadsheet = os.path.join(s.work, "fleet.csv")
    with open(spreadsheet, "w", newline="", encoding="utf-8-sig") as f:
        csv.writer(f, delimiter=";").writerows(
            [["Registration", "Make", "Model", "Power Type", "Vehicle Type", "First Registered", "Comments"]]
            + [["FIT%d ABC" % n, maker, model, "DIESEL", "VAN", "2020-0%d-01" % (n + 1), "line one\nline two"]
               for n, (maker, model) in enumerate(zip(MAKERS, MODELS))])
    s.keys("alt+h")  # "Import Vehicles": the file chooser, its name box focused
    s.window("Select the CSV File to Import")
    s.type(spreadsheet)
    s.keys("Return")
    s.gone("Select the CSV File to Import")
    s.window("Import Vehicles")
    s.keys("Tab", "Tab", "Down", "Down")  # the second column's field: from "(skip)" to MANUFACT
    recheck(s, "Import Vehicles")
    matching = s.shot("import-matching")
    close(s, "Import Vehicles", "Other Utilities")
    close(s, "Other Utilities", "Main Menu")
    return matching


def the_picker_again(s):
    s.keys("shift+Tab", "shift+Tab", "shift+Tab", "space")  # "Switch to an Alternative Database"
    s.window("Pick Database")
    s.keys("alt+e")  # its edit mode
    recheck(s, "Pick Database")
    s.keys("alt+a")  # "Abandon Changes"
    recheck(s, "Pick Database")
    s.keys("alt+d")  # "Delete": asked first
    s.window("Delete DataLocation")
    close(s, "Delete DataLocation", "Pick Database", keys=("alt+n",))
    visit(s, "alt+f", "Find Project", "Pick Database")
    s.keys("Escape")
    s.window("Leave Now")
    s.keys("alt+y")


def body(s):
    if shutil.which("xwininfo") is None:
        raise Failure("xwininfo (x11-utils) is needed to read the window frames (scripts/install-deps.sh test)")
    s.display_size = "%dx%d" % (WIDTH, HEIGHT)
    log_path = os.path.join(s.work, "geometry.json")
    s.env["VELMORA_GEOMETRY_LOG"] = log_path
    s.checker = FitChecker(s, log_path)
    s.on_window = s.checker.check
    server = start_update_server(s)
    try:
        register, _ = open_new_register(s, ABBREVIATION, DESCRIPTION, NUMBER_TYPED, NUMBER, TITLE)
        kept = the_vehicle_register(s, register)
        the_reports(s)
        kept.append(the_other_utilities(s))
        the_picker_again(s)
    except Failure:
        print("Windows checked before the failure: " + ", ".join(s.checker.checked))
        raise
    finally:
        server.shutdown()
    print("Windows checked: " + ", ".join(sorted(set(s.checker.checked))))
    return kept


if __name__ == "__main__":
    sys.exit(run(__doc__, WHOLE_RUN_SECONDS, body, "every screen opened fits on a 1366x768 screen"))
