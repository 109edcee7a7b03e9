#!/bin/sh
# Builds the libFuzzer harnesses (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for FUZZ_SECONDS
# (default 60) over its seeds in fuzz/corpus/<harness> and the earlier
# failures in fuzz/regressions/<harness>; the three run at the same time.
# A crash, leak, hang or broken harness rule fails the run: the input is
# then copied to fuzz/regressions/<harness>/, where the replay test
# (test_fuzz_replay) runs it in the normal and sanitizer builds once it is
# committed. New inputs found on the way stay in build-fuzz/work.
set -eu
cd "$(dirname "$0")/.."

SECONDS_EACH="${FUZZ_SECONDS:-60}"
BUILD=build-fuzz
HARNESSES="ini form import"

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANX_BUILD_FUZZ=ON \
  -DLANX_BUILD_TESTS=OFF -DLANX_BUILD_BENCH=OFF -DLANX_BUILD_GUI=OFF -DLANX_INSTALL=OFF
cmake --build "$BUILD" -j"$(nproc)" --target lanx-fuzz-ini lanx-fuzz-form lanx-fuzz-import

for h in $HARNESSES; do
  work="$BUILD/work/$h"
  rm -rf "$work/artifacts"
  mkdir -p "$work/corpus" "$work/artifacts" "fuzz/regressions/$h"
  # The first directory takes the new inputs; the seeds are only read.
  ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$BUILD/fuzz/lanx-fuzz-$h" -max_total_time="$SECONDS_EACH" -timeout=25 -rss_limit_mb=2048 \
      -print_final_stats=1 -dict="fuzz/dict/$h.dict" -artifact_prefix="$work/artifacts/" \
      "$work/corpus" "fuzz/corpus/$h" "fuzz/regressions/$h" > "$work/log" 2>&1 &
  echo $! > "$work/pid"
done

status=0
for h in $HARNESSES; do
  work="$BUILD/work/$h"
  if wait "$(cat "$work/pid")"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
    echo "fuzz $h: ${runs:-?} inputs in ${SECONDS_EACH} s, corpus $(ls "$work/corpus" | wc -l) files, no failure"
  else
    status=1
    echo "fuzz $h: FAILED; the end of its log ($work/log):"
    tail -n 60 "$work/log"
    for f in "$work"/artifacts/crash-* "$work"/artifacts/leak-* "$work"/artifacts/timeout-* \
             "$work"/artifacts/oom-*; do
      [ -f "$f" ] || continue
      cp "$f" "fuzz/regressions/$h/"
      echo "fuzz $h: input kept as fuzz/regressions/$h/$(basename "$f")"
    done
  fi
done
exit $status
