"""sd_talvoro as speech-dispatcher runs it: a private server (its own
configuration, socket and log folders) that loads only this module, real
clients (spd-say, Python's speechd), and what the null sink plays heard
through its monitor.

Usage: speech_dispatcher_test.py SD_TALVORO TALVORO_CONF
"""
import array
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

import speechd

MODULE, CONF = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
RATE = 16000          # the recording's sample rate, mono
CHUNK = RATE // 100   # 10 ms blocks
SOUND = 200           # a block's peak above this is sound
SENTENCE = "今日は良い天気です。"
LONG = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。" * 3

failures = []


def check(name, ok, detail=""):
    print(("PASS " if ok else "FAIL ") + name + (f" ({detail})" if detail else ""))
    if not ok:
        failures.append(name)


class Monitor:
    """The sink's monitor, in 10 ms blocks stamped when they arrive."""

    def __init__(self):
        self.blocks = []  # (time, peak, samples)
        self.lock = threading.Lock()
        self.process = subprocess.Popen(
            ["parec", "-d", "talvoro_test.monitor", "--raw", "--format=s16le",
             f"--rate={RATE}", "--channels=1", "--latency-msec=10"],
            stdout=subprocess.PIPE)
        threading.Thread(target=self._read, daemon=True).start()
        time.sleep(0.3)

    def _read(self):
        while True:
            data = self.process.stdout.read(CHUNK * 2)
            if not data:
                return
            samples = array.array("h", data)
            with self.lock:
                self.blocks.append((time.monotonic(), max(map(abs, samples)), samples))

    def stop(self):
        self.process.terminate()
        self.process.wait()

    def between(self, start, end):
        with self.lock:
            return [b for b in self.blocks if start <= b[0] < end]

    def sound_times(self, start, end=float("inf")):
        return [b[0] for b in self.between(start, end) if b[1] > SOUND]

    def heard(self, start, end=float("inf")):
        return bool(self.sound_times(start, end))

    def wait_for_sound(self, start, limit=5.0):
        deadline = time.monotonic() + limit
        while True:
            times = self.sound_times(start)
            if times:
                return times[0]
            if time.monotonic() >= deadline:
                return None
            time.sleep(0.005)

    def span(self, start, end):
        times = self.sound_times(start, end)
        return times[-1] - times[0] if times else 0.0

    def peak(self, start, end):
        return max((b[1] for b in self.between(start, end)), default=0)

    def pitch(self, start, end):
        """Median fundamental of the loud blocks' voiced frames, by
        autocorrelation (80-400 Hz) at 8 kHz."""
        samples = array.array("h")
        for block in self.between(start, end):
            samples.extend(block[2][::2])
        frame, estimates = 320, []
        loudest = max(map(abs, samples), default=0)
        for at in range(0, len(samples) - frame, frame):
            x = samples[at:at + frame]
            if max(map(abs, x)) < loudest / 3:
                continue
            energy = sum(v * v for v in x)
            r = {lag: sum(x[i] * x[i + lag] for i in range(frame - lag))
                 for lag in range(20, 100)}
            best = max(r.values())
            if best < 0.4 * energy:
                continue  # not voiced
            # The shortest period that is nearly as good: not a multiple.
            lag = min(lag for lag, value in r.items() if value >= 0.85 * best)
            estimates.append(8000 / lag)
        estimates.sort()
        return estimates[len(estimates) // 2] if estimates else 0.0


def spd_say(*args, timeout=15):
    return subprocess.run(["spd-say", "-o", "talvoro", "-l", "ja", *args],
                          timeout=timeout).returncode


def module_pid(server):
    out = subprocess.run(["pgrep", "-P", str(server.pid), "-x", "sd_talvoro"],
                         capture_output=True, text=True).stdout.split()
    return int(out[0]) if out else None


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class Events:
    """What the Python client is told about its messages."""

    def __init__(self):
        self.items = []  # (time, message, type, mark)
        self.lock = threading.Condition()

    def callback(self, message):
        def told(kind, index_mark=None):
            with self.lock:
                self.items.append((time.monotonic(), message, kind, index_mark))
                self.lock.notify_all()
        return told

    def of(self, message):
        with self.lock:
            return [(t, k, m) for t, msg, k, m in self.items if msg == message]

    def wait(self, message, kinds, limit=10.0):
        deadline = time.monotonic() + limit
        with self.lock:
            while True:
                for t, msg, k, _ in self.items:
                    if msg == message and k in kinds:
                        return t
                if time.monotonic() >= deadline:
                    return None
                self.lock.wait(0.05)


FINAL = (speechd.CallbackType.END, speechd.CallbackType.CANCEL)


def client(name):
    c = speechd.SSIPClient(name)
    c.set_output_module("talvoro")
    c.set_language("ja")
    return c


def test_spd_say(monitor):
    start = time.monotonic()
    check("spd-say -o talvoro -l ja -w speaks and returns", spd_say("-w", "こんにちは") == 0)
    check("  and it is heard", monitor.heard(start))
    for option, text in (("-c", "a"), ("-k", "shift_a"), ("-s", "Abc")):
        start = time.monotonic()
        code = spd_say("-w", option, text)
        check(f"spd-say {option} {text} is heard", code == 0 and monitor.heard(start))
    start = time.monotonic()
    code = subprocess.run(["spd-say", "-o", "talvoro", "-l", "en", "-w", "Hello world"],
                          timeout=15).returncode
    check("another language is spoken too", code == 0 and monitor.heard(start))
    # spd-say does not wait for a sound icon: a client that stays does.
    c = client("icon")
    start = time.monotonic()
    c.sound_icon("message")
    check("a sound icon is heard (its name said)", monitor.wait_for_sound(start, 3) is not None)
    time.sleep(1)
    c.close()


def test_marks(monitor):
    c = client("marks")
    c.set_data_mode(speechd.DataMode.SSML)
    events = Events()
    start = time.monotonic()
    c.speak('<speak>今日は<mark name="one"/>とても良い天気ですね<mark name="two"/>。</speak>',
            callback=events.callback(1))
    events.wait(1, FINAL)
    told = events.of(1)
    kinds = [(k, m) for _, k, m in told]
    check("marks come between BEGIN and END, in order",
          kinds == [("begin", None), ("index_marks", "one"), ("index_marks", "two"), ("end", None)],
          str(kinds))
    if len(told) == 4:
        first_sound = monitor.wait_for_sound(start, 0)
        t_one, t_two = told[1][0], told[2][0]
        check("  each mark when the audio reaches it",
              first_sound is not None and first_sound < t_one and t_two - t_one > 0.4
              and monitor.heard(t_one, t_two),
              f"one at {t_one - start:.2f} s, two at {t_two - start:.2f} s")
    # Broken SSML is still spoken, as its text.
    start = time.monotonic()
    c.speak("<speak>壊れた<b>エスエスエムエル", callback=events.callback(2))
    check("malformed SSML is spoken and ends",
          events.wait(2, FINAL) is not None and monitor.heard(start))
    c.close()


def test_cancel(monitor):
    subprocess.run(["spd-say", "-o", "talvoro", "-l", "ja", LONG], timeout=10)
    first = monitor.wait_for_sound(time.monotonic())
    check("a long text is heard", first is not None)
    time.sleep(0.5)
    cancelled = time.monotonic()
    subprocess.run(["spd-say", "-C"], timeout=10)
    time.sleep(0.6)
    times = monitor.sound_times(cancelled - 0.1)
    last = times[-1] - cancelled if times else 0.0
    check("spd-say -C silences it", last < 0.3 and not monitor.heard(cancelled + 0.3),
          f"last sound {last * 1000:.0f} ms after the cancel")
    start = time.monotonic()
    subprocess.Popen(["spd-say", "-o", "talvoro", "-l", "ja", "-w", SENTENCE]).wait(10)
    sound = monitor.sound_times(start)
    check("a message after it is spoken", bool(sound),
          f"first sound after {(sound[0] - start) * 1000:.0f} ms" if sound else "")


def spoken(monitor, *args):
    start = time.monotonic()
    spd_say("-w", *args, SENTENCE)
    end = time.monotonic()
    return monitor.span(start, end), monitor.pitch(start, end), monitor.peak(start, end)


def test_settings(monitor):
    normal = spoken(monitor, "-y", "mei_normal")
    fast = spoken(monitor, "-y", "mei_normal", "-r", "80")
    male = spoken(monitor, "-y", "m001")
    low = spoken(monitor, "-y", "mei_normal", "-p", "-100")
    soft = spoken(monitor, "-y", "mei_normal", "-i", "0")
    loud = spoken(monitor, "-y", "mei_normal", "-i", "100")
    check("rate 80 is faster", 0 < fast[0] < 0.75 * normal[0],
          f"{normal[0]:.2f} s, {fast[0]:.2f} s")
    check("m001 is lower than Mei", 0 < male[1] < 0.75 * normal[1],
          f"{normal[1]:.0f} Hz, {male[1]:.0f} Hz")
    check("pitch -100 is lower", 0 < low[1] < 0.75 * normal[1],
          f"{normal[1]:.0f} Hz, {low[1]:.0f} Hz")
    check("volume 0 is softer than 100", 0 < soft[2] < 0.7 * loud[2],
          f"peaks {soft[2]}, {loud[2]}")


def test_pause(monitor):
    c = client("pause")
    events = Events()
    c.speak(LONG, callback=events.callback(1))
    first = monitor.wait_for_sound(time.monotonic())
    time.sleep(0.3)
    c.pause()
    paused = events.wait(1, (speechd.CallbackType.PAUSE,), limit=5)
    check("PAUSE pauses at a mark", paused is not None)
    if paused is not None:
        time.sleep(0.5)
        check("  and is silent", not monitor.heard(paused + 0.2, time.monotonic()))
        resumed = time.monotonic()
        c.resume()
        check("  and resumes", monitor.wait_for_sound(resumed, 3) is not None)
    c.cancel()
    events.wait(1, FINAL, limit=3)
    c.close()
    check("  with BEGIN before it", first is not None)


def storm(c, events, base):
    for i in range(100):
        c.cancel()
        c.speak(f"メッセージ{i}番です", callback=events.callback(base + i))
    return events.wait(base + 99, FINAL, limit=15)


def test_storm(server, monitor):
    c = client("storm")
    events = Events()
    pid = module_pid(server)
    storm(c, events, 0)
    before = rss_kib(pid)
    end = storm(c, events, 100)
    after = rss_kib(pid)
    check("the storm's last message is spoken to its end",
          end is not None and events.wait(199, (speechd.CallbackType.END,), 0) is not None)
    lost = [m for m in range(200) if not any(k in FINAL for _, k, _ in events.of(m))]
    check("every message of the storm ends or is cancelled", not lost, f"without an end: {lost[:10]}")
    unended = [m for m in range(200)
               if any(k == "begin" for _, k, _ in events.of(m))
               and not any(k in FINAL for _, k, _ in events.of(m))]
    check("every message begun is ended", not unended)
    if end is not None:
        time.sleep(0.5)
        check("no stray audio after the storm", not monitor.heard(end + 0.2, time.monotonic()))
    check("the module's memory does not grow with a second storm",
          after - before < 4096, f"{before} KiB, then {after} KiB")
    check("the module kept running", module_pid(server) == pid)
    c.close()


def test_restart(server, monitor):
    pid = module_pid(server)
    subprocess.run(["spd-say", "-o", "talvoro", "-l", "ja", LONG], timeout=10)
    monitor.wait_for_sound(time.monotonic())
    os.kill(pid, signal.SIGKILL)
    time.sleep(0.3)
    # speech-dispatcher starts dead modules again on SIGUSR1.
    server.send_signal(signal.SIGUSR1)
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline and module_pid(server) in (None, pid):
        time.sleep(0.05)
    again = module_pid(server)
    check("a killed module is started again", again not in (None, pid))
    start = time.monotonic()
    check("  and speaks again", spd_say("-w", "もう一度話します") == 0 and monitor.heard(start))


def main():
    work = tempfile.mkdtemp()
    config = os.path.join(work, "config", "speech-dispatcher")
    os.makedirs(os.path.join(config, "modules"))
    with open(os.path.join(config, "speechd.conf"), "w") as conf:
        conf.write(f'LogLevel 3\nLogDir "{work}"\nAudioOutputMethod "pulse"\n'
                   f'AddModule "talvoro" "{MODULE}" "{CONF}"\nDefaultModule talvoro\n')
    socket = os.path.join(work, "speechd.sock")
    os.environ.update(HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
                      SPEECHD_ADDRESS=f"unix_socket:{socket}")
    server = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-S", socket,
                               "-P", os.path.join(work, "pid")])
    monitor = Monitor()
    try:
        deadline = time.monotonic() + 10
        while not os.path.exists(socket) and time.monotonic() < deadline:
            time.sleep(0.05)
        modules = subprocess.run(["spd-say", "-O"], capture_output=True, text=True).stdout
        check("spd-say -O lists talvoro", "talvoro" in modules.split())
        voices = subprocess.run(["spd-say", "-o", "talvoro", "-L"], capture_output=True,
                                text=True).stdout.split()
        check("spd-say -L lists the six voices",
              all(v in voices for v in ("mei_normal", "mei_happy", "mei_sad", "mei_angry",
                                        "mei_bashful", "m001")), " ".join(voices))
        test_spd_say(monitor)
        test_marks(monitor)
        test_cancel(monitor)
        test_settings(monitor)
        test_pause(monitor)
        test_storm(server, monitor)
        test_restart(server, monitor)
    finally:
        monitor.stop()
        server.terminate()
        try:
            server.wait(5)
        except subprocess.TimeoutExpired:
            server.kill()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print(f"{len(failures)} check(s) failed: {', '.join(failures)}")
        sys.exit(1)


main()
