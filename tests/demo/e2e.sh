#!/bin/bash
# End-to-end test of the demonstration program: puts a copy of DEVUDUDU
# with a copy of its database and the alias file beside it, as the build
# does, starts it under Xvfb from another directory (so it finds its
# database through the alias file beside it), double-clicks languages in the
# list, opens the second form, reads what the windows show from the
# backend's state file (LANX_GUI_STATE) and the X window titles, and leaves
# screenshots in the artifact directory: the sizes of the windows (the main
# form's client area 509 x 249 below the menu bar, the second form's 217 x
# 57), the list's selected entry in view, the export dialog centred over the
# main form. Then starts it again, which must come up in the language chosen
# last with that entry selected and in view, and closes it with the window's
# close command; then twice while another connection keeps the database
# locked: once the lock stays (the start says it waits, then the busy error
# ends it), once it goes while the start waits.
#
#   e2e.sh PROGRAM XCLOSE DATABASE ARTIFACTS
#
# Exit code 77 (ctest: skipped) when xvfb-run, xauth, xdotool or
# ImageMagick's import is missing.
set -u
demo=$1
xclose=$2
database=$3
artifacts=$4

. "$(dirname "$0")/../support/x11-e2e.sh"
under_xvfb "$0" "$@"

. "$(dirname "$0")/demo-run.sh"

# --- first start: the first language, nothing selected ----------------------
start
wait_for "$form1.* shown=1 "
expect "$form1.* title=\"Übersetzungsdemo \[1\.1A00\]\" caption=\"[^\"]*\" x=180 y=131 w=509 " "the German caption with one suffix"
main_window=$(window_id 'setzungsdemo') || exit 1
title_is "$main_window" "Übersetzungsdemo [1.1A00]"
# The stored 517 x 295 is the outer size: the client area is 509 x 249,
# below the menu bar; the status panel ends 8 pixels above its bottom.
menubar=$(value "$form1" clienttop)
[ "$menubar" -gt 0 ] || fail "no menu bar"
expect "$form1.* w=509 h=$((249 + menubar)) " "the client area 509 x 249 under the menu bar"
window_size_is "$main_window" 509 $((249 + menubar))
[ $(($(value "${ctl}VENDORpnl " y) + $(value "${ctl}VENDORpnl " h))) -eq $((131 + menubar + 241)) ] ||
  fail "the status panel does not end at 241 in the client area"
expect "^list form=Form1 name=LANGlb count=4 selected=-1 drawncount=4 drawnselected=-1$" "no entry selected at the first start"
[ "$(in_view "$entry" index)" = "0 1 2" ] || fail "the list does not show its first entries: $(in_view "$entry" index)"
expect "${entry}0 text=\"Deutsch\" drawn=\"Deutsch\""
expect "${entry}1 text=\"English \(US\)\" drawn=\"English \(US\)\""
expect "${ctl}Panel1 .* drawn=\"Montag, 17\. Januar 1994\"" "the date in the German long format"
expect "${ctl}VENDORpnl .* drawn=\"LANX-Demo: Sprache Deutsch\" tooltip=\"Status\"" "the status panel"
expect "${ctl}WINbtn .* drawn=\"Fenster\" .* image=16x16 deimage=16x16" "the glyph's two images"
expect "${ctl}CLOSEbtn .* drawn=\"&Schließen\"" "the close button"
expect "^menu form=Form1 name=Datei1 text=\"Datei\" drawn=\"Datei\""
expect "^title form=Form1 name=DBGrid1 column=0 text=\"Artikel\" drawn=\"Artikel\""
[ -e "$ini" ] && fail "DEVUDUDU.INI was written at the start"
xdotool mousemove 0 0
shot main-deutsch "$main_window"

# --- a double-click on English (US) ------------------------------------------
dblclick "${entry}1 "
wait_for "$form1.* title=\"Translation demo \[1\.1A00\]\""
title_is "$main_window" "Translation demo [1.1A00]"
wait_for "${ctl}Panel1 .* drawn=\"Monday, January 17, 1994\""
expect "^list form=Form1 name=LANGlb count=4 selected=1 drawncount=4 drawnselected=1$"
expect "${ctl}LANGlbl .* drawn=\"Language\""
expect "${ctl}STRINGbtn .* drawn=\"Messages\" tooltip=\"Show a message\""
expect "${ctl}WINbtn .* drawn=\"Window\""
expect "${ctl}CLOSEbtn .* drawn=\"&Close\""
expect "${ctl}VENDORpnl .* drawn=\"LANX demo: language English \(US\)\""
expect "^menu form=Form1 name=Datei1 text=\"File\" drawn=\"File\""
expect "^menu form=Form1 name=Hilfe1 text=\"Help\" drawn=\"Help\""
expect "^title form=Form1 name=DBGrid1 column=0 text=\"Item\" drawn=\"Item\""
expect "^cell form=Form1 name=DBGrid1 record=0 column=2 text=\"\\\$349\.00\""
grep -qx 'LANXLang=English (US)' "$ini" || fail "the choice is not in DEVUDUDU.INI"
xdotool mousemove 0 0
shot main-english "$main_window"

# --- message string 1 (its carriage return breaks the line) ------------------
click "${ctl}STRINGbtn "
wait_for "^message index=0 title=\"Information\" text=\"Welcome to the demonstration!\\\\nThis message comes from the strings table\.\" icon=\"i\""
click "^button message=0 text=\"OK\""
wait_gone "^message "

# --- the second form, modal, in the chosen language ---------------------------
click "${ctl}WINbtn "
wait_for "$form2.* title=\"Second window\" caption=\"Second window\" x=110 y=156 w=217 h=57 shown=1 modal=1 "
expect "${ctl2}STRINGbtn .* drawn=\"Messages\""
expect "${ctl2}CLOSEbtn .* drawn=\"&Close\" .* image=16x16" "the close kind's glyph"
second_window=$(window_id '^Second window$') || exit 1
title_is "$second_window" "Second window"
window_size_is "$second_window" 217 57   # its stored client area
xdotool mousemove 0 0
shot second-form root
click "${ctl}STRINGbtn "   # the main form takes no input now
click "${ctl2}STRINGbtn "
wait_for "^message index=0 title=\"Information\" text=\"This is the second window\.\\\\nIt has its own translation component\.\""
[ "$(grep -c '^message ' "$state")" -eq 1 ] || fail "the main form took input while the second form was shown"
click "^button message=0 text=\"OK\""
wait_gone "^message "
click "${ctl2}CLOSEbtn "
wait_gone "$form2"

# --- a language without a row for the status panel ---------------------------
dblclick "${entry}2 "
wait_for "$form1.* title=\"Demostración de traducción \[1\.1A00\]\""
expect "${ctl}Panel1 .* drawn=\"lunes, 17 de enero de 1994\""
expect "${ctl}VENDORpnl .* drawn=\"LANX demo: language English \(US\)\"" "the status panel keeps its text"
expect "${ctl}LANGlb .* tooltip=\"Double-click chooses the language\"" "the list's hint is kept"
xdotool mousemove 0 0
shot main-espanol "$main_window"

# --- the last entry, scrolled into view by the arrow key ---------------------
click "${entry}2 "
xdotool key Down
wait_for "^list form=Form1 name=LANGlb count=4 selected=3 drawncount=4 drawnselected=3$"
wait_for "${entry}3 text=\"Français\" drawn=\"Français\" x="
dblclick "${entry}3 "
wait_for "$form1.* title=\"Démonstration de traduction \[1\.1A00\]\""
grep -qx 'LANXLang=Français' "$ini" || fail "the choice is not in DEVUDUDU.INI"

# --- the export dialog: centred over the main form, its texts in full ---------
click "^menu form=Form1 name=Datei1 "
wait_for "^popup "
xdotool key Down Down Return   # the second item: export
wait_for "^chooser title=\"Exporter la langue\""
wait_for '^window title="Exporter la langue" x='
centred_over "$form1" '^window title="Exporter la langue"'
xdotool mousemove 0 0
shot export-dialog root
point '^window title="Exporter la langue"'
xdotool key Escape
wait_gone "^chooser "

# --- the close button ends the program ---------------------------------------
click "${ctl}CLOSEbtn "
wait_exit 0

# --- the next start: the remembered last entry is selected and in view -------
start
wait_for "$form1.* shown=1 "
expect "$form1.* title=\"Démonstration de traduction \[1\.1A00\]\""
expect "^list form=Form1 name=LANGlb count=4 selected=3 drawncount=4 drawnselected=3$" "Français selected"
[ "$(in_view "$entry" index)" = "1 2 3" ] || fail "the list is not scrolled just far enough: $(in_view "$entry" index)"
expect "${entry}3 text=\"Français\" drawn=\"Français\" x="
main_window=$(window_id 'traduction') || exit 1
xdotool mousemove 0 0
shot second-start-francais "$main_window"
dblclick "${entry}2 "
wait_for "$form1.* title=\"Demostración de traducción \[1\.1A00\]\""
"$xclose" "$main_window" || fail "cannot send the close command"
wait_exit 0

# --- another program keeps the database locked: the start says it waits -------
lock_database() {   # a second connection that keeps readers out until its input ends
  coproc LOCKER { exec stdbuf -oL sqlite3 "$work/bin/DEVUDUDU.db"; }
  echo "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM \"LANXL.DB\"; SELECT 'locked';" \
    >&"${LOCKER[1]}"
  local l=
  while [ "$l" != locked ] && read -r -t 30 -u "${LOCKER[0]}" l; do :; done   # the PRAGMA's and the count's lines first
  [ "$l" = locked ] || fail "the database could not be locked"
}
unlock_database() {
  local p=$LOCKER_PID
  eval "exec ${LOCKER[1]}>&-"
  wait "$p"
}
busy='^busy title="Datenbank gesperrt" text="Die Datenbank \\".*/bin/DEVUDUDU\.db\\" ist von einem anderen Benutzer gesperrt\.'
said='ist von einem anderen Benutzer gesperrt, es wird bis zu 5000 ms gewartet'

lock_database
start
wait_for "$busy"
shot busy-wait root
# The lock stays: the wait gives up, and the busy error ends the start.
wait_for "^message index=0 .* text=\"Tabelle '[^']*': Öffnen nicht möglich, die Datenbank ist von einem anderen Benutzer gesperrt\""
expect_gone "$busy"
click "^button message=0 text=\"OK\""
wait_exit 1
unlock_database
grep -q "$said" "$work/program.log" || fail "the wait is not on stderr"

# --- and again: the lock goes while it waits; a language without a status text -
lock_database
start
wait_for "$busy"
unlock_database
wait_for "$form1.* shown=1 "
wait_gone "$busy"
expect "$form1.* title=\"Demostración de traducción \[1\.1A00\]\""
expect "^list form=Form1 name=LANGlb count=4 selected=2 drawncount=4 drawnselected=2$"
expect "${ctl}VENDORpnl .* drawn=\"\" " "no status text in a language without one"
main_window=$(window_id 'traducci') || exit 1
"$xclose" "$main_window" || fail "cannot send the close command"
wait_exit 0
# Ending frees the forms, so the component's tables close the database.
[ ! -e "$work/bin/DEVUDUDU.db-wal" ] || fail "the database was left open at the end"

rm -f "$program"   # the copy
echo "PASS; screenshots:"
ls -1 "$artifacts"/*.png
