#!/usr/bin/env python3
"""The Windows engine's samples against Linux's, byte for byte.

compare_with_linux.py WINE PROBE LINUX_SAY WORK

For each case (voice, rate, sentence) the Linux build's talvoro-say writes a
WAV file and talvoro-engine-probe, under Wine, a raw file; their PCM must be
equal. TALVORO_DATA_DIR (the Windows data folder) comes from the test. The
first case is spoken once more from a data folder with a Japanese name
(links to the real one's files), which MeCab and HTS Engine must open.
"""
import os
import struct
import shutil
import subprocess
import sys
import tempfile

CASES = [
    ("mei_normal", 0, "今日は良い天気です。"),
    ("mei_normal", 5, "東京駅から3.5キロ歩いて、GitHubを見ました😂。"),
    ("m001", 0, "今日は良い天気です。"),
    ("m001", -4, "明日の会議は午後2時から、第3会議室で行います。"),
]


def linux_samples(say, voice, rate, text, work, home):
    wav = os.path.join(work, "linux.wav")
    env = dict(os.environ, XDG_DATA_HOME=home, XDG_CACHE_HOME=home)
    env.pop("TALVORO_DATA_DIR", None)  # the Linux build's own data folder
    subprocess.run([say, "--no-substitute", "--voice", voice, "--rate",
                    str(rate), "--wav", wav, text], check=True, env=env,
                   timeout=120)
    return pcm_of_wav(wav)


def pcm_of_wav(path):
    """The samples and rate of a mono 16-bit WAV file (libsndfile writes
    WAVE_FORMAT_EXTENSIBLE, which Python's wave module does not read)."""
    with open(path, "rb") as read:
        data = read.read()
    assert data[0:4] == b"RIFF" and data[8:12] == b"WAVE", path
    at, rate, samples = 12, None, None
    while at + 8 <= len(data):
        name, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        body = data[at + 8:at + 8 + size]
        if name == b"fmt ":
            channels, rate = struct.unpack_from("<HI", body, 2)
            bits = struct.unpack_from("<H", body, 14)[0]
            assert channels == 1 and bits == 16, (channels, bits)
        elif name == b"data":
            samples = body
        at += 8 + size + (size & 1)
    assert rate is not None and samples is not None, path
    return samples, rate


def japanese_named_copy(data, work):
    """A folder named in Japanese with links to the data folder's files."""
    copy = os.path.join(work, "データ 置き場")
    if os.path.isdir(copy):
        shutil.rmtree(copy)
    os.makedirs(copy)
    for name in os.listdir(data):
        os.symlink(os.path.realpath(os.path.join(data, name)),
                   os.path.join(copy, name))
    return copy


def windows_samples(wine, probe, voice, rate, text, work, data=None):
    text_file = os.path.join(work, "text.txt")
    with open(text_file, "w", encoding="utf-8") as out:
        out.write(text)
    raw = os.path.join(work, "windows.raw")
    env = dict(os.environ)
    if data:
        env["TALVORO_DATA_DIR"] = "Z:" + data
    subprocess.run([wine, probe, "Z:" + raw, voice, str(rate),
                    "Z:" + text_file], check=True, timeout=120, env=env)
    with open(raw, "rb") as read:
        return read.read()


def main():
    wine, probe, say, work = sys.argv[1:5]
    if not os.access(say, os.X_OK):
        print(f"no Linux talvoro-say at {say}: build the ci preset first")
        return 1
    os.makedirs(work, exist_ok=True)
    data = os.environ["TALVORO_DATA_DIR"].removeprefix("Z:")
    runs = [case + (None,) for case in CASES]
    runs.append(CASES[0] + (japanese_named_copy(data, work),))
    failed = False
    with tempfile.TemporaryDirectory() as home:
        for voice, rate, text, folder in runs:
            linux, sample_rate = linux_samples(say, voice, rate, text, work,
                                               home)
            windows = windows_samples(wine, probe, voice, rate, text, work,
                                      folder)
            if folder:
                text += " (from " + os.path.basename(folder) + ")"
            seconds = len(linux) / 2 / sample_rate
            # The reference must be real speech, or equality proves nothing.
            if seconds < 0.5:
                print(f"FAIL {voice} {rate} {text}: Linux made {seconds:.2f} s")
                failed = True
            elif linux != windows:
                first = next((i for i, (a, b) in enumerate(zip(linux, windows))
                              if a != b), min(len(linux), len(windows)))
                print(f"FAIL {voice} rate {rate} {text}: {len(windows)} bytes "
                      f"against Linux's {len(linux)}, first differing at "
                      f"byte {first}")
                failed = True
            else:
                print(f"PASS {voice} rate {rate} {text}: {len(linux)} bytes "
                      f"({seconds:.2f} s) equal to Linux's")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
