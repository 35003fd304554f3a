/*
 * Pins the control rectangles that CreationLayout and ResizeLayout compute from a client size, and
 * the table of control texts, styles and commands. Exact rectangles are checked at one size;
 * further tests change the width or height and compare against that base, so a rule that holds at
 * just one size is caught. Layouts and kControlSpecs are both indexed by ControlIndex.
 */
#include "ui/Layout.h"

#include <gtest/gtest.h>

#include "ui/Commands.h"

namespace {

// The client area of a 640 x 480 window under a typical frame and menu.
constexpr int kW = 624;
constexpr int kH = 421;

TEST(Layout, CreationPlacesTheTenControls) {
  // At width 624 the column starts at x = 556. The text box runs from 8 to 552, which leaves a gap
  // of 4 pixels, and from 8 to 413 in height, 8 pixels above the bottom edge.
  const ControlLayout expected = {{
      {8, 8, kW - 80, kH - 16},  // TextBox
      {kW - 68, 8, 64, 32},      // Read
      {kW - 68, 40, 64, 32},     // Clear
      {kW - 68, 72, 64, 32},     // Pause
      {kW - 68, 104, 64, 32},    // Resume
      {kW - 68, 136, 64, 32},    // STOP
      {kW - 68, 168, 64, 32},    // EXIT
      {kW - 68, 200, 64, 32},    // SpeedLabel
      {kW - 68, 232, 48, 72},    // SpeedBox
      {kW - 20, 232, 32, 72},    // SpeedSpin
  }};
  EXPECT_EQ(CreationLayout(kW, kH), expected);
}

TEST(Layout, ResizeMovesTheSpeedControlsSideBySide) {
  // Against the creation layout the label drops from y = 200 to 210, and box and spin become 32 x
  // 32 squares at y = 242. The box covers x 556 to 588 and the spin 588 to 620.
  const ControlLayout expected = {{
      {8, 8, kW - 80, kH - 16},
      {kW - 68, 8, 64, 32},
      {kW - 68, 40, 64, 32},
      {kW - 68, 72, 64, 32},
      {kW - 68, 104, 64, 32},
      {kW - 68, 136, 64, 32},
      {kW - 68, 168, 64, 32},
      {kW - 68, 210, 64, 32},
      {kW - 68, 242, 32, 32},
      {kW - 36, 242, 32, 32},
  }};
  const ControlLayout layout = ResizeLayout(kW, kH);
  EXPECT_EQ(layout, expected);
  // The spin stands right of the box and ends 4 pixels before the edge.
  EXPECT_EQ(layout[SPEED_BOX].x + layout[SPEED_BOX].width,
            layout[SPEED_SPIN].x);
  EXPECT_EQ(layout[SPEED_SPIN].x + layout[SPEED_SPIN].width, kW - 4);
}

TEST(Layout, CreationSpinReachesPastTheRightEdge) {
  // The spin starts at 604 and is 32 wide, so it ends at 636 in a client area 624 wide.
  const ControlRect spin = CreationLayout(kW, kH)[SPEED_SPIN];
  EXPECT_EQ(spin.x, kW - 20);
  EXPECT_EQ(spin.x + spin.width, kW + 12);
}

TEST(Layout, WideningMovesTheColumnAndHeightOnlyTheTextBox) {
  // Both layouts must obey the same stretching rules, though they place the speed controls
  // differently.
  for (auto layoutOf : {&CreationLayout, &ResizeLayout}) {
    const ControlLayout base = layoutOf(kW, kH);
    const ControlLayout wider = layoutOf(kW + 37, kH);
    const ControlLayout taller = layoutOf(kW, kH + 50);
    EXPECT_EQ(wider[TEXT_BOX].width, base[TEXT_BOX].width + 37);
    EXPECT_EQ(taller[TEXT_BOX].height, base[TEXT_BOX].height + 50);
    for (std::size_t i = READ_BUTTON; i < CONTROL_COUNT; ++i) {
      SCOPED_TRACE(i);
      // The whole rectangle is compared, so a change in y, width or height fails as well as a
      // wrong shift.
      ControlRect moved = base[i];
      moved.x += 37;
      EXPECT_EQ(wider[i], moved);
      EXPECT_EQ(taller[i], base[i]);
    }
  }
}

TEST(Layout, MinimisedClientAreaGivesNegativeSizes) {
  // Nothing is clamped at zero: the offsets come through as they are, so the text box gets 0 - 80
  // and 0 - 16.
  const ControlLayout layout = ResizeLayout(0, 0);
  EXPECT_EQ(layout[TEXT_BOX], (ControlRect{8, 8, -80, -16}));
  EXPECT_EQ(layout[READ_BUTTON].x, -68);
  EXPECT_EQ(layout[SPEED_SPIN].x, -36);
}

TEST(Layout, ControlsCarryTheirTextsAndCommands) {
  const std::u16string_view captions[] = {u"Read",   u"Clear", u"Pause",
                                          u"Resume", u"STOP",  u"EXIT"};
  const std::uint16_t commands[] = {CMD_READ,   CMD_CLEAR, CMD_PAUSE,
                                    CMD_RESUME, CMD_STOP,  CMD_QUIT};
  // Relies on the six buttons having consecutive indices from READ_BUTTON in the order of the two
  // arrays above; reordering ControlIndex means reordering these too.
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(kControlSpecs[READ_BUTTON + i].text, captions[i]);
    EXPECT_EQ(kControlSpecs[READ_BUTTON + i].identifier, commands[i]);
    EXPECT_EQ(kControlSpecs[READ_BUTTON + i].style, 0x4000000Bu);
  }
  EXPECT_EQ(kControlSpecs[SPEED_LABEL].text, u"SPEED");
  EXPECT_EQ(kControlSpecs[SPEED_SPIN].identifier, ID_SPEED_SPIN);
  EXPECT_EQ(kControlSpecs[TEXT_BOX].style, 0x40A01044u);
}

}  // namespace
