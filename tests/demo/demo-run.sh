# The demo program as the end-to-end tests run it, sourced by them after
# under_xvfb (tests/support/x11-e2e.sh): a copy of DEVUDUDU with a copy of
# its database and the alias file beside it, as the build puts them, in
# $artifacts/run, started from there (so it finds its database through the
# alias file beside it). Needs $demo (the program), $database and $artifacts;
# sets work, program, state, ini, and start, title_is, shot and the state
# file's line prefixes.
rm -rf "$artifacts"
work=$artifacts/run
mkdir -p "$work/profile" "$work/bin"
cp "$demo" "$work/bin/DEVUDUDU"
cp "$database" "$work/bin/DEVUDUDU.db"
printf '[DEVUDUDU]\nPATH=DEVUDUDU.db\n' >"$work/bin/lanx-aliases.ini"
program=$work/bin/DEVUDUDU
state=$work/state.txt
ini=$work/profile/DEVUDUDU.INI
cd "$work" || exit 1
unset LANX_ALIAS_FILE   # the alias file beside the program

start() {
  rm -f "$state"
  LANX_PROFILE_DIR=$work/profile LANX_GUI_STATE=$state "$program" >>"$work/program.log" 2>&1 &
  pid=$!
}

title_is() {    # title_is WINDOW TEXT: the title on the screen
  [ "$(xdotool getwindowname "$1")" = "$2" ] || fail "the window's title is not \"$2\""
}

shot() {        # shot NAME WINDOW: a screenshot of one window
  import -window "$2" "$artifacts/$1.png" || fail "no screenshot $1"
}

form1='^form name=Form1 '
form2='^form name=Form2 '
ctl='^control form=Form1 name='
ctl2='^control form=Form2 name='
entry='^entry form=Form1 name=LANGlb index='
