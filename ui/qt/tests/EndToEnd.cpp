// End to end on a real X server (Xvfb) and a real audio server: starts the
// program as a user would, drives it with xdotool and xclip, hears it
// through the null sink's monitor, takes screenshots and prints what it
// measured. Exits non-zero at the first check that fails.
//
//   talvoro_e2e PROGRAM OUTPUT_DIR
//
// Needs DISPLAY, and PULSE_SERVER with the sink "talvoro_test".
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "speech/linux/audio/testing/MonitorRecorder.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

int g_passes = 0;
int g_failures = 0;

void Check(bool condition, const char* what) {
  std::printf("%s %s\n", condition ? "ok  " : "FAIL", what);
  std::fflush(stdout);
  ++(condition ? g_passes : g_failures);
}

long Ms(Clock::duration d) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

void Measured(const char* what, Clock::duration d) {
  std::printf("measured: %s: %ld ms\n", what, Ms(d));
  std::fflush(stdout);
}

// Polls `condition` every millisecond or so until it holds or `timeout`
// passes; the moment it first held.
std::optional<Clock::time_point> WaitFor(const std::function<bool()>& condition,
                                         std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (condition()) return Clock::now();
    QCoreApplication::processEvents();
    QThread::usleep(500);
  }
  return std::nullopt;
}

QString Output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(5000);
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void Tool(const QString& program, const QStringList& arguments) {
  QProcess::execute(program, arguments);
}

QStringList VisibleTalvoroWindows() {
  return Output("xdotool", {"search", "--onlyvisible", "--name", "^Talvoro$"})
      .split('\n', Qt::SkipEmptyParts);
}

struct Window {
  WId id = 0;
  int width = 0;
  int clientTop = 0;  // the menu bar's height

  QImage Grab() const {
    return QGuiApplication::primaryScreen()->grabWindow(id).toImage();
  }
  QImage GrabTextBox() const {
    return QGuiApplication::primaryScreen()
        ->grabWindow(id, 8, clientTop + 8, width - 80, 120)
        .toImage();
  }
  // Clicks the middle of the button in row `row` (0 = Read ... 5 = EXIT).
  void ClickButton(int row) const {
    const int x = width - 68 + 32;
    const int y = clientTop + 8 + 32 * row + 16;
    Tool("xdotool", {"mousemove", "--window", QString::number(id),
                     QString::number(x), QString::number(y), "click", "1"});
  }
  void Focus() const {
    Tool("xdotool", {"windowfocus", "--sync", QString::number(id)});
  }
  void Keys(const QStringList& keys) const {
    Focus();
    for (const QString& key : keys) Tool("xdotool", {"key", key});
  }
};

std::optional<Window> WaitForWindow(std::chrono::milliseconds timeout) {
  std::optional<Window> window;
  WaitFor(
      [&] {
        const QStringList ids = VisibleTalvoroWindows();
        if (ids.isEmpty()) return false;
        Window found;
        found.id = ids.first().toULongLong();
        const QImage image = found.Grab();
        found.width = image.width();
        // The client area starts at the first black pixel below the menu
        // bar, in the column of the buttons.
        const int x = found.width - 36;
        for (int y = 0; y < image.height(); ++y) {
          if (image.pixel(x, y) == qRgb(0, 0, 0)) {
            found.clientTop = y;
            break;
          }
        }
        // Wait until the buttons are drawn as well.
        if (found.clientTop == 0 ||
            image.pixel(x, found.clientTop + 8) != qRgb(0xE3, 0xE3, 0xE3)) {
          return false;
        }
        window = found;
        return true;
      },
      timeout);
  return window;
}

QImage GrabScreenAround(const Window& window) {
  const QString geometry =
      Output("xdotool", {"getwindowgeometry", QString::number(window.id)});
  // "Position: X,Y (screen: 0)"
  const QString position = geometry.section("Position: ", 1).section(' ', 0, 0);
  const int x = position.section(',', 0, 0).toInt();
  const int y = position.section(',', 1, 1).toInt();
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, x, y, 640, 480)
      .toImage();
}

int BrightPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      count += qGray(image.pixel(x, y)) > 0xC0;
  }
  return count;
}

void Save(const QImage& image, const QString& dir, const QString& name) {
  image.save(dir + "/" + name);
  std::printf("screenshot: %s/%s\n", qPrintable(dir), qPrintable(name));
}

void CopyToClipboard(const QString& text) {
  QProcess xclip;
  xclip.start("xclip", {"-selection", "clipboard", "-i"});
  xclip.write(text.toUtf8());
  xclip.closeWriteChannel();
  xclip.waitForFinished(5000);  // xclip goes on serving in the background
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: talvoro_e2e PROGRAM OUTPUT_DIR\n");
    return 2;
  }
  // Absolute: the program runs in a working directory of its own.
  const QString program =
      QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const QString out = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(out);

  // A working directory with a substitution file: 今日 is read きょう.
  QTemporaryDir work;
  {
    QFile file(work.filePath("DataFile.ini"));
    file.open(QIODevice::WriteOnly);
    const QString line = QStringLiteral("1,今日,きょう\r\n");
    file.write(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
  }

  std::string error;
  const std::unique_ptr<MonitorRecorder> recorder =
      MonitorRecorder::Start("", "talvoro_test.monitor", error);
  if (!recorder) {
    std::fprintf(stderr, "cannot record the null sink: %s\n", error.c_str());
    return 2;
  }
  // A fresh monitor stream may take a while to deliver its first block;
  // nothing is measured before it does.
  Check(
      WaitFor([&] { return recorder->Blocks().size() > 20; }, 10s).has_value(),
      "the null sink's monitor is recording");
  const auto soundAfter = [&](Clock::time_point from,
                              std::chrono::milliseconds timeout) {
    return WaitFor([&] { return recorder->FirstSound(from).has_value(); },
                   timeout)
               ? recorder->FirstSound(from)
               : std::nullopt;
  };
  const auto silenceAfter = [&](Clock::time_point from,
                                std::chrono::milliseconds quiet,
                                std::chrono::milliseconds timeout) {
    return WaitFor(
               [&] { return recorder->SilenceFrom(from, quiet).has_value(); },
               timeout)
               ? recorder->SilenceFrom(from, quiet)
               : std::nullopt;
  };

  // 1. The first start, with text on the command line.
  QProcess first;
  first.setWorkingDirectory(work.path());
  first.setProcessChannelMode(QProcess::ForwardedChannels);
  const auto started = Clock::now();
  first.start(program, {"今日は", "いい", "天気", "です"});
  Check(first.waitForStarted(5000), "the program starts");
  const std::optional<Window> window = WaitForWindow(10s);
  Check(window.has_value(), "the window is shown");
  if (!window) return 1;
  Measured("start to window shown", Clock::now() - started);
  Check(Output("xprop", {"-id", QString::number(window->id), "WM_CLASS"})
            .endsWith(QStringLiteral("\"Talvoro\"")),
        "the window's class is Talvoro");
  const auto firstSound = soundAfter(started, 10s);
  Check(firstSound.has_value(), "the command-line text is heard");
  if (firstSound) Measured("start to first audio", *firstSound - started);
  const QImage startedShot = window->Grab();
  Save(startedShot, out, "1-started.png");
  Check(BrightPixels(window->GrabTextBox()) > 50,
        "the TextBox shows the command-line text");
  if (firstSound) silenceAfter(*firstSound, 500ms, 20s);

  // 2. A second start hands its text over and ends.
  const QImage beforeHandOver = window->GrabTextBox();
  QProcess second;
  second.setWorkingDirectory(work.path());
  const auto handOver = Clock::now();
  second.start(program, {"二番目", "の", "文", "です"});
  const bool secondEnded = second.waitForFinished(10000);
  const auto secondExit = Clock::now();
  Check(secondEnded && second.exitStatus() == QProcess::NormalExit &&
            second.exitCode() == 0,
        "the second start exits with 0");
  Measured("second start to its exit (hand-over handled)",
           secondExit - handOver);
  const auto handOverSound = soundAfter(handOver, 10s);
  Check(handOverSound.has_value(), "the first instance speaks the new text");
  if (handOverSound) {
    Measured("second start to first audio of the handed-over text",
             *handOverSound - handOver);
  }
  Check(VisibleTalvoroWindows().size() == 1, "the second start showed nothing");
  Check(window->GrabTextBox() != beforeHandOver,
        "the TextBox shows the handed-over text");
  Save(window->Grab(), out, "2-handed-over.png");
  if (handOverSound) silenceAfter(*handOverSound, 500ms, 20s);

  // 3. Settings > Enable Clipboard Monitor by keyboard, then a copy.
  window->Keys({"alt+f", "Right", "Return"});
  // Open the menu again to see its check mark (the menu is a window of its
  // own, so the screen around the main window is taken).
  window->Keys({"alt+f", "Right"});
  QThread::msleep(150);
  Save(GrabScreenAround(*window), out, "3-monitor-menu.png");
  window->Keys({"Escape", "Escape"});
  QThread::msleep(100);
  const QImage beforeCopy = window->GrabTextBox();
  const auto copied = Clock::now();
  CopyToClipboard(
      QStringLiteral("クリップボードから来た文です。明日は雨が降るでしょう。"
                     "傘を忘れないでください。"));
  const auto boxChanged =
      WaitFor([&] { return window->GrabTextBox() != beforeCopy; }, 5s);
  Check(boxChanged.has_value(), "the copied text reaches the TextBox");
  if (boxChanged) Measured("clipboard to TextBox", *boxChanged - copied);
  QThread::msleep(800);
  Check(!recorder->HasSound(copied, Clock::now()),
        "nothing is spoken before Read");
  Save(window->Grab(), out, "4-clipboard.png");

  // 4. Read, then STOP while it speaks.
  const auto read = Clock::now();
  window->ClickButton(0);
  const auto readSound = soundAfter(read, 10s);
  Check(readSound.has_value(), "Read speaks the TextBox");
  if (readSound) Measured("Read to first audio", *readSound - read);
  QThread::msleep(600);
  Save(window->Grab(), out, "5-reading.png");
  const auto stop = Clock::now();
  window->ClickButton(4);
  const auto silent = silenceAfter(stop, 300ms, 5s);
  Check(silent.has_value(), "STOP silences it");
  if (silent) Measured("STOP to silence", *silent - stop);
  QThread::msleep(1000);
  Check(silent && !recorder->HasSound(*silent + 300ms, Clock::now()),
        "it stays silent after STOP");
  Save(window->Grab(), out, "6-stopped.png");

  // A button held down: nearly black, caption one pixel right and down.
  // The mouse leaves it before the release, so nothing is clicked.
  const QString windowId = QString::number(window->id);
  Tool("xdotool",
       {"mousemove", "--window", windowId, QString::number(window->width - 36),
        QString::number(window->clientTop + 8 + 32 + 16), "mousedown", "1"});
  QThread::msleep(100);
  Save(window->Grab(), out, "7-clear-held.png");
  Tool("xdotool",
       {"mousemove", "--window", windowId, "20", "300", "mouseup", "1"});

  // 5. EXIT ends the program with 0.
  const auto exitClicked = Clock::now();
  window->ClickButton(5);
  const bool ended = first.waitForFinished(5000);
  Check(ended && first.exitStatus() == QProcess::NormalExit &&
            first.exitCode() == 0,
        "EXIT ends the program with 0");
  Measured("EXIT to process end", Clock::now() - exitClicked);

  // 6. A first instance killed outright does not block the next start.
  QProcess killed;
  killed.setWorkingDirectory(work.path());
  killed.start(program, QStringList{});
  Check(WaitForWindow(10s).has_value(), "a new first instance starts");
  killed.kill();  // SIGKILL
  killed.waitForFinished(5000);
  QProcess next;
  next.setWorkingDirectory(work.path());
  const auto nextStarted = Clock::now();
  next.start(program, {"もう一度"});
  const std::optional<Window> nextWindow = WaitForWindow(10s);
  Check(nextWindow.has_value(),
        "after a SIGKILL the next start becomes the first instance");
  if (nextWindow) {
    Measured("start after SIGKILL to window shown", Clock::now() - nextStarted);
    // 7. Alt+? opens the About box; Escape ends it.
    nextWindow->Keys({"alt+question"});
    const bool aboutShown =
        WaitFor([] { return VisibleTalvoroWindows().size() == 2; }, 3s)
            .has_value();
    Check(aboutShown, "Alt+? opens the About box");
    if (aboutShown) {
      const QStringList ids = VisibleTalvoroWindows();
      for (const QString& other : ids) {
        if (other.toULongLong() != nextWindow->id) {
          Save(QGuiApplication::primaryScreen()
                   ->grabWindow(other.toULongLong())
                   .toImage(),
               out, "8-about.png");
          Tool("xdotool", {"windowfocus", "--sync", other});
          Tool("xdotool", {"key", "Escape"});
        }
      }
      Check(WaitFor([] { return VisibleTalvoroWindows().size() == 1; }, 3s)
                .has_value(),
            "Escape ends the About box");
    }
    nextWindow->ClickButton(5);
  }
  Check(next.waitForFinished(5000) && next.exitCode() == 0,
        "the next instance ends with 0");

  std::printf("end to end: %d passed, %d failed\n", g_passes, g_failures);
  return g_failures == 0 ? 0 : 1;
}
