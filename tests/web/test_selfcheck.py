"""The self-check window in the page, in headless chromium: F4 opens it as
a dialog of the page beside the main window; a variant worked through from
the keyboard, read in the browser's accessibility tree (the task, the
drawing's description, the feedback and the score); the result line on the
clipboard and shown selected; the main window's view untouched; and the
tasks of the variants in tests/data/selfcheck_v1.tsv, the desktop's table,
read from the drawings' descriptions.

KORVEX_WEB_DIR is the site (build-web/, scripts/web.sh).

    python3 -m unittest -v test_selfcheck        (from tests/web)
"""

import os
import re
import time
import unittest

from selenium.webdriver.common.keys import Keys

from korvex_web import OnePageTest, require_site

SITE = os.environ.get("KORVEX_WEB_DIR", "")
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                     "selfcheck_v1.tsv")
PICTURE = "Чертёж задания"


def read_table():
    """{variant: [(x, y, z)] * 10}"""
    keys = {}
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            v, _, x, y, z = map(int, line.split("\t"))
            keys.setdefault(v, []).append((x, y, z))
    return keys


def units(ticks):
    """"3,5" ticks of 10 units: 35."""
    whole, _, tenth = ticks.partition(",")
    return int(whole) * 10 + int(tenth or 0)


def point_told(description):
    """The point as the drawing's description tells it."""
    m = re.match(r"Деления по 10 единиц\. A₂: влево ([\d,]+), вверх ([\d,]+); "
                 r"A₁: влево ([\d,]+), вниз ([\d,]+)", description)
    assert m, description
    x, z, x1, y = map(units, m.groups())
    assert x == x1, description
    return (x, y, z)


def setUpModule():
    require_site(SITE)


class SelfCheck(OnePageTest):
    def ax(self):
        """{name: (role, description)} of the page's named nodes."""
        return self.page.names()

    def wait_ax(self, name, seconds=5):
        """The node with the name, once the tree has one."""
        deadline = time.monotonic() + seconds
        while True:
            nodes = self.ax()
            if name in nodes or time.monotonic() > deadline:
                self.assertIn(name, nodes, sorted(nodes)[:40])
                return nodes[name]
            time.sleep(0.05)

    def focused_name(self):
        return self.page.script(
            "const a = document.activeElement;"
            "return a ? (a.getAttribute('aria-label') || a.textContent) : null;")

    def open_and_start(self, variant):
        self.page.press(Keys.F4)
        self.wait_ax("Проверь себя")
        self.assertEqual(self.focused_name(), "Вариант")
        self.page.chord(Keys.CONTROL, "a")
        self.page.press(str(variant), Keys.ENTER)

    def picture_told(self):
        return self.page.script(
            "return document.querySelector('[aria-label=\"%s\"]')"
            ".getAttribute('aria-description')" % PICTURE)

    def test_variant_from_the_keyboard_heard_in_the_tree(self):
        view = self.page.canvas_pixels()
        self.open_and_start(7)
        role, _ = self.wait_ax("Проверь себя")
        self.assertEqual(role, "dialog")
        self.assertEqual(self.ax()["Вариант"][0], "spinbutton")
        self.wait_ax("Задание 1 из 10. Координаты точки по эпюру")
        # The task, the feedback and the score are live regions: told as
        # they change, wherever the focus is.
        live = self.page.script(
            "return Array.from(document.querySelectorAll('.kx-dialog [aria-live=polite]'))"
            ".map(e => e.textContent)")
        self.assertEqual(live, ["Задание 1 из 10. Координаты точки по эпюру", "", ""])
        role, told = self.wait_ax(PICTURE)
        self.assertIn(role, {"img", "image"})
        self.assertEqual(told, "Деления по 10 единиц. A₂: влево 3,5, вверх 10; "
                               "A₁: влево 3,5, вниз 8,5")
        for box in ("Ответ X", "Ответ Y", "Ответ Z"):
            self.assertEqual(self.ax()[box][0], "textbox")
        self.assertEqual(self.focused_name(), "Ответ X")
        # Right.
        self.page.press("35", Keys.TAB, "85", Keys.TAB, "100", Keys.ENTER)
        self.wait_ax("Верно")
        self.wait_ax("Верно: 1 из 1")
        # The third projection, from the keyboard: the marker one unit left
        # of where it starts, wrong.
        self.page.press(Keys.ENTER)
        self.wait_ax("Задание 2 из 10. Третья проекция")
        self.assertEqual(self.focused_name(), PICTURE)
        self.assertTrue(self.picture_told().endswith("Метка A₃: вправо 5, вверх 5"))
        self.page.press(Keys.LEFT)
        self.assertTrue(self.picture_told().endswith("Метка A₃: вправо 4,9, вверх 5"))
        self.page.chord(Keys.SHIFT, Keys.UP)
        self.assertTrue(self.picture_told().endswith("Метка A₃: вправо 4,9, вверх 6"))
        self.page.press(Keys.ENTER)
        self.wait_ax("Неверно. Ответ: A₃ (0; 70)")
        self.wait_ax("Верно: 1 из 2")
        self.assertIn("Ответ A₃: вправо 0, вверх 7", self.wait_ax(PICTURE)[1])
        # A bad text: the message, no verdict.
        self.page.press(Keys.ENTER, "сорок", Keys.ENTER)
        self.wait_ax("Введите целое число от 0 до 100")
        self.assertNotIn("Верно: 1 из 3", self.ax())
        # The rest: the reading tasks right, the third projections wrong.
        answers = {3: (40, 80, 50), 5: (90, 95, 45), 7: (55, 5, 80), 9: (65, 25, 0)}
        self.page.chord(Keys.CONTROL, "a")
        for task in range(3, 11):
            if task in answers:
                x, y, z = answers[task]
                self.page.press(str(x), Keys.TAB, str(y), Keys.TAB, str(z), Keys.ENTER)
            else:
                self.page.press(Keys.ENTER)
            if task < 10:
                self.page.press(Keys.ENTER)
        self.wait_ax("Итог: 5 из 10")
        self.assertEqual(self.focused_name(), "Копировать результат")
        granted = False
        with self.subTest("the clipboard"):
            self.page.cdp("Browser.grantPermissions", {
                "origin": self.page.url.rstrip("/"),
                "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
            granted = True
        self.page.press(Keys.ENTER)
        line = self.page.script(
            "const a = document.activeElement;"
            "return [a.getAttribute('aria-label'), a.value, a.selectionStart, a.selectionEnd]")
        self.assertEqual(line[0], "Результат")
        self.assertRegex(line[1], r"^Вариант 7: 5 из 10, 20\d\d-\d\d-\d\d \d\d:\d\d$")
        self.assertEqual((line[2], line[3]), (0, len(line[1])))
        if granted:
            copied = self.page.script(
                "return navigator.clipboard.readText().catch(e => 'refused: ' + e)")
            self.assertEqual(copied, line[1])
        # The main window's view: the same pixels.
        self.assertEqual(self.page.canvas_pixels(), view)

    def test_a_long_press_on_the_view_offers_it(self):
        x, y = self.page.centre("view")
        self.page.touch("touchStart", [(x, y)])
        time.sleep(0.9)
        self.page.touch("touchEnd", [(x, y)])
        picked = self.page.script(
            "const item = Array.from(document.querySelectorAll('.kx-menu [role=menuitem]'))"
            "  .find(i => i.textContent.startsWith('Проверь себя…'));"
            "if (item) item.click();"
            "return !!item")
        self.assertTrue(picked)
        self.assertEqual(self.wait_ax("Проверь себя")[0], "dialog")
        self.assertEqual(self.focused_name(), "Вариант")

    def test_a_low_page_shows_it_whole(self):
        """Where the page is too low for it, the dialog is scaled down whole,
        as the main window is, and lies wholly on the screen."""
        size = self.page.viewport()
        try:
            self.page.set_viewport(1000, 520)
            self.page.press(Keys.F4)
            self.wait_ax("Проверь себя")
            left, top, right, bottom, width, height, laid_out = self.page.script(
                "const w = document.querySelector('.kx-dialog');"
                "const r = w.getBoundingClientRect(), room = document.documentElement;"
                "return [r.left, r.top, r.right, r.bottom, room.clientWidth,"
                "        room.clientHeight, w.offsetHeight];")
            self.assertGreater(laid_out, height, "the dialog fits at 1:1: the test shows nothing")
            self.assertGreaterEqual(top, 0)
            self.assertLessEqual(bottom, height + 0.5)
            self.assertGreaterEqual(left, 0)
            self.assertLessEqual(right, width + 0.5)
        finally:
            self.page.set_viewport(*size)

    def test_variants_give_the_desktops_tasks(self):
        # The tasks are the program's own sums, the same WebAssembly in every
        # engine: one engine reads them all; the others, the keyboard's
        # series above.
        if self.page.engine.name != "chromium":
            self.skipTest("%s: the tasks are the program's, the same in every engine; "
                          "chromium reads every variant's" % self.page.engine.name)
        for variant, points in read_table().items():
            with self.subTest(variant=variant):
                if variant != next(iter(read_table())):
                    self.page.open()
                self.open_and_start(variant)
                told = []
                for task in range(1, 11):
                    self.wait_ax("Задание %d из 10" % task + (
                        ". Координаты точки по эпюру" if task % 2 else ". Третья проекция"))
                    told.append(point_told(self.picture_told()))
                    if task % 2:
                        self.page.press("0", Keys.TAB, "0", Keys.TAB, "0", Keys.ENTER)
                    else:
                        self.page.press(Keys.ENTER)
                    if task < 10:
                        self.page.press(Keys.ENTER)
                self.assertEqual(told, points)


if __name__ == "__main__":
    unittest.main()
