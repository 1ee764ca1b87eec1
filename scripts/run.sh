#!/bin/sh
# Installs what is missing, builds and starts Velmora.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Velmora needs a graphical display and none is set (DISPLAY is empty); start it from a desktop session, or without one as: xvfb-run -a build/Velmora.EXE" >&2
  exit 1
fi
exec build/Velmora.EXE "$@"
