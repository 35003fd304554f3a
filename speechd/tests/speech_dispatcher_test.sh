#!/usr/bin/env bash
# sd_talvoro through a private speech-dispatcher, driven by spd-say and
# Python's speechd client (see speech_dispatcher_test.py). Needs the audio
# server of scripts/lib/audio-server.sh (PULSE_SERVER, sink talvoro_test).
set -euo pipefail
for tool in speech-dispatcher spd-say parec; do
  command -v "$tool" >/dev/null || {
    echo "FAIL: $tool is missing (scripts/packages/test-audio.txt)" >&2
    exit 1
  }
done
exec /usr/bin/python3 "$(dirname "$0")/speech_dispatcher_test.py" "$@"
