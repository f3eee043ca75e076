"""The view in the hand in the page, in headless chromium: a drag with the
mouse and one with a finger turn it through the angle bars, half a degree a
pixel; a long press and a right click open its menu, whose items save the
frame as a PNG file equal to the frame and copy it; F3 opens the épure, a
picture beside the window that follows the point and is saved as SVG with
the three projections where the layout puts them.

KORVEX_WEB_DIR is the site (build-web/, scripts/web.sh).
"""

import os
import re
import shutil
import tempfile
import time
import unittest

from selenium.webdriver.common.keys import Keys

from korvex_web import OnePageTest, decode_png, differing_share, require_site

SITE = os.environ.get("KORVEX_WEB_DIR", "")


def setUpModule():
    require_site(SITE)


class Hand(OnePageTest):
    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.mkdtemp(prefix="korvex-downloads-")
        cls.PAGE = {"downloads": cls.downloads}
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def setUp(self):
        super().setUp()
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))

    def angles(self):
        return self.page.script(
            "return ['Угол X', 'Угол Y'].map(n => +document.querySelector("
            "'[aria-label=\"' + n + '\"]').value)")

    def menu_items(self):
        return self.page.script(
            "return Array.from(document.querySelectorAll('.kx-menu [role=menuitem]'))"
            ".map(e => e.firstChild.textContent)")

    def pick(self, caption):
        self.page.script(
            "Array.from(document.querySelectorAll('.kx-menu [role=menuitem]'))"
            ".find(e => e.firstChild.textContent === arguments[0]).click()", caption)

    def downloaded(self, name, timeout=10):
        self.page.require("downloads")
        path = os.path.join(self.downloads, name)
        deadline = time.monotonic() + timeout
        last = -1
        # Done: there, not empty, no partial file beside it (Firefox makes
        # the file first and fills it after), and the same size twice.
        while time.monotonic() < deadline:
            size = os.path.getsize(path) if os.path.isfile(path) else -1
            partial = any(n.endswith(".part") for n in os.listdir(self.downloads))
            if size > 0 and size == last and not partial:
                break
            last = size
            time.sleep(0.1)
        self.assertTrue(os.path.isfile(path), os.listdir(self.downloads))
        with open(path, "rb") as f:
            return f.read()

    def test_a_mouse_drag_turns_the_view(self):
        # 60 px across and 40 down: Y 20 + 30, X 30 + 20.
        self.page.drag("view", [(30, 0), (60, 40)])
        self.assertEqual(self.angles(), [50, 50])
        self.assertIn("X 50°, Y 50°",
                      self.page.script("return document.querySelector('.kx-glpanel')"
                                       ".getAttribute('aria-description')"))

    def test_a_finger_drag_turns_the_view_and_not_the_page(self):
        x, y = self.page.centre("view")
        before = self.page.script("return [window.scrollX, window.scrollY]")
        self.page.swipe((x, y), (x - 40, y - 20), steps=4)
        self.assertEqual(self.angles(), [20, 0])
        self.assertEqual(self.page.script("return [window.scrollX, window.scrollY]"), before)

    def touches(self, events):
        """Touch events with the times they happened at, whenever they
        reach the browser: (kind, [(x, y)], when it happened in seconds from
        now, seconds to wait before sending it)."""
        start = time.time()
        for kind, points, at, wait in events:
            time.sleep(wait)
            self.page.touch(kind, points, start + at)

    def test_a_finger_is_judged_by_the_times_its_events_happened_at(self):
        # On the view and on the épure's picture; the events carry their own
        # times (the DevTools protocol's), so that the load of the machine
        # running the test cannot change what they mean.
        x, y = self.page.centre("view")
        # A drag whose moves, made 50 ms apart from the touch, reach the
        # page 0.8 s after it, as a busy machine delivers them: the view
        # turns (X 30 - 10, Y 20 - 20), and no menu is left open.
        self.touches([("touchStart", [(x, y)], 0, 0)] +
                     [("touchMove", [(x - 10 * i, y - 5 * i)], 0.05 * i, 0.8 if i == 1 else 0)
                      for i in range(1, 5)] +
                     [("touchEnd", [], 0.3, 0)])
        self.assertEqual(self.angles(), [20, 0])
        self.assertEqual(self.menu_items(), [])
        # A finger held still past the long press's time, its lift told at
        # once: the menu, the view as it was.
        self.touches([("touchStart", [(x, y)], 0, 0), ("touchEnd", [(x, y)], 0.8, 0.8)])
        self.assertEqual(self.menu_items()[:2], ["Копировать изображение", "Сохранить изображение…"])
        self.assertEqual(self.angles(), [20, 0])
        self.page.press(Keys.ESCAPE)
        # A finger held still whose touch and lift both reach the page late,
        # the lift before the timer has run out: judged by the lift's time,
        # the menu.
        self.touches([("touchStart", [(x, y)], -0.9, 0), ("touchEnd", [(x, y)], 0, 0)])
        self.assertEqual(self.menu_items()[:2], ["Копировать изображение", "Сохранить изображение…"])
        self.assertEqual(self.angles(), [20, 0])
        self.page.press(Keys.ESCAPE)
        # The épure's picture: a finger moved at once, its moves late, opens
        # no menu; one held still opens the picture's.
        self.page.press(Keys.F3)
        x, y = self.page.script(
            "const r = document.querySelector('.kx-picture').getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2]")
        self.touches([("touchStart", [(x, y)], 0, 0),
                      ("touchMove", [(x + 20, y)], 0.05, 0.8), ("touchEnd", [], 0.1, 0)])
        self.assertEqual(self.menu_items(), [])
        self.touches([("touchStart", [(x, y)], 0, 0), ("touchEnd", [(x, y)], 0.8, 0.8)])
        self.assertIn("Сохранить как SVG", self.menu_items())
        self.page.press(Keys.ESCAPE)

    def test_the_menu_saves_the_frame_and_a_long_press_opens_it(self):
        self.page.click("view", button="right")
        self.assertEqual(self.menu_items()[:2], ["Копировать изображение", "Сохранить изображение…"])
        frame = self.page.canvas_pixels()
        self.pick("Сохранить изображение…")
        saved = decode_png(self.downloaded("korvex.png"))
        self.assertEqual(saved[:2], frame[:2])
        self.assertEqual(differing_share(saved[2], frame[2], 0), 0.0)
        self.assertEqual(self.menu_items(), [])
        # A finger held still on the view opens the same menu, and the view
        # does not turn.
        x, y = self.page.centre("view")
        self.page.touch("touchStart", [(x, y)])
        time.sleep(0.9)
        self.page.touch("touchEnd", [(x, y)])
        self.assertEqual(self.menu_items()[:2], ["Копировать изображение", "Сохранить изображение…"])
        self.assertEqual(self.angles(), [30, 20])
        self.page.press(Keys.ESCAPE)
        self.assertEqual(self.menu_items(), [])

    def test_the_epure_follows_the_point_and_is_saved_as_svg(self):
        self.page.press(Keys.F3)
        window = self.page.script(
            "const w = document.querySelector('.kx-picture-window');"
            "return w && !w.hidden ? w.getAttribute('aria-label') : null")
        self.assertEqual(window, "Эпюр точки A")
        description = ("return document.querySelector('.kx-picture')"
                       ".getAttribute('aria-description')")
        self.assertEqual(self.page.script(description), "A₁ (20; 40), A₂ (20; 60), A₃ (40; 60)")
        self.page.set_state(X="100")
        self.assertEqual(self.page.script(description), "A₁ (100; 40), A₂ (100; 60), A₃ (40; 60)")
        # Its menu, by the menu key on the picture, saves the SVG.
        self.page.chord(Keys.SHIFT, Keys.F10)
        self.pick("Сохранить как SVG")
        svg = self.downloaded("epure.svg").decode("utf-8")
        circles = {m[0]: (float(m[1]), float(m[2])) for m in re.findall(
            r'<circle class="(a[123])" cx="([-\d.]+)" cy="([-\d.]+)"', svg)}
        self.assertEqual(sorted(circles), ["a1", "a2", "a3"])
        # A₂ and A₁ on one vertical linking line, A₂ and A₃ on one
        # horizontal, A₁ below A₂, A₃ right of it.
        self.assertAlmostEqual(circles["a1"][0], circles["a2"][0], places=1)
        self.assertAlmostEqual(circles["a2"][1], circles["a3"][1], places=1)
        self.assertGreater(circles["a1"][1], circles["a2"][1])
        self.assertGreater(circles["a3"][0], circles["a2"][0])


if __name__ == "__main__":
    unittest.main()
