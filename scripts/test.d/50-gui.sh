# The desktop program: the window tests on Qt's offscreen platform, then the
# real program end to end under Xvfb with the real audio server, Japanese
# typed through a real input method, what a new user meets first (Alt+?,
# no audio server), and the installation (program, desktop file, icons).
set -euo pipefail
source scripts/lib/preset.sh
source scripts/lib/test-home.sh
source scripts/lib/xvfb.sh
source scripts/lib/audio-server.sh
build_preset ci
ctest --preset ci -L gui -R "^Qt" -j "${TALVORO_JOBS}"

trap 'stop_xvfb; stop_audio_server' EXIT
start_audio_server
start_xvfb
out=build/ci/gui-e2e
rm -rf "$out"
build/ci/ui/qt/tests/talvoro_e2e build/ci/ui/qt/talvoro "$out"
ui/qt/tests/input-method-e2e.sh build/ci/ui/qt/talvoro "$out"
ui/qt/tests/hung-audio-server-e2e.sh build/ci/ui/qt/talvoro
ui/qt/tests/damaged-dictionary-e2e.sh build/ci/ui/qt/talvoro build/ci/data
ui/qt/tests/first-use-e2e.sh build/ci/ui/qt/talvoro
# A 10 MB text copied by another program, through the X clipboard.
QT_QPA_PLATFORM=xcb build/ci/ui/qt/tests/talvoro_qt_large_text_tests \
  largeClipboardTextKeepsTheWindowResponsive

prefix="$(mktemp -d)"
cmake --install build/ci --prefix "$prefix" >/dev/null
for file in bin/talvoro share/applications/talvoro.desktop \
    share/icons/hicolor/48x48/apps/talvoro.png \
    share/icons/hicolor/256x256/apps/talvoro.png; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/talvoro.desktop"
rm -rf "$prefix"
echo "installed: program, desktop file and icons"
