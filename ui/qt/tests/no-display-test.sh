#!/usr/bin/env bash
# The window started where there is no desktop session: no display named,
# or one named that cannot be reached. It says so in plain words, points to
# talvoro-say and ends with exit code 1, not with Qt's abort.
#
#   no-display-test.sh PROGRAM
set -uo pipefail
program="$1"
work="$(mktemp -d)"
chmod 700 "$work"
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

n=400
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
for display in "" ":$n"; do
  # A private instance directory: no running Talvoro takes the start.
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    ${display:+DISPLAY=$display} XDG_RUNTIME_DIR="$work" \
    timeout 20 "$program" "今日は" 2>"$work/err"
  code=$?
  what="display [${display}]"
  [ "$code" -eq 1 ] || fail "$what: exit code $code"
  for words in "needs a desktop session" DISPLAY WAYLAND_DISPLAY talvoro-say; do
    grep -q -F "$words" "$work/err" || fail "$what: no \"$words\": $(cat "$work/err")"
  done
  ! grep -q -i "reinstall" "$work/err" || fail "$what: Qt's advice: $(cat "$work/err")"
done
[ "$failures" -eq 0 ] && echo "no desktop session: all checks passed"
exit "$failures"
