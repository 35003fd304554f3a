# A short libFuzzer run of each substitution target (address + undefined).
set -euo pipefail
source scripts/lib/preset.sh
build_preset fuzz
seconds="${TALVORO_FUZZ_SECONDS:-20}"
for target in fuzz_parse_substitution fuzz_apply_substitutions; do
  corpus="$(mktemp -d)"
  build/fuzz/fuzz/"$target" -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=0 "$corpus" 2>&1 | tail -n 2
  rm -rf "$corpus"
done
