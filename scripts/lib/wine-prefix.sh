# make_wine_prefix: makes a fresh 64-bit Wine prefix in a temporary folder for
# the Windows tests and exports WINEPREFIX (and the variables every wine call
# needs). Fonts: Wine's own, plus IPAGothic standing in for Segoe UI (which
# on Windows falls back to a Japanese face) and for the Japanese UI faces,
# which the prefix lacks. No window manager runs under Xvfb, so Wine draws its own windows
# undecorated and unmanaged; a crash ends the program instead of opening
# winedbg's dialog (which would hold the test until its timeout). Export the
# audio server (PULSE_SERVER, XDG_RUNTIME_DIR) first for a prefix that plays
# sound: Wine's audio set-up reads them at boot. keep_wine_running keeps its server up between
# programs. remove_wine_prefix stops the prefix's wineserver (and with it
# every process of this prefix) and deletes it.
# Source this file; do not run it.
make_wine_prefix() {
  export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all LANG=C.UTF-8
  export WINEDLLOVERRIDES="mscoree,mshtml="
  WINEPREFIX="$(mktemp -d /tmp/talvoro-wine.XXXXXX)"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  local reg="$WINEPREFIX/talvoro-setup.reg" face
  {
    printf 'REGEDIT4\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n'
    printf '"Decorated"="N"\r\n"Managed"="N"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in "Segoe UI" "MS UI Gothic" "MS Gothic" "Meiryo" "Meiryo UI" "Yu Gothic UI"; do
      printf '"%s"="IPAGothic"\r\n' "$face"
    done
    printf '"MS PGothic"="IPAPGothic"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n'
    printf '"ShowCrashDialog"=dword:00000000\r\n\r\n'
  } >"$reg"
  wine regedit /S "$reg" >/dev/null 2>&1
  wineserver -w
}

# keep_wine_running: keeps the prefix's wineserver and Wine's own services
# running until remove_wine_prefix. Otherwise every wine start after a pause
# starts them anew, and the services hold that start's output open until
# the server ends, about 3 s later: a reader of that output (ctest, $(...))
# waits those 3 s for each program.
keep_wine_running() {
  wineserver -p
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

remove_wine_prefix() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  case "$WINEPREFIX" in /tmp/talvoro-wine.*) rm -rf "$WINEPREFIX" ;; esac
  unset WINEPREFIX
}

# expect_exit WHAT: the program started last (its process id in app_pid)
# ends, within 10 s, with exit code 0. One that keeps running fails the
# stage (the stage's clean-up ends it).
expect_exit() {
  local code=0 i
  for i in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    echo "FAIL $1: the program is still running after 10 s" >&2
    exit 1
  fi
  wait "$app_pid" || code=$?
  app_pid=
  [ "$code" -eq 0 ] || { echo "FAIL $1: exit code $code" >&2; exit 1; }
  echo "PASS $1 ends the program with exit code 0"
}
