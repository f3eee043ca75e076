"""Reads the program's accessibility tree over AT-SPI, as a screen reader
does, and checks it.  Arguments: the program's process id and its X window.

Every object reached from the application must have a role of the expected
set and, unless it is hidden, a name of its own; the spin buttons give their
value and range and follow a change made by keys; the OK button is the
default one; the view's description follows the angles and the point.
"""
import csv
import os
import subprocess
import sys
import time

import pyatspi

import atspi_reader
from atspi_reader import check, failures, pump, walk

PID = int(sys.argv[1])
WINDOW = sys.argv[2]
CAPTION = "Зорвата. Точка общего положения. 07.06.2004"
VIEW = "Вид: точка A и её проекции"

# The role each object must have, by its name: the application and its
# window, and the controls as the table the page's tests read too gives them.
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                     "main_window_controls.tsv")
ROLES = {"Зорвата. v2": "application", CAPTION: "frame"}
with open(TABLE, encoding="utf-8") as table:
    for row in csv.reader((line for line in table if not line.startswith("#")), delimiter="\t"):
        ROLES[row[6]] = row[7]

events = []


def application():
    return atspi_reader.application(PID)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def check_tree(app, when):
    nodes = walk(app, [])
    names = {}
    for node in nodes:
        role, name = node.getRoleName(), node.name
        if not name:
            check(not showing(node), f"{when}: a shown {role!r} has no name")
            continue
        check(name not in names, f"{when}: two objects are named {name!r}")
        names[name] = node
        check(ROLES.get(name) == role, f"{when}: {name!r} is a {role!r}, not a {ROLES.get(name)!r}")
    missing = set(ROLES) - set(names)
    check(not missing, f"{when}: not reached: {sorted(missing)}")
    return names


def value(node):
    v = node.queryValue()
    return v.currentValue, v.minimumValue, v.maximumValue


def key(*keys):
    subprocess.run(["xdotool", "key", "--window", WINDOW, *keys], check=True)


def focus(node):
    node.queryComponent().grabFocus()
    return pump(5, lambda: node.getState().contains(pyatspi.STATE_FOCUSED))


def main():
    app = application()
    if app is None:
        print("the program did not appear on the accessibility bus", file=sys.stderr)
        return 1
    for kind in ("object:property-change:accessible-value",
                 "object:property-change:accessible-description"):
        pyatspi.Registry.registerEventListener(lambda e: events.append((e.type, e.source)), kind)
    subprocess.run(["xdotool", "windowfocus", "--sync", WINDOW], check=True)

    names = check_tree(app, "at start")
    if failures:
        return report()
    view = names[VIEW]
    check(names[CAPTION].getIndexInParent() == 0, "the main window is not the application's window")
    for n in ("X", "Y", "Z", VIEW):
        check(names[n].childCount == 0, f"{n!r} shows parts of its own to a screen reader")
    check(names["OK"].getState().contains(pyatspi.STATE_IS_DEFAULT), "OK is not the default button")
    for n, expected in (("X", 20), ("Y", 40), ("Z", 60)):
        check(value(names[n]) == (expected, 0, 100), f"spin {n}: {value(names[n])}")
    check(not showing(names["Результаты"]), "the results panel is shown at start")
    start = view.description
    check("X 30°" in start and "Y 20°" in start and "X 20, Y 40, Z 60" in start
          and "Сетка показана" in start, f"the view's description at start: {start!r}")

    # A coordinate changed by a key: the value, its event and the view's
    # description follow.
    check(focus(names["X"]), "spin X takes no focus")
    events.clear()
    key("Up")
    check(pump(5, lambda: value(names["X"])[0] == 40), f"spin X after Up: {value(names['X'])}")
    check(pump(5, lambda: any(t.endswith("accessible-value") and s == names["X"] for t, s in events)),
          "no value-change event from spin X")
    check(pump(5, lambda: "X 40, Y 40, Z 60" in view.description),
          f"the view's description after Up: {view.description!r}")

    # An angle changed by a key.
    check(focus(names["Угол X"]), "the X angle slider takes no focus")
    events.clear()
    key("Right")
    check(pump(5, lambda: value(names["Угол X"])[0] == 31), f"slider after Right: {value(names['Угол X'])}")
    check(pump(5, lambda: "X 31°" in view.description),
          f"the view's description after Right: {view.description!r}")
    check(pump(5, lambda: any(t.endswith("accessible-description") and s == view for t, s in events)),
          "no description-change event from the view")

    # The grid hidden by Space on its check box.
    check(focus(names["Сетка"]), "the grid check box takes no focus")
    key("space")
    check(pump(5, lambda: "Сетка скрыта" in view.description),
          f"the view's description with the grid off: {view.description!r}")

    # Enter in a spin edit clicks OK; the results panel and its memo come
    # into the tree, named.
    check(focus(names["Z"]), "spin Z takes no focus")
    key("Return")
    check(pump(5, lambda: showing(names["Результаты"])), "Enter did not show the results panel")
    check_tree(app, "with the results shown")
    memo = names["Результаты работы"]
    check(showing(memo) and memo.childCount == 0, "the memo is hidden or shows parts of its own")
    check(memo.queryText().getText(0, -1).startswith("/// Написаны"), "the memo's text is not readable")
    return report()


def report():
    return atspi_reader.report(
        "accessibility tree: roles, names, values, default button and description as expected")


sys.exit(main())
