#!/bin/bash
# window-check.sh PROGRAM TITLE WORK: runs the window program under an X
# server of its own (xvfb-run), waits for its window, checks the window's
# title and, in the backend's state file, the label it shows, then clicks its
# close button; the program must end with exit code 0. Prints "SKIP: ..."
# and ends with 0 when xvfb-run, xauth or xdotool is missing.
set -u
program=$1 title=$2 work=$3
for tool in xvfb-run xauth xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: window check: $tool is not installed"; exit 0; }
done
if [ -z "${LANX_WINDOW_CHECK_INSIDE:-}" ]; then
  exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" env LANX_WINDOW_CHECK_INSIDE=1 bash "$0" "$@"
fi

state=$work/state.txt
rm -f "$state"
LANX_GUI_STATE=$state "$program" >"$work/window.log" 2>&1 &
pid=$!
fail() {
  echo "FAIL: $*"
  cat "$state" "$work/window.log" 2>/dev/null
  kill "$pid" 2>/dev/null
  exit 1
}

# The label as the backend drew it (the state file is written after drawing).
for ((i = 0; i < 300; i++)); do
  grep -q '^control form=Window name=Label1 .* drawn="Hallo aus lanx::platform_gui"' "$state" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before it showed its window"
  sleep 0.1
done
((i < 300)) || fail "the label is not shown"

for ((i = 0; i < 100; i++)); do
  id=$(xdotool search --name 'aus dem Paket' | head -1)
  [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || fail "no X window with the form's caption"
shown=$(xdotool getwindowname "$id")
[ "$shown" = "$title" ] || fail "the window's title is \"$shown\", not \"$title\""

# The close button: 16, 44 (97 x 33) in the client area, which is the window.
xdotool mousemove --window "$id" 64 60 click 1
for ((i = 0; i < 300; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the close button did not close the window"
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "window: ok (\"$shown\")"
