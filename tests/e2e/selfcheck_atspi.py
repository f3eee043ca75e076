"""The self-check window as a screen reader finds it over AT-SPI, worked
through from the keyboard alone.

    selfcheck_atspi.py PID

The caller has opened the window (F4), whose first control, the variant's
spin edit, has the focus.  Keys go with xdotool to the focused control.
Variant 7 is started; every task is answered from the keyboard: the reading
tasks right from variant 7's key (the third once with a bad text first),
the third projections left where the marker starts, which is wrong for all
of them.  What changes must be heard as it changes: the task and the
feedback and the score as names of their labels, the drawing and the
marker as the picture's description.  Ends with the focus on "Копировать
результат", pressed.
"""
import subprocess
import sys

import pyatspi

from atspi_reader import application, check, pump, report, walk

PID = int(sys.argv[1])
FRAME = "Проверь себя"
PICTURE = "Чертёж задания"
# Variant 7 of version 1: the reading tasks' answers.
READ = {1: (35, 85, 100), 3: (40, 80, 50), 5: (90, 95, 45), 7: (55, 5, 80), 9: (65, 25, 0)}
THIRD = {2: (0, 70), 4: (100, 0), 6: (75, 75), 8: (75, 10), 10: (80, 95)}

app = application(PID)
if app is None:
    sys.exit("the program is not on the accessibility bus")


def find(name):
    """The object of the program with that name, once there is one."""
    found = []

    def look():
        for node in walk(app, []):
            if node.name == name:
                found.append(node)
                return True
        return False

    pump(10, look)
    return found[0] if found else None


frame = find(FRAME)
if frame is None or frame.getRoleName() != "frame":
    sys.exit(f"no frame {FRAME!r}")
nodes = {n.name: n for n in walk(frame, []) if n.name}
for name, role in (("Вариант", "spin button"), ("Начать", "push button"),
                   (PICTURE, "image")):
    if name not in nodes or nodes[name].getRoleName() != role:
        sys.exit(f"{name!r} not a {role} in the window: {sorted(nodes)}")

heard = []  # (what, text) in the order told
picture_said = []


def on_name(event):
    if event.source is not None and event.source.getRoleName() == "label":
        heard.append(event.source.name)


def on_description(event):
    if event.source is not None and event.source.name == PICTURE:
        picture_said.append(event.source.description)


pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
pyatspi.Registry.registerEventListener(on_description,
                                       "object:property-change:accessible-description")


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def hear(text, seconds=10):
    """Waits until a label has been heard saying the text."""
    ok = pump(seconds, lambda: text in heard)
    check(ok, f"not heard {text!r}; heard {heard[-6:]}")
    if ok:
        heard.remove(text)
        print("heard:", text)
    return ok


def told(fragment, seconds=10):
    ok = pump(seconds, lambda: any(fragment in d for d in picture_said))
    check(ok, f"the picture did not tell {fragment!r}; told {picture_said[-3:]}")
    if ok:
        print("picture told:", next(d for d in picture_said if fragment in d))
        picture_said.clear()
    return ok


keys("ctrl+a")
typed("7")
keys("Return")
hear("Задание 1 из 10. Координаты точки по эпюру")
told("A₂: влево 3,5, вверх 10; A₁: влево 3,5, вниз 8,5")
for edit in ("Ответ X", "Ответ Y", "Ответ Z"):
    node = find(edit)
    check(node is not None and node.getRoleName() == "text", f"no text box {edit!r}")

right = 0
for task in range(1, 11):
    if task > 1:
        keys("Return")  # Дальше
        kind = "Координаты точки по эпюру" if task in READ else "Третья проекция"
        hear(f"Задание {task} из 10. {kind}")
    if task in READ:
        if task == 3:
            typed("сорок")
            keys("Return")
            hear("Введите целое число от 0 до 100")
            keys("ctrl+a")
        x, y, z = READ[task]
        typed(str(x))
        keys("Tab")
        typed(str(y))
        keys("Tab")
        typed(str(z))
        keys("Return")
        hear("Верно")
        right += 1
    else:
        if task == 2:
            # The marker from the middle of the quarter, one unit left.
            told("Метка A₃: вправо 5, вверх 5")
            keys("Left")
            told("Метка A₃: вправо 4,9, вверх 5")
        keys("Return")
        hear("Неверно. Ответ: A₃ ({}; {})".format(*THIRD[task]))
    if task < 10:
        hear(f"Верно: {right} из {task}")
hear(f"Итог: {right} из 10")
keys("Return")  # Копировать результат
sys.exit(report(f"variant 7 worked through from the keyboard: {right} of 10 heard"))
