// Talvoro's own engine speaking (no runtime voice): the driver only acts,
// at times it prints; what was heard is checked from the recording of the
// null sink's monitor (tests/win32/check_own_voice.py).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/win32/Check.h"
#include "tests/win32/driver/DriverChecks.h"

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

enum Button { READ, CLEAR, PAUSE, RESUME, STOP, EXIT };

void Click(const TalvoroWindows& windows, Button button) {
  SendMessageW(windows.buttons[button], BM_CLICK, 0, 0);
}

}  // namespace

void OwnVoiceSteps(const TalvoroWindows& windows,
                   const std::wstring& programPath) {
  const Clock::time_point start = Clock::now();
  const auto at = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                 start)
        .count();
  };
  // The command-line text is spoken meanwhile.
  Pause(5s);
  // DataFile.ini turns 長文 into some five seconds of kana.
  SetText(windows.textBox, L"長文");
  const long long read = at();
  Click(windows, READ);
  Pause(2s);
  const long long paused = at();
  Click(windows, PAUSE);
  Pause(1s);
  const long long resumed = at();
  Click(windows, RESUME);
  Pause(800ms);
  const long long stopped = at();
  Click(windows, STOP);
  Pause(1500ms);
  const long long second = at();
  Check(RunProgram(programPath, L"二回目の文です") == 0,
        "a second start hands its text over and ends");
  Pause(4s);
  std::printf(
      "TIMELINE read=%lld pause=%lld resume=%lld stop=%lld "
      "second=%lld\n",
      read, paused, resumed, stopped, second);
  std::fflush(stdout);
}

void ReadFileAloud(const TalvoroWindows& windows, const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)),
                         std::istreambuf_iterator<char>());
  if (!Check(!text.empty(), "the text file is read")) return;
  SetText(windows.textBox, FromUtf8(text));
  std::printf("read\n");
  std::fflush(stdout);
  Click(windows, READ);
}
