// The main window's commands: their identifiers and what each one does.
// The logic lives here once; a shell implements MainWindowShell on its
// toolkit and routes button presses, menu items and hand-overs to
// RunCommand and HandleHandOver.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/ClipboardMonitor.h"

constexpr std::uint16_t CMD_ABOUT = 104;
constexpr std::uint16_t CMD_EXIT = 105;
constexpr std::uint16_t CMD_READ = 1000;
constexpr std::uint16_t CMD_CLEAR = 1001;
constexpr std::uint16_t CMD_PAUSE = 1002;
constexpr std::uint16_t CMD_RESUME = 1003;
constexpr std::uint16_t CMD_STOP = 1004;
constexpr std::uint16_t CMD_QUIT = 1005;
constexpr std::uint16_t CMD_CLIPBOARD_MONITOR = 32771;
constexpr std::uint16_t ID_SPEED_SPIN = 1010;

// Shown when memory runs out while Read takes, rewrites or queues the text.
inline constexpr std::u16string_view kReadOutOfMemoryMessage =
    u"メモリが足りないため読み上げられません";

// What the commands ask of the window.
class MainWindowShell {
 public:
  virtual ~MainWindowShell() = default;
  // The whole TextBox text, line breaks as CR LF.
  virtual std::u16string GetTextBoxText() = 0;
  virtual void SetTextBoxText(std::u16string_view text) = 0;
  // The About box, modal: returns once it is closed.
  virtual void ShowAboutBox() = 0;
  // Destroys the main window now; its destroy handling runs before this
  // returns.
  virtual void DestroyMainWindow() = 0;
  // Asks for the destroy handling to run from the event loop.
  virtual void PostDestroy() = 0;
  // Shows the clipboard monitor's menu item with this record state
  // (MONITOR_MENU_CHECKED or MONITOR_MENU_UNCHECKED).
  virtual void ShowMonitorMenuState(std::uint32_t menuItemState) = 0;
  // A message box owned by the window, OK only, with the system's default
  // title: returns once it is closed.
  virtual void ShowMessage(std::u16string_view message) = 0;
};

struct CommandResult {
  bool handled = false;     // false: the toolkit's default handling applies
  std::uint32_t value = 0;  // the window procedure's result when handled
};

// Runs one command, told apart by the low 16 bits of `command`. Read
// returns what QueueTextForReading returns; the others return 0. When
// memory runs out during Read, kReadOutOfMemoryMessage is shown, nothing is
// queued, the TextBox keeps its text and Read returns 0.
CommandResult RunCommand(std::uint32_t command, MainWindowShell& shell,
                         ClipboardMonitor& monitor);

// Text handed over by a second start: a record of any type but
// HAND_OVER_TEXT is ignored (result 0). Otherwise the text replaces the
// TextBox text and what the TextBox then holds is queued unchanged, without
// substitution; returns what QueueTextForReading returns.
std::uint32_t HandleHandOver(std::uint64_t type, std::u16string_view text,
                             MainWindowShell& shell);
