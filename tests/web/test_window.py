"""The main window in the page, in headless chromium: its controls against
the table the desktop's tests use (place, size, caption, and name and role
as the browser's accessibility tree gives them), and the handlers' cases
through the page's own elements: typing, clamping, steps, Tab, Enter and
the results panel.

KORVEX_WEB_DIR is the site (build-web/, scripts/web.sh).

    python3 -m unittest -v test_window            (from tests/web)
"""

import base64
import csv
import os
import re
import sys
import unittest

from selenium.webdriver.common.keys import Keys

from korvex_web import OnePageTest, require_site

SITE = os.environ.get("KORVEX_WEB_DIR", "")
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "web"))
import texts  # noqa: E402

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                     "main_window_controls.tsv")
CAPTION = "Зорвата. Точка общего положения. 07.06.2004"
VIEW = "Вид: точка A и её проекции"

# The roles a screen reader names over AT-SPI, as the browser's tree names
# them.
AX_ROLES = {
    "image": {"image", "img"},
    "panel": {"group"},
    "label": {"StaticText"},
    "slider": {"slider"},
    "text": {"textbox"},
    "push button": {"button"},
    "check box": {"checkbox"},
    "spin button": {"spinbutton"},
}

# Finds a control's element by its accessible name, or a label by its
# caption; its place and size in its parent's element, the parent's name,
# and its text.
FIND = r"""
const [name, isLabel] = arguments;
const named = el => el.getAttribute('aria-label') ||
    (el.querySelector(':scope > input') || el).getAttribute('aria-label');
const all = Array.from(document.querySelectorAll('#korvex [data-kx]'));
const el = all.find(e => isLabel ? e.classList.contains('kx-label') && e.textContent === name
                                  : named(e) === name);
if (!el) return null;
const parent = el.parentElement.closest('[data-kx]');
const focus = el.querySelector(':scope > input') || el;
return {left: el.offsetLeft, top: el.offsetTop, width: el.offsetWidth, height: el.offsetHeight,
        parent: parent ? (parent.classList.contains('kx-form') ? 'Form1' : named(parent)) : null,
        text: (el.querySelector(':scope > span:last-child') || el).textContent.trim(),
        value: focus.value === undefined ? null : focus.value,
        shown: el.getClientRects().length > 0};
"""


# A track bar's channel as the page draws it, in any engine: a bevel line
# of #a8a8a8 across the bar at its 22nd and 25th rows, #d8d8d8 between
# (the handle covers a few columns of them).
BEVEL, CHANNEL, CHANNEL_ROWS = 0xA8, 0xD8, {21: "bevel", 22: "channel", 23: "channel", 24: "bevel"}


def rows_across(shot, left, top, width, height, grey, levels=8, share=0.8):
    """The rows (from the rectangle's top) of a screenshot (width, height,
    rgb) in which at least `share` of the rectangle's columns are this grey,
    each channel within `levels`."""
    shot_width, _, rgb = shot
    rows = []
    for y in range(height):
        start = ((top + y) * shot_width + left) * 3
        line = rgb[start:start + width * 3]
        alike = sum(all(abs(c - grey) <= levels for c in line[i:i + 3])
                    for i in range(0, len(line), 3))
        if alike >= share * width:
            rows.append(y)
    return rows


# Debian's Liberation Sans, whole: what the page's cut fonts came from.
WHOLE_FACES = {"normal": "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
               "bold": "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"}
# The sizes the page writes in: the form's 11 px, the dialogs' 13, the
# épure's 14 and its indices' 9.8, its caption's 15, the memo's 16, the
# boxes' 19.
SIZES = (9.8, 11, 13, 14, 15, 16, 19)

# Each text's width in the page's family and in the whole font's, at each
# size and weight: [family][weight][size][text].
MEASURE = r"""
const [faces, texts, sizes] = arguments;
return (async () => {
  for (const [weight, data] of Object.entries(faces)) {
    const bytes = Uint8Array.from(atob(data), c => c.charCodeAt(0));
    document.fonts.add(await new FontFace('Whole Liberation Sans', bytes, {weight}).load());
  }
  await document.fonts.load('11px "Korvex Sans"');
  await document.fonts.load('bold 11px "Korvex Sans"');
  const box = document.createElement('div');
  box.style.cssText = 'position:absolute;left:-20000px;top:0;white-space:pre;';
  document.body.appendChild(box);
  const spans = {};
  for (const family of ['Korvex Sans', 'Whole Liberation Sans']) {
    spans[family] = {};
    for (const weight of Object.keys(faces)) {
      spans[family][weight] = sizes.map(size => texts.map(text => {
        const s = document.createElement('span');
        s.style.font = weight + ' ' + size + 'px "' + family + '"';
        s.textContent = text;
        box.appendChild(s);
        box.appendChild(document.createElement('br'));
        return s;
      }));
    }
  }
  const widths = {};
  for (const family of Object.keys(spans)) {
    widths[family] = {};
    for (const weight of Object.keys(spans[family]))
      widths[family][weight] = spans[family][weight].map(
        row => row.map(s => s.getBoundingClientRect().width));
  }
  box.remove();
  return widths;
})();
"""


def read_table():
    with open(TABLE, encoding="utf-8") as f:
        rows = [line for line in f if not line.startswith("#")]
    fields = ["control", "parent", "left", "top", "width", "height", "name", "role", "caption"]
    return [dict(zip(fields, row)) for row in csv.reader(rows, delimiter="\t")]


def setUpModule():
    require_site(SITE)


class Window(OnePageTest):
    def find(self, name, label=False):
        found = self.page.script(FIND, name, label)
        self.assertIsNotNone(found, name)
        return found

    def value(self, name):
        return self.find(name)["value"]

    def focused_name(self):
        return self.page.script(
            "const a = document.activeElement;"
            "return a ? (a.getAttribute('aria-label') || a.textContent) : null;")

    def type_into(self, name, text):
        """Focuses a box and replaces its text at once, as a paste over a
        selection does (typed a key at a time, the handlers would rewrite
        the box after each key, as on the desktop)."""
        self.page.script(
            "const [n] = arguments;"
            "Array.from(document.querySelectorAll('#korvex [aria-label]'))"
            "  .find(x => x.getAttribute('aria-label') === n).focus();", name)
        self.page.set_state(**{name: text})

    def description(self):
        return self.page.script(
            "return document.querySelector('.kx-glpanel').getAttribute('aria-description')")

    def test_controls_as_in_the_table(self):
        self.assertEqual(self.page.script("return document.title"), CAPTION)
        self.assertEqual(self.page.script("return document.documentElement.lang"), "ru")
        form = self.page.script(
            "const f = document.querySelector('.kx-form');"
            "return [f.offsetWidth, f.offsetHeight]")
        self.assertEqual(form, [804, 519])
        self.page.click_named("OK")  # the results panel, to see its place
        rows = read_table()
        names = {r["control"]: r["name"] for r in rows}
        names["Form1"] = "Form1"
        ax = None
        with self.subTest("names and roles in the accessibility tree"):
            tree = self.page.ax_tree()
            ax = {}
            for node in tree:
                if node.get("ignored"):
                    continue
                name = node.get("name", {}).get("value", "")
                ax.setdefault(name, set()).add(node.get("role", {}).get("value"))
        for row in rows:
            with self.subTest(control=row["control"]):
                label = row["role"] == "label"
                got = self.find(row["caption"] if label else row["name"], label)
                self.assertEqual(got["parent"], names[row["parent"]])
                self.assertEqual((got["left"], got["top"]), (int(row["left"]), int(row["top"])))
                if row["width"] == "text":
                    self.assertGreater(got["width"], 0)
                    self.assertGreater(got["height"], 0)
                else:
                    self.assertEqual((got["width"], got["height"]),
                                     (int(row["width"]), int(row["height"])))
                if row["caption"] != "-":
                    self.assertEqual(got["text"], row["caption"])
                if ax is not None:  # else skipped above, saying why
                    self.assertTrue(ax.get(row["name"], set()) & AX_ROLES[row["role"]],
                                    "%s: %s" % (row["name"], ax.get(row["name"])))

    def test_start_values_hints_and_focus(self):
        self.assertEqual([self.value(n) for n in ("Угол X", "Угол Y", "Угол X, градусы",
                                                  "Угол Y, градусы", "X", "Y", "Z")],
                         ["30", "20", "30", "20", "20", "40", "60"])
        self.assertFalse(self.find("Результаты")["shown"])
        self.assertEqual(self.focused_name(), "Угол X")
        hints = self.page.script(
            "return Array.from(document.querySelectorAll('#korvex [title]'))"
            ".map(e => e.title)")
        self.assertEqual(sorted(hints), sorted([
            "Использование OpenGL в курсе начертательной геометрии",
            "Разработка: команда проекта korvex. Связь: korvex@example.org"]))
        self.assertIn("X 30°, Y 20°", self.description())
        self.assertIn("Сетка показана", self.description())

    def test_typed_angles_move_the_bars_and_the_view(self):
        # The browser's language is Russian: a comma separates the decimals,
        # as under the desktop's Russian regional settings ("12,5" reads as
        # 12.5, which the bar takes as 12, and its handler turns the view to).
        cases = [("45", "45"), ("360", "360"), ("400", "0"), ("-5", "0"), (" 1e2 ", "100"),
                 ("12,5", "12"), ("12.5", "0"), ("abc", "0"), ("", "0"), ("7", "7")]
        for text, bar in cases:
            with self.subTest(text=text):
                self.type_into("Угол X, градусы", text)
                self.assertEqual(self.value("Угол X"), bar)
                self.assertIn("X %s°" % bar, self.description())

    def test_bar_keys_write_the_box(self):
        self.page.press(Keys.RIGHT, Keys.RIGHT)
        self.assertEqual(self.value("Угол X"), "32")
        self.assertEqual(self.value("Угол X, градусы"), "32")
        self.page.press(Keys.END)
        self.assertEqual(self.value("Угол X, градусы"), "360")

    def test_spin_steps_and_clamping(self):
        self.type_into("X", "")
        self.page.press(Keys.UP)  # an empty box reads as 0, then one step
        self.assertEqual(self.value("X"), "20")
        self.page.press(Keys.UP, Keys.UP, Keys.UP, Keys.UP, Keys.UP)
        self.assertEqual(self.value("X"), "100")
        self.type_into("Y", "150")
        self.assertEqual(self.value("Y"), "100")
        self.assertIn("Y 100", self.description())
        self.type_into("Z", "abc")
        # Left for the box before it: Tab from Z, the last control, leaves
        # the page for the browser's own controls, which in a browser with
        # a window keep the keyboard from then on.
        self.page.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.value("Z"), "0")
        self.page.click_named("X", dx=24, dy=-7)  # its up button
        self.assertEqual(self.value("X"), "100")
        self.page.click_named("X", dx=24, dy=8)  # its down button
        self.assertEqual(self.value("X"), "80")

    def test_tab_order_enter_and_the_results_panel(self):
        order = ["Угол Y", "Угол X, градусы", "Угол Y, градусы", "OK", "Сетка", "X", "Y", "Z"]
        seen = []
        for _ in order:
            self.page.press(Keys.TAB)
            seen.append(self.focused_name())
        self.assertEqual(seen, order)
        # Enter in a box clicks OK: the results and their memo appear.
        self.page.press(Keys.ENTER)
        self.assertTrue(self.find("Результаты")["shown"])
        self.assertIn("Point(xn, yn, zn );//  A", self.value("Результаты работы"))
        self.page.press(Keys.TAB)
        self.assertEqual(self.focused_name(), "Результаты работы")

    def test_track_bars_draw_their_channel(self):
        # Not only a handle over the tick line: the channel across the bar.
        shot = self.page.screenshot()
        for name in ("Угол X", "Угол Y"):
            with self.subTest(bar=name):
                left, top, width, height = self.page.script(
                    "const r = Array.from(document.querySelectorAll('#korvex [aria-label]'))"
                    "  .find(e => e.getAttribute('aria-label') === arguments[0])"
                    "  .getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height].map(Math.round)", name)
                drawn = {y: "bevel" for y in rows_across(shot, left, top, width, height, BEVEL)}
                drawn.update({y: "channel" for y in rows_across(shot, left, top, width, height,
                                                                CHANNEL)})
                self.assertEqual(drawn, CHANNEL_ROWS)

    def test_texts_as_wide_as_in_the_whole_font(self):
        # Every text of the sources, measured in the page's cut fonts and in
        # the whole Liberation Sans the desktop writes in: the same width
        # at every size the page uses, regular and bold (the advances and
        # the kerning kept).
        shown = sorted(t for t in texts.collect() if t.strip())
        faces = {}
        for weight, path in WHOLE_FACES.items():
            with open(path, "rb") as f:
                faces[weight] = base64.b64encode(f.read()).decode("ascii")
        widths = self.page.script(MEASURE, faces, shown, list(SIZES))
        cut, whole = widths["Korvex Sans"], widths["Whole Liberation Sans"]
        for weight in faces:
            for i, size in enumerate(SIZES):
                with self.subTest(weight=weight, size=size):
                    differ = [(t, a, b) for t, a, b in zip(shown, cut[weight][i],
                                                          whole[weight][i]) if a != b]
                    self.assertEqual(differ[:10], [], "%d of %d texts differ"
                                     % (len(differ), len(shown)))
                    # Measured, not empty: the texts take their room.
                    self.assertGreater(sum(cut[weight][i]), len(shown) * size)

    def test_the_shown_texts_have_glyphs(self):
        # What the window shows, read from the page (the results panel and
        # the épure open too), written in the page's cut fonts only.
        from fontTools.ttLib import TTFont
        self.page.click_named("OK")
        self.page.press(Keys.F3)
        shown = self.page.script(
            "const out = [];"
            "const walk = document.createTreeWalker(document.getElementById('korvex'),"
            "  NodeFilter.SHOW_TEXT);"
            "while (walk.nextNode()) out.push(walk.currentNode.textContent);"
            "for (const e of document.querySelectorAll('#korvex input, #korvex textarea'))"
            "  out.push(e.value);"
            "return out.join('');")
        self.assertIn("Вернуть", shown)
        self.assertIn("₁", shown)
        css = self.page.script("return document.querySelector('link[rel=stylesheet]')"
                               ".getAttribute('href')")
        with open(os.path.join(SITE, css), encoding="utf-8") as f:
            faces = re.findall(r"url\('([^']+\.woff2)'\)", f.read())
        self.assertEqual(len(faces), 2)
        for face in faces:
            cmap = TTFont(os.path.join(SITE, face)).getBestCmap()
            with self.subTest(face=face):
                self.assertEqual(sorted({c for c in shown if ord(c) >= 0x20 and
                                         ord(c) not in cmap}), [])

    def test_the_grid_box(self):
        self.page.click_named("Сетка")
        self.assertIn("Сетка скрыта", self.description())
        self.page.press(" ")
        self.assertIn("Сетка показана", self.description())


if __name__ == "__main__":
    unittest.main()
