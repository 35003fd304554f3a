#!/usr/bin/env bash
# The window with a damaged dictionary (char.bin of a copy of the data
# folder with garbage behind its first 2,000 bytes, which crashed MeCab),
# on the X server in DISPLAY: the window shows, the command-line text and a
# handed-over one are dropped, the problem is told once, naming the file,
# and the window stays up (standard error and one message box).
#
#   damaged-dictionary-e2e.sh PROGRAM DATA_DIR
set -uo pipefail
program="$(realpath "$1")"
data="$(realpath "$2")"
work="$(mktemp -d)"
trap 'kill "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/data/naist-jdic"
for file in "$data"/* "$data"/naist-jdic/*; do
  [ "$file" = "$data/naist-jdic" ] && continue
  ln -s "$(readlink -f "$file")" "$work/data/${file#"$data"/}"
done
char="$work/data/naist-jdic/char.bin"
size=$(stat -L -c %s "$char")
head -c 2000 "$(readlink -f "$char")" >"$char.new"
head -c $((size - 2000)) /dev/urandom >>"$char.new"
mv -f "$char.new" "$char"
# A hand-over socket of its own: the second start talks to this window.
mkdir -m 700 "$work/run"
export TALVORO_DATA_DIR="$work/data" XDG_CACHE_HOME="$work/cache" \
  XDG_RUNTIME_DIR="$work/run"

window_shown() { xdotool search --onlyvisible --name '^Talvoro$' >/dev/null 2>&1; }
cd "$work"
"$program" "今日は良い天気です。" 2>"$work/err" &
pid=$!
for _ in $(seq 500); do window_shown && break; sleep 0.02; done
window_shown || fail "no window"
"$program" "二番目の文です。" || fail "the second start failed"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/err")"
told=$(grep -c -F "$char" "$work/err")
echo "the window said: $(cat "$work/err")"
[ "$told" = 1 ] || fail "told $told times of $char: $(cat "$work/err")"
# The main window and the one message box over it are both titled "Talvoro".
shown=$(xdotool search --onlyvisible --name '^Talvoro$' 2>/dev/null | wc -l)
[ "$shown" = 2 ] || fail "$((shown - 1)) message boxes, not one"

[ "$failures" -eq 0 ] && echo "window with a damaged dictionary: all checks passed"
exit "$failures"
