# The Debian package as a user gets it: made by scripts/package, checked by
# lintian and the AppStream validator, installed with apt-get, its programs
# run from their installed paths (talvoro-say to the audio server and into a
# WAV file, talvoro under Xvfb from a folder with a DataFile.ini, the
# Speech Dispatcher module through speech-dispatcher), then
# purged, which must leave nothing behind but the user's files.
set -euo pipefail
source scripts/lib/test-home.sh
source scripts/lib/xvfb.sh
source scripts/lib/audio-server.sh
root="$PWD"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt() {
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 -y -q "$@" >/dev/null
}

scripts/package deb >/dev/null
debs=(build/packages/talvoro_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: not one package: ${debs[*]}" >&2; exit 1; }
deb="$root/${debs[0]}"
version="$(sed -n 's/^project(Talvoro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
failures=0
check() {  # check NAME COMMAND...: passes when COMMAND succeeds
  local name="$1"; shift
  if "$@"; then echo "PASS $name"; else echo "FAIL $name" >&2; failures=$((failures + 1)); fi
}
same() { [ "$1" = "$2" ] || { echo "  expected [$1], got [$2]" >&2; return 1; }; }

check "the package's version is the project's ($version)" \
  same "$version" "$(dpkg-deb -f "$deb" Version)"
echo "--- lintian (errors fail the stage; warnings and notes listed)"
lintian_code=0
lintian --fail-on error --display-info "$deb" >"$root/build/packages/lintian.txt" 2>&1 || lintian_code=$?
grep -v '^running with root privileges' "$root/build/packages/lintian.txt" || true
check "lintian reports no error" same 0 "$lintian_code"

work="$(mktemp -d)"
recorder=
app=
speechd=
cleanup() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
  [ -n "$speechd" ] && kill "$speechd" 2>/dev/null
  [ -n "$app" ] && kill "$app" 2>/dev/null
  stop_xvfb
  stop_audio_server
  # The machine is shared: the package never stays installed.
  if dpkg-query -W -f='${Status}' talvoro 2>/dev/null | grep -q -x 'install ok installed'; then
    apt purge talvoro
  fi
  rm -rf "$work"
}
trap cleanup EXIT

apt install --no-install-recommends "$deb"
dpkg-query -L talvoro >"$work/installed.txt"
unset TALVORO_DATA_DIR

check "installed talvoro-say --version" \
  same "talvoro-say $version" "$(/usr/bin/talvoro-say --version)"
check "the installed talvoro-say man page shows its Japanese example" \
  bash -c 'page="$(zcat /usr/share/man/man1/talvoro-say.1.gz)" &&
    grep -q -F "^ミ[ズヲ#マ[レ]ーシアカラ\$" <<<"$page" && ! grep -q "??" <<<"$page"'
compiler=/usr/libexec/talvoro/talvoro-dict-compile
check "the installed programs hold no path into the build tree" \
  bash -c '! grep -q -F "$0/build" /usr/bin/talvoro /usr/bin/talvoro-say "$1" \
    /usr/lib/speech-dispatcher-modules/sd_talvoro' "$root" "$compiler"
# links_of_other_packages: every link in the data folder leads to a file
# that an installed package holds (the accent dictionary), none into the
# build machine's tree or caches.
links_of_other_packages() {
  local link target ok=0
  while IFS= read -r link; do
    target="$(readlink -f "$link")"
    if [ ! -f "$target" ] || ! dpkg-query -S "$target" >/dev/null 2>&1; then
      echo "  $link -> $(readlink "$link") is no file of a package" >&2
      ok=1
    fi
  done < <(find /usr/share/talvoro -type l)
  return "$ok"
}
check "the data folder's links lead into installed packages" links_of_other_packages
check "the installed metainfo is valid" \
  appstreamcli validate --no-net /usr/share/metainfo/org.talvoro.Talvoro.metainfo.xml

# record_start ... record_stop: what the null sink plays meanwhile, into
# heard.raw. loudest FILE [SOX-FORMAT...]: its loudest sample, 0 to 1.
record_start() {
  parec -d talvoro_test.monitor --raw --format=s16le --rate=48000 --channels=2 \
    >"$work/heard.raw" &
  recorder=$!
}
record_stop() {
  sleep 0.3
  kill "$recorder"
  wait "$recorder" 2>/dev/null || true
  recorder=
}
loudest() {
  sox "${@:2}" "$1" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}'
}
heard_loudest() { loudest "$work/heard.raw" -t raw -r 48000 -e signed -b 16 -c 2; }
loud() { awk -v a="$1" 'BEGIN { exit !(a > 0.05) }'; }

# The user's folder: a substitution file of one entry, 今日 -> きょう.
mkdir "$work/user"
cd "$work/user"
printf '1,今日,きょう\r\n' | iconv -f UTF-8 -t UTF-16LE >DataFile.ini
table_sum="$(sha256sum DataFile.ini)"

check "installed talvoro-say reads DataFile.ini in the working directory" \
  same "きょうは" "$(/usr/bin/talvoro-say --print 今日は)"
# A user dictionary of its own, compiled by the installed compiler program.
words=(env XDG_DATA_HOME="$work/words/data" XDG_CACHE_HOME="$work/words/cache")
"${words[@]}" /usr/bin/talvoro-say --dictionary-add 日本 ニホン 2 >/dev/null
check "installed talvoro-say reads with the user's words ($compiler)" \
  same "^ニ[ホ]ン$" "$("${words[@]}" /usr/bin/talvoro-say --prosody 日本。)"
start_audio_server
record_start
check "installed talvoro-say speaks" /usr/bin/talvoro-say 今日は良い天気です。
record_stop
check "  and it is heard on the sink" loud "$(heard_loudest)"
check "installed talvoro-say writes a WAV file with the default voice" \
  /usr/bin/talvoro-say --wav spoken.wav 今日は良い天気です。
check "  of speech" loud "$(loudest spoken.wav)"

# The module where Debian's speech-dispatcher looks for it: a private
# server whose configuration names it by the module folder's and the
# settings folder's own names, and no other module.
check "sd_talvoro and talvoro.conf are where speech-dispatcher looks" \
  test -x /usr/lib/speech-dispatcher-modules/sd_talvoro -a \
  -f /etc/speech-dispatcher/modules/talvoro.conf
sd="$work/speechd"
mkdir -p "$sd/config/speech-dispatcher"
printf 'LogDir "%s"\nAudioOutputMethod "pulse"\nAddModule "talvoro" "sd_talvoro" "talvoro.conf"\n' \
  "$sd" >"$sd/config/speech-dispatcher/speechd.conf"
HOME="$sd" XDG_CONFIG_HOME="$sd/config" speech-dispatcher -s -t 0 \
  -S "$sd/speechd.sock" -P "$sd/pid" >"$sd/server.log" 2>&1 &
speechd=$!
for _ in $(seq 100); do [ -S "$sd/speechd.sock" ] && break; sleep 0.05; done
export SPEECHD_ADDRESS="unix_socket:$sd/speechd.sock"
check "spd-say -O lists talvoro" bash -c 'spd-say -O | grep -qx talvoro'
record_start
check "spd-say -o talvoro こんにちは speaks" timeout 10 spd-say -w -o talvoro こんにちは
record_stop
check "  and it is heard on the sink" loud "$(heard_loudest)"
kill "$speechd"
wait "$speechd" 2>/dev/null || true
speechd=
unset SPEECHD_ADDRESS

start_xvfb
record_start
/usr/bin/talvoro 今日の天気 &
app=$!
window="$(timeout 10 xdotool search --sync --onlyvisible --name '^Talvoro$' | head -1 || true)"
check "installed talvoro shows its window" [ -n "$window" ]
if [ -n "$window" ]; then
  sleep 1.5  # the text given at start is read aloud meanwhile
  record_stop
  check "  and reads its text aloud" loud "$(heard_loudest)"
  # File > Exit from the keyboard.
  xdotool windowfocus --sync "$window" key alt+f
  sleep 0.3
  xdotool key x
fi
code=0
timeout 5 tail --pid="$app" -f /dev/null || true
if kill -0 "$app" 2>/dev/null; then code=timeout; else wait "$app" || code=$?; fi
app=
check "  and File > Exit ends it with 0" same 0 "$code"
check "the user's DataFile.ini is left as it was" same "$table_sum" "$(sha256sum DataFile.ini)"
cd "$root"

apt purge talvoro
check "purged" same "" "$(dpkg-query -W -f='${Status}' talvoro 2>/dev/null | grep -x 'install ok installed' || true)"
# Every file the package installed is gone; a folder stays only when
# something else lives in it or another package owns it.
left=()
while IFS= read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  if [ -d "$path" ] && [ ! -L "$path" ] &&
    { [ -n "$(ls -A "$path")" ] || dpkg-query -S "$path" >/dev/null 2>&1; }; then
    continue
  fi
  left+=("$path")
done <"$work/installed.txt"
check "the purge leaves nothing of the package behind" same "" "${left[*]}"
check "  and keeps the user's files" test -f "$work/user/DataFile.ini" -a -f "$work/user/spoken.wav"

[ "$failures" -eq 0 ] || { echo "$failures package check(s) failed" >&2; exit 1; }
echo "the Debian package: all checks passed"
