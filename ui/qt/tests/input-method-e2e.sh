#!/usr/bin/env bash
# Japanese typed through a real input method reaches the TextBox: fcitx5
# with Mozc under the X server in DISPLAY, the program with Qt's fcitx input
# module, keys sent with xdotool (switch on with Ctrl+Space, type "nihongo",
# convert with Space, commit with Return). The TextBox text is then copied
# out with Ctrl+A Ctrl+C and read back with xclip.
#
#   input-method-e2e.sh PROGRAM OUTPUT_DIR
#
# Leaves a screenshot of the converted text, and of the screen at a failure,
# in OUTPUT_DIR.
#
# Mozc's server refuses to run as root, so when started as root the test
# runs as the user nobody, with a home, a runtime directory and a D-Bus
# session of its own.
set -euo pipefail

expected="日本語"

if [ "${1:-}" != --inside ]; then
  [ $# -eq 2 ] || { echo "usage: $0 PROGRAM OUTPUT_DIR" >&2; exit 2; }
  [ -n "${DISPLAY:-}" ] || { echo "input method test: DISPLAY is not set" >&2; exit 2; }
  dir="$(mktemp -d)"
  trap 'rm -rf "$dir"' EXIT
  mkdir -p "$dir/home/.config/fcitx5" "$dir/run" "$dir/work"
  chmod 700 "$dir/run"
  # The build tree may lie where the other user cannot reach.
  install -m 755 "$1" "$dir/talvoro"
  install -m 755 "$0" "$dir/inside.sh"
  # Two input methods, plain US keys first; Ctrl+Space switches to Mozc.
  cat >"$dir/home/.config/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
PROFILE
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$dir"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  "${as_user[@]}" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY" \
    HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" \
    dbus-run-session -- bash "$dir/inside.sh" --inside "$dir" || status=$?
  mkdir -p "$2"
  for shot in "$dir"/*.png; do
    [ -e "$shot" ] || continue
    cp "$shot" "$2/" && echo "screenshot: $2/$(basename "$shot")"
  done
  exit "${status:-0}"
fi

dir="$2"
cd "$dir/work"
fcitx_pid=
program_pid=
clean_up() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  # Mozc's server runs in fcitx5's process group.
  [ -n "$fcitx_pid" ] && kill -- "-$fcitx_pid" 2>/dev/null
  wait 2>/dev/null
  return 0
}
trap clean_up EXIT

fail() {
  echo "FAIL $*" >&2
  import -window root "$dir/input-method-failed.png" 2>/dev/null
  tail -n 20 "$dir/fcitx5.log" >&2
  exit 1
}

# wait_until SECONDS COMMAND...: polls every 50 ms.
wait_until() {
  local tries=$(($1 * 20))
  shift
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

setsid fcitx5 --disable wayland >"$dir/fcitx5.log" 2>&1 &
fcitx_pid=$!
# Asked without starting it: the bus would start a second fcitx5 of its own.
fcitx_on_bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
    string:org.fcitx.Fcitx5 | grep -q 'boolean true'
}
wait_until 10 fcitx_on_bus || fail "fcitx5 does not come onto the session bus"

QT_IM_MODULE=fcitx "$dir/talvoro" >"$dir/talvoro.log" 2>&1 &
program_pid=$!
window() { xdotool search --onlyvisible --name '^Talvoro$' | head -n 1 | grep .; }
wait_until 10 window || fail "the window is not shown"
id="$(window)"

xdotool windowfocus --sync "$id"
xdotool mousemove --window "$id" 200 200 click 1
xdotool key ctrl+space
# 2: the input method of the focused text field is active.
ime_active() { [ "$(fcitx5-remote)" = 2 ]; }
wait_until 5 ime_active || fail "Ctrl+Space does not switch the input method on"
xdotool type --delay 20 nihongo
sleep 0.3
xdotool key space
sleep 0.3
import -window "$id" -crop 640x120+0+0 +repage "$dir/9-input-method.png" || true
xdotool key Return

xdotool key ctrl+a ctrl+c
copied() { [ "$(xclip -o -selection clipboard)" = "$expected" ]; }
if ! wait_until 5 copied; then
  fail "the TextBox holds \"$(xclip -o -selection clipboard 2>/dev/null)\", not \"$expected\""
fi
echo "ok   \"nihongo\" through fcitx5 and Mozc puts $expected into the TextBox"

# File > Exit by keyboard ends the program with 0.
xdotool key alt+f x
ended() { ! kill -0 "$program_pid"; }
wait_until 5 ended || fail "File > Exit does not end the program"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "the program ended with $status"
echo "ok   File > Exit ends it with 0"
