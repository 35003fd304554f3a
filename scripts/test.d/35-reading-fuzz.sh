# The Japanese reading step (its tests ran in the core stage): the user
# dictionary's and the Unicode table's figures, its tests again under
# address and undefined sanitizers with Open JTalk's C instrumented too
# (the bounds of what reaches its fixed buffers) and talvoro-say over
# damaged data files, then short libFuzzer runs of Read and
# SplitForReading, of whole --prosody lines and of the reading step over a
# damaged data file.
set -euo pipefail
source scripts/lib/preset.sh
source scripts/lib/test-home.sh
build_preset ci talvoro_bench_user_dictionary
# A 100,000-word user dictionary: compile time and reading speed (printed).
build/ci/bench/talvoro_bench_user_dictionary
# The Windows build's Unicode table beside ICU: its size and look-up times
# (printed).
build_preset ci talvoro_bench_unicode_table
build/ci/bench/talvoro_bench_unicode_table

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build_preset asan-engine japanese_reading_tests talvoro-say
# Less the three sweeps over every character, every clause edge and a
# mebibyte: 100 s under the sanitizers on two cores for paths the other
# cases and the fuzz runs below already take; they run in the ci build.
build/asan-engine/speech/japanese/reading/tests/japanese_reading_tests --gtest_brief=1 \
  --gtest_filter='-ClauseCuttingTest.*:NothingSilentTest.*:JapaneseReadingTest.ReadsAMebibyteOfTextPieceByPiece'
bash tools/tests/damaged_data_test.sh build/asan-engine/tools/talvoro-say \
  build/asan-engine/data

build_preset fuzz fuzz_japanese_reading fuzz_prosody_lines fuzz_damaged_data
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

# Whole lines: pairs of bytes, a word (ア ッ ヴ ャ ー 、 雨が ...) and how
# often it repeats; the seeds hold runs of fillers past Open JTalk's buffers.
lines="$(mktemp -d)"
trap 'rm -rf "$corpus" "$lines"' EXIT
printf '\x00\xff\x01\x80\x0b\x00\x02\x40' > "$lines/fillers"
printf '\x0e\xff\x0e\xff\x03\x20\x0d\x00\x06\x90' > "$lines/clauses"
build/fuzz/fuzz/fuzz_prosody_lines -max_total_time="${TALVORO_FUZZ_SECONDS:-10}" \
  -max_len=64 -print_final_stats=1 "$lines" 2>&1 | tail -n 6

# One file of the data folder damaged: which, how (flipped, cut, grown),
# where, and the bytes.
damaged="$(mktemp -d)"
trap 'rm -rf "$corpus" "$lines" "$damaged"' EXIT
printf '\x00\x00\x00\x08\x00\x00\xff\xff\xff' > "$damaged/dictionary"
printf '\x03\x00\x50\x00\x00\x00\x41\x42\x43\x44' > "$damaged/loanwords"
printf '\x05\x01\x10\x00\x00\x00' > "$damaged/emoji"
build/fuzz/fuzz/fuzz_damaged_data -max_total_time="${TALVORO_FUZZ_SECONDS:-10}" \
  -max_len=64 -print_final_stats=1 "$damaged" 2>&1 | tail -n 6
