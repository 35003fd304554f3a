// How one owner-drawn command button is painted: a frame over the whole
// item, a fill of the item shrunk by one pixel, and the caption centred on
// it. The shell carries the plan out with its own drawing calls.
#pragma once

#include <cstdint>

// Colours as Win32 COLORREF values (0x00BBGGRR).
constexpr std::uint32_t BUTTON_FILL_UP = 0x00000000;
constexpr std::uint32_t BUTTON_FILL_HELD = 0x000A0A0A;
constexpr std::uint32_t BUTTON_CAPTION_WHITE = 0x00FFFFFF;

// Frame states as DrawFrameControl takes them (DFCS_BUTTONPUSH, and with
// DFCS_PUSHED).
constexpr std::uint32_t BUTTON_FRAME_UP = 0x0010;
constexpr std::uint32_t BUTTON_FRAME_HELD = 0x0210;

// A rectangle as Win32 gives it: right and bottom lie just outside.
struct ButtonRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const ButtonRect&, const ButtonRect&) = default;
};

struct ButtonDrawing {
  ButtonRect frame;  // the whole item
  std::uint32_t frameState = BUTTON_FRAME_UP;
  ButtonRect fill;  // the item shrunk by one pixel on every side
  std::uint32_t fillColour = BUTTON_FILL_UP;
  int captionX = 0;  // top-left corner of the caption's extent
  int captionY = 0;
  bool embossed = false;  // disabled: drawn embossed, no text colour set
  std::uint32_t captionColour = BUTTON_CAPTION_WHITE;  // when not embossed
  friend bool operator==(const ButtonDrawing&, const ButtonDrawing&) = default;
};

// `held` is the button being held down (ODS_SELECTED), `disabled` its
// ODS_DISABLED state; `captionWidth` and `captionHeight` are the caption's
// extent in the button's font.
ButtonDrawing PlanButtonDrawing(const ButtonRect& item, bool held,
                                bool disabled, int captionWidth,
                                int captionHeight);
