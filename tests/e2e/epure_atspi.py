"""The épure window as a screen reader finds it over AT-SPI.

    epure_atspi.py PID KEYS...

The program's épure window must be a frame named "Эпюр точки A" holding
an image whose description names the three projections of the start-up
point (or is EPURE_START when given), and, while the drawing is flat, the
textbook's names inside it; and the slider "Совмещение плоскостей".
Then the keys are typed with xdotool into the focused control (the caller
has focused a coordinate's spin edit, or the épure window), and the image
must announce a description change to the one given in EPURE_EXPECT.
With EPURE_ONLY set that must be the one change it announces (the fold
played: no announcements on the way).
"""
import os
import subprocess
import sys
import time

import pyatspi

from atspi_reader import application, pump, walk

PID = int(sys.argv[1])
KEYS = sys.argv[2:]
FRAME = "Эпюр точки A"
IMAGE = "Эпюр: проекции точки A"
START = os.environ.get("EPURE_START", "A₁ (20; 40), A₂ (20; 60), A₃ (40; 60)")
AFTER = os.environ["EPURE_EXPECT"]
ONLY = bool(os.environ.get("EPURE_ONLY"))
SLIDER = "Совмещение плоскостей"
NAMES = ["y₁", "y₃", "k₀", "Aₓ", "Az", "Ay₁", "Ay₃"]


app = application(PID)
if app is None:
    sys.exit("the program is not on the accessibility bus")
nodes = {}
for node in walk(app, []):
    if node.name:
        nodes.setdefault(node.name, node)
frame = nodes.get(FRAME)
image = nodes.get(IMAGE)
if frame is None or image is None:
    sys.exit(f"not reached: frame {frame is not None}, image {image is not None}; names {sorted(nodes)}")
if frame.getRoleName() != "frame":
    sys.exit(f"{FRAME!r} is a {frame.getRoleName()!r}, not a frame")
if image.getRoleName() != "image":
    sys.exit(f"{IMAGE!r} is a {image.getRoleName()!r}, not an image")
if image.parent is None or walk(frame, []).count(image) != 1:
    sys.exit("the image is not in the épure's frame")
if image.description != START:
    sys.exit(f"the description at start-up is {image.description!r}, not {START!r}")
print(f"image {IMAGE!r} in frame {FRAME!r}: {image.description}")
slider = nodes.get(SLIDER)
if slider is None or slider.getRoleName() != "slider" or walk(frame, []).count(slider) != 1:
    sys.exit(f"no slider {SLIDER!r} in the épure's frame")
names = [image.getChildAtIndex(i).name for i in range(image.childCount)]
flat = not START.startswith("Совмещение")
if names != (NAMES if flat else []):
    sys.exit(f"the names in the image: {names}")
print(f"slider {SLIDER!r} at {slider.queryValue().currentValue:g}; names {names}")

events = []


def on_event(event):
    if event.source == image or (event.source is not None and event.source.name == IMAGE):
        events.append(event.source.description)


pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-description")
subprocess.run(["xdotool", "key", "--delay", "80", *KEYS], check=True)
if not pump(10, lambda: AFTER in events):
    sys.exit(f"no description change to {AFTER!r}; events {events}, description {image.description!r}")
if ONLY:
    pump(0.5)
    if events != [AFTER]:
        sys.exit(f"announced on the way: {events}")
print(f"description changed to: {AFTER}")
