#!/bin/sh
# Installs the Debian packages Velmora needs that are not yet present.
# Usage: scripts/install-deps.sh build|test
set -eu

build_pkgs="g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev qt6-qpa-plugins libsqlite3-dev libzip-dev libcups2-dev libpq-dev libical-dev qt6-charts-dev libqt6opengl6-dev wbritish"
test_pkgs="xvfb xauth xdotool x11-utils openbox imagemagick poppler-utils zip unzip sqlite3 python3 cups cups-client printer-driver-cups-pdf openssl postgresql desktop-file-utils appstream python3-icalendar"

case "${1:-build}" in
  build) wanted="$build_pkgs" ;;
  test) wanted="$build_pkgs $test_pkgs" ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

missing=""
for p in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "Installing:$missing"
# shellcheck disable=SC2086
if ! $sudo apt-get install -y --no-install-recommends $missing; then
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends $missing
fi
