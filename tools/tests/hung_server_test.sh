#!/usr/bin/env bash
# talvoro-say with an audio server that hangs (stopped with SIGSTOP: it
# accepts connections but answers nothing): writing a WAV file and listing
# the voices need no server and finish at once, speaking gives up within
# seconds with a message, and Ctrl+C acts at once. Starts a private server
# of its own; prints what it measured.
set -uo pipefail
say="$1"
source "$(dirname "$0")/../../scripts/lib/audio-server.sh"
work="$(mktemp -d)"
start_audio_server || exit 1
trap 'kill -CONT "$AUDIO_SERVER_PID"; stop_audio_server; rm -rf "$work"' EXIT
kill -STOP "$AUDIO_SERVER_PID"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# took NAME START LIMIT_MS: prints the time since START, fails above LIMIT_MS.
took() {
  local ms=$(($(now_ms) - $2))
  echo "measured: $1: $ms ms"
  [ "$ms" -le "$3" ] || fail "$1 took $ms ms (limit $3 ms)"
}

start=$(now_ms)
"$say" --wav "$work/out.wav" "今日は良い天気です。"
code=$?
took "talvoro-say --wav with the server stopped" "$start" 1000
[ "$code" = 0 ] || fail "--wav exit code $code"
length=$(soxi -D "$work/out.wav" 2>/dev/null || echo 0)
awk -v s="$length" 'BEGIN { exit !(s > 0.5) }' || fail "WAV of $length s"

start=$(now_ms)
voices=$("$say" --voices | wc -l)
took "talvoro-say --voices with the server stopped" "$start" 1000
[ "$voices" -ge 6 ] || fail "--voices listed $voices voices"

start=$(now_ms)
"$say" "今日は" 2>"$work/err"
code=$?
took "speaking to the stopped server until it gives up" "$start" 6000
[ "$code" = 4 ] || fail "speaking exit code $code, expected 4"
grep -q "audio server did not answer" "$work/err" ||
  fail "speaking said: $(cat "$work/err")"

"$say" "今日は" 2>/dev/null &
pid=$!
sleep 0.3
start=$(now_ms)
kill -INT "$pid"
wait "$pid"
code=$?
took "Ctrl+C to exit while waiting for the stopped server" "$start" 1000
[ "$code" = 130 ] || fail "Ctrl+C exit code $code, expected 130"

[ "$failures" -eq 0 ] && echo "hung audio server: all checks passed"
exit "$failures"
