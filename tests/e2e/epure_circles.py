"""Finds the épure's three projection circles in a screenshot.

    epure_circles.py PNG [X Y W H]

Looks in the given box of the picture (the whole of it by default) for
filled dark disks about 10 pixels across, and tells them apart by the
colour at their centre: A1 (0, 0, 31), A2 (0, 0, 10), A3 (0, 0, 5), the
colours of the projections' markers in the view.  Prints one line per
projection, "A1 X Y", with the disk's centre in the picture's own
coordinates.  Fails unless exactly one disk of each colour is found.
Letters are dark too, but thin: they are no filled disks.
"""
import subprocess
import sys
from collections import deque

png = sys.argv[1]
if len(sys.argv) >= 6:
    bx, by, bw, bh = map(int, sys.argv[2:6])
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


COLOURS = {(0, 0, 31): "A1", (0, 0, 10): "A2", (0, 0, 5): "A3"}
seen = bytearray(bw * bh)
found = {}
for y0 in range(bh):
    for x0 in range(bw):
        if seen[y0 * bw + x0] or not dark(x0, y0):
            continue
        part = []
        queue = deque([(x0, y0)])
        seen[y0 * bw + x0] = 1
        while queue:
            x, y = queue.popleft()
            part.append((x, y))
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if 0 <= nx < bw and 0 <= ny < bh and not seen[ny * bw + nx] and dark(nx, ny):
                    seen[ny * bw + nx] = 1
                    queue.append((nx, ny))
        xs = [p[0] for p in part]
        ys = [p[1] for p in part]
        w, h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        # A disk of radius 5: about 10 across, filling about pi/4 of its box.
        if not (8 <= w <= 13 and 8 <= h <= 13 and len(part) >= 0.6 * w * h):
            continue
        cx = sum(xs) / len(xs) + 0.5
        cy = sum(ys) / len(ys) + 0.5
        name = COLOURS.get(px(int(cx), int(cy)))
        if name is None:
            continue
        if name in found:
            sys.exit(f"two disks in the colour of {name}: {found[name]} and ({cx}, {cy})")
        found[name] = (cx + bx, cy + by)
missing = sorted(set(COLOURS.values()) - set(found))
if missing:
    sys.exit(f"no disk found for {missing}; found {found}")
for name in ("A1", "A2", "A3"):
    print(name, f"{found[name][0]:.2f}", f"{found[name][1]:.2f}")
