"""The épure's planes brought together in the page, in headless chromium:
the slider "Совмещение плоскостей" under the picture, its keys and its play
button take the drawing from the point in space, as the main view sees it,
to the flat épure and back; at 45° the SVG holds the projections' circles
where the model turned and seen from halfway puts them; the flat drawing's
names are in the accessibility tree.  Where the reader asks for less motion,
the button and Space go to the end at once, and the keys still step.

KORVEX_WEB_DIR is the site (build-web/, scripts/web.sh).
"""

import math
import os
import re
import time
import unittest

from selenium.webdriver.common.keys import Keys

from korvex_web import OnePageTest, require_site

SITE = os.environ.get("KORVEX_WEB_DIR", "")
FLAT = "A₁ (20; 40), A₂ (20; 60), A₃ (40; 60)"
NAMES = ["y₁", "y₃", "k₀", "Aₓ", "Az", "Ay₁", "Ay₃"]


def setUpModule():
    require_site(SITE)


class FoldPage:
    """What the tests of the épure's fold read and do on the page."""

    def fold(self):
        """(slider value, its text for screen readers, button caption,
        the picture's description)."""
        return tuple(self.page.script(
            "const w = document.querySelector('.kx-picture-window');"
            "const s = w.querySelector('.kx-picture-slider');"
            "return [Number(s.value), s.getAttribute('aria-valuetext'),"
            "  w.querySelector('.kx-picture-button').textContent,"
            "  w.querySelector('.kx-picture').getAttribute('aria-description')];"))

    def svg(self):
        return self.page.script("return document.querySelector('.kx-picture').innerHTML")

    def wait_for(self, value, timeout=10):
        deadline = time.monotonic() + timeout
        while self.fold()[0] != value or self.fold()[2] == "Пауза":
            self.assertLess(time.monotonic(), deadline, f"not at {value}: {self.fold()}")
            time.sleep(0.05)

    def open_epure(self):
        self.page.press(Keys.F3)
        slider = self.page.script(
            "const s = document.querySelector('.kx-picture-window .kx-picture-slider');"
            "return s && s.getAttribute('aria-label')")
        self.assertEqual(slider, "Совмещение плоскостей")


class Fold(FoldPage, OnePageTest):
    def test_keys_and_the_button_bring_the_planes_together_and_back(self):
        self.open_epure()
        self.assertEqual(self.fold(), (90, "90°", "Вернуть", FLAT))
        self.assertNotIn('class="a"', self.svg())
        # Home: the model in space, its planes and A there; no names.
        self.page.press(Keys.HOME)
        self.assertEqual(self.fold(), (0, "0°", "Совместить", "Совмещение 0°. " + FLAT))
        svg = self.svg()
        self.assertIn('<circle class="a"', svg)
        self.assertEqual(len(re.findall(r"<polygon ", svg)), 3)
        self.assertNotIn("data-name", svg)
        for key, value in ((Keys.RIGHT, 5), (Keys.RIGHT, 10), (Keys.LEFT, 5), (Keys.END, 90)):
            self.page.press(key)
            self.assertEqual(self.fold()[0], value)
        self.assertEqual(self.fold(), (90, "90°", "Вернуть", FLAT))
        # The button plays it back to 0 in about 2.5 s, Space on to 90.
        started = time.monotonic()
        self.page.script("document.querySelector('.kx-picture-button').click()")
        self.assertEqual(self.fold()[2], "Пауза")
        time.sleep(0.5)
        midway = self.fold()
        self.assertTrue(0 < midway[0] < 90, midway)
        self.assertEqual(midway[3], FLAT, "a description change while it plays")
        self.wait_for(0)
        self.assertGreater(time.monotonic() - started, 2.0)
        self.assertEqual(self.fold(), (0, "0°", "Совместить", "Совмещение 0°. " + FLAT))
        self.page.script("document.querySelector('.kx-picture').focus()")
        self.page.press(Keys.SPACE)
        self.wait_for(90)
        self.assertEqual(self.fold(), (90, "90°", "Вернуть", FLAT))
        self.assertNotIn('<circle class="a"', self.svg())

    def test_halfway_the_circles_stand_where_the_turned_model_puts_them(self):
        self.open_epure()
        self.page.view_at(30, 20, grid=True)
        for _ in range(9):
            self.page.press(Keys.LEFT)
        self.assertEqual(self.fold()[0], 45)
        self.assertTrue(self.fold()[3].startswith("Совмещение 45°. "))
        svg = self.svg()
        size = re.search(r'<svg [^>]*width="([\d.]+)" height="([\d.]+)"', svg)
        ox, oy = float(size[1]) / 2, float(size[2]) / 2
        circles = {m[0]: (float(m[1]) - ox, oy - float(m[2])) for m in re.findall(
            r'<circle class="(a[123]?)" cx="([-\d.]+)" cy="([-\d.]+)"', svg)}
        self.assertEqual(sorted(circles), ["a", "a1", "a2", "a3"])
        # The model at 45°: П₁ turned by -45° about x, П₃ by +45° about z,
        # seen from half the view's angles (15°, 10°).
        f = math.radians(45)
        x, y, z = 20, 40, 60
        model = {"a": (x, y, z), "a1": (x, y * math.cos(f), -y * math.sin(f)),
                 "a2": (x, 0, z), "a3": (-y * math.sin(f), y * math.cos(f), z)}

        def seen(p):
            u, v, w = -p[0], p[2], p[1]
            ay, ax = math.radians(10), math.radians(15)
            u, w = u * math.cos(ay) + w * math.sin(ay), -u * math.sin(ay) + w * math.cos(ay)
            return u, v * math.cos(ax) - w * math.sin(ax)

        want = {name: seen(p) for name, p in model.items()}
        scale = circles["a"][1] / want["a"][1]
        self.assertGreater(scale, 1.0)
        for name, (u, v) in want.items():
            self.assertAlmostEqual(circles[name][0], scale * u, delta=0.05, msg=name)
            self.assertAlmostEqual(circles[name][1], scale * v, delta=0.05, msg=name)
        # Turned in the main view, the halfway drawing follows.
        self.page.view_at(60, 20, grid=True)
        self.assertNotEqual(self.svg(), svg)
        self.page.press(Keys.END)

    def test_indices_lie_below_their_letters(self):
        # Aₓ, A_z, y₁, k₀...: each index's first glyph starts lower than the
        # letter before it, by at least a fifth of the letter's height.
        self.open_epure()
        tops = self.page.script(
            "return Array.from(document.querySelectorAll('.kx-picture svg text'))"
            "  .filter(t => t.querySelector('tspan') && t.getNumberOfChars() > 1)"
            "  .map(t => { const base = t.getExtentOfChar(0);"
            "    const index = t.getExtentOfChar(t.firstChild.textContent.length);"
            "    return [t.textContent, base.y, base.height, index.y]; })")
        self.assertGreaterEqual(len(tops), 5, tops)
        for text, top, height, index_top in tops:
            self.assertGreater(index_top, top + 0.2 * height, text)

    def test_the_flat_drawings_names_are_read(self):
        self.open_epure()
        with self.subTest("in the accessibility tree"):
            texts = [name for name, _ in self.page.ax_nodes("StaticText")]
            for name in NAMES:
                self.assertIn(name, texts)
        self.assertEqual(self.page.script(
            "return Array.from(document.querySelectorAll('.kx-picture svg [data-name]'))"
            "  .map(t => t.getAttribute('data-name'))"), NAMES)
        # In space there are none.
        self.page.press(Keys.HOME)
        self.assertEqual(self.page.script(
            "return document.querySelectorAll('.kx-picture svg [data-name]').length"), 0)
        with self.subTest("in the accessibility tree, in space"):
            texts = [name for name, _ in self.page.ax_nodes("StaticText")]
            self.assertNotIn("k₀", texts)
        self.page.press(Keys.END)


class ReducedMotion(FoldPage, OnePageTest):
    """The page in a browser asked for less motion (prefers-reduced-motion)."""

    PAGE = {"reduced_motion": True}

    def frames_to(self, value, start):
        """Runs start (a script) and counts the page's frames until the
        slider is at value and nothing plays; that count."""
        self.page.script(
            "const [value, start] = arguments;"
            "const w = document.querySelector('.kx-picture-window');"
            "const s = w.querySelector('.kx-picture-slider');"
            "const b = w.querySelector('.kx-picture-button');"
            "window.framesTo = null;"
            "let frames = 0;"
            "const count = () => {"
            "  ++frames;"
            "  if (Number(s.value) === value && b.textContent !== 'Пауза') framesTo = frames;"
            "  else if (frames < 1000) requestAnimationFrame(count);"
            "};"
            "new Function(start)();"
            "requestAnimationFrame(count);", value, start)
        deadline = time.monotonic() + 20
        while self.page.script("return window.framesTo") is None:
            self.assertLess(time.monotonic(), deadline, f"not at {value}: {self.fold()}")
            time.sleep(0.05)
        return self.page.script("return window.framesTo")

    def test_the_button_and_space_go_to_the_end_at_once(self):
        self.open_epure()
        self.assertEqual(self.fold(), (90, "90°", "Вернуть", FLAT))
        # Played over 2.5 s, it would take some 150 frames.
        self.assertLessEqual(self.frames_to(
            0, "document.querySelector('.kx-picture-button').click()"), 2)
        self.assertEqual(self.fold(), (0, "0°", "Совместить", "Совмещение 0°. " + FLAT))
        self.page.script("document.querySelector('.kx-picture').focus()")
        self.assertLessEqual(self.frames_to(
            90, "document.querySelector('.kx-picture').dispatchEvent(new KeyboardEvent("
                "'keydown', {key: ' ', bubbles: true}))"), 2)
        self.assertEqual(self.fold(), (90, "90°", "Вернуть", FLAT))
        # The keys step as before.
        for key, value in ((Keys.LEFT, 85), (Keys.LEFT, 80), (Keys.RIGHT, 85), (Keys.HOME, 0),
                           (Keys.RIGHT, 5)):
            self.page.press(key)
            self.assertEqual(self.fold()[0], value)
        self.page.press(Keys.END)


if __name__ == "__main__":
    unittest.main()
