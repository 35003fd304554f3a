// The clipboard monitor's switch and the menu-item record that mirrors it.
// The window stays a clipboard viewer all its life; the switch only decides
// whether a change of the clipboard's text is copied into the TextBox.
#pragma once

#include <cstdint>
#include <string_view>

// Menu-item state and mask values as MENUITEMINFOW takes them
// (MFS_UNCHECKED, MFS_CHECKED, MIIM_STATE).
constexpr std::uint32_t MONITOR_MENU_UNCHECKED = 0;
constexpr std::uint32_t MONITOR_MENU_CHECKED = 8;
constexpr std::uint32_t MONITOR_MENU_MASK_STATE = 1;

struct ClipboardMonitor {
  bool on = false;
  std::uint32_t menuItemMask = 0;
  std::uint32_t menuItemState = MONITOR_MENU_UNCHECKED;
};

// Window creation: unchecked record with no mask, switch off.
void ResetClipboardMonitor(ClipboardMonitor& monitor);

// The menu command: flips the switch and the record's state together. The
// decision rests on the record's state, not on a query of the menu. Returns
// the new state for the shell to show as the item's check mark.
std::uint32_t ToggleClipboardMonitor(ClipboardMonitor& monitor);

// Whether a clipboard change is copied into the TextBox: only while the
// switch is on, and never when the main window itself owns the clipboard
// (a copy made in the TextBox is owned by the TextBox and is taken).
bool ShouldCopyClipboardChange(const ClipboardMonitor& monitor,
                               bool ownerIsMainWindow);

// The part of the clipboard's text that becomes the TextBox text: the text
// up to its first NUL, measured by the bounded length rule.
std::u16string_view ClipboardTextForTextBox(std::u16string_view text);
