#!/usr/bin/env bash
# Damaged data: talvoro-say with TALVORO_DATA_DIR at a copy of the data
# folder (links to its files) in which one file is damaged, cut, replaced by
# a directory, a FIFO or a device, or missing. Each case: the exit code
# (0 where the reading step goes on without the file, 3 where it cannot),
# exactly one message naming the file, no crash and no hang (2 s).
#
#   damaged_data_test.sh TALVORO_SAY DATA_DIR [SECONDS]
set -uo pipefail
say="$1"
data="$(cd "$2" && pwd)"
limit="${3:-2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"  # the dictionary's checked MD5s
failures=0

# A fresh copy of the data folder: links to every file.
copy_data() {
  rm -rf "$work/data"
  mkdir -p "$work/data/naist-jdic"
  local file
  for file in "$data"/* "$data"/naist-jdic/*; do
    [ -d "$file" ] && [ "$(basename "$file")" = naist-jdic ] && continue
    ln -s "$(readlink -f "$file")" "$work/data/${file#"$data"/}"
  done
}

# Damage NAME (relative to the data folder) one way.
garbage_behind() {  # the first BYTES kept, random bytes to the same size
  local target="$work/data/$1" size
  size=$(stat -L -c %s "$target")
  head -c "$2" "$target" >"$target.new"
  head -c $((size - $2)) /dev/urandom >>"$target.new"
  mv -f "$target.new" "$target"
}
cut_to() { head -c "$2" "$work/data/$1" >"$work/data/$1.new" && mv -f "$work/data/$1.new" "$work/data/$1"; }
grow() { cat "$(readlink -f "$work/data/$1")" /dev/null >"$work/data/$1.new" && printf 'more' >>"$work/data/$1.new" && mv -f "$work/data/$1.new" "$work/data/$1"; }
directory() { rm -f "$work/data/$1" && mkdir "$work/data/$1"; }
fifo() { rm -f "$work/data/$1" && mkfifo "$work/data/$1"; }
device() { ln -sf /dev/zero "$work/data/$1"; }
missing() { rm -f "$work/data/$1"; }

# case NAME DAMAGE... -- EXIT MODE TEXT: MODE is reading, prosody or wav.
check_case() {
  local name="$1" damage=() code_wanted mode text
  shift
  while [ "$1" != "--" ]; do damage+=("$1"); shift; done
  shift
  code_wanted="$1" mode="$2" text="$3"
  copy_data
  "${damage[0]}" "$name" "${damage[@]:1}"
  local args=(--no-substitute)
  case "$mode" in
    reading) args+=(--reading) ;;
    prosody) args+=(--prosody) ;;
    wav) args+=(--wav "$work/out.wav") ;;
  esac
  TALVORO_DATA_DIR="$work/data" timeout -s KILL "$limit" \
    "$say" "${args[@]}" "$text" >"$work/out" 2>"$work/err"
  local code=$? said
  said=$(grep -c -F "$name" "$work/err")
  local label="$name ${damage[*]} ($mode)"
  if [ "$code" -ne "$code_wanted" ] || [ "$said" -ne 1 ] ||
     grep -q -e Sanitizer -e 'terminate called' "$work/err"; then
    echo "FAIL: $label: exit $code (expected $code_wanted), $said messages naming it:"
    sed 's/^/    /' "$work/err" | head -n 20
    failures=$((failures + 1))
  fi
  chmod -R u+rwx "$work/data" 2>/dev/null
}

# The dictionary: nothing can be read without it.
for mode in reading prosody wav; do
  check_case naist-jdic/char.bin garbage_behind 2000 -- 3 "$mode" "今日は"
done
check_case naist-jdic/char.bin cut_to 2000 -- 3 reading "今日は"
check_case naist-jdic/matrix.bin grow -- 3 prosody "今日は"
check_case naist-jdic/sys.dic missing -- 3 reading "今日は"
check_case naist-jdic/unk.dic directory -- 3 wav "今日は"

# Our own files: left out, the rest is read.
for mode in reading prosody wav; do
  check_case loanwords.dic garbage_behind 100 -- 0 "$mode" "GitHubは今日"
done
check_case loanwords.dic cut_to 30000 -- 0 reading "GitHub"
check_case loanwords.dic missing -- 0 wav "GitHub"
check_case naist-jdic/corrections.dic garbage_behind 100 -- 0 reading "行末"
check_case naist-jdic/corrections.dic fifo -- 0 prosody "行末"
for damage in directory fifo device; do
  check_case emoji-ja.txt "$damage" -- 0 reading "今日は😂"
done
check_case emoji-ja.txt grow -- 0 wav "😂"
check_case cmudict-en-us.dict device -- 0 reading "Talvoro"
check_case cmudict-en-us.dict cut_to 1000 -- 0 prosody "Talvoro"
check_case data-files.sha256 missing -- 0 reading "GitHub"

# And the reading itself is as before once the damage is undone.
copy_data
check_text=$(TALVORO_DATA_DIR="$work/data" "$say" --no-substitute --reading "GitHub😂" 2>&1)
[ "$check_text" = "ギットハブ ウレシナキ" ] ||
  { echo "FAIL: undamaged copy reads [$check_text]"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "damaged data: all cases passed"
exit "$failures"
