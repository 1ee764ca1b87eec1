#!/usr/bin/env python3
"""The .deb made by CPack from the install rules, checked and started.

Builds the package with `cpack -G DEB` into a temporary folder, reads its
control data and file list with dpkg-deb, unpacks it with `dpkg-deb -x`, asks
the unpacked program its version, then starts it under Xvfb with a fresh home
and XDG folders, leaves it from the picker and checks that it wrote only in
the XDG folders.

Usage: debian_package.py <built Velmora.EXE> <folder for the kept screenshots>
Exit status 77 (skipped) when Xvfb, openbox or xdotool is not installed.
"""

import glob
import os
import subprocess
import sys

from installed_program import APP_ID, command, tree
from session import Failure, expect, leave_from_picker, run

WHOLE_RUN_SECONDS = 240

PACKAGED = [
    "./usr/libexec/velmora/Velmora.EXE",
    "./usr/libexec/velmora/DEZAR.EXE",
    "./usr/libexec/velmora/VelmoraUpdater.EXE",
    "./usr/libexec/velmora/Velmora.installed",
    "./usr/bin/velmora -> ../libexec/velmora/Velmora.EXE",
    "./usr/share/applications/" + APP_ID + ".desktop",
    "./usr/share/metainfo/" + APP_ID + ".metainfo.xml",
    "./usr/share/icons/hicolor/scalable/apps/" + APP_ID + ".svg",
    "./usr/share/icons/hicolor/128x128/apps/" + APP_ID + ".png",
    "./usr/share/velmora/DEFAULTS/",
]


def packaged_names(listing):
    """The names dpkg-deb --contents lists, with a link's target after ' -> '."""
    return [line.split(None, 5)[5] for line in listing.splitlines() if line.strip()]


def session_body(session):
    s = session
    build = os.path.dirname(s.exe)
    packages = os.path.join(s.work, "packages")
    command(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", packages], "cpack -G DEB")
    made = glob.glob(os.path.join(packages, "*.deb"))
    expect("packages made", len(made), 1)
    deb = made[0]

    info = command(["dpkg-deb", "--field", deb, "Package", "Version", "Architecture", "Depends"], "dpkg-deb --field")
    fields = dict(line.split(": ", 1) for line in info.splitlines() if ": " in line)
    expect("package name", fields.get("Package"), "velmora")
    expect("package architecture", fields.get("Architecture"),
           command(["dpkg", "--print-architecture"], "dpkg --print-architecture").strip())
    for library in ("libqt6widgets6", "libsqlite3-0", "libzip4"):
        expect("dependency on " + library, library in fields.get("Depends", ""), True)

    names = packaged_names(command(["dpkg-deb", "--contents", deb], "dpkg-deb --contents"))
    for name in PACKAGED:
        expect(name + " in the package", name in names, True)
    expect("nothing outside /usr in the package", [n for n in names if n != "./" and not n.startswith("./usr/")], [])

    unpacked = os.path.join(s.work, "unpacked")
    command(["dpkg-deb", "-x", deb, unpacked], "dpkg-deb -x")
    program = os.path.join(unpacked, "usr", "bin", "velmora")
    expect("version of the unpacked program", command([program, "--version"], "velmora --version"),
           command([s.exe, "--version"], "Velmora.EXE --version"))

    config = os.path.join(s.work, "xdg-config")
    data = os.path.join(s.work, "xdg-data")
    s.env.pop("VELMORA_ROOT")
    s.env.update(XDG_CONFIG_HOME=config, XDG_DATA_HOME=data)
    before = tree(unpacked)
    s.start_display()
    s.start_velmora(program)
    s.window("Pick Database")
    shot = s.shot("picker-of-the-packaged-program")
    leave_from_picker(s)
    s.stop_everything()
    expect("files in the unpacked package after a run", tree(unpacked), before)
    expect("word tables in the data folder",
           os.path.isfile(os.path.join(data, "Velmora", "$WorkStation", "WORDS1.DBF")), True)
    expect("the configuration folder made", os.path.isdir(os.path.join(config, "Velmora")), True)
    return [shot]


if __name__ == "__main__":
    sys.exit(run(__doc__, WHOLE_RUN_SECONDS, session_body, "the .deb holds the installed program, which starts"))
