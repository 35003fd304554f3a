#!/usr/bin/python3
"""Compares what the null sink's monitor heard with what WaveOutPlayerTest
did: its first tone, paused and resumed, cut by a flush, the second tone of
300 ms, and the third (200 ms) from a player made paused, heard only once
resumed.

usage: check_recording.py RECORDING.raw TIMELINE-LINE

RECORDING.raw is parec's output (s16le, 48000 Hz, mono); TIMELINE-LINE is
the program's "TIMELINE pause=... resume=..." line, in milliseconds after
its first tone was first pulled. The recording's first sound stands for
that moment; every later change must be heard within TOLERANCE_MS of when
the program made it.
"""
import array
import sys

RATE = 48000
BLOCK_MS = 5
SOUND_PEAK = 200
# Silences shorter than this inside a tone are dropouts, merged and counted.
DROPOUT_MS = 30
# 20 ms for the change itself, and the first write's own latency that the
# alignment on the first sound takes in.
TOLERANCE_MS = 30


def sound_runs(path, dropout_ms=DROPOUT_MS):
    """The recording's runs of sound, [start, end] in milliseconds, with
    silences shorter than `dropout_ms` inside them merged; and how many
    were merged."""
    samples = array.array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    block = RATE * BLOCK_MS // 1000
    runs = []
    start = None
    for i in range(0, len(samples) - block + 1, block):
        loud = max(abs(x) for x in samples[i:i + block]) > SOUND_PEAK
        at = i // block * BLOCK_MS
        if loud and start is None:
            start = at
        elif not loud and start is not None:
            runs.append([start, at])
            start = None
    if start is not None:
        runs.append([start, len(samples) * 1000 // RATE])
    merged, dropouts = [], 0
    for run in runs:
        if merged and run[0] - merged[-1][1] < dropout_ms:
            merged[-1][1] = run[1]
            dropouts += 1
        else:
            merged.append(run)
    return merged, dropouts


def main():
    runs, dropouts = sound_runs(sys.argv[1])
    timeline = dict(field.split("=") for field in sys.argv[2].split()[1:])
    timeline = {name: int(ms) for name, ms in timeline.items()}
    print("heard (ms):", runs, "dropouts:", dropouts)
    if len(runs) != 4:
        print("FAIL heard %d tones, expected 4 (first, after the resume, "
              "second, third)" % len(runs))
        return 1
    first = runs[0][0]
    heard = {
        "pause": runs[0][1] - first,
        "resume": runs[1][0] - first,
        "flush": runs[1][1] - first,
        "second": runs[2][0] - first,
        "third": runs[3][0] - first,
    }
    failures = 0
    for name, at in heard.items():
        late = at - timeline[name]
        ok = abs(late) <= TOLERANCE_MS
        failures += not ok
        print("%s %s heard %+d ms from the call" % (
            "PASS" if ok else "FAIL", name, late))
    for name, run, length in (("second", runs[2], 300), ("third", runs[3], 200)):
        ok = abs(run[1] - run[0] - length) <= TOLERANCE_MS
        failures += not ok
        print("%s the %s tone lasts %d ms (%d)" % (
            "PASS" if ok else "FAIL", name, run[1] - run[0], length))
    if dropouts:
        print("FAIL %d dropout(s) inside the tones" % dropouts)
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
