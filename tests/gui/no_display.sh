#!/bin/sh
# A program that uses the window backend, started without a display: it says
# so on stderr (the reason, and the xvfb-run command line) and ends with exit
# code 2, whether DISPLAY is unset or names a display that cannot be opened.
set -u
program=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0

check() {   # check <what the reason must name> <command...>
  reason=$1
  shift
  "$@" >"$out/stdout" 2>"$out/stderr"
  code=$?
  echo "$*: exit code $code"
  cat "$out/stderr"
  [ "$code" -eq 2 ] || { echo "FAIL: exit code $code, expected 2"; status=1; }
  grep -qF "xvfb-run -a $program" "$out/stderr" || { echo "FAIL: no xvfb-run command line"; status=1; }
  grep -qF "$reason" "$out/stderr" || { echo "FAIL: the message does not name $reason"; status=1; }
}

check "DISPLAY" env -u DISPLAY "$program"
check ":4711" env DISPLAY=:4711 "$program"
exit $status
