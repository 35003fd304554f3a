// Where the main window's ten controls stand, as functions of the client
// area's width W and height H.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The main window's outer size when it opens, in pixels.
inline constexpr int kWindowWidth = 640;
inline constexpr int kWindowHeight = 480;

// The ten controls, in the order they are created.
enum ControlIndex : std::size_t {
  TEXT_BOX,
  READ_BUTTON,
  CLEAR_BUTTON,
  PAUSE_BUTTON,
  RESUME_BUTTON,
  STOP_BUTTON,
  EXIT_BUTTON,
  SPEED_LABEL,
  SPEED_BOX,
  SPEED_SPIN,
  CONTROL_COUNT
};

// Top-left corner and size in client-area pixels. Width and height may come
// out negative (a minimised window has a 0 by 0 client area); the window
// system takes a negative size as zero.
struct ControlRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ControlRect&, const ControlRect&) = default;
};

using ControlLayout = std::array<ControlRect, CONTROL_COUNT>;

// What each control is made as: its window class ("" for the up-down
// control, which has a creation call of its own), its text, its Win32 style
// bits and its command identifier (0 for none).
struct ControlSpec {
  std::u16string_view className;
  std::u16string_view text;
  std::uint32_t style;
  std::uint16_t identifier;
};

extern const std::array<ControlSpec, CONTROL_COUNT> kControlSpecs;

// The layout made at window creation; it holds until the first resize.
ControlLayout CreationLayout(int width, int height);

// The layout applied on every resize from the first one on.
ControlLayout ResizeLayout(int width, int height);
