# The Windows zips as a user gets them: made by scripts/package, named by
# the project's version, holding what they should; their programs carry the
# same resources as the build tree's, and the 64-bit one, started from the
# unpacked folder under Wine, opens, reads its command-line text through
# DataFile.ini to the stand-in speech runtime, and ends with EXIT.
set -euo pipefail
source scripts/lib/xvfb.sh
source scripts/lib/wine-prefix.sh
root="$PWD"
bin="$root/build/windows-x64"

scripts/package windows >/dev/null
version="$(sed -n 's/^project(Talvoro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
work="$(mktemp -d)"
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  remove_wine_prefix
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

for arch in x64 x86; do
  name="Talvoro-$version-$arch"
  zip="build/packages/$name.zip"
  [ -f "$zip" ] || { echo "FAIL: no $zip" >&2; exit 1; }
  expected="$(printf "$name/%s\n" INSTALL.txt Licences-mingw-w64.txt Licences.txt README.txt Talvoro.exe)"
  listed="$(unzip -Z1 "$zip" | LC_ALL=C sort)"
  [ "$listed" = "$expected" ] || {
    printf 'FAIL %s holds:\n%s\nexpected:\n%s\n' "$zip" "$listed" "$expected" >&2; exit 1; }
  unzip -q "$zip" -d "$work"
  grep -q "Speech Platform - Runtime (Version 11), $arch edition" "$work/$name/INSTALL.txt" || {
    echo "FAIL $name/INSTALL.txt does not name the $arch Speech Platform runtime" >&2; exit 1; }
  echo "PASS $zip holds the program, README.txt, INSTALL.txt and the licences"
done
/usr/bin/python3 tests/win32/check_resources.py "$work/Talvoro-$version-x64/Talvoro.exe" amd64
/usr/bin/python3 tests/win32/check_resources.py "$work/Talvoro-$version-x86/Talvoro.exe" x86

exe="$work/Talvoro-$version-x64/Talvoro.exe"
start_xvfb
make_wine_prefix
driver() { wine "$bin/tests/win32/TalvoroDriver.exe" "$@"; }
wine regsvr32 /s "$(winepath -w "$bin/tests/win32/StandInSpeech.dll")"
export TALVORO_STANDIN_LOG TALVORO_STANDIN_MS_PER_UNIT=40
TALVORO_STANDIN_LOG="$(winepath -w "$work/standin.log")"

mkdir "$work/user"
cd "$work/user"
printf '1,今日,きょう\r\n' | iconv -f UTF-8 -t UTF-16LE >DataFile.ini
wine "$exe" 今日の天気 &
app_pid=$!
driver expect-text 今日の天気 10000
driver expect-spoken きょうの天気 5000
driver layout
driver click 5
for i in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "FAIL the zip's program is still running 10 s after EXIT" >&2
  exit 1
fi
code=0
wait "$app_pid" || code=$?
app_pid=
[ "$code" -eq 0 ] || { echo "FAIL EXIT ended the zip's program with code $code" >&2; exit 1; }
echo "PASS EXIT ends the zip's program with exit code 0"
