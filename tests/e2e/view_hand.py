"""The view in the hand with a real pointer.  Arguments: the program's
process id, its main window, the off-screen frame tool, a work folder, and
a folder the program cannot write into.

Drags the view with xdotool (XTest) and checks, over AT-SPI, the angles in
the text boxes, the focused control and the view's description; compares
the view's pixels on the screen with the frame drawn off screen at those
angles; copies the picture through the view's menu and reads the clipboard
with xclip; saves it through the save dialog; and saves where no file can be
written, which must show the error box and leave nothing behind.
"""
import os
import subprocess
import sys
import time

import pyatspi

from atspi_reader import application, check, pump, report, role, walk

PID = int(sys.argv[1])
WINDOW = sys.argv[2]
SCENE_FRAME = sys.argv[3]
WORK = sys.argv[4]
LOCKED = sys.argv[5]
VIEW = "Вид: точка A и её проекции"

def named(app):
    return {n.name: n for n in walk(app, []) if n.name}


def focused(app):
    for n in walk(app, []):
        if n.getState().contains(pyatspi.STATE_FOCUSED):
            return n.name
    return None


def text(node):
    return node.queryText().getText(0, -1)


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def run(*args, **kw):
    return subprocess.run(list(map(str, args)), check=True, **kw)


class Hand:
    def __init__(self, app):
        n = named(app)
        self.edit_x, self.edit_y, self.view = n["Угол X, градусы"], n["Угол Y, градусы"], n[VIEW]
        e = self.view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.x, self.y, self.w, self.h = e.x, e.y, e.width, e.height

    def angles(self):
        return text(self.edit_x), text(self.edit_y)

    def drag(self, dx, dy, steps=10):
        sx, sy = self.x + self.w // 3, self.y + self.h // 3
        xdo("mousemove", sx, sy)
        xdo("mousedown", 1)
        for i in range(1, steps + 1):
            xdo("mousemove", sx + dx * i // steps, sy + dy * i // steps)
            time.sleep(0.01)
        xdo("mouseup", 1)

    def shot(self, name):
        path = os.path.join(WORK, name)
        run("import", "-window", "root", "-crop", f"{self.w}x{self.h}+{self.x}+{self.y}", "+repage",
            path)
        return path

    def menu(self, item):
        """Right-clicks the view and picks the menu's item by its place."""
        active(WINDOW)
        xdo("mousemove", self.x + self.w // 2, self.y + self.h // 2)
        xdo("click", 3)
        menu = popup()
        if check(menu, "the view's menu did not open"):
            # The separator before the épure's item has no name.
            check((menu[0], [name for name in menu[1] if name]) ==
                  ("Меню вида", ["Копировать изображение", "Сохранить изображение…", "Эпюр точки A",
                                 "Проверь себя…"]),
                  f"the view's menu to a screen reader: {menu}")
            xdo("key", *(["Down"] * item), "Return")
        return menu


def differing(a, b):
    """How many pixels of two pictures differ (ImageMagick's count)."""
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    try:
        return int(float(r.stderr.split()[0]))
    except (ValueError, IndexError):
        return f"not comparable: {r.stderr.strip()}"


def differing_once_drawn(take, expected, seconds=5):
    """How many pixels of the picture take() gives differ from the expected
    one, taken again until none do or the time is up: what is on the way
    to the screen or into a file gets there."""
    end = time.monotonic() + seconds
    while True:
        n = differing(take(), expected)
        if n == 0 or time.monotonic() >= end:
            return n
        time.sleep(0.1)


def frame(hand, rot_x, rot_y):
    path = os.path.join(WORK, f"frame-{rot_x}-{rot_y}.ppm")
    run(SCENE_FRAME, hand.w, hand.h, rot_x, rot_y, path)
    return path


def window_named(name, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                           capture_output=True, text=True)
        if r.stdout.strip():
            return r.stdout.split()[0]
        time.sleep(0.1)
    return None


def active(window, seconds=10):
    """Waits until the window is the active one."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        r = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True)
        if r.stdout.strip() == window:
            return True
        time.sleep(0.05)
    return check(False, f"window {window} did not become active")


SHOWN = []


def popup(seconds=5):
    """The menu the program shows next, as a screen reader hears of it: its
    name and its items' names."""
    SHOWN.clear()
    found = []

    def menu():
        for source in SHOWN:
            if source.getRoleName() == "popup menu":
                found.append((source.name, [source.getChildAtIndex(i).name
                                            for i in range(source.childCount)]))
                return True
        return False

    pump(seconds, menu)
    return found[0] if found else None


def save_as(hand, path):
    if not hand.menu(2):
        return False
    dialog = window_named("Сохранить изображение")
    if not check(dialog, "no save dialog"):
        return False
    active(dialog)
    xdo("key", "ctrl+a")
    xdo("type", path)
    xdo("key", "Return")
    return True


APP = None


def main():
    global APP
    app = APP = application(PID)
    pyatspi.Registry.registerEventListener(
        lambda e: e.detail1 and SHOWN.append(e.source), "object:state-changed:showing")
    if app is None:
        print("the program did not appear on the accessibility bus", file=sys.stderr)
        return 1
    xdo("windowfocus", "--sync", WINDOW)
    hand = Hand(app)
    before = focused(app)
    check(before == "Угол X", f"focused at start: {before!r}")

    # Drags: right 100 (Y 20 -> 70), down 60 (X 30 -> 60), left 200 (Y 70
    # -> 330, wrapped); a click changes nothing.
    for (dx, dy), expected in (((100, 0), ("30", "70")), ((0, 60), ("60", "70")),
                               ((-200, 0), ("60", "330")), ((0, 0), ("60", "330"))):
        hand.drag(dx, dy, steps=10 if (dx, dy) != (0, 0) else 1)
        check(pump(5, lambda: hand.angles() == expected),
              f"after a drag by {dx},{dy}: {hand.angles()}, not {expected}")
        check(focused(app) == before, f"after a drag by {dx},{dy} the focus is on {focused(app)!r}")
        if (dx, dy) == (100, 0):
            # The view shows the frame of those angles, and says so.
            n = differing_once_drawn(lambda: hand.shot("view-30-70.png"), frame(hand, 30, 70))
            check(n == 0, f"the view at 30/70 differs from the off-screen frame in {n} pixels")
            check("X 30°, Y 70°" in hand.view.description,
                  f"the view's description after the drag: {hand.view.description!r}")
    # The focused bar still takes the arrow keys.
    xdo("key", "Right")
    check(pump(5, lambda: hand.angles() == ("61", "330")), f"after Right: {hand.angles()}")

    # The picture on the clipboard: the view's pixels.
    shown = hand.shot("view.png")
    hand.menu(1)
    copied = os.path.join(WORK, "copied.png")
    got = False
    for _ in range(50):
        with open(copied, "wb") as out:
            r = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                               stdout=out, stderr=subprocess.DEVNULL)
        if r.returncode == 0 and os.path.getsize(copied) > 0:
            got = True
            break
        time.sleep(0.1)
    if check(got, "nothing on the clipboard as image/png"):
        n = differing(copied, shown)
        check(n == 0, f"the copied picture differs from the view in {n} pixels")

    # Saved through the save dialog.
    saved = os.path.join(WORK, "saved.png")
    if save_as(hand, saved):
        check(pump(10, lambda: os.path.exists(saved) and not window_named("Сохранить изображение", 0)),
              "no file saved")
        check(not named(app).get("Результаты работы:") or not
              named(app)["Результаты работы:"].getState().contains(pyatspi.STATE_SHOWING),
              "a key meant for the dialog reached the main window")
        n = differing_once_drawn(lambda: saved, shown)
        check(n == 0, f"the saved picture differs from the view in {n} pixels")

    # Into a folder where nothing can be written: the error box, naming
    # the path; nothing left in the folder; the program goes on.  (A
    # folder's own name never reaches the program: the dialog opens the
    # folder instead.)
    target = os.path.join(LOCKED, "view.png")
    if save_as(hand, target):
        box = window_named("Зорвата. v2")
        if check(box, f"no error box for {target}"):
            texts = [n.name for n in walk(app, []) if role(n) == "label"]
            check(any(target in t for t in texts), f"the box does not name {target}: {texts}")
            active(box)
            xdo("key", "Return")
            check(pump(5, lambda: not window_named("Зорвата. v2", 0)), "the error box stays")
        check(not os.listdir(LOCKED), f"left behind after a failed save: {os.listdir(LOCKED)}")

    # After all that the view still turns.
    hand.drag(20, 0)
    check(pump(5, lambda: hand.angles() == ("61", "340")), f"after the last drag: {hand.angles()}")

    return report("view in the hand: drags, focus, pixels, clipboard, saving and its failures as expected")


sys.exit(main())
