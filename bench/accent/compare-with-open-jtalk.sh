#!/usr/bin/env bash
# compare-with-open-jtalk.sh TALVORO_SAY VOICE.htsvoice [TEXT]: the accent
# phrases of each line of TEXT (default: sample.txt beside this script) from
# talvoro-say --prosody and from Debian's open_jtalk (package open-jtalk,
# its own front end on naist-jdic), side by side where they differ, then
# the number of lines alike and of accent phrases each made, and how far
# talvoro's nuclei and phrase boundaries agree with open_jtalk's
# (score_prosody.py; KEEP=DIR keeps both notations there). open_jtalk
# reads one line per run and needs a voice, though only its labels are used.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
say="$1" voice="$2" text="${3:-$here/sample.txt}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
: >"$work/traces"
while IFS= read -r line; do
  printf '%s\n' "$line" >"$work/line.txt"
  open_jtalk -x /var/lib/mecab/dic/open-jtalk/naist-jdic -m "$voice" \
    -ot "$work/trace.txt" -ow /dev/null "$work/line.txt"
  cat "$work/trace.txt" >>"$work/traces"
  echo ===== >>"$work/traces"
done <"$text"
python3 "$here/njd_to_prosody.py" "$work/traces" >"$work/open_jtalk"
"$say" --prosody --no-substitute <"$text" >"$work/talvoro"
paste -d '\t' "$work/open_jtalk" "$work/talvoro" | awk -F '\t' '
  { phrases_o += gsub(/[#_]/, "&", $1) + 1; phrases_t += gsub(/[#_]/, "&", $2) + 1 }
  $1 == $2 { same++; next }
  { print "open_jtalk: " $1; print "talvoro:    " $2; print "" }
  END { printf "%d lines, %d alike; accent phrases: open_jtalk %d, talvoro %d\n",
               NR, same, phrases_o, phrases_t }'
python3 "$here/score_prosody.py" "$work/open_jtalk" "$work/talvoro"
if [[ -n "${KEEP:-}" ]]; then cp "$work/open_jtalk" "$work/talvoro" "$KEEP/"; fi
