#!/usr/bin/env bash
# Hides the MeCab dictionary, then every voice (espeak-ng's data and the HTS
# voice folder), in a private mount namespace (needs root), and checks that
# the engine fails cleanly: the engine's own tests, and talvoro-say's message
# and exit code. Exit 77 (skipped) where mount namespaces are not available.
#
#   without_speech_data.sh ENGINE_TESTS TALVORO_SAY HTS_VOICE_FOLDER
set -uo pipefail
tests="$1"
say="$2"
voices="$3"
if ! unshare -m true 2>/dev/null; then
  echo "no private mount namespace here (needs root): skipped"
  exit 77
fi
empty="$(mktemp -d)"
trap 'rmdir "$empty"' EXIT
espeak_data=
for directory in /usr/lib/*/espeak-ng-data /usr/share/espeak-ng-data; do
  [ -f "$directory/phontab" ] && { espeak_data="$directory"; break; }
done
failures=0

# without NAME DIRECTORY WORD [ALSO]: hides DIRECTORY (and ALSO); WORD must
# be in the errors.
without() {
  local name="$1" directory="$2" word="$3" also="${4:-}"
  [ -n "$directory" ] && [ -d "$directory" ] ||
    { echo "FAIL: $name: no such directory [$directory]"; failures=$((failures + 1)); return; }
  unshare -m bash -c '
    mount --bind "$1" "$2" || exit 90
    if [ -n "$6" ]; then mount --bind "$1" "$6" || exit 90; fi
    TALVORO_HIDDEN_SPEECH_DATA="$3" "$4" || exit 91
    "$5" "今日は" 2>"$1.err"; code=$?
    [ "$code" = 3 ] || { echo "talvoro-say exit code $code, expected 3"; exit 92; }
    grep -q "$3" "$1.err" || { echo "talvoro-say said: $(cat "$1.err")"; exit 93; }
    rm -f "$1.err"
  ' _ "$empty" "$directory" "$word" "$tests" "$say" "$also" >"$empty.log" 2>&1
  local code=$?
  if [ "$code" -ne 0 ]; then
    echo "FAIL: $name (code $code):"; cat "$empty.log"
    failures=$((failures + 1))
  fi
  rm -f "$empty.log" "$empty.err"
}

without "no MeCab dictionary" /var/lib/mecab/dic MeCab
without "no voice at all" "$espeak_data" espeak-ng "$voices"

[ "$failures" -eq 0 ] && echo "without speech data: all checks passed"
exit "$failures"
