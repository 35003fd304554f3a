/*
 * Holds the table the main window's controls are made from and computes their rectangles from the
 * client area's size. Both layouts share the text box and the button column and differ only in the
 * speed controls. Nothing is remembered between calls, so the caller chooses the layout that
 * applies.
 */
#include "ui/Layout.h"

#include "ui/Commands.h"

namespace {

constexpr std::uint32_t kTextBoxStyle = 0x40A01044;  // multi-line edit
constexpr std::uint32_t kButtonStyle = 0x4000000B;   // owner-drawn
constexpr std::uint32_t kLabelStyle = 0x4080000B;    // simple static
constexpr std::uint32_t kSpeedBoxStyle = 0x40800000;
constexpr std::uint32_t kSpinStyle = 0x50000002;  // visible, sets buddy int

// The column of six buttons, 32 pixels apart from y 8, is the same in both
// layouts.
void PlaceButtons(ControlLayout& layout, int width) {
  for (std::size_t i = READ_BUTTON; i <= EXIT_BUTTON; ++i) {
    // STOP_BUTTON is row 4, so its y is 8 + 32 * 4 = 136.
    const int row = static_cast<int>(i - READ_BUTTON);
    layout[i] = {width - 68, 8 + 32 * row, 64, 32};
  }
}

}  // namespace

// The entries must stay in the order of ControlIndex, which also indexes the layouts.
const std::array<ControlSpec, CONTROL_COUNT> kControlSpecs = {{
    {u"EDIT", u"", kTextBoxStyle, 0},
    {u"BUTTON", u"Read", kButtonStyle, CMD_READ},
    {u"BUTTON", u"Clear", kButtonStyle, CMD_CLEAR},
    {u"BUTTON", u"Pause", kButtonStyle, CMD_PAUSE},
    {u"BUTTON", u"Resume", kButtonStyle, CMD_RESUME},
    {u"BUTTON", u"STOP", kButtonStyle, CMD_STOP},
    {u"BUTTON", u"EXIT", kButtonStyle, CMD_QUIT},
    {u"STATIC", u"SPEED", kLabelStyle, 0},
    {u"EDIT", u"", kSpeedBoxStyle, 0},
    {u"", u"", kSpinStyle, ID_SPEED_SPIN},
}};

ControlLayout CreationLayout(int width, int height) {
  ControlLayout layout;
  // At width 640 the box ends at 568, 4 pixels before the buttons at 572.
  layout[TEXT_BOX] = {8, 8, width - 80, height - 16};
  PlaceButtons(layout, width);
  layout[SPEED_LABEL] = {width - 68, 200, 64, 32};
  layout[SPEED_BOX] = {width - 68, 232, 48, 72};
  layout[SPEED_SPIN] = {width - 20, 232, 32, 72};
  return layout;
}

ControlLayout ResizeLayout(int width, int height) {
  ControlLayout layout;
  layout[TEXT_BOX] = {8, 8, width - 80, height - 16};
  PlaceButtons(layout, width);
  layout[SPEED_LABEL] = {width - 68, 210, 64, 32};
  layout[SPEED_BOX] = {width - 68, 242, 32, 32};
  // Starts where the speed box ends and shares the buttons' right edge, width - 4.
  layout[SPEED_SPIN] = {width - 36, 242, 32, 32};
  return layout;
}
