# The Windows zips as a user gets them: made by scripts/package, named by
# the project's version, each one folder holding the program, its data
# folder (the dictionary and voices as Debian and scripts/fetch-voices
# have them, real files, the reading data as data-files.sha256 records
# it), the texts and the licences; their programs carry the same resources
# as the build tree's, and the 64-bit one, unpacked into a folder with a
# Japanese name and started from another under Wine, opens, reads its
# command-line text through DataFile.ini to the stand-in speech runtime,
# and ends with EXIT.
set -euo pipefail
source scripts/lib/xvfb.sh
source scripts/lib/wine-prefix.sh
source scripts/lib/audio-server.sh
root="$PWD"
bin="$root/build/windows-x64"

scripts/package windows >/dev/null
version="$(sed -n 's/^project(Talvoro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
work="$(mktemp -d)"
app_pid=
recorder_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$recorder_pid" ]; then kill "$recorder_pid" 2>/dev/null || true; fi
  remove_wine_prefix
  stop_xvfb
  stop_audio_server
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL $*" >&2; exit 1; }

naist_jdic=/var/lib/mecab/dic/open-jtalk/naist-jdic
dictionary="sys.dic matrix.bin char.bin unk.dic left-id.def right-id.def rewrite.def pos-id.def"
voices="mei_normal.htsvoice mei_happy.htsvoice mei_sad.htsvoice mei_angry.htsvoice
  mei_bashful.htsvoice nitech_jp_atr503_m001.htsvoice mei-COPYRIGHT.txt m001-COPYING"
# The files the build makes, each recorded with its size and SHA-256
# (the emoji table made by the build machine's make_emoji_table among them).
recorded="cmudict-en-us.dict emoji-ja.txt loanwords.dic naist-jdic/corrections.dic"
expected_files() {
  local name
  printf '%s\n' INSTALL.txt Licences-mingw-w64.txt Licences.txt README.txt Talvoro.exe \
    talvoro-dict-compile.exe \
    data/cmudict-en-us.copyright data/data-files.sha256 data/mecabrc data/naist-jdic/dicrc
  for name in $dictionary; do echo "data/naist-jdic/$name"; done
  for name in $voices; do echo "data/voices/$name"; done
  for name in $recorded; do echo "data/$name"; done
}
# The full texts that Licences.txt must carry, from the fetched sources.
licence_sources=(build/sources/mecab-0.996/BSD build/sources/hts_engine_API-1.10/COPYING
  build/sources/open-jtalk-1.11/COPYING build/sources/open-jtalk-1.11/mecab-naist-jdic/COPYING)

for arch in x64 x86; do
  name="Talvoro-$version-$arch"
  zip="build/packages/$name.zip"
  [ -f "$zip" ] || fail "no $zip"
  # Files only: directory entries end in "/".
  listed="$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)"
  expected="$(expected_files | sed "s|^|$name/|" | LC_ALL=C sort)"
  [ "$listed" = "$expected" ] ||
    fail "$zip holds:"$'\n'"$listed"$'\n'"expected:"$'\n'"$expected"
  # A link stored as a link would unpack on Windows as a small text file.
  links="$(unzip -Z "$zip" | grep '^l' || true)"
  [ -z "$links" ] || fail "$zip stores links:"$'\n'"$links"
  unzip -q "$zip" -d "$work"
  folder="$work/$name"
  data="$folder/data"

  for file in $dictionary; do
    cmp -s "$naist_jdic/$file" "$data/naist-jdic/$file" ||
      fail "$name/data/naist-jdic/$file is not Debian's $naist_jdic/$file"
  done
  for file in $voices; do
    cmp -s "build/voices/$file" "$data/voices/$file" ||
      fail "$name/data/voices/$file is not the fetched build/voices/$file"
  done
  [ -f "$data/mecabrc" ] && [ ! -s "$data/mecabrc" ] || fail "$name/data/mecabrc is not empty"
  grep -qx 'config-charset = UTF-8' "$data/naist-jdic/dicrc" ||
    fail "$name/data/naist-jdic/dicrc does not name UTF-8"
  [ "$(cut -d' ' -f3 "$data/data-files.sha256" | LC_ALL=C sort)" = \
    "$(printf '%s\n' $recorded | LC_ALL=C sort)" ] ||
    fail "$name/data/data-files.sha256 does not record $recorded:"$'\n'"$(cat "$data/data-files.sha256")"
  while read -r sha256 size file; do
    [ "$(stat -c %s "$data/$file")" = "$size" ] &&
      [ "$(sha256sum "$data/$file" | cut -d' ' -f1)" = "$sha256" ] ||
      fail "$name/data/$file is not as data-files.sha256 records it"
  done <"$data/data-files.sha256"
  echo "PASS $zip holds the program, its data folder as recorded, the texts and the licences" \
    "($(stat -c %s "$zip") bytes)"

  # Notepad shows a text with bare LF line ends as one line.
  for text in README.txt INSTALL.txt Licences.txt Licences-mingw-w64.txt; do
    if grep -q -v $'\r$' "$folder/$text"; then fail "$name/$text has lines without CR LF"; fi
  done
  grep -q "Nothing needs to be installed" "$folder/INSTALL.txt" &&
    grep -q "Speech Platform - Runtime (Version 11), $arch edition" "$folder/INSTALL.txt" ||
    fail "$name/INSTALL.txt does not say that nothing is to be installed, or the $arch runtime"
  /usr/bin/python3 - "$folder/Licences.txt" "${licence_sources[@]}" <<'EOF' ||
import sys
licences = open(sys.argv[1], encoding="utf-8").read().replace("\r\n", "\n")
missing = [f for f in sys.argv[2:] if open(f, encoding="utf-8").read() not in licences]
for f in missing:
    print(f"Licences.txt lacks the text of {f}", file=sys.stderr)
sys.exit(1 if missing else 0)
EOF
    fail "$name/Licences.txt"
  for credit in "Creative Commons Attribution 3.0" "Nagoya Institute of Technology" \
    "Talvoro uses it under the BSD licence" "Carnegie Mellon University"; do
    grep -q "$credit" "$folder/Licences.txt" || fail "$name/Licences.txt does not say \"$credit\""
  done
  echo "PASS $name's texts have CR LF line ends, INSTALL.txt asks for nothing," \
    "Licences.txt carries MeCab's, HTS Engine's, Open JTalk's and naist-jdic's terms and the credits"
done
diff -r "$work/Talvoro-$version-x64/data" "$work/Talvoro-$version-x86/data" >/dev/null ||
  fail "the x64 and x86 zips' data folders differ"
echo "PASS the x64 and x86 zips hold the same data folder"
/usr/bin/python3 tests/win32/check_resources.py "$work/Talvoro-$version-x64/Talvoro.exe" amd64
/usr/bin/python3 tests/win32/check_resources.py "$work/Talvoro-$version-x86/Talvoro.exe" x86

# The 64-bit program, unpacked where a Japanese user may put it: into a
# folder with Japanese characters in its name.
installed="$work/読み上げ ソフト"
mkdir "$installed"
unzip -q "build/packages/Talvoro-$version-x64.zip" -d "$installed"
exe="$installed/Talvoro-$version-x64/Talvoro.exe"
start_xvfb
# The audio server first: Wine's audio driver finds it when the prefix boots.
start_audio_server
make_wine_prefix
driver() { wine "$bin/tests/win32/TalvoroDriver.exe" "$@"; }
# start_zip_program TEXT: the unpacked program, started from the user's
# folder (which holds DataFile.ini) with TEXT on its command line.
start_zip_program() {
  (cd "$work/user" && exec wine "$exe" "$@") &
  app_pid=$!
}

mkdir "$work/user"
printf '1,今日,きょう\r\n' | iconv -f UTF-8 -t UTF-16LE >"$work/user/DataFile.ini"

echo "--- no runtime: the zip's own engine, from its data folder"
parec --device=talvoro_test.monitor --format=s16le --rate=48000 --channels=1 \
  --latency-msec=5 >"$work/zip-voice.raw" &
recorder_pid=$!
sleep 0.3
start_zip_program 今日の天気
driver expect-text 今日の天気 10000
sleep 3
kill "$recorder_pid"
wait "$recorder_pid" 2>/dev/null || true
recorder_pid=
driver click 5
expect_exit "the EXIT button, the zip's own engine,"
# Heard: a fifth of a second or more of the recording is loud (a silent
# program leaves none).
/usr/bin/python3 - "$work/zip-voice.raw" <<'EOF' || fail "the zip's program was not heard"
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
loud = sum(1 for s in samples if abs(s) > 1000)
print(f"{loud / 48000:.2f} s of loud samples in {len(samples) / 48000:.2f} s recorded")
sys.exit(0 if loud > 48000 // 5 else 1)
EOF
echo "PASS the zip's program, from a folder with a Japanese name, speaks with its own voice"

echo "--- the stand-in Speech Platform runtime"
wine regsvr32 /s "$(winepath -w "$bin/tests/win32/StandInSpeech.dll")"
export TALVORO_STANDIN_LOG TALVORO_STANDIN_MS_PER_UNIT=40
TALVORO_STANDIN_LOG="$(winepath -w "$work/standin.log")"
start_zip_program 今日の天気
driver expect-text 今日の天気 10000
driver expect-spoken きょうの天気 5000
driver layout
driver click 5
expect_exit "the EXIT button, the stand-in runtime,"
echo "PASS the zip's program, from a folder with a Japanese name, reads through DataFile.ini" \
  "and EXIT ends it with exit code 0"
