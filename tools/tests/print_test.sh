#!/usr/bin/env bash
# talvoro-say --print: text from arguments and standard input, the table
# options, UTF-16 round trips and the exit codes.
set -uo pipefail
say="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

# A UTF-16LE substitution file from UTF-8 lines.
make_table() {  # make_table FILE LINE...
  local file="$1"; shift
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t UTF-16LE >"$file"
}

make_table DataFile.ini "1,今日,きょう" "2,は,わ"
make_table other.ini "1,今日,こんにち"

check "arguments joined by single spaces" "きょうわ  晴れ" "$("$say" --print 今日は "" 晴れ)"
check "standard input" "きょうわ" "$(printf '今日は' | "$say" --print)"
check "--table" "こんにちは" "$("$say" --print --table other.ini 今日は)"
check "--no-substitute" "今日は" "$("$say" --print --no-substitute 今日は)"
check "line breaks are kept" "$(printf 'きょう\r\nわ')" "$(printf '今日\r\nは' | "$say" --print)"

# Any unit sequence round-trips through --utf16, a lone surrogate included:
# D83D 'A' 今 日 becomes D83D 'A' き ょ う.
printf '\x3d\xd8\x41\x00\xca\x4e\xe5\x65' >in.u16
"$say" --print --utf16 <in.u16 >out.u16
check "--utf16 round trip" "3dd841004d3087304630" "$(od -An -tx1 out.u16 | tr -d ' \n')"
# In UTF-8 a lone surrogate (here from a replacement) is written as U+FFFD.
printf '1\0,\0x\0,\0\x3d\xd8\r\0\n\0' >lone.ini
check "lone surrogate in UTF-8" "efbfbd0a" "$("$say" --print --table lone.ini x | od -An -tx1 | tr -d ' \n')"

# A substitution file saved as UTF-8 is parsed as it always was (as UTF-16,
# so nothing matches), with a warning; a UTF-16 LE one, or UTF-8 text
# without a mark or CR LF, gets none.
utf8_warning="looks like UTF-8 text"
printf '\xef\xbb\xbf1,今日,きょう\n' >bom.ini
printf '1,今日,きょう\r\n2,は,わ\r\n' >crlf.ini
printf '1,今日,きょう\n' >lf.ini
for file in bom.ini crlf.ini lf.ini other.ini; do
  out="$("$say" --print --table "$file" 今日は 2>err.txt)"
  code=$?
  case "$file" in
    other.ini) check "$file: its table applies" "こんにちは" "$out" ;;
    *) check "$file: parsed as before, nothing matches" "今日は" "$out" ;;
  esac
  check "$file: exit code" 0 "$code"
  case "$file" in
    bom.ini | crlf.ini) warned=yes ;;
    *) warned=no ;;
  esac
  grep -q -F "$utf8_warning" err.txt && got=yes || got=no
  check "$file: warned that it looks like UTF-8" "$warned" "$got"
done
check "the warning names the file" 1 "$(grep -c -F "crlf.ini $utf8_warning" <(
  "$say" --print --table crlf.ini x 2>&1 >/dev/null))"
cp crlf.ini DataFile.ini
check "DataFile.ini too" 1 "$("$say" --print x 2>&1 >/dev/null | grep -c -F "$utf8_warning")"
make_table DataFile.ini "1,今日,きょう" "2,は,わ"

# Input is read in blocks: a text of many blocks comes through whole, in
# UTF-16LE and in UTF-8 alike (no NUL in it: a text ends at its first NUL).
head -c 300001 /dev/urandom | tr '\0' '\1' >big.u16
"$say" --print --utf16 --no-substitute <big.u16 >big.out
check "--utf16 input of many blocks" "$(head -c 300000 big.u16 | od -An -tx1 | md5sum)" "$(od -An -tx1 big.out | md5sum)"
for i in $(seq 40000); do printf '今日は。'; done >big.txt
check "UTF-8 input of many blocks" "$(sed 's/今日/きょう/g; s/は/わ/g' big.txt | md5sum)" "$("$say" --print <big.txt | md5sum)"
# An invalid UTF-8 byte is read as U+FFFD, the rest as it is.
check "invalid UTF-8 input" "efbfbde4bb8a" "$(printf '\xff今' | "$say" --print --no-substitute | od -An -tx1 | tr -d ' \n')"

# Without DataFile.ini nothing is rewritten and no file is created.
mkdir empty && (cd empty && "$say" --print 今日 >/dev/null)
check "no DataFile.ini is created" "" "$(ls empty)"

"$say" --print --bogus >/dev/null 2>&1; check "unknown option" 2 $?
"$say" --print --table missing.ini x >/dev/null 2>&1; check "missing table" 2 $?
mkdir dir.ini
"$say" --print --table dir.ini x >/dev/null 2>&1; check "table is a directory" 2 $?
"$say" --help >/dev/null; check "--help" 0 $?
"$say" --print x >/dev/full 2>err.txt; check "output not written" 1 $?
check "output not written message" "talvoro-say: cannot write to standard output" "$(cat err.txt)"

# A text ends at its first NUL: what is printed and what is read alike.
check "text after a NUL is dropped" "今日" \
  "$(printf '今日\0は' | "$say" --print --no-substitute)"
check "--reading also stops at a NUL" "$("$say" --reading 今日)" \
  "$(printf '今日\0は' | "$say" --reading --no-substitute)"

# Memory running out while the text is rewritten (every 'a' of 4,000,000
# becomes 49 units: a 200 MB result, more than a 300 MB address space holds
# besides the program) is reported, not an abort.
printf '1,a,%s\r\n' "$(printf 'x%.0s' {1..49})" | iconv -f UTF-8 -t UTF-16LE >wide.ini
head -c 4000000 /dev/zero | tr '\0' a >a.txt
prlimit --as=300000000 "$say" --print --table wide.ini <a.txt >/dev/null 2>err.txt
check "out of memory exit code" 5 $?
check "out of memory message" "talvoro-say: not enough memory" "$(cat err.txt)"
check "the same limit holds a short text" "x" \
  "$(prlimit --as=300000000 "$say" --print --table wide.ini a | cut -c1)"

# --prosody: one notation line for each input line (CR LF too), after the
# substitution table.
check "--prosody a line for each line" "$(printf '^ア]メ$\n\n^ア[メ?')" \
  "$(printf '雨\r\n\n飴？' | "$say" --prosody --no-substitute)"
check "--prosody after substitution" "$("$say" --prosody --no-substitute きょうわ)" \
  "$("$say" --prosody 今日は)"

[ "$failures" -eq 0 ] && echo "talvoro-say --print: all checks passed"
exit "$failures"
