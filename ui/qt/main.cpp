// The Talvoro program on Linux: the first start shows the window; a later
// start hands its command-line text to the running instance and ends.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "speech/SpeechQueue.h"
#include "speech/VoiceControl.h"
#include "substitution/SubstitutionFile.h"
#include "ui/Layout.h"
#include "ui/SpeedText.h"
#include "ui/qt/EngineProblems.h"
#include "ui/qt/HandOverServer.h"
#include "ui/qt/InstanceClaim.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/SpeechEngineSetUp.h"

namespace {

// How long a second start waits for a running instance that is still
// starting or busy before it gives up.
constexpr std::chrono::seconds kHandOverPatience{30};

// The arguments joined by single spaces, as one text.
std::u16string CommandLineTail(int argc, char** argv) {
  QString tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += QLatin1Char(' ');
    tail += QString::fromLocal8Bit(argv[i]);
  }
  return std::u16string(reinterpret_cast<const char16_t*>(tail.utf16()),
                        static_cast<std::size_t>(tail.size()));
}

void ShowSubstitutionMessage(std::u16string_view message) {
  // No owner and no caption of its own.
  QMessageBox box(QMessageBox::NoIcon, QString(),
                  QString(reinterpret_cast<const QChar*>(message.data()),
                          static_cast<qsizetype>(message.size())),
                  QMessageBox::Ok);
  box.exec();
}

// The window needs a desktop session; without one, Qt would end the process
// with advice to reinstall it.
constexpr char kNoDesktopSession[] =
    "talvoro: needs a desktop session (an X11 or Wayland display: DISPLAY or "
    "WAYLAND_DISPLAY), and none could be reached.\n"
    "To read text aloud from a terminal, use talvoro-say (man talvoro-say).\n";
constexpr int kExitNoDesktopSession = 1;

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// A display named in the environment, or a platform chosen for Qt
// (QT_QPA_PLATFORM, -platform) that may need none.
bool MayHaveDisplay(int argc, char** argv) {
  if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"))
    return true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "-platform" || option == "--platform") return true;
  }
  return false;
}

// While QApplication connects to the display: a named display that cannot
// be reached ends the process with the same message.
void OnMessageWhileConnecting(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
  if (type == QtFatalMsg) {
    std::fputs(kNoDesktopSession, stderr);
    std::_Exit(kExitNoDesktopSession);
  }
  std::fprintf(stderr, "%s\n",
               qFormatLogMessage(type, context, message).toLocal8Bit().data());
}

// At the top of the screen, centred across it.
void PlaceWindow(MainWindow& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int x =
      screen ? std::max(
                   0, (screen->availableGeometry().width() - kWindowWidth) / 2)
             : 0;
  window.move(x, 0);
}

}  // namespace

int main(int argc, char** argv) {
  // Taken before QApplication removes the options it knows (-style, ...).
  const std::u16string commandLine = CommandLineTail(argc, argv);

  InstanceClaim claim =
      ClaimOrHandOver(InstanceDirectory(), commandLine, kHandOverPatience);
  switch (claim.role) {
    case InstanceClaim::Role::HandedOver:
      return 0;
    case InstanceClaim::Role::NoAnswer:
      std::fputs("talvoro: the running Talvoro does not answer\n", stderr);
      return 1;
    case InstanceClaim::Role::Alone:
      std::fputs(
          "talvoro: no private directory for the instance lock; "
          "starting without handing over to a running Talvoro\n",
          stderr);
      break;
    case InstanceClaim::Role::First:
      break;
  }

  if (!MayHaveDisplay(argc, argv)) {
    std::fputs(kNoDesktopSession, stderr);
    return kExitNoDesktopSession;
  }

  // The window class, as X11 WM_CLASS and the desktop file name.
  QCoreApplication::setApplicationName(QStringLiteral("Talvoro"));
  QGuiApplication::setDesktopFileName(QStringLiteral("talvoro"));
  const QtMessageHandler usualHandler =
      qInstallMessageHandler(&OnMessageWhileConnecting);
  QApplication app(argc, argv);
  qInstallMessageHandler(usualHandler);
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/talvoro.png")));

  SetSubstitutionMessageNotifier(&ShowSubstitutionMessage);
  EngineProblems problems;
  SpeechEngineSetUp speech(
      [&problems](const std::string& message) { problems.Report(message); });
  InstallSpeedTextSource(&PublishedSpeedText);

  MainWindow window;
  problems.SetWindow(&window);
  HandOverServer server([&window](std::uint32_t type, std::u16string text) {
    window.OnHandOver(type, text);
  });
  if (claim.role == InstanceClaim::Role::First &&
      !server.Listen(QString::fromStdString(claim.socketPath))) {
    std::fputs("talvoro: cannot listen for later starts\n", stderr);
  }
  PlaceWindow(window);
  window.show();

  if (!commandLine.empty()) {
    window.SetTextBoxText(commandLine);
    // Read once the event loop runs, through the same command as the button.
    QMetaObject::invokeMethod(
        &window, [&window] { window.OnCommand(CMD_READ); },
        Qt::QueuedConnection);
  }
  const int exitCode = QApplication::exec();
  server.Close();

  // A text still being spoken ends with the program.
  StopSpeech();
  if (!speech.WaitUntilIdle()) {
    std::fflush(nullptr);
    std::_Exit(exitCode);  // a worker still runs: no teardown under it
  }
  return exitCode;
}
