#!/bin/sh
# Runs a test program with a display: the one at hand, or a fresh Xvfb when
# there is none and xvfb-run is installed (else the program's cases skip).
# Listing the cases needs no display.
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;;
esac
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$@"
fi
exec "$@"
