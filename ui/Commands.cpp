#include "ui/Commands.h"

#include <new>

#include "speech/SpeechQueue.h"
#include "speech/VoiceControl.h"
#include "substitution/ApplySubstitutions.h"
#include "ui/HandOver.h"

namespace {

std::uint32_t ReadTextBox(MainWindowShell& shell) {
  // The TextBox keeps the text as typed; the rewritten copy is spoken.
  try {
    const std::u16string text = shell.GetTextBoxText();
    return QueueTextForReading(ApplySubstitutions(text));
  } catch (const std::bad_alloc&) {
    // What the attempt held is released by now; the user's text is still
    // in the TextBox.
    shell.ShowMessage(kReadOutOfMemoryMessage);
    return 0;
  }
}

}  // namespace

CommandResult RunCommand(std::uint32_t command, MainWindowShell& shell,
                         ClipboardMonitor& monitor) {
  switch (static_cast<std::uint16_t>(command & 0xFFFF)) {
    case CMD_ABOUT:
      shell.ShowAboutBox();
      return {true, 0};
    case CMD_EXIT:
      shell.DestroyMainWindow();
      return {true, 0};
    case CMD_READ:
      return {true, ReadTextBox(shell)};
    case CMD_CLEAR:
      shell.SetTextBoxText(u"");
      return {true, 0};
    case CMD_PAUSE:
      PauseSpeech();
      return {true, 0};
    case CMD_RESUME:
      ResumeSpeech();
      return {true, 0};
    case CMD_STOP:
      StopSpeech();  // also empties the speech queue
      return {true, 0};
    case CMD_QUIT:
      shell.PostDestroy();
      return {true, 0};
    case CMD_CLIPBOARD_MONITOR:
      shell.ShowMonitorMenuState(ToggleClipboardMonitor(monitor));
      return {true, 0};
    default:
      return {false, 0};
  }
}

std::uint32_t HandleHandOver(std::uint64_t type, std::u16string_view text,
                             MainWindowShell& shell) {
  if (type != HAND_OVER_TEXT) return 0;
  shell.SetTextBoxText(text);
  return QueueTextForReading(shell.GetTextBoxText());
}
