# Whole Linux build with warnings as errors; the core's unit tests.
set -euo pipefail
source scripts/lib/preset.sh
build_preset ci
ctest --preset ci -L core -j "${TALVORO_JOBS}"
