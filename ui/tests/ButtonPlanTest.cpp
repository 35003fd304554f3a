/*
 * Checks the drawing plan of a button from plain numbers, with no window or font: item rectangle,
 * held and disabled flags and caption size go in, and frame, fill, colours and caption position
 * come out. Rectangles hold left, top, right and bottom, with the last two just outside.
 */
#include "ui/ButtonPlan.h"

#include <gtest/gtest.h>

namespace {

constexpr ButtonRect kItem{0, 0, 64, 32};

TEST(ButtonPlan, UpButtonIsBlackWithCentredWhiteCaption) {
  const ButtonDrawing plan = PlanButtonDrawing(kItem, false, false, 30, 15);
  EXPECT_EQ(plan.frame, kItem);
  EXPECT_EQ(plan.frameState, BUTTON_FRAME_UP);
  EXPECT_EQ(plan.fill, (ButtonRect{1, 1, 63, 31}));
  EXPECT_EQ(plan.fillColour, 0x000000u);
  EXPECT_EQ(plan.captionX, 17);  // (1 + 63 - 30) / 2
  EXPECT_EQ(plan.captionY, 8);   // (1 + 31 - 15) / 2 = 8.5 -> 8
  EXPECT_FALSE(plan.embossed);
  EXPECT_EQ(plan.captionColour, 0xFFFFFFu);
}

TEST(ButtonPlan, HeldButtonShiftsCaptionAndUsesPressedFill) {
  const ButtonDrawing up = PlanButtonDrawing(kItem, false, false, 30, 15);
  const ButtonDrawing held = PlanButtonDrawing(kItem, true, false, 30, 15);
  EXPECT_EQ(held.frameState, BUTTON_FRAME_HELD);
  EXPECT_EQ(held.fill, up.fill);
  EXPECT_EQ(held.fillColour, 0x0A0A0Au);
  EXPECT_EQ(held.captionX, up.captionX + 1);
  EXPECT_EQ(held.captionY, up.captionY + 1);
}

// Truncation and rounding down differ only below zero, hence captions larger than the button: 69
// wide gives (64 - 69) / 2 = -2.5 and so -2, not -3. The shifted item gives (10 + 74 - 31) / 2 =
// 26.5, so 26.
TEST(ButtonPlan, HalvingDropsTheFractionTowardZero) {
  struct Case {
    ButtonRect item;
    int cx, cy;
    int x, y;
  } cases[] = {
      {{0, 0, 64, 32}, 67, 15, -1, 8},  // (64 - 67) / 2 = -1.5 -> -1
      {{0, 0, 64, 32}, 66, 34, -1, -1},   {{0, 0, 64, 32}, 69, 40, -2, -4},
      {{10, 20, 74, 52}, 31, 16, 26, 28}, {{0, 0, 0, 0}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const ButtonDrawing plan =
        PlanButtonDrawing(c.item, false, false, c.cx, c.cy);
    EXPECT_EQ(plan.captionX, c.x) << c.cx;
    EXPECT_EQ(plan.captionY, c.y) << c.cy;
  }
}

TEST(ButtonPlan, DisabledCaptionIsEmbossed) {
  for (bool held : {false, true}) {
    const ButtonDrawing plan = PlanButtonDrawing(kItem, held, true, 30, 15);
    EXPECT_TRUE(plan.embossed);
    EXPECT_EQ(plan.fillColour, held ? 0x0A0A0Au : 0u);
  }
}

}  // namespace
