"""Finds the épure's three projection circles in a screenshot.

    epure_circles.py PNG [X Y W H] [--with-a]

Looks in the given box of the picture (the whole of it by default) for
filled dark disks about 10 pixels across, and tells them apart by the
colour at their centre: A1 (0, 0, 31), A2 (0, 0, 10), A3 (0, 0, 5), the
colours of the projections' markers in the view.  Prints one line per
projection, "A1 X Y", with the disk's centre in the picture's own
coordinates.  Fails unless exactly one disk of each colour is found.
Letters are dark too, but thin: they are no filled disks.  With --with-a
the point A itself, a red disk about 14 pixels across (the planes drawn
apart), is looked for too and printed first, "A X Y".
"""
import subprocess
import sys
from collections import deque

WITH_A = "--with-a" in sys.argv
args = [a for a in sys.argv if a != "--with-a"]
png = args[1]
if len(args) >= 6:
    bx, by, bw, bh = map(int, args[2:6])
    crop = ["-crop", f"{bw}x{bh}+{bx}+{by}", "+repage"]
else:
    bx = by = 0
    size = subprocess.run(["identify", "-format", "%w %h", png], capture_output=True, text=True,
                          check=True).stdout.split()
    bw, bh = int(size[0]), int(size[1])
    crop = []
data = subprocess.run(["convert", png, "-alpha", "off", *crop, "-depth", "8", "rgb:-"],
                      capture_output=True, check=True).stdout
if len(data) != 3 * bw * bh:
    sys.exit(f"{png}: {len(data)} bytes for a box of {bw}x{bh}")


def px(x, y):
    i = 3 * (y * bw + x)
    return data[i], data[i + 1], data[i + 2]


def dark(x, y):
    r, g, b = px(x, y)
    return r < 70 and g < 70 and b < 100


def red(x, y):
    r, g, b = px(x, y)
    return r > 200 and g < 80 and b < 80


def disks(inside, smallest, largest):
    """The centres of the filled disks of pixels where inside() holds,
    smallest..largest across."""
    seen = bytearray(bw * bh)
    out = []
    for y0 in range(bh):
        for x0 in range(bw):
            if seen[y0 * bw + x0] or not inside(x0, y0):
                continue
            part = []
            queue = deque([(x0, y0)])
            seen[y0 * bw + x0] = 1
            while queue:
                x, y = queue.popleft()
                part.append((x, y))
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if 0 <= nx < bw and 0 <= ny < bh and not seen[ny * bw + nx] and inside(nx, ny):
                        seen[ny * bw + nx] = 1
                        queue.append((nx, ny))
            xs = [p[0] for p in part]
            ys = [p[1] for p in part]
            w, h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
            # A disk fills about pi/4 of its box.
            if smallest <= w <= largest and smallest <= h <= largest and len(part) >= 0.6 * w * h:
                out.append((sum(xs) / len(xs) + 0.5, sum(ys) / len(ys) + 0.5))
    return out


COLOURS = {(0, 0, 31): "A1", (0, 0, 10): "A2", (0, 0, 5): "A3"}
found = {}
# The projections: radius 5, about 10 across.
for cx, cy in disks(dark, 8, 13):
    name = COLOURS.get(px(int(cx), int(cy)))
    if name is None:
        continue
    if name in found:
        sys.exit(f"two disks in the colour of {name}: {found[name]} and ({cx}, {cy})")
    found[name] = (cx + bx, cy + by)
missing = sorted(set(COLOURS.values()) - set(found))
if missing:
    sys.exit(f"no disk found for {missing}; found {found}")
if WITH_A:
    a = disks(red, 11, 17)
    if len(a) != 1:
        sys.exit(f"not one red disk for A: {a}")
    print("A", f"{a[0][0] + bx:.2f}", f"{a[0][1] + by:.2f}")
for name in ("A1", "A2", "A3"):
    print(name, f"{found[name][0]:.2f}", f"{found[name][1]:.2f}")
