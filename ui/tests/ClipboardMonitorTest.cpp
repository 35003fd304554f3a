/*
 * Checks the rules of the clipboard monitor without a clipboard or a window. The state is a switch
 * and a menu record: a toggle reads the record and writes both, and a clipboard change is copied
 * only if the switch is on and the main window is not the owner.
 */
#include "ui/ClipboardMonitor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ClipboardMonitor, StartsOffAndUnchecked) {
  ClipboardMonitor monitor;
  // Set by hand to the opposite of the expected result, so that the reset has something to undo.
  monitor.on = true;
  monitor.menuItemState = MONITOR_MENU_CHECKED;
  ResetClipboardMonitor(monitor);
  EXPECT_FALSE(monitor.on);
  EXPECT_EQ(monitor.menuItemState, MONITOR_MENU_UNCHECKED);
  EXPECT_EQ(monitor.menuItemMask, 0u);
}

TEST(ClipboardMonitor, ToggleFlipsSwitchAndRecordTogether) {
  ClipboardMonitor monitor;
  EXPECT_EQ(ToggleClipboardMonitor(monitor), MONITOR_MENU_CHECKED);
  EXPECT_TRUE(monitor.on);
  EXPECT_EQ(monitor.menuItemMask, MONITOR_MENU_MASK_STATE);
  EXPECT_EQ(ToggleClipboardMonitor(monitor), MONITOR_MENU_UNCHECKED);
  EXPECT_FALSE(monitor.on);
}

TEST(ClipboardMonitor, ToggleDecidesByTheRecordState) {
  // The record, not the switch, says what the next toggle does.
  ClipboardMonitor monitor;
  monitor.on = true;
  monitor.menuItemState = MONITOR_MENU_UNCHECKED;
  ToggleClipboardMonitor(monitor);
  EXPECT_TRUE(monitor.on);
  EXPECT_EQ(monitor.menuItemState, MONITOR_MENU_CHECKED);
}

TEST(ClipboardMonitor, CopiesOnlyWhenOnAndNotOwnedByTheMainWindow) {
  ClipboardMonitor monitor;
  EXPECT_FALSE(ShouldCopyClipboardChange(monitor, false));
  EXPECT_FALSE(ShouldCopyClipboardChange(monitor, true));
  ToggleClipboardMonitor(monitor);
  EXPECT_TRUE(ShouldCopyClipboardChange(monitor, false));
  EXPECT_FALSE(ShouldCopyClipboardChange(monitor, true));
}

TEST(ClipboardMonitor, TextEndsAtItsFirstNul) {
  // The length is given because a plain literal would end at the NUL and never bring the 語 behind
  // it into the test.
  const std::u16string withNul(u"日本\0語", 4);
  EXPECT_EQ(ClipboardTextForTextBox(withNul), u"日本");
  EXPECT_EQ(ClipboardTextForTextBox(u""), u"");
  EXPECT_EQ(ClipboardTextForTextBox(u"a\r\nb"), u"a\r\nb");
}

}  // namespace
