# The Linux speech engine against a real PulseAudio server (a private one
# with a null sink, heard through its monitor): the engine's audio tests,
# talvoro-say speaking, and the engine's benchmark figures.
set -euo pipefail
source scripts/lib/preset.sh
source scripts/lib/audio-server.sh
build_preset ci
start_audio_server
trap stop_audio_server EXIT
# Every audio test listens to the one sink: one at a time.
ctest --preset ci -L audio -j 1
build/ci/bench/talvoro_bench_engine_latency
