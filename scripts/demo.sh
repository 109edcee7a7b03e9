#!/bin/sh
# Installs what is missing, builds the demonstration program and starts it.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
if [ -x build/demo/DEVUDUDU ]; then
  exec build/demo/DEVUDUDU "$@"
fi
echo "The demo program is not built yet; the libraries and tests are in build/."
