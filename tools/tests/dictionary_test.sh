#!/usr/bin/env bash
# talvoro-say's user dictionary commands on a private XDG data folder: add
# (and replace), remove, list, check, import, and the words in --reading
# and --prosody after DataFile.ini's rewriting.
set -uo pipefail
say="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
dictionary="$XDG_DATA_HOME/talvoro/dictionary.csv"
failures=0

check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

check "built-in reading" "^ニ[ッポ]ン$" "$("$say" --prosody 日本。)"
"$say" --dictionary-add 日本 ニホン 2 >/dev/null; check "add exit code" 0 $?
check "added word in --prosody" "^ニ[ホ]ン$" "$("$say" --prosody 日本。)"
check "adding again replaces" "replaced 日本,ニホン,0,地名,8 in $dictionary" \
  "$("$say" --dictionary-add 日本 ニホン 0 --part-of-speech 地名 --priority 8)"
"$say" --dictionary-add Talvoro タルヴォロ 2 >/dev/null
check "list" "日本,ニホン,0,地名,8
Talvoro,タルヴォロ,2" "$("$say" --dictionary-list)"
# After DataFile.ini's rewriting: the table writes the word the dictionary
# reads.
printf '1,タルボ,Talvoro\r\n' | iconv -f UTF-8 -t UTF-16LE >DataFile.ini
check "after substitution" "タルボロ。" "$("$say" --reading タルボ。)"

check "bad word refused" "talvoro-say: 東京: the reading とうきょう is not katakana" \
  "$("$say" --dictionary-add 東京 とうきょう 0 2>&1)"
"$say" --dictionary-add 東京 トウキョウ 9 2>/dev/null; check "bad accent exit code" 2 $?

"$say" --dictionary-remove 日本 >/dev/null; check "remove exit code" 0 $?
"$say" --dictionary-remove 日本 2>/dev/null; check "remove again exit code" 2 $?
check "removed word reads as built in" "^ニ[ッポ]ン$" "$("$say" --prosody 日本。)"

printf '# mine\nTalvoro,タルヴォロ,2\n東京,トウキョウ,5\n,ア,0\n' >"$dictionary"
check "check names each bad line" "$dictionary:3: the accent 5 is past the 4 morae of トウキョウ
$dictionary:4: the surface is empty
$dictionary: 1 words, 2 bad lines" "$("$say" --dictionary-check)"
"$say" --dictionary-check >/dev/null; check "check exit code" 2 $?
check "bad lines reported while reading, the good one used" \
  "talvoro: $dictionary:3: the accent 5 is past the 4 morae of トウキョウ
talvoro: $dictionary:4: the surface is empty
タルボロ。" "$("$say" --no-substitute --reading Talvoro。 2>&1)"

cat >voicevox.json <<'JSON'
{"0d6c2a48-5e3b-4a9f-9a56-2f0c0c1f9a01": {"surface": "ｖｏｉｃｅｖｏｘ",
  "priority": 5, "part_of_speech": "名詞", "part_of_speech_detail_1": "固有名詞",
  "part_of_speech_detail_2": "一般", "part_of_speech_detail_3": "*",
  "pronunciation": "ボイスボックス", "accent_type": 4, "mora_count": 6}}
JSON
check "import VOICEVOX" \
  "imported 1 words (0 replaced, 0 left out) from voicevox.json (VOICEVOX JSON) into $dictionary" \
  "$("$say" --dictionary-import voicevox.json)"
check "imported word in --prosody" "^ボ[イスボ]ックス$" "$("$say" --prosody voicevox。)"
"$say" --dictionary-import missing.json 2>/dev/null; check "import missing file" 2 $?
"$say" --dictionary-list --dictionary-check 2>/dev/null; check "two commands" 2 $?
"$say" --dictionary-list 日本 2>/dev/null; check "a command with text" 2 $?

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all dictionary checks passed"
