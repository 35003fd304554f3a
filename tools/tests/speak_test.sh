#!/usr/bin/env bash
# talvoro-say speaking: through the audio server (recorded from the null
# sink's monitor), into WAV files (read back with sox), the voice list, the
# reading, Ctrl+C and the exit codes of the failures. Needs the server of
# scripts/lib/audio-server.sh (PULSE_SERVER, default sink talvoro_test).
set -uo pipefail
say="$1"
work="$(mktemp -d)"
trap 'kill "${recorder:-}" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() {  # check NAME EXPECTED ACTUAL
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
# within NAME VALUE LOW HIGH: LOW <= VALUE <= HIGH (decimals).
within() {
  awk -v v="$2" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v >= lo && v <= hi) }' ||
    fail "$1: $2 is not within [$3, $4]"
}
seconds() { soxi -D "$1" 2>/dev/null || echo 0; }
peak() { sox "$1" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }'; }

sentence="今日は良い天気です。"

# Speaking through the audio server: the speech reaches the sink.
parec -d talvoro_test.monitor --rate=22050 --channels=2 --format=s16le \
  --file-format=wav heard.wav &
recorder=$!
sleep 0.3
"$say" "$sentence"; check "speak exit code" 0 $?
sleep 0.3
kill -INT "$recorder"; wait "$recorder" 2>/dev/null; recorder=
# Seconds of the recording louder than a whisper, from start to end.
heard=$(sox heard.wav -n silence 1 0.02 1% reverse silence 1 0.02 1% stat 2>&1 |
  awk '/Length/ { print $3 }')
within "speech heard on the sink (s)" "${heard:-0}" 1.0 3.0

# WAV files: length, rate, volume and voice.
"$say" --wav normal.wav "$sentence"; check "--wav exit code" 0 $?
within "--wav length (s)" "$(seconds normal.wav)" 1.0 3.0
# The voices speak at about -23 LUFS: this sentence peaks near -12 dBFS.
within "--wav is speech at its level" "$(peak normal.wav)" 0.15 0.99
"$say" --wav fast.wav --rate 10 "$sentence"
"$say" --wav slow.wav --rate -10 "$sentence"
within "rate 10 is about three times as fast" \
  "$(awk -v a="$(seconds normal.wav)" -v b="$(seconds fast.wav)" 'BEGIN { print a / b }')" 2.2 4.0
within "rate -10 is about a third as fast" \
  "$(awk -v a="$(seconds slow.wav)" -v b="$(seconds normal.wav)" 'BEGIN { print a / b }')" 2.2 4.0
"$say" --wav quiet.wav --volume 50 "$sentence"
within "--volume 50 halves the amplitude" \
  "$(awk -v a="$(peak quiet.wav)" -v b="$(peak normal.wav)" 'BEGIN { print a / b }')" 0.45 0.55
"$say" --wav male.wav --voice "Japanese Male" "$sentence"; check "--voice exit code" 0 $?
[ -s male.wav ] && ! cmp -s male.wav normal.wav || fail "--voice changes the voice"
# Each voice writes at its own rate: the HTS voices (Mei the default) at
# 48 kHz, espeak-ng at 22,050 Hz.
"$say" --wav m001.wav --voice m001 "$sentence"; check "--voice m001 exit code" 0 $?
check "default voice's rate" 48000 "$(soxi -r normal.wav)"
check "m001's rate" 48000 "$(soxi -r m001.wav)"
check "espeak-ng's rate" 22050 "$(soxi -r male.wav)"
within "m001 speaks the sentence (s)" "$(seconds m001.wav)" 1.0 3.0
printf '%s' "$sentence" | "$say" --wav stdin.wav; check "text from standard input" 0 $?
within "standard input spoken" "$(seconds stdin.wav)" 1.0 3.0

# The voice list and the reading, substitution first.
voices="$("$say" --voices)"; check "--voices exit code" 0 $?
check "first voice is female Japanese" "Language=411;Gender=Female" \
  "$(echo "$voices" | head -1 | cut -f2 | cut -d';' -f1,2)"
echo "$voices" | grep -q 'Gender=Male;.*Name=Japanese Male' || fail "--voices lists the male voice"
check "Mei Normal first" "mei_normal" "$(echo "$voices" | head -1 | cut -f1)"
echo "$voices" | grep -q '^m001	.*Gender=Male;.*Name=Nitech M001' || fail "--voices lists m001"
check "--reading" "キョーワ ヨイ テンキデス。" "$("$say" --reading "$sentence")"
printf '%s\r\n' "1,今日,明日" | iconv -f UTF-8 -t UTF-16LE >table.ini
check "--reading after substitution" "アシタワ ヨイ テンキデス。" \
  "$("$say" --reading --table table.ini "$sentence")"

# Ctrl+C stops the speech at once.
long="$(for i in $(seq 30); do printf '%s' "$sentence"; done)"
start=$(date +%s%N)
timeout --preserve-status -s INT 1 "$say" "$long"; check "Ctrl+C exit code" 130 $?
within "Ctrl+C ends it (ms)" $(( ($(date +%s%N) - start) / 1000000 )) 900 1500
# Stopped while it writes a WAV file, by Ctrl+C or SIGTERM, it still closes
# the file: its header counts the speech written so far.
# (A WAV file is written far faster than speech is heard: a longer text.)
longer="$(for i in $(seq 100); do printf '%s' "$long"; done)"
for signal in INT TERM; do
  "$say" --wav "stopped-$signal.wav" "$longer" &
  pid=$!
  # Signalled once speech is going into the file, however slow the start.
  for _ in $(seq 400); do
    [ "$(stat -c %s "stopped-$signal.wav" 2>/dev/null || echo 0)" -gt 100000 ] && break
    sleep 0.05
  done
  kill -"$signal" "$pid"
  wait "$pid"
  check "SIG$signal while writing a WAV exit code" 130 $?
  within "SIG$signal: the WAV file's header counts its speech (s)" \
    "$(seconds "stopped-$signal.wav")" 0.5 5000
done

# Failures: clear messages and their exit codes.
PULSE_SERVER="unix:$work/no-server" "$say" "$sentence" 2>err.txt
check "no audio server exit code" 4 $?
grep -q "audio server" err.txt || fail "no audio server message: $(cat err.txt)"
"$say" --wav "$work/missing/out.wav" "$sentence" 2>err.txt
check "unwritable WAV exit code" 4 $?
grep -q "missing/out.wav" err.txt || fail "unwritable WAV message: $(cat err.txt)"
"$say" --voice nobody "$sentence" 2>err.txt; check "unknown voice exit code" 2 $?
grep -q -- "--voices" err.txt || fail "unknown voice message: $(cat err.txt)"
"$say" --volume 101 x 2>/dev/null; check "volume out of range" 2 $?

[ "$failures" -eq 0 ] && echo "talvoro-say speaking: all checks passed"
exit "$failures"
