#!/usr/bin/python3
"""Checks what the null sink's monitor heard while the driver's own-voice
steps ran against Talvoro's own engine: the command-line text, then Read
of 長文 (which DataFile.ini turns into some five seconds of kana) paused,
resumed and stopped, then a second start's text.

usage: check_own_voice.py RECORDING.raw TIMELINE-LINE

RECORDING.raw is parec's output (s16le, 48000 Hz, mono); TIMELINE-LINE is
the driver's "TIMELINE read=... pause=..." line, in milliseconds. Speech
has short silences between its words; a silence of the pause's length, a
resumed run as long as the time to STOP, and silence after it are what
Pause, Resume and STOP must make.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "speech", "windows", "audio",
                                "tests"))
from check_recording import sound_runs  # noqa: E402

# Silences inside speech (between words) are shorter than this.
WORD_GAP_MS = 250
# Each of the two changes that bound a measured span heard within 20 ms,
# and the 5 ms blocks of the recording.
TOLERANCE_MS = 50

failures = 0


def check(ok, what):
    global failures
    failures += not ok
    print("%s %s" % ("PASS" if ok else "FAIL", what))


def main():
    runs, _ = sound_runs(sys.argv[1], WORD_GAP_MS)
    timeline = {name: int(ms) for name, ms in
                (field.split("=") for field in sys.argv[2].split()[1:])}
    print("heard (ms):", runs)
    if len(runs) < 4:
        check(False, "heard the command-line text, the Read text before and "
              "after its pause, and a second start's text (%d runs)"
              % len(runs))
        return 1
    first, before_pause, after_resume, second = runs[0], *runs[-3:]
    check(first[1] - first[0] > 300 and first[1] < before_pause[0],
          "the command-line text is heard (%d ms)" % (first[1] - first[0]))
    # 長文 alone lasts about half a second and would be over before the
    # pause, 2 s after Read.
    check(before_pause[1] - before_pause[0] > 1000,
          "Read speaks the rewritten text: heard %d ms up to the pause"
          % (before_pause[1] - before_pause[0]))
    gap = after_resume[0] - before_pause[1]
    expected = timeline["resume"] - timeline["pause"]
    check(abs(gap - expected) <= TOLERANCE_MS,
          "Pause silences it and Resume brings it back: a %d ms gap for "
          "%d ms" % (gap, expected))
    heard = after_resume[1] - after_resume[0]
    expected = timeline["stop"] - timeline["resume"]
    check(abs(heard - expected) <= TOLERANCE_MS,
          "STOP ends it: %d ms heard after the resume, STOP %d ms after it"
          % (heard, expected))
    quiet = second[0] - after_resume[1]
    expected = timeline["second"] - timeline["stop"]
    check(quiet >= expected - TOLERANCE_MS,
          "silence after STOP until the second start (%d ms, %d ms apart)"
          % (quiet, expected))
    check(second[1] - second[0] > 300,
          "a second start's text is heard (%d ms)" % (second[1] - second[0]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
