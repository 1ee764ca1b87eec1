#!/usr/bin/env python3
"""Velmora installed as a program of the system, used by a new user.

Installs the build into a temporary prefix with `cmake --install`, checks the
installed files (the program and its helpers in one libexec folder with the
install's marker, the link in bin, the menu entry and the AppStream metainfo,
both valid by their tools, the icon), and makes the prefix read-only for real:
as root, a read-only bind mount in a private mount namespace; otherwise its
write permissions are taken away. Then, with a fresh home and XDG folders, it
starts the program through the link under Xvfb, creates a register through
the screens, leaves, starts again, opens that register and shows the System
Updates page; the files are in the XDG folders and nothing in the prefix
changed.

Usage: installed_program.py <built Velmora.EXE> <folder for the kept screenshots>
Exit status 77 (skipped) when Xvfb, openbox or xdotool is not installed.
"""

import ctypes
import os
import subprocess
import sys

from session import Failure, ere, expect, leave_from_picker, open_new_register, query, run

WHOLE_RUN_SECONDS = 240
APP_ID = "uk.co.velmora.Velmora"
CLONE_NEWNS = 0x00020000

NUMBER_TYPED, NUMBER = "inst 1", "INST_1"
ABBREVIATION = "HOMEFLEET"
DESCRIPTION = "HOME FLEET"
TITLE = "HOME FLEET VANS"


def command(arguments, what):
    result = subprocess.run(arguments, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise Failure(what + " failed (" + str(result.returncode) + "): " + (result.stdout + result.stderr).strip())
    return result.stdout


def tree(folder):
    """Every path under the folder with what tells a change: kind, size, time, mode."""
    found = {}
    for top, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(top, name)
            info = os.lstat(path)
            found[os.path.relpath(path, folder)] = (info.st_mode, info.st_size, info.st_mtime_ns)
    return found


def check_installed_files(prefix):
    program = os.path.join(prefix, "libexec", "velmora")
    for name in ("Velmora.EXE", "DEZAR.EXE", "VelmoraUpdater.EXE"):
        expect(name + " is an installed program", os.access(os.path.join(program, name), os.X_OK), True)
    expect("the install's marker beside the program", os.path.isfile(os.path.join(program, "Velmora.installed")), True)
    link = os.path.join(prefix, "bin", "velmora")
    expect("bin/velmora is a link", os.path.islink(link), True)
    expect("bin/velmora leads to the program", os.path.realpath(link), os.path.realpath(os.path.join(program, "Velmora.EXE")))
    for size, name in (("scalable", APP_ID + ".svg"), ("48x48", APP_ID + ".png"), ("256x256", APP_ID + ".png")):
        expect("the " + size + " icon in the hicolor theme",
               os.path.isfile(os.path.join(prefix, "share", "icons", "hicolor", size, "apps", name)), True)
    expect("the shipped defaults folder", os.path.isdir(os.path.join(prefix, "share", "velmora", "DEFAULTS")), True)
    desktop = os.path.join(prefix, "share", "applications", APP_ID + ".desktop")
    metainfo = os.path.join(prefix, "share", "metainfo", APP_ID + ".metainfo.xml")
    command(["desktop-file-validate", desktop], "desktop-file-validate " + desktop)
    command(["appstreamcli", "validate", "--no-net", metainfo], "appstreamcli validate " + metainfo)


def make_read_only(prefix):
    """The prefix can no longer be written, by this process and its children."""
    if os.geteuid() == 0:
        libc = ctypes.CDLL("libc.so.6", use_errno=True)
        if libc.unshare(CLONE_NEWNS) != 0:
            raise Failure("unshare of the mount namespace failed: " + os.strerror(ctypes.get_errno()))
        command(["mount", "--make-rprivate", "/"], "making the mounts private")
        command(["mount", "--bind", "-o", "ro", prefix, prefix], "the read-only bind mount of the prefix")
    else:
        for top, folders, files in os.walk(prefix):
            for name in [top] + [os.path.join(top, f) for f in files]:
                if not os.path.islink(name):
                    os.chmod(name, os.stat(name).st_mode & ~0o222)
    probe = os.path.join(prefix, "libexec", "velmora", "probe")
    try:
        with open(probe, "w"):
            pass
    except OSError:
        return
    os.remove(probe)
    raise Failure("the prefix is still writable")


def release(prefix):
    if os.geteuid() == 0:
        subprocess.run(["umount", prefix], capture_output=True, timeout=30)
    else:
        for top, folders, files in os.walk(prefix):
            for name in [top] + [os.path.join(top, f) for f in files]:
                if not os.path.islink(name):
                    os.chmod(name, os.stat(name).st_mode | 0o200)


def read_ini_lines(path):
    with open(path, "rb") as ini:
        return ini.read().decode("utf-8").split("\r\n")


def open_register_again(s, program):
    s.start_velmora(program)
    s.window("Pick Database")
    s.shot("picker-at-the-second-start")
    s.keys("alt+s")
    s.window("Select Database")
    s.keys("alt+s")
    s.window("Back Up Not Done")
    s.keys("alt+o")
    s.appear("Velmora Project:" + ere(NUMBER) + " *" + ere(" Name:" + TITLE), pattern=True)
    s.window("Main Menu")
    s.keys("space")  # the cursor starts on "Other Utilities"
    s.window("Other Utilities")
    s.keys("Right", "Right")  # the System Updates page, which says the package manager brings updates
    updates_page = s.shot("system-updates-page-of-the-installed-program")
    s.keys("Escape")
    s.gone("Other Utilities")
    s.window("Main Menu")
    s.keys("shift+Tab", "shift+Tab", "shift+Tab", "space")  # "Switch to an Alternative Database"
    s.gone("Main Menu")
    leave_from_picker(s)
    return updates_page


def session_body(session):
    s = session
    build = os.path.dirname(s.exe)
    prefix = os.path.join(s.work, "prefix")
    command(["cmake", "--install", build, "--prefix", prefix], "cmake --install")
    check_installed_files(prefix)

    config = os.path.join(s.work, "xdg-config")
    data = os.path.join(s.work, "xdg-data")
    s.env.pop("VELMORA_ROOT")
    s.env.update(XDG_CONFIG_HOME=config, XDG_DATA_HOME=data)
    s.register_base = os.path.join(data, "Velmora", "VELDATA")
    program = os.path.join(prefix, "bin", "velmora")

    installed = tree(prefix)
    make_read_only(prefix)
    try:
        register, first = open_new_register(s, ABBREVIATION, DESCRIPTION, NUMBER_TYPED, NUMBER, TITLE, program)
        s.keys("shift+Tab", "shift+Tab", "shift+Tab", "space")  # "Switch to an Alternative Database"
        s.gone("Main Menu")
        leave_from_picker(s)
        second = open_register_again(s, program)
        s.stop_everything()
        expect("files in the prefix after two runs", tree(prefix), installed)
    finally:
        s.stop_everything()
        release(prefix)

    own = os.path.join(data, "Velmora")
    ini = read_ini_lines(os.path.join(config, "Velmora", "Velmora.INI"))
    expect("INI base folder (line 7)", ini[6], os.path.join(own, "VELDATA") + "/")
    expect("INI register last picked (line 10)", ini[9].rstrip(), DESCRIPTION)
    expect("register proposed under the data folder", register, os.path.join(own, "VELDATA", ABBREVIATION) + "/")
    expect("register container present", os.path.exists(os.path.join(register, "Velmora.DBC")), True)
    expect("catalogue rows",
           query(os.path.join(own, "$WorkStation", "VELFiles.DBF"),
                 "SELECT rtrim(DESC), rtrim(PATH) FROM DTAFILES WHERE _deleted = 0"),
           [[DESCRIPTION, register]])
    expect("DEFAULTS folder in the data folder", os.path.isdir(os.path.join(own, "DEFAULTS")), True)
    for helper in ("DEZAR.EXE", "VelmoraUpdater.EXE"):
        for folder in (own, os.path.join(config, "Velmora")):
            expect(helper + " copied into " + folder, os.path.exists(os.path.join(folder, helper)), False)
    return [first, second]


if __name__ == "__main__":
    sys.exit(run(__doc__, WHOLE_RUN_SECONDS, session_body,
                 "installed into a read-only prefix, register " + NUMBER + " created and opened again from the XDG folders"))
