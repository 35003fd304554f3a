# The Windows program: both builds (64-bit and 32-bit) and their resources,
# the core's and the engine's GoogleTest programs under Wine (a test that
# fails there fails the stage), the waveOut player, then the 64-bit program
# under Wine on Xvfb, driven from a second Wine process: no voice at all,
# Talvoro's own engine, then the test stand-in of the Speech Platform
# runtime. The prefix plays to the test audio server's null sink, whose
# monitor parec records. (64-bit-only Wine cannot run the 32-bit build,
# which is built without its tests.)
set -euo pipefail
source scripts/lib/preset.sh
source scripts/lib/xvfb.sh
source scripts/lib/wine-prefix.sh
source scripts/lib/audio-server.sh

build_preset windows-x64
build_preset windows-x86
/usr/bin/python3 tests/win32/check_resources.py build/windows-x64/ui/win32/Talvoro.exe amd64
/usr/bin/python3 tests/win32/check_resources.py build/windows-x86/ui/win32/Talvoro.exe x86

root="$PWD"
bin="$root/build/windows-x64"
work="$(mktemp -d)"
app_pid=
viewer_pid=
recorder_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$viewer_pid" ]; then kill "$viewer_pid" 2>/dev/null || true; fi
  if [ -n "$recorder_pid" ]; then kill "$recorder_pid" 2>/dev/null || true; fi
  if [ -n "${AUDIO_SERVER_PID:-}" ]; then kill -CONT "$AUDIO_SERVER_PID" 2>/dev/null || true; fi
  remove_wine_prefix
  stop_audio_server
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb
start_audio_server
make_wine_prefix
keep_wine_running

driver() { wine "$bin/tests/win32/TalvoroDriver.exe" "$@"; }
start_talvoro() {
  wine "$bin/ui/win32/Talvoro.exe" "$@" &
  app_pid=$!
}
# start_recording FILE: the null sink's monitor, as 48 kHz mono s16le, into
# FILE until stop_recording.
start_recording() {
  parec --device=talvoro_test.monitor --format=s16le --rate=48000 \
    --channels=1 --latency-msec=5 >"$1" &
  recorder_pid=$!
  sleep 0.3
}
stop_recording() {
  sleep 0.3
  kill "$recorder_pid"
  wait "$recorder_pid" 2>/dev/null || true
  recorder_pid=
}
# clipboard TEXT: another X client owns the clipboard with TEXT (UTF-8).
clipboard() { printf '%s' "$1" | xclip -selection clipboard 2>/dev/null; }

echo "--- the core's tests (labels core and windows), each program run once under Wine"
ctest --test-dir "$bin" -L '^(core|windows)$' --output-on-failure -j "${TALVORO_JOBS:-2}"
wine "$bin/tests/win32/WideTextCrossCheck.exe"

echo "--- the engine's waveOut player: heard, paused, resumed, flushed, and no hang without a server"
player_test="$bin/speech/windows/audio/tests/WaveOutPlayerTest.exe"
start_recording "$work/player.raw"
wine "$player_test" sequence | tee "$work/player.txt"
stop_recording
/usr/bin/python3 speech/windows/audio/tests/check_recording.py \
  "$work/player.raw" "$(grep '^TIMELINE' "$work/player.txt")"
# No server: Wine tries ALSA next, which says so on standard error.
PULSE_SERVER=unix:/nonexistent wine "$player_test" unavailable 2>/dev/null
kill -STOP "$AUDIO_SERVER_PID"
wine "$player_test" unavailable
kill -CONT "$AUDIO_SERVER_PID"
# The server stopped while a tone plays. Wine's own audio thread then
# crashes as the process ends (in Wine's code, after every check): the
# checks' summary is what counts.
wine "$player_test" stall >"$work/stall.txt" 2>/dev/null &
stall_pid=$!
for i in $(seq 100); do grep -q '^playing' "$work/stall.txt" && break; sleep 0.05; done
kill -STOP "$AUDIO_SERVER_PID"
wait "$stall_pid" || true
kill -CONT "$AUDIO_SERVER_PID"
cat "$work/stall.txt"
grep -q '^0 check(s) failed' "$work/stall.txt"

cd "$work"
# The substitution file: 今日 -> きょう, and 長文 -> some five seconds of
# voiced kana (no stop consonants, whose closures are silent: a silence in
# the recording is then Pause's or STOP's).
{
  printf '1,今日,きょう\r\n'
  printf '2,長文,あいうえおなにぬねのまみむめもやゆよらりるれろわあいうえおなにぬねのまみむめもやゆよらりるれろ\r\n'
} | iconv -f UTF-8 -t UTF-16LE >DataFile.ini
export TALVORO_STANDIN_LOG TALVORO_STANDIN_MS_PER_UNIT=40
TALVORO_STANDIN_LOG="$(winepath -w "$work/standin.log")"

echo "--- a second start's hand-over record, to any window titled Talvoro"
driver impostor "$(winepath -w "$bin/ui/win32/Talvoro.exe")"

echo "--- no voice at all: the Speech Platform runtime absent, no engine data beside the program"
wine "$bin/tests/win32/EngineTest.exe" absent
# The build puts the data folder beside the program: an empty one instead.
mkdir "$work/no-data"
export TALVORO_DATA_DIR
TALVORO_DATA_DIR="$(winepath -w "$work/no-data")"
start_talvoro
driver absent
driver click 5
expect_exit "the EXIT button, no voice at all,"
unset TALVORO_DATA_DIR

echo "--- Talvoro's own engine (no runtime): a start's text, Read rewritten, Pause, Resume, STOP, a second start"
# The Windows build's data folder, which the zips put beside the program,
# through a link with Japanese characters in its name: the voices' paths
# must reach HTS Engine intact.
ln -s "$bin/data" "$work/音声データ"
export TALVORO_DATA_DIR
TALVORO_DATA_DIR="$(winepath -w "$work/音声データ")"
start_recording "$work/own.raw"
start_talvoro 今日は良い天気です
driver own-voice "$(winepath -w "$bin/ui/win32/Talvoro.exe")" | tee own.txt
stop_recording
driver click 5
expect_exit "the EXIT button, Talvoro's own engine,"
/usr/bin/python3 "$root/tests/win32/check_own_voice.py" "$work/own.raw" \
  "$(grep '^TIMELINE' own.txt)"
if [ -x "$root/build/ci/tools/talvoro-say" ]; then
  echo "--- benchmark: start to first sound under Wine and on Linux"
  /usr/bin/python3 "$root/bench/windows_first_sound.py" \
    "$bin/ui/win32/Talvoro.exe" "$bin/tests/win32/TalvoroDriver.exe" \
    "$root/build/ci/tools/talvoro-say" "$work"
fi
unset TALVORO_DATA_DIR

echo "--- the stand-in runtime"
wine regsvr32 /s "$(winepath -w "$bin/tests/win32/StandInSpeech.dll")"
wine "$bin/tests/win32/EngineTest.exe" standin
driver datafile "$(winepath -w "$bin/ui/win32/Talvoro.exe")"
# A clipboard viewer of the test's own joins the chain first, so that it is
# the program's next viewer.
viewer_log="$(winepath -w "$work/viewer.log")"
driver chain-viewer "$viewer_log" &
viewer_pid=$!
for i in $(seq 50); do [ -s "$work/viewer.log" ] && break; sleep 0.1; done
start_talvoro 今日の天気
driver expect-text 今日の天気 10000
driver expect-spoken きょうの天気 5000
driver layout
driver speech
driver handover "$(winepath -w "$bin/ui/win32/Talvoro.exe")"

echo "--- the About box: the Help menu's command, Alt+? and Alt+/"
driver about
read -r x y < <(driver centre)
for key in alt+question alt+slash; do
  xdotool mousemove "$x" "$y"
  xdotool key "$key"
  driver about-is-open
done

echo "--- the clipboard monitor"
driver chain "$viewer_log"
wait "$viewer_pid"
viewer_pid=
driver set-text before
clipboard "monitor off"
driver keeps-text before 500
driver command 32771
clipboard "クリップボードの文"
driver expect-text "クリップボードの文" 3000
# A copy made in the TextBox is owned by the TextBox, not the main window.
driver set-text "abcdef"
driver copy-selection 1 3
driver expect-text "bc" 3000
driver command 32771
clipboard "monitor off again"
driver keeps-text "bc" 500

echo "--- the owner-drawn buttons on the screen"
driver set-text "テキスト text"
driver rects >rects.txt
size="$(xdpyinfo | awk '/dimensions:/ {print $2}')"
import -window root -depth 8 rgb:up.rgb
driver hold 0 1
sleep 0.3
import -window root -depth 8 rgb:held.rgb
driver hold 0 0
sleep 0.3
import -window root -depth 8 rgb:released.rgb
driver enable 1 0
sleep 0.3
import -window root -depth 8 rgb:disabled.rgb
driver enable 1 1
sleep 0.3
import -window root -depth 8 rgb:reenabled.rgb
/usr/bin/python3 "$root/tests/win32/check_screenshot.py" rects.txt \
  "${size%x*}" "${size#*x}" up.rgb held.rgb released.rgb \
  disabled.rgb reenabled.rgb

echo "--- ending the program"
driver click 5
expect_exit "the EXIT button"
start_talvoro
driver set-text ""
driver command 105
expect_exit "File > Exit"
