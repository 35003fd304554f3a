# Whole Linux build with warnings as errors; every test that needs neither
# the audio server nor a display (labels core and linux).
set -euo pipefail
source scripts/lib/preset.sh
build_preset ci
ctest --preset ci -LE 'audio|gui' -j "${TALVORO_JOBS}"
