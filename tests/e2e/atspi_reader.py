"""What the end-to-end scripts share to read the program over AT-SPI as a
screen reader does: the failures found, the event loop, the program's
application object and the walk through its objects."""
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, message):
    """Records a failure unless the condition holds; returns the condition."""
    if not condition:
        failures.append(message)
    return condition


def pump(seconds, until=lambda: False):
    """Runs the event loop (so events arrive) until the condition holds."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        if until():
            return True
        time.sleep(0.02)
    return until()


def application(pid):
    """The accessible application of the process, once it is on the bus
    with a window; None after 20 s."""
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:
                pass
        return None

    found = []
    pump(20, lambda: found.append(find()) or found[-1] is not None)
    return found[-1]


def walk(node, out):
    """The node and all below it; a child that went away meanwhile is
    skipped."""
    if node is None:
        return out
    out.append(node)
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), out)
    return out


def role(node):
    """The node's role's name; "" for a node that went away meanwhile
    (a dialog closing while the tree is read)."""
    try:
        return node.getRoleName()
    except GLib.GError:
        return ""


def report(success):
    """Prints the failures found, or the success line when there are none;
    the exit code."""
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    if not failures:
        print(success)
    return 1 if failures else 0
