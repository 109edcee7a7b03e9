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

. "$(dirname "$0")/../support/x11-e2e.sh"
under_xvfb "$0" "$@"

rm -rf "$artifacts"
work=$artifacts/run
mkdir -p "$work"
cp "$database" "$work/guisample.db"
printf '[GUISAMPLE]\nPATH=guisample.db\n' >"$work/aliases.ini"
state=$work/state.txt
cd "$work" || exit 1

HOME=$work LANX_ALIAS_FILE=$work/aliases.ini LANX_GUI_STATE=$state "$program" >"$work/program.log" 2>&1 &
pid=$!

shot() { import -window root "$artifacts/$1.png" || fail "no screenshot $1"; }

form='^form name=SampleForm '
ctl='^control form=SampleForm name='
dlg='^control form=SampleDialog name='

# --- the main form as the model describes it --------------------------------
wait_for "$form.* shown=1 "
# The outer size 517 x 295 less the sizeable frame, the caption bar and the
# menu bar: a client area of 509 x 249, below FLTK's menu bar.
expect "$form.* title=\"Beispiel\" caption=\"Beispiel\" x=180 y=131 w=509 h=273 shown=1 modal=0 clienttop=24" "the form's place, client size and menu bar"
main_window=$(window_id '^Beispiel$') || exit 1
window_size_is "$main_window" 509 273
[ "$(xdotool getwindowname "$main_window")" = "Beispiel" ] || fail "the window title is not the caption"
expect "^menu form=SampleForm name=Datei1 text=\"&Datei\" drawn=\"&Datei\"" "the menu bar"
expect "^menu form=SampleForm name=Hilfe1 text=\"&Hilfe\" drawn=\"&Hilfe\""
expect "${ctl}LANGlbl .* drawn=\"&Sprache\""
expect "${ctl}STRINGbtn .* drawn=\"Meldungen\" tooltip=\"Zeigt eine Meldung\"" "the short hint as tool tip"
expect "${ctl}WINbtn .* drawn=\"Fenster\" .* image=16x16 deimage=16x16" "the glyph's two images"
expect "${ctl}CLOSEbtn .* drawn=\"&Schließen\" .* image=16x16 deimage=16x16" "the close kind's caption and glyph"
expect "${ctl}VENDORpnl .* drawn=\"Bereit\" tooltip=\"Statuszeile\" bevelouter=1 " "the lowered panel and its hint"
expect "^entry form=SampleForm name=LANGlb index=3 text=\"Nederlands\" drawn=\"Nederlands\""
expect "^title form=SampleForm name=DBGrid1 column=1 text=\"Name\" drawn=\"Name\"" "the grid's column titles"
expect "^cell form=SampleForm name=DBGrid1 record=7 column=1 text=\"Hanna\"" "the grid's cells"
expect "${ctl}Panel1 .* drawn=\"Anna, " "the first record on the panel"

# --- list box: selection, keys, double-click --------------------------------
click "^entry form=SampleForm name=LANGlb index=1 "
wait_for "^list form=SampleForm name=LANGlb count=4 selected=1 drawncount=4 drawnselected=1$"
xdotool key Down
wait_for "^list form=SampleForm name=LANGlb count=4 selected=2 drawncount=4 drawnselected=2$"
wait_for "^entry form=SampleForm name=LANGlb index=2 text=\"Français\" drawn=\"Français\" x="   # scrolled into view
dblclick "^entry form=SampleForm name=LANGlb index=2 "
wait_for "$form.* title=\"Beispiel – Français\""
expect "${ctl}LANGlbl .* drawn=\"Français\""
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
wait_for "${ctl}VENDORpnl .* drawn=\"Meldung gezeigt\""

# --- grid: a click, a key and the wheel move the data set -------------------
grid='^grid form=SampleForm name=DBGrid1 '
click "^cell form=SampleForm name=DBGrid1 record=2 column=1 "
wait_for "${grid}columns=3 records=8 current=2 "
wait_for "${ctl}Panel1 .* drawn=\"Cleo, "
xdotool key Down
wait_for "${grid}.* current=3 "
wait_for "${ctl}Panel1 .* drawn=\"Dora, "
xdotool click 5 click 5 click 5
wait_for "${grid}.* current=6 "
wait_for "${ctl}Panel1 .* drawn=\"Greta, "
[ "$(value "$grid" top)" -gt 0 ] || fail "the grid did not scroll to the current record"
expect "^cell form=SampleForm name=DBGrid1 record=6 column=1 text=\"Greta\" drawn=\"Greta\" x=" "the current record in view"
expect "${grid}.* current=6 top=[0-9]+ drawncurrent=6$" "the current record drawn highlighted"

# --- menu and file dialogs --------------------------------------------------
click "^menu form=SampleForm name=Datei1 "
wait_for "^popup "
shot menu
xdotool key s
wait_for "^chooser title=\"Speichern unter\""
centred_over "$form" '^window title="Speichern unter"'
shot save-dialog
point '^window title="Speichern unter"'
xdotool type probe
xdotool key Return
wait_gone "^chooser "
wait_for "${ctl}VENDORpnl .* drawn=\"Speichern: $work/probe.txt\""   # with the default extension

click "^menu form=SampleForm name=Datei1 "
wait_for "^popup "
xdotool key f
wait_for "^chooser title=\"Öffnen\""
point '^window title="Öffnen"'
xdotool key Escape
wait_gone "^chooser "
wait_for "${ctl}VENDORpnl .* drawn=\"Öffnen abgebrochen\""

# --- a re-translation shows at once -----------------------------------------
click "^menu form=SampleForm name=Extras1 "
wait_for "^popup "
xdotool key b
wait_for "${ctl}STRINGbtn .* drawn=\"Messages\" tooltip=\"Shows a message\""
expect "$form.* title=\"Sample\""
expect "${ctl}LANGlbl .* drawn=\"&Language\""
expect "${ctl}WINbtn .* drawn=\"Window\""
expect "^menu form=SampleForm name=Datei1 text=\"&File\" drawn=\"&File\""
expect "${ctl}VENDORpnl .* drawn=\"Übersetzt\" tooltip=\"Status line\""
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
wait_for "^list form=SampleForm name=LANGlb count=4 selected=0 drawncount=4 drawnselected=0$"

# --- the second form, modal -------------------------------------------------
click "${ctl}WINbtn "
wait_for "^form name=SampleDialog .* title=\"Form2\" caption=\"Form2\" x=110 y=156 w=217 h=57 shown=1 modal=1 "
expect "${dlg}CLOSEbtn .* drawn=\"CLOSEbtn\" .* image=16x16" "the caption read before the kind, and the kind's glyph"
shot modal
click "${ctl}STRINGbtn "          # the main form takes no input now
click "${dlg}STRINGbtn "
wait_for "^message index=0 title=\"Information\" text=\"Meldung 2\""
[ "$(grep -c '^message ' "$state")" -eq 1 ] || fail "the main form took input while the second form was modal"
expect "^form name=SampleDialog .* title=\"Form2 – Meldung\""
click "^button message=0 text=\"OK\""
wait_gone "^message "
click "${dlg}CLOSEbtn "
wait_for "${ctl}VENDORpnl .* drawn=\"Fenster #1 geschlossen: 2\""
wait_gone "^form name=SampleDialog "

click "${ctl}WINbtn "
wait_for "^form name=SampleDialog .* shown=1 modal=1 "
dialog_window=$(window_id '^Form2$') || exit 1
"$xclose" "$dialog_window" || fail "cannot send the close command"
wait_for "${ctl}VENDORpnl .* drawn=\"Fenster #2 geschlossen: 2\""
wait_gone "^form name=SampleDialog "

# --- the close kind's button ends the program -------------------------------
click "${ctl}CLOSEbtn "
wait_exit 0

echo "PASS; screenshots:"
ls -1 "$artifacts"/*.png
