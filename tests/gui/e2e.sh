#!/bin/bash
# End-to-end test of the window backend: starts the sample program under
# Xvfb, drives it with real mouse and keyboard input (xdotool) at the places
# that the program's state file reports (LANX_GUI_STATE), checks what the
# windows show, and leaves screenshots in the artifact directory.
#
#   e2e.sh PROGRAM XCLOSE DATABASE ARTIFACTS
#
# Exit code 77 (ctest: skipped) when xvfb-run, xdotool or ImageMagick is
# missing.
set -u
program=$1
xclose=$2
database=$3
artifacts=$4

for tool in xvfb-run xauth xdotool import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

# Once more inside a fresh X server of its own.
if [ -z "${LANX_E2E_INSIDE:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" env LANX_E2E_INSIDE=1 bash "$0" "$@"
fi

rm -rf "$artifacts"
work=$artifacts/run
mkdir -p "$work"
cp "$database" "$work/guisample.db"
printf '[GUISAMPLE]\nPATH=guisample.db\n' >"$work/aliases.ini"
state=$work/state.txt
cd "$work" || exit 1

HOME=$work LANX_ALIAS_FILE=$work/aliases.ini LANX_GUI_STATE=$state "$program" >"$work/program.log" 2>&1 &
pid=$!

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

# wait_for REGEX: until a line of the state file matches. The program
# rewrites the file after the events it has handled, so this is the point
# at which an input has had its effect. (The bound only keeps a broken
# program from hanging the test.)
wait_for() {
  local i
  for ((i = 0; i < 300; i++)); do
    grep -qE -- "$1" "$state" 2>/dev/null && return 0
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

expect() {   # expect REGEX [what]: a line matches now
  grep -qE -- "$1" "$state" || fail "${2:-expected}: $1"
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
shot() { import -window root "$artifacts/$1.png" || fail "no screenshot $1"; }

window_id() {   # window_id REGEX: the X window whose (ASCII) title matches
  local id
  id=$(xdotool search --name "$1" | head -1)
  [ -n "$id" ] || fail "no X window named $1"
  echo "$id"
}

form='^form name=SampleForm '
ctl='^control form=SampleForm name='
dlg='^control form=SampleDialog name='

# --- the main form as the model describes it --------------------------------
wait_for "$form.* shown=1 "
expect "$form.* title=\"Beispiel\" x=180 y=131 w=517 h=294 " "the form's place, client size and menu bar"
main_window=$(window_id '^Beispiel$') || exit 1
[ "$(xdotool getwindowname "$main_window")" = "Beispiel" ] || fail "the window title is not the caption"
expect "^menu form=SampleForm name=Datei1 text=\"&Datei\"" "the menu bar"
expect "^menu form=SampleForm name=Hilfe1 text=\"&Hilfe\""
expect "${ctl}LANGlbl .* text=\"&Sprache\""
expect "${ctl}STRINGbtn .* text=\"Meldungen\" tooltip=\"Zeigt eine Meldung\"" "the short hint as tool tip"
expect "${ctl}WINbtn .* text=\"Fenster\" .* image=16x16 deimage=16x16" "the glyph's two images"
expect "${ctl}CLOSEbtn .* text=\"&Schließen\" .* image=16x16 deimage=16x16" "the close kind's caption and glyph"
expect "${ctl}VENDORpnl .* text=\"Bereit\" tooltip=\"Statuszeile\" bevelouter=1 " "the lowered panel and its hint"
expect "^entry form=SampleForm name=LANGlb index=3 text=\"Nederlands\""
expect "^title form=SampleForm name=DBGrid1 column=1 text=\"Name\"" "the grid's column titles"
expect "^cell form=SampleForm name=DBGrid1 record=7 column=1 text=\"Hanna\"" "the grid's cells"
expect "${ctl}Panel1 .* text=\"Anna, " "the first record on the panel"

# --- list box: selection, keys, double-click --------------------------------
click "^entry form=SampleForm name=LANGlb index=1 "
wait_for "^list form=SampleForm name=LANGlb count=4 selected=1$"
xdotool key Down
wait_for "^list form=SampleForm name=LANGlb count=4 selected=2$"
wait_for "^entry form=SampleForm name=LANGlb index=2 text=\"Français\" x="   # scrolled into view
dblclick "^entry form=SampleForm name=LANGlb index=2 "
wait_for "$form.* title=\"Beispiel – Français\""
expect "${ctl}LANGlbl .* text=\"Français\""
[ "$(xdotool getwindowname "$main_window")" = "Beispiel – Français" ] || fail "the title did not change on the screen"

# --- tool tip ---------------------------------------------------------------
point "${ctl}LANGlbl "
wait_gone "^tooltip "
point "${ctl}VENDORpnl "
wait_for "^tooltip .* text=\"Statuszeile\""
shot main

# --- message box ------------------------------------------------------------
click "${ctl}STRINGbtn "
wait_for "^message index=0 title=\"Information\" text=\"Erste Zeile\\\\nZweite Zeile\" icon=\"i\""
expect "^button message=0 text=\"OK\""
shot message
click "^button message=0 text=\"OK\""
wait_gone "^message "
wait_for "${ctl}VENDORpnl .* text=\"Meldung gezeigt\""

# --- grid: a click, a key and the wheel move the data set -------------------
grid='^grid form=SampleForm name=DBGrid1 '
click "^cell form=SampleForm name=DBGrid1 record=2 column=1 "
wait_for "${grid}columns=3 records=8 current=2 "
wait_for "${ctl}Panel1 .* text=\"Cleo, "
xdotool key Down
wait_for "${grid}.* current=3 "
wait_for "${ctl}Panel1 .* text=\"Dora, "
xdotool click 5 click 5 click 5
wait_for "${grid}.* current=6 "
wait_for "${ctl}Panel1 .* text=\"Greta, "
[ "$(value "$grid" top)" -gt 0 ] || fail "the grid did not scroll to the current record"
expect "^cell form=SampleForm name=DBGrid1 record=6 column=1 text=\"Greta\" x=" "the current record in view"

# --- menu and file dialogs --------------------------------------------------
click "^menu form=SampleForm name=Datei1 "
wait_for "^popup "
shot menu
xdotool key s
wait_for "^chooser title=\"Speichern unter\""
point '^window title="Speichern unter"'
xdotool type probe
xdotool key Return
wait_gone "^chooser "
wait_for "${ctl}VENDORpnl .* text=\"Speichern: $work/probe.txt\""   # with the default extension

click "^menu form=SampleForm name=Datei1 "
wait_for "^popup "
xdotool key f
wait_for "^chooser title=\"Öffnen\""
point '^window title="Öffnen"'
xdotool key Escape
wait_gone "^chooser "
wait_for "${ctl}VENDORpnl .* text=\"Öffnen abgebrochen\""

# --- a re-translation shows at once -----------------------------------------
click "^menu form=SampleForm name=Extras1 "
wait_for "^popup "
xdotool key b
wait_for "${ctl}STRINGbtn .* text=\"Messages\" tooltip=\"Shows a message\""
expect "$form.* title=\"Sample\""
expect "${ctl}LANGlbl .* text=\"&Language\""
expect "${ctl}WINbtn .* text=\"Window\""
expect "^menu form=SampleForm name=Datei1 text=\"&File\""
expect "${ctl}VENDORpnl .* text=\"Übersetzt\" tooltip=\"Status line\""
[ "$(xdotool getwindowname "$main_window")" = "Sample" ] || fail "the new title is not on the window"
shot translated

# --- an exception in a handler: the default handler's box, and on -----------
click "^menu form=SampleForm name=Extras1 "
wait_for "^popup "
xdotool key f
wait_for "^message index=0 title=\"$(basename "$program")\" text=\"Absichtlicher Fehler\" icon=\"X\""
shot exception
click "^button message=0 text=\"OK\""
wait_gone "^message "
click "^entry form=SampleForm name=LANGlb index=0 "
wait_for "^list form=SampleForm name=LANGlb count=4 selected=0$"

# --- the second form, modal -------------------------------------------------
click "${ctl}WINbtn "
wait_for "^form name=SampleDialog .* title=\"Form2\" x=110 y=156 w=217 h=57 shown=1 modal=1 "
expect "${dlg}CLOSEbtn .* text=\"CLOSEbtn\" .* image=16x16" "the caption read before the kind, and the kind's glyph"
shot modal
click "${ctl}STRINGbtn "          # the main form takes no input now
click "${dlg}STRINGbtn "
wait_for "^message index=0 title=\"Information\" text=\"Meldung 2\""
[ "$(grep -c '^message ' "$state")" -eq 1 ] || fail "the main form took input while the second form was modal"
expect "^form name=SampleDialog .* title=\"Form2 – Meldung\""
click "^button message=0 text=\"OK\""
wait_gone "^message "
click "${dlg}CLOSEbtn "
wait_for "${ctl}VENDORpnl .* text=\"Fenster #1 geschlossen: 2\""
wait_gone "^form name=SampleDialog "

click "${ctl}WINbtn "
wait_for "^form name=SampleDialog .* shown=1 modal=1 "
dialog_window=$(window_id '^Form2$') || exit 1
"$xclose" "$dialog_window" || fail "cannot send the close command"
wait_for "${ctl}VENDORpnl .* text=\"Fenster #2 geschlossen: 2\""
wait_gone "^form name=SampleDialog "

# --- the close kind's button ends the program -------------------------------
click "${ctl}CLOSEbtn "
for ((i = 0; i < 300; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"

echo "PASS; screenshots:"
ls -1 "$artifacts"/*.png
