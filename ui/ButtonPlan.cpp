/*
 * Works out where and in which colours a button's frame, fill and caption go, from its rectangle,
 * state and caption size, without drawing anything.
 */
#include "ui/ButtonPlan.h"

ButtonDrawing PlanButtonDrawing(const ButtonRect& item, bool held,
                                bool disabled, int captionWidth,
                                int captionHeight) {
  ButtonDrawing plan;
  plan.frame = item;
  plan.frameState = held ? BUTTON_FRAME_HELD : BUTTON_FRAME_UP;
  const ButtonRect r{item.left + 1, item.top + 1, item.right - 1,
                     item.bottom - 1};
  plan.fill = r;
  plan.fillColour = held ? BUTTON_FILL_HELD : BUTTON_FILL_UP;
  // C++ division truncates toward zero, as the centring rule asks.
  plan.captionX = (r.left + r.right - captionWidth) / 2;
  // For an item from 8 to 40 and a caption 13 high: (9 + 39 - 13) / 2 = 17, or 18 while held.
  plan.captionY = (r.top + r.bottom - captionHeight) / 2;
  if (held) {
    plan.captionX += 1;
    plan.captionY += 1;
  }
  plan.embossed = disabled;
  plan.captionColour = BUTTON_CAPTION_WHITE;
  return plan;
}
