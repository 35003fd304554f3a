# The Japanese reading step: its tests (with the real MeCab dictionary and
# espeak-ng's Japanese voice), then a short libFuzzer run of Read and
# SplitForReading under address and undefined sanitizers. The user
# dictionary's figures are printed between the two.
set -euo pipefail
source scripts/lib/preset.sh
source scripts/lib/test-home.sh
build_preset ci japanese_reading_tests talvoro_bench_user_dictionary
ctest --preset ci -L linux -R '^reading\.' --no-tests=error -j "${TALVORO_JOBS}"
# A 100,000-word user dictionary: compile time and reading speed (printed).
build/ci/bench/talvoro_bench_user_dictionary

build_preset fuzz fuzz_japanese_reading
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
# Seeds: a byte for the piece length, then Japanese text in UTF-16LE.
printf '\x50' > "$corpus/seed-1"
printf '2026年12月3日に3本、10分で100円。ＡＢＣとabc！ヲオーク？' |
  iconv -f UTF-8 -t UTF-16LE >> "$corpus/seed-1"
printf '\x30' > "$corpus/seed-3"
printf 'GitHubのREADME.mdはhttps://www.example.co.jp/a?b=1へ😂😂👍🏽、taro@example.jpにC#でwww★' |
  iconv -f UTF-8 -t UTF-16LE >> "$corpus/seed-3"
printf '\x08' > "$corpus/seed-2"
printf '東京都に住んでいる私は「ヴァイオリン」を弾く…一億二千万人\n' |
  iconv -f UTF-8 -t UTF-16LE >> "$corpus/seed-2"
# The data files the ci build made: loanword dictionary, CMUdict, emoji.
export TALVORO_DATA_DIR="$PWD/build/ci/data"
build/fuzz/fuzz/fuzz_japanese_reading -max_total_time="${TALVORO_FUZZ_SECONDS:-20}" \
  -max_len=4096 -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
