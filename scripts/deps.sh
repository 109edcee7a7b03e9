#!/bin/sh
# Installs the Debian packages that the build, the tests and the demo need,
# when any of them is missing.
set -eu

PACKAGES="build-essential cmake pkg-config libsqlite3-dev sqlite3 libgtest-dev libgmock-dev \
libbenchmark-dev libfltk1.3-dev xvfb xauth xdotool x11-utils openbox icewm imagemagick clang libclang-rt-dev locales"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
  echo "Installing:$missing"
  $SUDO apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
