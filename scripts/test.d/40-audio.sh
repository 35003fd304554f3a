# The Linux speech engine against a real PulseAudio server (a private one
# with a null sink, heard through its monitor): the engine's audio tests,
# talvoro-say speaking, the Speech Dispatcher module through a private
# speech-dispatcher, the figures of the engine's, the module's and
# talvoro-say's benchmarks (first sound, --wav on one and four processors;
# fewer rounds than by default, to keep CI short), and the engine's own
# tests again under the thread sanitizer.
set -euo pipefail
source scripts/lib/preset.sh
source scripts/lib/test-home.sh
source scripts/lib/audio-server.sh
build_preset ci
start_audio_server
trap stop_audio_server EXIT
# Every audio test listens to the one sink: one at a time.
ctest --preset ci -L audio -j 1
build/ci/bench/talvoro_bench_engine_latency 3
build/ci/bench/talvoro_bench_speechd_module
build/ci/bench/talvoro_bench_say_first_sound 2
build/ci/bench/talvoro_bench_say_wav_speed 1

# The sanitizer build makes the engine's test programs only.
build_preset tsan-engine linux_engine_tests linux_engine_audio_tests
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/speech/japanese/engine/tests/tsan-system-libraries.supp"
build/tsan-engine/speech/japanese/engine/tests/linux_engine_tests --gtest_brief=1
# The rate test only times speech (10 s) and exercises no thread of its own.
build/tsan-engine/speech/japanese/engine/tests/linux_engine_audio_tests --gtest_brief=1 \
  --gtest_filter=-AudioServerTest.RateChangesHowLongSpeechLasts
