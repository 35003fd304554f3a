#!/usr/bin/env python3
"""Checks the main window's pixels in raw RGB screenshots of the screen.

check_screenshot.py RECTS WIDTH HEIGHT UP HELD RELEASED DISABLED REENABLED

RECTS is the driver's "rects" output (NAME left top right bottom, screen
pixels); UP, HELD and RELEASED are screenshots (ImageMagick "rgb:") taken
with every button up, with Read held down (BM_SETSTATE), and after Read was
let go again; DISABLED and REENABLED with Clear disabled (EnableWindow)
and after it was enabled again. Prints PASS/FAIL lines; exits 1 when a
check failed.
"""

import sys

BLACK = (0, 0, 0)
HELD_FILL = (10, 10, 10)
failures = 0


def check(ok, name, detail=""):
    global failures
    print(("PASS " if ok else "FAIL ") + name + (": " + detail if detail else ""))
    if not ok:
        failures += 1


class Shot:
    def __init__(self, path, width, height):
        with open(path, "rb") as f:
            self.data = f.read()
        self.width = width
        if len(self.data) != width * height * 3:
            sys.exit(f"{path}: {len(self.data)} bytes, not {width}x{height} RGB")

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


def bright(colour):
    return min(colour) >= 200


def interior(rect):
    """The item rectangle shrunk by one pixel: where the fill goes."""
    left, top, right, bottom = rect
    return [(x, y) for y in range(top + 1, bottom - 1) for x in range(left + 1, right - 1)]


def ring(rect):
    left, top, right, bottom = rect
    return [(x, y) for y in range(top, bottom) for x in range(left, right)
            if x in (left, right - 1) or y in (top, bottom - 1)]


def ink(shot, points):
    return {p for p in points if bright(shot.pixel(*p))}


def share(shot, points, colour):
    return sum(shot.pixel(*p) == colour for p in points) / len(points)


def check_up_button(shot, name, rect):
    points = interior(rect)
    caption = ink(shot, points)
    black = share(shot, points, BLACK)
    check(black >= 0.7 and len(caption) >= 8 and share(shot, points, HELD_FILL) == 0,
          f"{name} is drawn black with a white caption",
          f"{black:.0%} black, {len(caption)} white pixels")
    framed = sum(shot.pixel(*p) != BLACK for p in ring(rect)) / len(ring(rect))
    check(framed >= 0.5, f"{name} keeps the frame's outermost ring", f"{framed:.0%} of it drawn")
    xs = [x for x, _ in caption]
    ys = [y for _, y in caption]
    left, top, right, bottom = rect
    dx = (min(xs) + max(xs) + 1) / 2 - (left + right) / 2
    dy = (min(ys) + max(ys) + 1) / 2 - (top + bottom) / 2
    check(abs(dx) <= 2 and abs(dy) <= 4, f"{name}'s caption is centred",
          f"ink centre off by ({dx:+.1f}, {dy:+.1f})")
    return caption


def grey(colour):
    return colour[0] == colour[1] == colour[2] and 0 < colour[0] < 200


def check_disabled_button(up, disabled, reenabled, name, rect, caption):
    """An embossed caption: the glyph in the shadow grey where the white
    caption was, the highlight only one pixel right of and below it."""
    points = interior(rect)
    shadow = sum(grey(disabled.pixel(*p)) for p in caption) / len(caption)
    check(shadow >= 0.9, f"disabled, {name}'s caption is drawn in grey, not white",
          f"{shadow:.0%} of the white caption's pixels are grey")
    shifted = {(x + 1, y + 1) for x, y in caption}
    highlight = ink(disabled, points)
    check(bool(highlight) and highlight <= shifted,
          f"disabled, {name}'s caption has its highlight one pixel right and down",
          f"{len(highlight)} white pixels, {len(highlight - shifted)} of them elsewhere")
    rest = [p for p in points if p not in caption and p not in shifted]
    black = share(disabled, rest, BLACK)
    same_ring = all(disabled.pixel(*p) == up.pixel(*p) for p in ring(rect))
    check(black == 1.0 and same_ring, f"disabled, {name} keeps its black fill and its frame",
          f"{black:.0%} of the fill outside the caption black")
    same = all(reenabled.pixel(*p) == up.pixel(*p) for p in ring(rect) + points)
    check(same, f"enabled again, {name} is drawn as before: white caption on black")


def check_black_control(shot, name, rect, inset, right_trim=0):
    left, top, right, bottom = rect
    points = interior((left + inset, top + inset, right - inset - right_trim, bottom - inset))
    black = share(shot, points, BLACK)
    text = ink(shot, points)
    check(black >= 0.6 and len(text) >= 4, f"{name} shows white text on black",
          f"{black:.0%} black, {len(text)} white pixels")


def main():
    if len(sys.argv) != 9:
        sys.exit(__doc__)
    rects = {}
    with open(sys.argv[1]) as f:
        for line in f:
            name, *numbers = line.split()
            rects[name] = tuple(int(n) for n in numbers)
    width, height = int(sys.argv[2]), int(sys.argv[3])
    shots = (Shot(p, width, height) for p in sys.argv[4:9])
    up, held, released, disabled, reenabled = shots

    buttons = ["READ", "CLEAR", "PAUSE", "RESUME", "STOP", "EXIT"]
    captions = {name: check_up_button(up, name, rects[name]) for name in buttons}

    read = rects["READ"]
    points = interior(read)
    fill = share(held, points, HELD_FILL)
    check(fill >= 0.7 and share(held, points, BLACK) == 0,
          "held down, Read is filled with 0x0A0A0A throughout",
          f"{fill:.0%} of the fill area")
    shifted = {(x + 1, y + 1) for x, y in captions["READ"]}
    moved = ink(held, points)
    check(moved == shifted, "held down, Read's caption moves one pixel right and one down",
          f"{len(moved ^ shifted)} pixels differ from the shifted caption")
    same = all(released.pixel(*p) == up.pixel(*p) for p in ring(read) + points)
    check(same, "let go, Read is drawn as before: black, caption centred")

    check_disabled_button(up, disabled, reenabled, "Clear", rects["CLEAR"], captions["CLEAR"])

    check_black_control(up, "the SpeedLabel", rects["SPEEDLABEL"], 1)
    check_black_control(up, "the SpeedBox", rects["SPEEDBOX"], 1)
    # The TextBox without its scroll bar.
    check_black_control(up, "the TextBox", rects["TEXTBOX"], 2, right_trim=24)
    gap = [(x, y) for x in range(rects["TEXTBOX"][2], read[0])
           for y in range(read[1], rects["EXIT"][3])]
    check(gap and share(up, gap, BLACK) == 1.0,
          "between the TextBox and the buttons the window is black",
          f"{len(gap)} pixels")
    print(f"{failures} check(s) failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
