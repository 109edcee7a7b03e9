#!/bin/sh
# Installs what is missing, builds everything and runs every test: once in a
# normal build, once more with AddressSanitizer and UndefinedBehaviorSanitizer;
# then the fuzz harnesses run for FUZZ_SECONDS (default 60) each.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh

JOBS="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$JOBS"
(cd build && ctest --output-on-failure -j"$JOBS")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLANX_SANITIZE=ON -DLANX_BUILD_BENCH=OFF
cmake --build build-asan -j"$JOBS"
(cd build-asan && \
  ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --output-on-failure -j"$JOBS")

./scripts/fuzz.sh

echo "All tests passed."
