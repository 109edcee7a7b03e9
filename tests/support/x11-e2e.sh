# Helpers for end-to-end tests that drive a program of the window backend
# under Xvfb: sourced by the test scripts. The program writes what its
# windows show to the state file (LANX_GUI_STATE, platform/gui/README.md);
# the helpers wait for lines of it, point at the places it gives and click
# there with xdotool.
#
# The script sets: state (the state file), pid (the program's process),
# work (its working directory, with program.log), artifacts (where
# screenshots go).

# under_xvfb SCRIPT ARGS...: exit code 77 (ctest: skipped) when a tool is
# missing; otherwise runs the script once more inside a fresh X server of its
# own and returns there.
under_xvfb() {
  local tool
  for tool in xvfb-run xauth xdotool import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  if [ -z "${LANX_E2E_INSIDE:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" env LANX_E2E_INSIDE=1 bash "$@"
  fi
}

fail() {
  echo "FAIL: $*"
  echo "--- state file ---"
  cat "$state" 2>/dev/null
  echo "--- program output ---"
  cat "$work/program.log"
  import -window root "$artifacts/failure.png" 2>/dev/null
  kill "$pid" 2>/dev/null
  exit 1
}

# drawn_as_model: every widget shows what the model holds (the state file
# gives the model's text and, beside it, FLTK's label or value: text= and
# drawn=, a window's title= and the form's caption=). A widget that was not
# brought up to date differs.
drawn_as_model() {
  local l q='"(([^"\\]|\\.)*)"'
  while IFS= read -r l; do
    if [[ $l =~ \ text=$q\ drawn=$q ]]; then
      [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[3]}" ] || fail "drawn is not the model's text: $l"
    fi
    if [[ $l =~ \ title=$q\ caption=$q ]]; then
      [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[3]}" ] || fail "the window's title is not the caption: $l"
    fi
  done <"$state"
}

# wait_for REGEX: until a line of the state file matches. The program
# rewrites the file after the events it has handled, so this is the point
# at which an input has had its effect; what it shows then is what the model
# holds. (The bound only keeps a broken program from hanging the test.)
wait_for() {
  local i
  for ((i = 0; i < 300; i++)); do
    grep -qE -- "$1" "$state" 2>/dev/null && { drawn_as_model; return 0; }
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for: $1"
    sleep 0.1
  done
  fail "not shown: $1"
}

wait_gone() {
  local i
  for ((i = 0; i < 300; i++)); do
    grep -qE -- "$1" "$state" 2>/dev/null || return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for the end of: $1"
    sleep 0.1
  done
  fail "still shown: $1"
}

wait_exit() {   # wait_exit CODE: the program ends with that exit code
  local i code
  for ((i = 0; i < 300; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  wait "$pid"
  code=$?
  [ "$code" -eq "$1" ] || fail "exit code $code, expected $1"
}

expect() {   # expect REGEX [what]: a line matches now
  grep -qE -- "$1" "$state" || fail "${2:-expected}: $1"
}

expect_gone() {   # expect_gone REGEX: no line matches now
  grep -qE -- "$1" "$state" && fail "still shown: $1"
  return 0
}

line() { grep -E -- "$1" "$state" | head -1; }

value() {    # value REGEX KEY: KEY=... of the first matching line
  line "$1" | grep -oE "(^| )$2=[^ ]*" | head -1 | sed -E "s/^ ?$2=//"
}

center() {   # center REGEX: the middle of the place of the first matching line
  local l x y w h
  l=$(line "$1")
  [ -n "$l" ] || fail "nothing to point at: $1"
  x=$(value "$1" x) y=$(value "$1" y) w=$(value "$1" w) h=$(value "$1" h)
  [ -n "$x" ] && [ -n "$h" ] || fail "no place on the screen: $l"
  echo "$((x + w / 2)) $((y + h / 2))"
}

point() { local c; c=$(center "$1") || exit 1; xdotool mousemove $c; }
click() { point "$1" && xdotool click 1; }
dblclick() { point "$1" && xdotool click --repeat 2 --delay 120 1; }

window_id() {   # window_id REGEX: the X window whose (ASCII) title matches
  local id
  id=$(xdotool search --name "$1" | head -1)
  [ -n "$id" ] || fail "no X window named $1"
  echo "$id"
}

window_size_is() {   # window_size_is WINDOW W H: the X window's size
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ] || fail "the X window is ${WIDTH}x$HEIGHT, not $2x$3"
}

in_view() {   # in_view REGEX KEY: KEY=... of the matching lines that have a place
  grep -E -- "$1" "$state" | grep ' x=' | grep -oE " $2=[0-9]+" | sed -E "s/^ $2=//" | sort -un | tr '\n' ' ' |
    sed 's/ $//'
}

# centred_over FORMREGEX WINDOWREGEX: the window (a dialog) stands centred over
# the form's window, as far as the screen allows.
centred_over() {
  local fx fy fw fh x y w h
  fx=$(value "$1" x) fy=$(value "$1" y) fw=$(value "$1" w) fh=$(value "$1" h)
  x=$(value "$2" x) y=$(value "$2" y) w=$(value "$2" w) h=$(value "$2" h)
  local ex=$((fx + (fw - w) / 2)) ey=$((fy + (fh - h) / 2))
  ((ex < 0)) && ex=0
  ((ey < 0)) && ey=0
  [ "$x" = "$ex" ] && [ "$y" = "$ey" ] || fail "the dialog at $x,$y ${w}x$h is not centred over the form at $fx,$fy ${fw}x$fh"
}
