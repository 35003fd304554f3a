#!/usr/bin/env bash
# debian-man-prose.sh VOICE.htsvoice [LINES]: prose for
# compare-with-open-jtalk.sh from the Japanese man pages installed under
# /usr/share/man/ja (roff requests and escapes stripped), one sentence-like
# line each: lines of at least 15 characters, half of them kana or kanji,
# each once, in a fixed shuffled order, LINES of them (default 300). Lines
# on which Debian's open_jtalk aborts (it does on a few) are left out.
# Writes to standard output.
set -euo pipefail
voice="$1" lines="${2:-300}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for page in /usr/share/man/ja/man*/*.gz; do zcat "$page"; done |
  grep -v -e '^\.' -e "^'" |
  sed -e 's/\\f[BIRP]//g; s/\\f(..//g; s/\\(..//g; s/\\-/-/g; s/\\e/\\/g' \
      -e 's/\\&//g; s/\\ / /g; s/\\[|^]//g' >"$work/text"
python3 - "$work/text" "$lines" >"$work/lines" <<'PY'
import random, sys
seen, out = set(), []
for line in open(sys.argv[1], errors="replace"):
    line = line.strip()
    if len(line) < 15 or line in seen or "\\" in line:
        continue
    japanese = sum(1 for c in line if "\u3040" <= c <= "\u30ff" or "\u4e00" <= c <= "\u9fff")
    if japanese >= len(line) * 0.5:
        seen.add(line)
        out.append(line)
random.seed(18)
random.shuffle(out)
print("\n".join(out[: int(sys.argv[2])]))
PY
while IFS= read -r line; do
  printf '%s\n' "$line" >"$work/line.txt"
  if open_jtalk -x /var/lib/mecab/dic/open-jtalk/naist-jdic -m "$voice" \
      -ot /dev/null -ow /dev/null "$work/line.txt" >/dev/null 2>&1; then
    printf '%s\n' "$line"
  fi
done <"$work/lines"
