/*
 * Keeps the monitor's switch in step with its menu-item record, and decides which clipboard
 * changes, and how much of their text, reach the TextBox.
 */
#include "ui/ClipboardMonitor.h"

#include "common/WideText.h"

void ResetClipboardMonitor(ClipboardMonitor& monitor) {
  monitor = ClipboardMonitor{};
}

std::uint32_t ToggleClipboardMonitor(ClipboardMonitor& monitor) {
  // Set by the first toggle and kept until a reset.
  monitor.menuItemMask = MONITOR_MENU_MASK_STATE;
  if (monitor.menuItemState == MONITOR_MENU_CHECKED) {
    monitor.menuItemState = MONITOR_MENU_UNCHECKED;
    monitor.on = false;
  } else {
    monitor.menuItemState = MONITOR_MENU_CHECKED;
    monitor.on = true;
  }
  return monitor.menuItemState;
}

bool ShouldCopyClipboardChange(const ClipboardMonitor& monitor,
                               bool ownerIsMainWindow) {
  return !ownerIsMainWindow && monitor.on;
}

std::u16string_view ClipboardTextForTextBox(std::u16string_view text) {
  const std::u16string_view upToNul = UpToFirstNul(text);
  // A text of 2147483647 units or more counts as empty.
  if (upToNul.size() >= 2147483647u) return {};
  // A view, not a copy: the clipboard's text must outlive it.
  return upToNul;
}
