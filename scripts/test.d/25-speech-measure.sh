# Speech core measurements (printed, never asserted): the linear text
# cleaning against the literal rule, and the CPU that a paused text costs.
# The speech core's tests themselves run in 20-core and 30-sanitizers.
set -euo pipefail
source scripts/lib/preset.sh
build_preset ci talvoro_bench_cleaning talvoro_paused_cpu
build/ci/bench/talvoro_bench_cleaning --benchmark_min_time=0.05
build/ci/speech/testing/talvoro_paused_cpu 2
