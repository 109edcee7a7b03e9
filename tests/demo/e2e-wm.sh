#!/bin/bash
# End-to-end test of the demonstration program under a real window manager
# (in Xvfb): the main form and the second form are framed and titled, the
# modal second form is transient for the main form and stays above it while
# it is shown, and the window manager is told what each form's BorderStyle
# and BorderIcons allow: the Motif hints (_MOTIF_WM_HINTS) and the size
# hints, and from them the actions it offers (_NET_WM_ALLOWED_ACTIONS, read
# with xprop). Leaves a screenshot of the second form over the main form.
#
#   e2e-wm.sh PROGRAM DATABASE ARTIFACTS WM
#
# WM: openbox or icewm. Openbox takes the hints' resize and maximize but
# offers minimizing whatever the hints say (it lets no Motif hint take a
# button away); IceWM follows them in full, so there the second form is
# offered neither minimize nor maximize.
#
# Exit code 77 (ctest: skipped) when xvfb-run, xauth, xdotool, ImageMagick's
# import, xprop or the window manager is missing.
set -u
demo=$1
database=$2
artifacts=$3
wm=$4

command -v xprop >/dev/null 2>&1 || { echo "SKIP: xprop is not installed"; exit 77; }
command -v "$wm" >/dev/null 2>&1 || { echo "SKIP: $wm is not installed"; exit 77; }
. "$(dirname "$0")/../support/x11-e2e.sh"
under_xvfb "$0" "$@"

. "$(dirname "$0")/demo-run.sh"

# The window manager, and until it has taken the screen.
"$wm" >"$work/wm.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null' EXIT
for ((i = 0; i < 300; i++)); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm_pid" 2>/dev/null || { pid=; fail "$wm ended: $(cat "$work/wm.log")"; }
  sleep 0.1
done
((i < 300)) || { pid=; fail "$wm did not start"; }

prop() {   # prop WINDOW PROPERTY: the property as xprop shows it
  xprop -id "$1" "$2" 2>/dev/null
}

# wait_prop WINDOW PROPERTY REGEX [!]: until the property matches (with "!":
# no longer matches) what the window manager has made of the window.
wait_prop() {
  local i
  for ((i = 0; i < 300; i++)); do
    if [ "${4:-}" = "!" ]; then
      prop "$1" "$2" | grep -qE -- "$3" || return 0
    else
      prop "$1" "$2" | grep -qE -- "$3" && return 0
    fi
    sleep 0.1
  done
  fail "$2 of window $1 $([ "${4:-}" = "!" ] && echo "still holds" || echo "does not hold") $3: $(prop "$1" "$2")"
}

framed() {   # framed WINDOW: the window manager's frame with a title bar around it
  wait_prop "$1" _NET_FRAME_EXTENTS '= [0-9]+, [0-9]+, [1-9][0-9]*, [0-9]+$'
}

# above WINDOW OTHER: in the window manager's stacking order (bottom first)
# the window stands above the other.
above() {
  local order a b
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' '\n' | tr -d ' ')
  a=$(echo "$order" | grep -nx "$(printf '0x%x' "$1")" | cut -d: -f1)
  b=$(echo "$order" | grep -nx "$(printf '0x%x' "$2")" | cut -d: -f1)
  [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ] || fail "window $1 is not above $2 in: $(echo $order)"
}

actions=_NET_WM_ALLOWED_ACTIONS

# --- the main form: framed, titled, every border icon ------------------------
start
wait_for "$form1.* shown=1 "
main_window=$(window_id 'setzungsdemo') || exit 1
title_is "$main_window" "Übersetzungsdemo [1.1A00]"
framed "$main_window"
# A sizeable frame with the system menu, minimize and maximize.
wait_prop "$main_window" _MOTIF_WM_HINTS '= 0x3, 0x3e, 0x7e, 0x0, 0x0$'
for action in MOVE RESIZE MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT CLOSE; do
  wait_prop "$main_window" $actions "_NET_WM_ACTION_$action(,|$)"
done

# --- the second form: a dialog frame with the system menu only --------------
click "${ctl}WINbtn "
wait_for "$form2.* title=\"Zweites Fenster\" .* w=217 h=57 shown=1 modal=1 "
second_window=$(window_id '^Zweites Fenster$') || exit 1
title_is "$second_window" "Zweites Fenster"
framed "$second_window"
window_size_is "$second_window" 217 57
prop "$second_window" WM_TRANSIENT_FOR | grep -q "# $(printf '0x%x' "$main_window")$" ||
  fail "the second form is not transient for the main form: $(prop "$second_window" WM_TRANSIENT_FOR)"
wait_prop "$second_window" _NET_WM_STATE '_NET_WM_STATE_MODAL'
# Its one size, and the Motif hints: move and close, a frame with a title
# and the window menu.
prop "$second_window" WM_NORMAL_HINTS | grep -q 'minimum size: 217 by 57' &&
  prop "$second_window" WM_NORMAL_HINTS | grep -q 'maximum size: 217 by 57' ||
  fail "the size hints do not fix 217 x 57: $(prop "$second_window" WM_NORMAL_HINTS)"
wait_prop "$second_window" _MOTIF_WM_HINTS '= 0x3, 0x24, 0x1a, 0x0, 0x0$'
for action in MOVE CLOSE; do
  wait_prop "$second_window" $actions "_NET_WM_ACTION_$action(,|$)"
done
not_offered="RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT"
[ "$wm" = openbox ] || not_offered="$not_offered MINIMIZE"
for action in $not_offered; do
  wait_prop "$second_window" $actions "_NET_WM_ACTION_$action(,|$)" !
done
above "$second_window" "$main_window"

# Clicks on the main form: it takes no input, and the second form stays
# above it (looked at for a second after the clicks: what the window
# manager makes of them has no event to wait for).
click "${ctl}STRINGbtn "
click "${ctl}DBGrid1 "
for ((i = 0; i < 10; i++)); do
  above "$second_window" "$main_window"
  sleep 0.1
done
[ "$(grep -c '^message ' "$state")" -eq 0 ] || fail "the main form took input while the second form was shown"
xdotool mousemove 0 0
shot "second-over-main-$wm" root

click "${ctl2}CLOSEbtn "
wait_gone "$form2"
click "${ctl}CLOSEbtn "
wait_exit 0

rm -f "$program"   # the copy
echo "PASS under $wm; screenshots:"
ls -1 "$artifacts"/*.png
