# start_audio_server: starts a private PulseAudio server with a null sink
# named talvoro_test (record its monitor "talvoro_test.monitor"), exports
# XDG_RUNTIME_DIR, PULSE_SERVER, PULSE_SINK and AUDIO_SERVER_PID. A silent
# keep-alive stream keeps the idle null sink's latency low.
# stop_audio_server ends both and removes the server's directory. Source
# this file; do not run it.
start_audio_server() {
  AUDIO_SERVER_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR="$AUDIO_SERVER_DIR/run" PULSE_HOME="$AUDIO_SERVER_DIR/home"
  mkdir -p "$XDG_RUNTIME_DIR" "$PULSE_HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  HOME="$PULSE_HOME" pulseaudio --daemonize=no -n --exit-idle-time=-1 \
    --load="module-null-sink sink_name=talvoro_test" \
    --load=module-native-protocol-unix --load=module-always-sink \
    >"$AUDIO_SERVER_DIR/pulseaudio.log" 2>&1 &
  AUDIO_SERVER_PID=$!
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native" PULSE_SINK=talvoro_test
  local i
  for i in $(seq 100); do
    if pactl info >/dev/null 2>&1; then
      pacat --latency-msec=20 --rate=48000 --channels=2 /dev/zero >/dev/null 2>&1 &
      AUDIO_KEEPALIVE_PID=$!
      return 0
    fi
    if ! kill -0 "$AUDIO_SERVER_PID" 2>/dev/null; then break; fi
    sleep 0.05
  done
  echo "PulseAudio did not start:" >&2
  cat "$AUDIO_SERVER_DIR/pulseaudio.log" >&2
  return 1
}

stop_audio_server() {
  if [ -n "${AUDIO_KEEPALIVE_PID:-}" ]; then
    kill "$AUDIO_KEEPALIVE_PID" 2>/dev/null || true
    wait "$AUDIO_KEEPALIVE_PID" 2>/dev/null || true
  fi
  if [ -n "${AUDIO_SERVER_PID:-}" ]; then
    kill "$AUDIO_SERVER_PID" 2>/dev/null || true
    wait "$AUDIO_SERVER_PID" 2>/dev/null || true
  fi
  [ -n "${AUDIO_SERVER_DIR:-}" ] && rm -rf "$AUDIO_SERVER_DIR"
  AUDIO_SERVER_PID= AUDIO_KEEPALIVE_PID= AUDIO_SERVER_DIR=
  return 0
}
