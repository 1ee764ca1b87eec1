"""What the keyboard-driven sessions share: an Xvfb display with openbox,
Velmora started from a copy of its own in a fresh root, windows waited for
by caption, keys typed with xdotool, screenshots, the files left behind read
with the sqlite3 shell, and the whole run kept within time and cleaned up.
"""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
WINDOW_SECONDS = 30


class Failure(Exception):
    pass


class TimeUp(Exception):
    pass


def die_with_parent():
    """Children end with this script, even when it is killed outright."""
    pr_set_pdeathsig = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(pr_set_pdeathsig, signal.SIGTERM)


def ere(text):
    """text as a POSIX extended regular expression that matches it literally."""
    return re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", text)


class Session:
    def __init__(self, exe, work):
        self.exe = exe
        self.work = work
        self.program = os.path.join(work, "program")
        self.root = os.path.join(work, "root")
        self.shots = os.path.join(work, "screenshots")
        for folder in (self.program, self.root, self.shots, os.path.join(work, "home"), os.path.join(work, "run")):
            os.makedirs(folder)
        os.chmod(os.path.join(work, "run"), 0o700)
        # The program writes its INI file, DEFAULTS and new registers beside
        # itself: it runs from a copy, so the build folder stays as it is.
        shutil.copy2(exe, os.path.join(self.program, "Velmora.EXE"))
        self.env = dict(os.environ)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.update(HOME=os.path.join(work, "home"), XDG_RUNTIME_DIR=os.path.join(work, "run"),
                        VELMORA_ROOT=self.root)
        # The folder New Database proposes registers in.
        self.register_base = os.path.join(self.program, "VELDATA")
        self.processes = []
        self.velmora = None
        self.shot_count = 0
        # Called with (caption, window) for every window the session gives
        # the keyboard to (window()); a session that checks each screen sets it.
        self.on_window = None
        # A laptop's screen: every screen must fit on it.
        self.display_size = "1366x768"

    # --- processes -------------------------------------------------------

    def start(self, command, **options):
        with open(os.path.join(self.work, os.path.basename(command[0]) + ".log"), "ab") as log:
            process = subprocess.Popen(command, env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                       preexec_fn=die_with_parent, **options)
        self.processes.append(process)
        return process

    def start_display(self):
        # Sessions of parallel test runs start their displays at once: an
        # attempt whose window manager cannot use the display Xvfb gave is
        # given up and made again on another.
        for attempt in range(3):
            started = len(self.processes)
            try:
                self.start_display_once()
                return
            except Failure:
                for process in self.processes[started:]:
                    process.kill()
                    process.wait()
                del self.processes[started:]
                if attempt == 2:
                    raise

    def start_display_once(self):
        read_end, write_end = os.pipe()
        xvfb = self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.display_size + "x24", "-nolisten", "tcp"],
                          pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end, "rb") as display:
            number = display.readline().strip()
        if not number or xvfb.poll() is not None:
            raise Failure("Xvfb did not start (see Xvfb.log)")
        self.env["DISPLAY"] = ":" + number.decode()
        openbox = self.start(["openbox"])

        # The window manager is ready once it publishes the current desktop
        # (without one xdotool still prints a desktop, but fails).
        def managed():
            if openbox.poll() is not None or xvfb.poll() is not None:
                raise Failure("openbox or Xvfb ended on display " + self.env["DISPLAY"] + " (see their logs)")
            return self.xdo("get_desktop", check=False, timeout=5).returncode == 0

        self.wait_for(managed, "openbox to manage the display", seconds=30)

    def start_velmora(self, program=None):
        self.velmora = self.start([program or os.path.join(self.program, "Velmora.EXE")], cwd=self.work)

    def stop_everything(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    # --- the display -----------------------------------------------------

    def xdo(self, *arguments, check=True, timeout=10):
        try:
            result = subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True,
                                    timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("xdotool " + " ".join(arguments) + " did not answer within " + str(timeout) + " s")
        if check and result.returncode != 0:
            raise Failure("xdotool " + " ".join(arguments) + " failed: " + result.stderr.strip())
        return result

    def wait_for(self, condition, what, seconds=WINDOW_SECONDS):
        deadline = time.monotonic() + seconds
        while not condition():
            if self.velmora is not None and self.velmora.poll() is not None:
                raise Failure("Velmora ended (status " + str(self.velmora.returncode) + ") while waiting for " + what)
            if time.monotonic() > deadline:
                raise Failure("waited " + str(seconds) + " s for " + what)
            time.sleep(0.05)

    def visible_windows(self):
        result = self.xdo("search", "--onlyvisible", "--name", ".", check=False)
        names = []
        for window in result.stdout.split():
            name = self.xdo("getwindowname", window, check=False).stdout.strip()
            if name:
                names.append(name)
        return names

    def find_window(self, caption_pattern):
        result = self.xdo("search", "--onlyvisible", "--name", "^" + caption_pattern + "$", check=False)
        windows = result.stdout.split()
        return windows[0] if windows else None

    def appear(self, caption, pattern=False):
        """Waits for a visible window with this caption (or caption pattern)."""
        wanted = caption if pattern else ere(caption)
        found = []
        self.wait_for(lambda: found.append(self.find_window(wanted)) or found[-1], 'the window "' + caption + '"')
        return found[-1]

    def another(self, caption, known):
        """Waits for a second visible window with the caption of a known one
        (a report's preview over the screen of that name), gives it the
        keyboard and gives it."""
        found = []

        def shown():
            result = self.xdo("search", "--onlyvisible", "--name", "^" + ere(caption) + "$", check=False)
            found[:] = [window for window in result.stdout.split() if window != known]
            return found

        self.wait_for(shown, 'a second window "' + caption + '"')
        self.focus_on(found[0], caption)
        return found[0]

    def focus_on(self, window, caption):
        self.wait_for(lambda: self.xdo("getwindowfocus", check=False).stdout.strip() == window,
                      'the keyboard focus in "' + caption + '"')

    def window(self, caption):
        """Waits for the window with this caption and gives it the keyboard."""
        window = self.appear(caption)
        self.xdo("windowactivate", "--sync", window, timeout=WINDOW_SECONDS)
        self.wait_for(lambda: self.xdo("getwindowfocus", check=False).stdout.strip() == window,
                      'the keyboard focus in "' + caption + '"')
        if self.on_window is not None:
            self.on_window(caption, window)
        return window

    def gone(self, caption):
        self.wait_for(lambda: self.find_window(ere(caption)) is None, 'the window "' + caption + '" to close')

    def keys(self, *names):
        self.xdo("key", "--delay", "40", *names)

    def type(self, text):
        self.xdo("type", "--delay", "40", text)

    def shot(self, name):
        if shutil.which("import") is None:
            return None
        self.shot_count += 1
        path = os.path.join(self.shots, "%02d-%s.png" % (self.shot_count, name))
        subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True, timeout=30)
        return path


    def geometry(self, window):
        """The window's X, Y, WIDTH and HEIGHT on the screen."""
        fields = dict(line.split("=", 1) for line in
                      self.xdo("getwindowgeometry", "--shell", window).stdout.split() if "=" in line)
        return int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"])

    def window_pixels(self, window, name):
        """A screenshot of the whole display and the pixels of one window in it.

        Gives (path, width, height, rows), rows being lists of (r, g, b).
        """
        path = self.shot(name)
        if path is None:
            raise Failure("ImageMagick's import is needed to look at the screen (scripts/install-deps.sh test)")
        x, y, width, height = self.geometry(window)
        ppm = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
                              "-depth", "8", "ppm:-"], capture_output=True, timeout=30)
        if ppm.returncode != 0:
            raise Failure("convert " + path + ": " + ppm.stderr.decode(errors="replace").strip())
        fields = ppm.stdout.split(maxsplit=4)
        if fields[0] != b"P6":
            raise Failure("convert gave no binary PPM for " + path)
        width, height, data = int(fields[1]), int(fields[2]), fields[4]
        rows = [[tuple(data[(line * width + column) * 3:(line * width + column) * 3 + 3]) for column in range(width)]
                for line in range(height)]
        return path, width, height, rows


# --- reading the files left behind -----------------------------------------

def query(table_file, sql):
    result = subprocess.run(["sqlite3", "-readonly", "-separator", "\t", table_file, sql], capture_output=True,
                            text=True, timeout=30)
    if result.returncode != 0:
        raise Failure("sqlite3 " + table_file + ": " + result.stderr.strip())
    return [line.split("\t") for line in result.stdout.splitlines()]


def try_query(table_file, sql):
    """The rows, or None while the program holds the file locked."""
    try:
        return query(table_file, sql) if os.path.exists(table_file) else None
    except Failure:
        return None


def execute(table_file, sql):
    """Runs statements on a table file the program is not writing to."""
    result = subprocess.run(["sqlite3", "-cmd", ".timeout 10000", table_file, sql], capture_output=True, text=True,
                            timeout=30)
    if result.returncode != 0:
        raise Failure("sqlite3 " + table_file + ": " + result.stderr.strip())


def system_code(register, code):
    rows = query(os.path.join(register, "VELPM.DBF"),
                 "SELECT DESCRIP, FLAG FROM VELPM WHERE _deleted = 0 AND DESIGNATOR = '0' AND rtrim(CODE) = '%s'"
                 % code)
    if len(rows) != 1:
        raise Failure("system code 0/" + code + ": expected one row, found " + repr(rows))
    return rows[0]


def expect(what, actual, expected):
    if actual != expected:
        raise Failure(what + ": expected " + repr(expected) + ", found " + repr(actual))


def missing_tools():
    return [tool for tool in ("Xvfb", "openbox", "xdotool") if shutil.which(tool) is None]


# --- a new register, typed -------------------------------------------------

def open_new_register(s, abbreviation, description, number_typed, number, title, program=None):
    """From the start of the program to the main menu of a new register.

    New Database option 1 (the abbreviation names the folder, the description
    replaces the proposed one), the table make, the structure upgrade, the
    register's number and title, the back-up reminder. Gives the register's
    folder and the screenshot of the main menu. `program` is the executable
    to start, the session's own copy when not given.
    """
    register = os.path.join(s.register_base, abbreviation) + "/"

    s.start_display()
    s.start_velmora(program)

    s.window("Pick Database")
    s.appear("Velmora")  # the blue main window behind the picker
    s.shot("picker-over-the-blue-window")
    s.keys("alt+a")

    s.window("New Database")
    s.type(abbreviation)
    s.keys("Tab")
    s.type(description.title())
    s.shot("new-database-option-1")
    s.keys("alt+o")
    s.gone("New Database")

    s.window("Pick Database")
    s.keys("alt+s")

    s.window("Data Location")
    s.shot("create-new-database-question")
    s.keys("alt+o")

    # The table make runs by itself; the new register is at structure 1.00.
    s.window("Updating Database Structure")
    s.shot("structure-upgrade-offered")
    s.keys("alt+u")
    velpm = os.path.join(register, "VELPM.DBF")
    s.wait_for(lambda: try_query(velpm, "SELECT rtrim(DESCRIP) FROM VELPM WHERE DESIGNATOR = '0' AND CODE = '-1'")
               == [["1.01"]] and not os.path.exists(os.path.join(register, "LOCKED.DCT")),
               "the structure upgrade to finish")
    s.window("Updating Database Structure")
    s.shot("structure-upgraded")
    s.keys("alt+d")
    s.gone("Updating Database Structure")

    # Database Selection Menu of a new register: number and title.
    s.window("Select Database")
    s.type(number_typed)
    s.keys("Tab")
    s.type(title.lower())
    s.shot("database-selection-menu-new-register")
    s.keys("alt+s")
    velpj = os.path.join(register, "VELPJ.DBF")
    s.wait_for(lambda: try_query(velpj, "SELECT rtrim(PROJECTNO) FROM VELPJ WHERE _deleted = 0") == [[number]],
               "the register's number to be saved")
    s.window("Select Database")
    s.shot("database-selection-menu-saved")
    s.keys("alt+s")

    # A register never backed up: the reminder comes before the main menu.
    s.window("Back Up Not Done")
    s.keys("alt+o")

    s.appear("Velmora Project:" + ere(number) + " *" + ere(" Name:" + title), pattern=True)
    s.window("Main Menu")
    return register, s.shot("main-menu")


# The main menu's buttons in their order; the cursor starts on "Other
# Utilities" and comes back to the button last pressed.
MAIN_MENU = ["Switch to an Alternative Database", "Main Vehicle Register", "Reports", "Other Utilities",
             "Renewals Due", "Overview", "Who Had the Vehicle"]


def press_on_main_menu(s, current, wanted):
    """Moves on the main menu from the button the cursor is on to the one
    wanted and presses it. Gives the button now current."""
    s.window("Main Menu")
    steps = MAIN_MENU.index(wanted) - MAIN_MENU.index(current)
    s.keys(*(["Tab"] * steps if steps > 0 else ["shift+Tab"] * -steps), "space")
    return wanted


def day_text(day):
    return day.strftime("%d/%m/%Y")  # the register keeps the UK date order


def add_vehicle_by_keys(s, regno, manufacturer, model, power_type, vehicle_type, first_registered, shot=None):
    """From the Main Vehicle Register, adds a vehicle on the keyboard: the
    registration, then the details. Power type, vehicle type and first
    registration are typed where each missing-field message leaves the
    cursor. With shot, a picture of the filled screen is kept under that name."""
    s.keys("alt+a")
    add_vehicle = s.window("Add Vehicle")
    s.type(regno.lower())
    height = s.geometry(add_vehicle)[3]
    s.keys("alt+m")
    # The details show (and the screen grows) once the button has been pressed.
    s.wait_for(lambda: s.geometry(add_vehicle)[3] > height, "the vehicle details to show")
    s.type(manufacturer.lower())
    s.keys("Tab")
    s.type(model.lower())
    for value in (power_type.lower(), vehicle_type.lower(), day_text(first_registered)):
        s.keys("alt+s")
        s.window("Problem")
        s.keys("Return")
        s.gone("Problem")
        s.window("Add Vehicle")
        s.type(value)
    if shot:
        s.shot(shot)
    s.keys("alt+s")
    s.gone("Add Vehicle")


# The tabs of the Main Vehicle Register, in their order.
VEHICLE_TABS = ["MOT", "TAX", "Drivers", "Servicing", "Incidents", "Insurance"]
# The buttons of a tab, in their order after its list.
TAB_BUTTONS = ["Add", "Edit", "Delete"]


def press_on_tab(s, regno, tab, button="Add"):
    """From the Main Vehicle Register, moves to the vehicle the find box
    finds for regno, shows the tab and presses one of its buttons. From the
    find box the tab bar is the sixth stop (past the three vehicle buttons,
    the print button and "Who Had It"); there Left runs to the first tab and
    Right on to the one asked; the tab's list and its buttons follow."""
    s.window("Main Vehicle Register")
    s.keys("alt+f", "ctrl+a")
    s.type(regno.lower())
    s.keys(*["Tab"] * 6, *["Left"] * (len(VEHICLE_TABS) - 1), *["Right"] * VEHICLE_TABS.index(tab),
           *["Tab"] * (2 + TAB_BUTTONS.index(button)), "space")


def add_mot_by_keys(s, regno, day, shot=None):
    """From the Main Vehicle Register, adds an MOT on the keyboard to the
    vehicle the find box moves to for regno. Leaving the date proposes the
    renewal a year on. With shot, a picture of the filled screen is kept
    under that name."""
    press_on_tab(s, regno, "MOT")
    s.window("Add MOT")
    s.type(day_text(day))
    s.keys("Tab")
    if shot:
        s.shot(shot)
    s.keys("alt+s")
    s.gone("Add MOT")


def add_driver_by_keys(s, name_typed):
    """From Other Utilities, adds a driver to the drivers register on the
    keyboard and comes back to Other Utilities."""
    s.window("Other Utilities")
    s.keys("alt+d")
    s.window("Drivers")
    s.keys("alt+a")
    s.window("Add Driver")
    s.type(name_typed)
    s.shot("driver-typed")
    s.keys("alt+s")
    s.gone("Add Driver")
    s.window("Drivers")
    s.keys("Escape")
    s.gone("Drivers")
    s.window("Other Utilities")


def assign_driver_by_keys(s, regno, start_typed):
    """From the Main Vehicle Register, assigns a driver to the vehicle the
    find box moves to for regno: "Add Driver" on its "Drivers" tab, the
    driver from the picker ("..." then "Select Driver", nothing typed, so the
    last driver), the start date typed. Gives the screenshots of the picker
    and of the filled entry screen."""
    press_on_tab(s, regno, "Drivers")
    s.window("Add Driver")
    s.keys("Tab", "space")  # "..." beside the name
    s.window("Drivers")
    picker_shot = s.shot("driver-picker")
    s.keys("alt+s")
    s.gone("Drivers")
    s.window("Add Driver")
    s.keys("Tab", "Tab")  # past "..." to the Start Date
    s.type(start_typed)
    entry_shot = s.shot("assignment-entered")
    s.keys("alt+s")
    s.gone("Add Driver")
    return picker_shot, entry_shot


def leave_from_picker(s):
    """Leaves the program from the Pick Database screen and waits until it has ended."""
    s.window("Pick Database")
    s.keys("Escape")
    s.window("Leave Now")
    s.keys("alt+y")
    try:
        status = s.velmora.wait(timeout=WINDOW_SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure("Velmora was still running after leaving the picker")
    expect("exit status of Velmora", status, 0)


# --- the run ---------------------------------------------------------------


def save_preview_as_pdf(s, preview_caption, name, preview=None):
    """Saves the report preview in front as <work>/<name>.pdf through its
    "Save as PDF" chooser, and keeps a picture of each page (pdftoppm, when
    installed) beside the screenshots. preview is the preview's window when
    the screen it opened from has the same caption. Returns the PDF's path
    and the pages' pictures."""
    pdf = os.path.join(s.work, name + ".pdf")
    s.keys("ctrl+s")
    s.window("Save as PDF")
    s.keys("ctrl+a")
    s.type(pdf)
    s.keys("Return")
    s.gone("Save as PDF")
    s.wait_for(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 0, "the saved PDF " + pdf)
    if preview is None:
        s.window(preview_caption)
    else:
        s.focus_on(preview, preview_caption)
    pages = []
    if shutil.which("pdftoppm") is not None:
        prefix = os.path.join(s.shots, "pdf-" + name)
        subprocess.run(["pdftoppm", "-r", "60", "-png", pdf, prefix], capture_output=True, timeout=60, check=True)
        folder = os.path.dirname(prefix)
        pages = sorted(os.path.join(folder, f) for f in os.listdir(folder)
                       if f.startswith("pdf-" + name + "-") and f.endswith(".png"))
    return pdf, pages


def pdf_text(pdf):
    """The text of a PDF, laid out as on its pages (pdftotext)."""
    if shutil.which("pdftotext") is None:
        raise Failure("pdftotext is needed to read the saved reports (scripts/install-deps.sh test)")
    result = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise Failure("pdftotext " + pdf + ": " + result.stderr.strip())
    return result.stdout


def expect_lines(what, text, *patterns):
    """Each pattern (a regular expression) matches a line of the text."""
    lines = text.splitlines()
    for pattern in patterns:
        if not any(re.search(pattern, line) for line in lines):
            raise Failure(what + ": no line matches " + repr(pattern) + " in:\n" + text)


def run(usage, whole_run_seconds, session_body, passed_text):
    """Runs session_body(session) within whole_run_seconds and cleans up.

    The body drives the program and checks what it left; it gives the
    screenshots worth keeping, which are copied to the folder named on the
    command line. On a failure everything is left in the work folder, with a
    screenshot of the moment. Gives the exit status of the script.
    """
    if len(sys.argv) != 3:
        print(usage, file=sys.stderr)
        return 2
    exe, keep = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    missing = missing_tools()
    if missing:
        print("SKIPPED: the keyboard-driven session needs " + ", ".join(missing) +
              " (scripts/install-deps.sh test installs them)")
        return SKIPPED
    if shutil.which("sqlite3") is None:
        print("FAILED: the sqlite3 shell is needed to read the files left behind (scripts/install-deps.sh test)")
        return 1

    def time_up(signum, frame):
        raise TimeUp()

    signal.signal(signal.SIGALRM, time_up)
    signal.signal(signal.SIGTERM, time_up)
    signal.alarm(whole_run_seconds)

    build_folder = os.path.dirname(exe)
    left_before = {name: os.path.exists(os.path.join(build_folder, name)) for name in ("Velmora.INI", "DEFAULTS")}
    work = tempfile.mkdtemp(prefix="velmora-e2e-")
    session = Session(exe, work)
    passed = False
    kept = []
    try:
        kept = session_body(session)
        session.stop_everything()
        for name, existed in left_before.items():
            expect(name + " in the build folder", os.path.exists(os.path.join(build_folder, name)), existed)
        passed = True
    except TimeUp:
        print("FAILED: the session did not finish within " + str(whole_run_seconds) + " s")
    except Failure as failure:
        print("FAILED: " + str(failure))
    finally:
        signal.alarm(0)
        if not passed and session.env.get("DISPLAY"):
            try:
                print("Windows on the screen: " + repr(session.visible_windows()))
                print("Screen at the failure: " + str(session.shot("failure")))
            except Failure:
                pass
        session.stop_everything()

    if not passed:
        print("Everything the session left is in " + work)
        return 1
    os.makedirs(keep, exist_ok=True)
    for shot in kept:
        if shot:
            target = os.path.join(keep, os.path.basename(shot))
            shutil.copy2(shot, target)
            print("Screenshot kept: " + target)
    shutil.rmtree(work, ignore_errors=True)
    print("PASSED: " + passed_text)
    return 0
