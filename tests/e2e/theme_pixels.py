"""Compares the window under a light and under a dark desktop theme.

Arguments: the window's screenshot under each theme, then a screenshot of
the whole screen under each while a hint is up.  The control panel must be
the same pixel for pixel; each text's contrast against its background,
measured on the screenshots, must be the same; and the hint must follow the
theme, which shows that the dark theme was in force.
"""
import subprocess
import sys

# Texts of the control panel, as rectangles in the window (x, y, w, h); the
# spin edits without their arrows.
TEXTS = {
    "angles label": (488, 16, 305, 16),
    "angle X box": (752, 48, 41, 32),
    "angle Y box": (752, 88, 41, 32),
    "coordinates label": (513, 352, 264, 24),
    "spin X": (513, 385, 47, 32),
    "spin Y": (609, 385, 47, 32),
    "spin Z": (705, 385, 47, 32),
    "grid check box": (553, 449, 89, 25),
    "OK": (689, 441, 83, 33),
    "attribution": (505, 489, 210, 13),
}
PANEL = (480, 0, 324, 519)
LIGHT_HINT = (0xFF, 0xFF, 0xDC)  # the light palette's hint background
DARK_HINT = (0x3F, 0x3F, 0x36)  # the dark scheme's (qt6ct "darker")


def load(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    w, h = int(size[0]), int(size[1])
    return w, h, raw


def pixels(image, rect):
    w, _, raw = image
    x0, y0, rw, rh = rect
    for y in range(y0, y0 + rh):
        row = (y * w + x0) * 3
        for x in range(rw):
            i = row + 3 * x
            yield raw[i], raw[i + 1], raw[i + 2]


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def contrast(image, rect):
    """The text's contrast: the background is the commonest colour of the
    rectangle, the text the colour that stands out most against it among
    those covering at least 4 pixels (so no stray edge pixel counts)."""
    counts = {}
    for p in pixels(image, rect):
        counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    return max(ratio(background, c) for c, n in counts.items() if n >= 4)


def main(light_path, dark_path, light_screen, dark_screen):
    light, dark = load(light_path), load(dark_path)
    failures = []
    if light[:2] != dark[:2]:
        failures.append(f"window sizes differ: {light[:2]} and {dark[:2]}")
    else:
        differing = sum(a != b for a, b in zip(pixels(light, PANEL), pixels(dark, PANEL)))
        if differing:
            failures.append(f"{differing} pixels of the control panel differ under the dark theme")
        for name, rect in TEXTS.items():
            cl, cd = contrast(light, rect), contrast(dark, rect)
            print(f"{name:18} contrast light {cl:5.2f} : 1, dark {cd:5.2f} : 1")
            if abs(cl - cd) > 0.005:
                failures.append(f"{name}: contrast {cd:.2f} under the dark theme, {cl:.2f} under the light one")
    for path, own, other in ((light_screen, LIGHT_HINT, DARK_HINT), (dark_screen, DARK_HINT, LIGHT_HINT)):
        screen = load(path)
        seen = {}
        for p in pixels(screen, (0, 0, screen[0], screen[1])):
            if p in (own, other):
                seen[p] = seen.get(p, 0) + 1
        # The view itself has a few pixels of either colour.
        if seen.get(own, 0) < 1000 or seen.get(other, 0) > 100:
            failures.append(f"{path}: the hint is not in the theme's colours ({seen})")
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    return 1 if failures else 0


sys.exit(main(*sys.argv[1:5]))
