#!/usr/bin/python3
"""Start to first sound of Talvoro's own engine under Wine, beside Linux
talvoro-say in the same run, heard on the test audio server's null sink
(parec on its monitor, in 5 ms blocks stamped as they arrive). Printed, not
asserted.

  10 characters: Talvoro.exe TEXT started afresh (Wine's process start,
                 the engine's set-up, the first clause), and talvoro-say TEXT
  1 MiB:         Read pressed on a running Talvoro whose TextBox holds the
                 text (the driver prints "read" just before it presses), and
                 talvoro-say reading it from standard input

usage: windows_first_sound.py TALVORO_EXE DRIVER_EXE TALVORO_SAY WORK_DIR [--1mib]
(run under the Windows stage's environment: WINEPREFIX, PULSE_SERVER,
TALVORO_DATA_DIR as the Windows program needs them.) The 1 MiB rounds run
only with --1mib: putting 1 MiB into the TextBox takes Wine's edit control
about two minutes, too long for every test run.
"""
import array
import os
import subprocess
import sys
import threading
import time

RATE = 48000
BLOCK = RATE * 5 // 1000
SOUND_PEAK = 200
ROUNDS = 2
TEN = "今日は良い天気です。"
SENTENCE = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"


class Monitor:
    """Arrival times of the loud blocks of the null sink's monitor."""

    def __init__(self):
        self.loud = []
        self.lock = threading.Lock()
        self.parec = subprocess.Popen(
            ["parec", "--device=talvoro_test.monitor", "--format=s16le",
             "--rate=%d" % RATE, "--channels=1", "--latency-msec=5"],
            stdout=subprocess.PIPE)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            data = self.parec.stdout.read(BLOCK * 2)
            if not data:
                return
            now = time.monotonic()
            samples = array.array("h", data)
            if max(map(abs, samples)) > SOUND_PEAK:
                with self.lock:
                    self.loud.append(now)

    def first_sound(self, after, timeout=30.0):
        deadline = after + timeout
        while time.monotonic() < deadline:
            with self.lock:
                heard = [t for t in self.loud if t >= after]
            if heard:
                return heard[0]
            time.sleep(0.005)
        return None

    def wait_silence(self, quiet=0.5, timeout=30.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                last = self.loud[-1] if self.loud else 0
            if time.monotonic() - last >= quiet:
                return
            time.sleep(0.05)

    def stop(self):
        self.parec.kill()
        self.parec.wait()


def ms(seconds):
    return "%.0f ms" % (seconds * 1000) if seconds is not None else "none"


def wine(*args, **kwargs):
    return subprocess.Popen(["wine", *args], **kwargs)


def end_talvoro(driver, app):
    subprocess.run(["wine", driver, "click", "5"], stdout=subprocess.DEVNULL)
    app.wait(timeout=20)


def windows_ten(monitor, exe, driver):
    start = time.monotonic()
    app = wine(exe, TEN)
    heard = monitor.first_sound(start)
    monitor.wait_silence()
    end_talvoro(driver, app)
    return heard - start if heard else None


def windows_mib(monitor, exe, driver, path):
    app = wine(exe)
    reader = wine(driver, "read-file", subprocess.check_output(
        ["winepath", "-w", path], text=True).strip(),
        stdout=subprocess.PIPE, text=True)
    pressed = None
    # Not to the end of its output: Wine's services may hold it open.
    for line in reader.stdout:
        if line.strip() == "read":
            pressed = time.monotonic()
            break
    reader.wait()
    heard = monitor.first_sound(pressed) if pressed else None
    subprocess.run(["wine", driver, "click", "4"], stdout=subprocess.DEVNULL)
    monitor.wait_silence()
    end_talvoro(driver, app)
    return heard - pressed if heard else None


def linux(monitor, say, text):
    # The Windows program's data folder is a Windows path: talvoro-say uses
    # its build tree's own.
    environment = dict(os.environ)
    environment.pop("TALVORO_DATA_DIR", None)
    start = time.monotonic()
    process = subprocess.Popen([say, "--no-substitute"], env=environment,
                               stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    process.stdin.write(text.encode())
    process.stdin.close()
    heard = monitor.first_sound(start)
    process.terminate()
    process.wait()
    monitor.wait_silence()
    return heard - start if heard else None


def main():
    exe, driver, say, work = sys.argv[1:5]
    large = "--1mib" in sys.argv[5:]
    big = SENTENCE * (1024 * 1024 // len(SENTENCE.encode()) + 1)
    big = big.encode()[:1024 * 1024].decode(errors="ignore")
    path = os.path.join(work, "one-mib.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(big)
    monitor = Monitor()
    time.sleep(0.3)
    results = {}
    try:
        cases = [("Windows (Wine), 10 characters",
                  lambda: windows_ten(monitor, exe, driver)),
                 ("Linux talvoro-say, 10 characters",
                  lambda: linux(monitor, say, TEN))]
        if large:
            cases += [("Windows (Wine), 1 MiB",
                       lambda: windows_mib(monitor, exe, driver, path)),
                      ("Linux talvoro-say, 1 MiB",
                       lambda: linux(monitor, say, big))]
        for name, run in cases:
            results[name] = []
            for _ in range(ROUNDS):
                results[name].append(run())
                print("  %s: %s" % (name, ms(results[name][-1])), flush=True)
    finally:
        monitor.stop()
    print("start to first sound, %d rounds each:" % ROUNDS)
    for name, times in results.items():
        print("  %-34s %s" % (name, ", ".join(ms(t) for t in times)))
    for size in ("10 characters", "1 MiB"):
        win = [t for t in results.get("Windows (Wine), " + size, []) if t]
        lin = [t for t in results.get("Linux talvoro-say, " + size, []) if t]
        if win and lin:
            print("  Wine / Linux, %s (best of each): %.2f"
                  % (size, min(win) / min(lin)))


if __name__ == "__main__":
    main()
