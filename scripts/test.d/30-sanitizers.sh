# Core tests under address+undefined and under thread sanitizers.
set -euo pipefail
source scripts/lib/preset.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for preset in asan tsan; do
  build_preset "$preset"
  ctest --preset "$preset" -j "${TALVORO_JOBS}"
done

# The hand-over server under both sanitizers, its crowd of dying, silent and
# good clients included (a few seconds each).
build_preset asan-engine talvoro_handover_tests
build/asan-engine/ui/qt/tests/talvoro_handover_tests
build_preset tsan-engine talvoro_handover_tests
TSAN_OPTIONS="$TSAN_OPTIONS:suppressions=$PWD/ui/qt/tests/tsan-qt.supp" \
  build/tsan-engine/ui/qt/tests/talvoro_handover_tests
