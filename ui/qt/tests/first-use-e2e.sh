#!/usr/bin/env bash
# What a new user meets in the window, on the X server in DISPLAY, with real
# key presses: Alt+? and Alt+/ open the About box; with no audio server the
# window says so once, in one message box and one line on standard error,
# however many texts it is asked to read, and stays usable.
#
#   first-use-e2e.sh PROGRAM
set -uo pipefail
program="$(realpath "$1")"
work="$(mktemp -d)"
chmod 700 "$work"
pid=
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
# A private instance directory: no other Talvoro takes the texts.
export XDG_RUNTIME_DIR="$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# wait_until SECONDS COMMAND...: polls COMMAND until it succeeds.
wait_until() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
# The main window and every box over it are titled "Talvoro".
windows() { xdotool search --onlyvisible --name '^Talvoro$' 2>/dev/null | wc -l; }
windows_are() { [ "$(windows)" -eq "$1" ]; }
shown() { [ "$(windows)" -ge 1 ]; }
# start TEXT...: the program, its standard error in $work/err.
start() {
  "$program" "$@" 2>"$work/err" &
  pid=$!
  wait_until 10 shown || fail "no window"
  main="$(xdotool search --onlyvisible --name '^Talvoro$' | head -1)"
}
stop() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=; }

# --- Alt+? and Alt+/ ---------------------------------------------------------
start
for keys in alt+question alt+slash; do
  xdotool windowfocus --sync "$main" key --clearmodifiers "$keys"
  if wait_until 5 windows_are 2; then
    xdotool key Escape
    wait_until 5 windows_are 1 || fail "the About box did not close"
  else
    fail "$keys did not open the About box"
  fi
done
# Neither typed its character into the TextBox.
xdotool windowfocus --sync "$main" key ctrl+a ctrl+c
typed="$(xclip -selection clipboard -o 2>/dev/null)"
[ -z "$typed" ] || fail "the keys typed [$typed] into the TextBox"
stop

# --- no audio server -----------------------------------------------------------
export PULSE_SERVER="unix:$work/no-such-server"
start  # no text yet: the main window alone
"$program" "一つ目の文です。" || fail "the second start failed"
"$program" "二つ目の文です。" || fail "the second start failed"
"$program" "三つ目の文です。" || fail "the third start failed"
said() { grep -q "audio server" "$work/err"; }
wait_until 20 said || fail "nothing said about the audio server: $(cat "$work/err")"
sleep 1  # time for any further message
lines="$(grep -c "audio server" "$work/err")"
[ "$lines" -eq 1 ] || fail "$lines lines about the audio server: $(cat "$work/err")"
grep -q "^talvoro: cannot connect to the audio server" "$work/err" ||
  fail "not talvoro-say's wording: $(cat "$work/err")"
[ "$(windows)" -eq 2 ] || fail "$(($(windows) - 1)) message boxes, not one"
# The window stays usable while the message shows: a key reaches the TextBox.
xdotool windowfocus --sync "$main" key ctrl+a BackSpace x ctrl+a ctrl+c
typed="$(xclip -selection clipboard -o 2>/dev/null)"
[ "$typed" = x ] || fail "the TextBox did not take a key: [$typed]"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
stop

[ "$failures" -eq 0 ] && echo "first use: all checks passed"
exit "$failures"
