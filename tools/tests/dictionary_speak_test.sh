#!/usr/bin/env bash
# A user dictionary changed 2 s into a long text that talvoro-say speaks: the
# clauses read after the change are said with the new word, those read
# before with the old one, and the speech never pauses or stops. Told
# apart by how long the speech lasts: the new reading is much longer.
# Needs the server of scripts/lib/audio-server.sh (PULSE_SERVER).
set -uo pipefail
say="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
mkdir -p "$XDG_DATA_HOME/talvoro"
dictionary="$XDG_DATA_HOME/talvoro/dictionary.csv"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
seconds() { soxi -D "$1" 2>/dev/null || echo 0; }
now() { date +%s.%N; }

old="東京,トー,1"
new="東京,トウキョウトッキョキョカキョク,0"
text="$(for i in $(seq 8); do printf '東京へ行きます。'; done)"

echo "$old" >"$dictionary"
"$say" --wav old.wav "$text" || fail "--wav with the old word"
echo "$new" >"$dictionary"
"$say" --wav new.wav "$text" || fail "--wav with the new word"
all_old=$(seconds old.wav)
all_new=$(seconds new.wav)

echo "$old" >"$dictionary"
"$say" --reading 東京 >/dev/null  # compiled beforehand, as at any start
start=$(now)
"$say" "$text" &
speaker=$!
sleep 2  # speech has begun, a few clauses read ahead
echo "$new" >"$dictionary"
wait "$speaker" || fail "speaking exit code $?"
spoken=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')
echo "speech: all old words ${all_old} s, all new ${all_new} s, changed after 2 s: ${spoken} s"
# Some clauses said each way: longer than all old, shorter than all new.
awk -v s="$spoken" -v o="$all_old" -v n="$all_new" \
  'BEGIN { exit !(s > o + 1.0 && s < n - 1.0) }' ||
  fail "the change is used from a later clause (${spoken} s not within (${all_old} + 1, ${all_new} - 1))"

[ "$failures" -eq 0 ] && echo "dictionary changed while speaking: all checks passed"
exit "$failures"
