#!/bin/sh
# Installs what is missing, builds and starts Velmora.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
scripts/build.sh
# Without a display the program says so and how to start it, and exits non-zero.
exec build/Velmora.EXE "$@"
