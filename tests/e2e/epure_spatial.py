"""Checks the épure's circles at fold 0 against the main view's model.

    epure_circles.py PNG ... --with-a | epure_spatial.py ROT_X ROT_Y X Y Z

Reads "A X Y", "A1 X Y", ... (the circles' centres on the screen) and
checks that the offsets of A1, A2 and A3 from A stand in proportion to the
main view's model projection of the point (x, y, z) and its projections
for its angles: one scale across and down on the épure, where the main
view's frame is stretched (160 pixels a unit across, 173 down on its
480 x 519 panel), which is printed beside.
"""
import math
import sys

rot_x, rot_y, x, y, z = map(float, sys.argv[1:6])
seen = {}
for line in sys.stdin:
    name, sx, sy = line.split()
    seen[name] = (float(sx), float(sy))
if sorted(seen) != ["A", "A1", "A2", "A3"]:
    sys.exit(f"circles: {sorted(seen)}")


def model(px, py, pz):
    """The main view's model turn: 90° about x, 180° about z, rotY about
    y, rotX about x; (right, up) in world units (100 coordinate units)."""
    u, v, w = -px / 100, pz / 100, py / 100
    a, b = math.radians(rot_y), math.radians(rot_x)
    u, w = u * math.cos(a) + w * math.sin(a), -u * math.sin(a) + w * math.cos(a)
    return u, v * math.cos(b) - w * math.sin(b)


points = {"A": (x, y, z), "A1": (x, y, 0), "A2": (x, 0, z), "A3": (0, y, z)}
au, av = model(*points["A"])
want, got = [], []
for name in ("A1", "A2", "A3"):
    u, v = model(*points[name])
    want += [u - au, v - av]
    got += [seen[name][0] - seen["A"][0], seen["A"][1] - seen[name][1]]
# The one scale that fits best, then every offset within 1.5 pixels of it.
s = sum(g * w for g, w in zip(got, want)) / sum(w * w for w in want)
assert s > 50, f"scale {s:.1f} pixels a world unit"
for i, (g, w) in enumerate(zip(got, want)):
    name, axis = ("A1", "A2", "A3")[i // 2], "across" if i % 2 == 0 else "up"
    assert abs(g - s * w) <= 1.5, f"{name} {axis} from A: {g:.1f}, not {s * w:.1f}"
view = [(round(160 * w, 1) if i % 2 == 0 else round(173 * w, 1)) for i, w in enumerate(want)]
print(f"at 0°, offsets from A {[round(g, 1) for g in got]} = {s:.1f} x the model's; "
      f"the main view's pixels {view}")
