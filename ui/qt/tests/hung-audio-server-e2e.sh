#!/usr/bin/env bash
# The window with an audio server that hangs (stopped with SIGSTOP: it
# accepts connections but answers nothing), on the X server in DISPLAY: the
# window shows at once, the command-line text is dropped within seconds with
# a message, and a second start is served meanwhile. Starts a private audio
# server of its own; prints what it measured.
#
#   hung-audio-server-e2e.sh PROGRAM
set -uo pipefail
program="$(realpath "$1")"
source "$(dirname "$0")/../../../scripts/lib/audio-server.sh"
work="$(mktemp -d)"
start_audio_server || exit 1
trap 'kill "${pid:-}" 2>/dev/null; kill -CONT "$AUDIO_SERVER_PID"; stop_audio_server; rm -rf "$work"' EXIT
kill -STOP "$AUDIO_SERVER_PID"
cd "$work"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# took NAME START LIMIT_MS: prints the time since START, fails above LIMIT_MS.
took() {
  local ms=$(($(now_ms) - $2))
  echo "measured: $1: $ms ms"
  [ "$ms" -le "$3" ] || fail "$1 took $ms ms (limit $3 ms)"
}
# wait_until SECONDS COMMAND...: polls COMMAND until it succeeds.
wait_until() {
  local deadline=$(($(now_ms) + $1 * 1000)); shift
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.01
  done
}
window_shown() { xdotool search --onlyvisible --name '^Talvoro$' >/dev/null 2>&1; }
dropped() { grep -q "audio server did not answer" "$work/err"; }

launched=$(now_ms)
"$program" "今日は良い天気です。" 2>"$work/err" &
pid=$!
wait_until 10 window_shown || fail "no window"
took "start to window shown with the audio server stopped" "$launched" 1000

start=$(now_ms)
"$program" "二番目の文です。"
code=$?
took "a second start handing over meanwhile" "$start" 1000
[ "$code" = 0 ] || fail "the second start ended with $code"

wait_until 10 dropped || fail "no message about the audio server: $(cat "$work/err")"
took "start to the text dropped with a message" "$launched" 6000
kill -0 "$pid" 2>/dev/null || fail "the program ended"

[ "$failures" -eq 0 ] && echo "window with a hung audio server: all checks passed"
exit "$failures"
