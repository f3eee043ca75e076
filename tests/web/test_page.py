"""The page in a browser: its frames against the desktop's, its
messages when WebGL, its program's files or a web server are missing, and
its start: the decimal separator from whatever languages the browser gives,
and a start that fails told in the page's line; and the view through a lost
WebGL context.  In the engine KORVEX_WEB_ENGINE names (korvex_web.py).

KORVEX_WEB_DIR is the site (build-web/, scripts/web.sh), SCENE_FRAME the
desktop's off-screen frame (tests/tools/scene_frame.cpp; needs DISPLAY).
With KORVEX_WEB_SHOTS set to a folder, the frames compared are kept there
as PNG files.

    python3 -m unittest -v test_page            (from tests/web)
"""

import json
import math
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from selenium.webdriver.common.keys import Keys

from korvex_web import (Page, SharedBrowserTest, densest_square, differing, differing_share, encode_png, read_ppm,
                        require_site, shared_page)

SITE = os.environ.get("KORVEX_WEB_DIR", "")
SCENE_FRAME = os.environ.get("SCENE_FRAME", "")
SHOTS = os.environ.get("KORVEX_WEB_SHOTS", "")
WIDTH, HEIGHT = 480, 519
NO_CONTEXT = "Open GL Context Create Failed"
SERVE = "bash scripts/web.sh --serve"
# A pixel differs when one of its channels is more than this many levels
# off; no more than this share of the frame may differ.  And the pixels that
# differ are single ones at the edges, never a patch: no more than PATCH of
# any SQUARE x SQUARE pixels.  (A frame that draws the wide lines one pixel
# wide differs in under 1% of its pixels, but in 13 to 16 of some 4 x 4;
# the page's frames, in at most 4.)
LEVELS, SHARE, SQUARE, PATCH = 24, 0.03, 4, 8


def setUpModule():
    require_site(SITE)


def desktop_frame(work, rot_x, rot_y, grid):
    path = os.path.join(work, "desktop.ppm")
    subprocess.run([SCENE_FRAME, str(WIDTH), str(HEIGHT), str(rot_x), str(rot_y), path,
                    "1" if grid else "0"], check=True)
    return read_ppm(path)


class Frames(SharedBrowserTest):
    """The page's frame against the desktop's, drawn off screen by the
    desktop's OpenGL at the canvas's size."""

    def setUp(self):
        if not SCENE_FRAME:
            self.skipTest("SCENE_FRAME is not set")
        super().setUp()
        self.work = tempfile.mkdtemp(prefix="korvex-web-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)

    def compare(self, name, page_frame, rot_x, rot_y, grid):
        want = desktop_frame(self.work, rot_x, rot_y, grid)
        self.assertEqual(page_frame[:2], want[:2], "canvas size")
        mask = differing(page_frame[2], want[2], LEVELS)
        share = sum(mask) / len(mask)
        patch = densest_square(mask, WIDTH, SQUARE)
        print("%s: %.3f%% of the pixels differ by more than %d levels, at most %d of any %d x %d"
              % (name, 100 * share, LEVELS, patch, SQUARE, SQUARE))
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            encode_png(os.path.join(SHOTS, name + "-page.png"), *page_frame)
            encode_png(os.path.join(SHOTS, name + "-desktop.png"), *want)
        self.assertLessEqual(share, SHARE, name)
        self.assertLessEqual(patch, PATCH, name)

    def test_frames_as_on_the_desktop(self):
        page = self.page
        self.assertEqual(page.open(), "ready")
        # The frame the window draws by itself: the start-up state.
        self.compare("start-up", page.canvas_pixels(), 30, 20, True)
        # Then turned through its angle boxes, the grid through its box.
        for rot_x, rot_y, grid in [(0, 0, True), (0, 0, False), (90, 270, False),
                                   (30, 20, True)]:
            name = "%d-%d-%s" % (rot_x, rot_y, "grid" if grid else "no-grid")
            with self.subTest(name):
                page.view_at(rot_x, rot_y, grid)
                self.compare(name, page.canvas_pixels(), rot_x, rot_y, grid)


class Failures(SharedBrowserTest):
    """What the page says when it cannot run, and that it says it once."""

    def test_no_webgl(self):
        # The desktop's message in a box of the page; the window's controls
        # go on working behind it.
        with Page(SITE, webgl=False) as page:
            self.assertEqual(page.open(), "ready")
            self.assertEqual(page.text("page-message"), "")
            self.assertEqual(page.role_texts("alertdialog"), ["Зорвата. v2", NO_CONTEXT, "OK"])
            # With no view to set them up, the bars stand where a new bar
            # does, at 0, as on the desktop.
            self.assertEqual(page.script(
                "return Array.from(document.querySelectorAll('.kx-trackbar')).map(b => b.value)"),
                ["0", "0"])
            page.set_state(**{"Угол X, градусы": "45"})
            self.assertEqual(page.script(
                "return document.querySelector('[aria-label=\"Угол X\"]').value"), "45")
            page.press(Keys.ENTER)  # the box's OK
            self.assertEqual(page.role_texts("alertdialog"), [])

    def assert_load_message(self, page, *words):
        self.assertEqual(page.state(), "failed")
        text = page.text("page-message")
        self.assertNotIn("\n", text)
        self.assertIn(SERVE, text)
        self.assertRegex(text, "[А-Яа-я]")
        for word in words:
            self.assertIn(word, text)
        self.assertFalse(page.shown("view"))
        self.assertEqual(page.role_texts("alert"), [text])

    def test_program_files_that_cannot_be_loaded(self):
        def remove(path):
            os.remove(path)

        def damage(path):
            with open(path, "r+b") as f:
                f.write(b"not a module")

        for ext, spoil in [("wasm", remove), ("js", remove), ("wasm", damage)]:
            with self.subTest(ext=ext, how=spoil.__name__):
                site = tempfile.mkdtemp(prefix="korvex-site-")
                self.addCleanup(shutil.rmtree, site, ignore_errors=True)
                shutil.copytree(SITE, site, dirs_exist_ok=True)
                wasm = [f for f in os.listdir(site) if f.endswith(".wasm")][0]
                for f in os.listdir(site):
                    if f.endswith("." + ext):
                        spoil(os.path.join(site, f))
                self.page.serve(site)
                self.assertEqual(self.page.open(), "failed")
                self.assert_load_message(self.page, wasm)

    def test_opened_from_a_folder(self):
        page = self.page
        path = os.path.abspath(os.path.join(SITE, "index.html"))
        self.assertEqual(page.open("file://" + path), "failed")
        self.assert_load_message(page, "file://")


# What the page throws or logs as an error, from before its own scripts
# run: window.kxErrors.
COLLECT_ERRORS = """
window.kxErrors = [];
(function () {
  var error = console.error;
  console.error = function () {
    kxErrors.push(Array.prototype.map.call(arguments, String).join(' '));
    return error.apply(console, arguments);
  };
  window.onerror = function (message) { kxErrors.push('uncaught: ' + message); };
  window.addEventListener('unhandledrejection', function (e) {
    kxErrors.push('unhandled rejection: ' + e.reason);
  });
})();
"""

# The view's context and its WEBGL_lose_context (false where the browser
# has none); the context's events as they come, in kxContext.events, and
# the calls that draw or read pixels made while it is lost, in
# kxContext.whileLost (how many of each).
WATCH_CONTEXT = """
const canvas = document.getElementById('view');
const gl = canvas.getContext('webgl');
const lose = gl && gl.getExtension('WEBGL_lose_context');
if (!lose) return false;
window.kxContext = {lose: lose, events: [], whileLost: {}};
for (const kind of ['webglcontextlost', 'webglcontextrestored'])
  canvas.addEventListener(kind, () => kxContext.events.push(kind));
for (const name of ['clear', 'drawArrays', 'drawElements', 'readPixels']) {
  const call = gl[name];
  gl[name] = function () {
    if (gl.isContextLost()) kxContext.whileLost[name] = (kxContext.whileLost[name] || 0) + 1;
    return call.apply(gl, arguments);
  };
}
return true;
"""

# The view's menu opened by its key (Shift+F10) and closed again: each
# item's caption and whether it can be picked.
VIEW_MENU = """
const form = document.querySelector('#korvex > .kx-form');
form.dispatchEvent(new KeyboardEvent('keydown', {key: 'F10', shiftKey: true, bubbles: true}));
const menu = document.querySelector('.kx-menu');
const items = Array.from(menu.querySelectorAll('[role=menuitem]'))
  .map(e => [e.firstChild.textContent, e.getAttribute('aria-disabled') !== 'true']);
menu.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}));
return items;
"""
COPY_ITEM, SAVE_ITEM = "Копировать изображение", "Сохранить изображение…"


class Context(SharedBrowserTest):
    """The view through a lost WebGL context (a tablet's browser takes it
    from a page in the background): nothing drawn and nothing thrown while
    it is lost, and, once it is given back, the frames as before."""

    def wait_for_event(self, page, kind, timeout=10):
        deadline = time.monotonic() + timeout
        while kind not in page.script("return kxContext.events"):
            if time.monotonic() > deadline:
                self.fail("no %s within %d s" % (kind, timeout))
            time.sleep(0.05)

    def assert_same_frame(self, frame, want, name):
        # The same scene drawn again by the same browser: the same pixels.
        self.assertEqual(frame[:2], want[:2], name)
        self.assertEqual(differing_share(frame[2], want[2], 0), 0.0, name)

    def test_lost_and_restored(self):
        page = self.page
        page.set_head_script(COLLECT_ERRORS)
        self.assertEqual(page.open(), "ready")
        start = page.canvas_pixels()
        page.view_at(0, 0)
        turned = page.canvas_pixels()
        self.assertNotEqual(turned[2], turned[2][:3] * (len(turned[2]) // 3), "blank")
        page.view_at(30, 20)
        if not page.script(WATCH_CONTEXT):
            self.skipTest("the browser has no WEBGL_lose_context")

        page.script("kxErrors.length = 0; kxContext.lose.loseContext();")
        self.wait_for_event(page, "webglcontextlost")
        # Lost: the view is turned all the same, and its menu offers no
        # picture of it.
        page.view_at(0, 0)
        self.assertEqual(page.script(VIEW_MENU)[:2], [[COPY_ITEM, False], [SAVE_ITEM, False]])
        self.assertEqual(page.script("return kxContext.whileLost"), {})
        self.assertEqual(page.script("return kxErrors"), [])

        page.script("kxContext.lose.restoreContext();")
        self.wait_for_event(page, "webglcontextrestored")
        # Given back: the frame at the angles set while it was lost,
        # drawn at once; turned back, the start-up frame.
        self.assert_same_frame(page.canvas_pixels(), turned, "restored at 0/0")
        page.view_at(30, 20)
        self.assert_same_frame(page.canvas_pixels(), start, "turned back to 30/20")
        self.assertEqual(page.script(VIEW_MENU)[:2], [[COPY_ITEM, True], [SAVE_ITEM, True]])
        self.assertEqual(page.script("return kxErrors"), [])


def languages(tags):
    """A script giving the browser's languages as tags (navigator.languages,
    and navigator.language the first of them)."""
    return ("Object.defineProperty(Navigator.prototype, 'languages', {get: () => %s});"
            "Object.defineProperty(Navigator.prototype, 'language', {get: () => %s});"
            % (json.dumps(tags), json.dumps(tags[0] if tags else "")))


# What the page writes to the console's errors, kept in window.consoleErrors.
CONSOLE_ERRORS = ("window.consoleErrors = [];"
                  "const consoleError = console.error;"
                  "console.error = function (...args) {"
                  "  consoleErrors.push(args.map(String).join(' '));"
                  "  return consoleError.apply(this, args);"
                  "};")


class Start(SharedBrowserTest):
    """The page's start: the window up whatever languages the browser gives,
    and a start that ends before the window is up said in the page's line."""

    def test_any_languages_give_a_decimal_separator(self):
        # WebKit started in the C locale gives ["C"], which is no language
        # tag; such a tag is passed over, and with no tag left (or none
        # given) the separator is the point; so it is where the number
        # formatter throws (as a privacy add-on may leave it).  The
        # browser's number formats are not asked before the window is up
        # (their first use loads the language's data), but when a number
        # is first read.
        broken = "Intl.NumberFormat = function () { throw new TypeError('no formatter here'); };"
        cases = [(["C"], "", "."), ([], "", "."), (["ru-RU", "ru"], "", ","),
                 (["C", "ru"], "", ","), (["en-US"], "", "."), (["ru-RU", "ru"], broken, ".")]
        count = ("window.formats = 0;"
                 "const Format = Intl.NumberFormat;"
                 "Intl.NumberFormat = function () { ++formats; return Format.apply(this, arguments); };")
        page = self.page
        for tags, script, separator in cases:
            with self.subTest(languages=tags, formatter="throws" if script else "the browser's"):
                page.set_head_script(languages(tags) + script + count)
                self.assertEqual(page.open(), "ready")
                self.assertEqual(page.text("page-message"), "")
                self.assertTrue(page.shown("view"), "no window")
                self.assertEqual(page.script("return formats"), 0)
                other = "," if separator == "." else "."
                for text, bar in (("12" + separator + "5", "12"), ("12" + other + "5", "0")):
                    page.set_state(**{"Угол X, градусы": text})
                    self.assertEqual(page.script(
                        "return document.querySelector('[aria-label=\"Угол X\"]').value"), bar,
                        text)
                self.assertEqual(page.script("return formats"), 1 if tags != ["C"] and tags
                                 else 0)

    def test_a_browser_started_in_the_c_locale(self):
        # WebKit takes its languages from the locale it is started in: in
        # C.UTF-8, ["C"].
        page = Page(SITE, locale="C.UTF-8")
        page.require("locale-languages")
        with page:
            self.assertEqual(page.script("return navigator.languages"), ["C"])
            self.assertEqual(page.open(), "ready")
            self.assertTrue(page.shown("view"), "no window")
            page.set_state(**{"Угол X, градусы": "12.5"})
            self.assertEqual(page.script(
                "return document.querySelector('[aria-label=\"Угол X\"]').value"), "12")

    def test_a_start_that_fails_says_so(self):
        # An add-on that breaks what the page measures its window's texts
        # with: the start ends before the window is up.
        broken = ("Element.prototype.getBoundingClientRect = function () {"
                  "  throw new TypeError('no layout here'); };")
        page = self.page
        page.set_head_script(CONSOLE_ERRORS + broken)
        self.assertEqual(page.open(), "failed")
        text = page.text("page-message")
        self.assertTrue(text.startswith("Программа не запустилась: "), text)
        self.assertIn("no layout here", text)
        self.assertNotIn("\n", text)
        self.assertEqual(page.role_texts("alert"), [text])
        self.assertFalse(page.shown("view"))
        self.assertFalse(page.shown("korvex"))
        errors = page.script("return consoleErrors")
        self.assertTrue(any("no layout here" in e for e in errors), errors)


class Harness(SharedBrowserTest):
    """What the tests are given works on the real page: the page's files,
    the screenshot against the canvas, and input reaching the document."""

    def test_page_and_its_files(self):
        files = os.listdir(SITE)
        with open(os.path.join(SITE, "index.html"), encoding="utf-8") as f:
            html = f.read()
        for ext in ("js", "wasm", "svg"):
            names = [n for n in files if re.fullmatch(r"korvex\.[0-9a-f]{12}\." + ext, n)]
            self.assertEqual(len(names), 1, (ext, files))
            self.assertIn(names[0], html)
        self.assertNotIn("@KORVEX", html)
        page = self.page
        self.assertEqual(page.open(), "ready")
        self.assertEqual(page.title(), "Зорвата. Точка общего положения. 07.06.2004")
        self.assertEqual(page.script("return document.documentElement.lang"), "ru")
        with self.subTest("the accessibility tree's root"):
            web_area = page.ax_nodes("RootWebArea")
            self.assertEqual(web_area[0][0], page.title())

    def test_served_as_a_plain_file_server_serves_it(self):
        # A server that does not know .wasm (application/octet-stream): the
        # program is loaded all the same, and draws.
        page = self.page
        page.serve(SITE, types={".wasm": "application/octet-stream"})
        self.assertEqual(page.open(), "ready")
        self.assertTrue(page.shown("view"))

    def test_screenshot_shows_the_canvas(self):
        page = self.page
        page.open()
        width, height, canvas = page.canvas_pixels()
        left, top = page.script(
            "const r = document.getElementById('view').getBoundingClientRect();"
            "return [r.left, r.top];")
        shot_width, _, shot = page.screenshot()

        def inside(left, top):
            part = bytearray()
            for y in range(height):
                start = ((top + y) * shot_width + left) * 3
                part += shot[start:start + width * 3]
            return bytes(part)

        # An engine puts a canvas at a half pixel on the pixel below or
        # the one above.
        share = min(differing_share(inside(x, y), canvas, 2)
                    for x in {math.floor(left), math.ceil(left)}
                    for y in {math.floor(top), math.ceil(top)})
        self.assertLess(share, 0.001)

    def test_input_reaches_the_page(self):
        page = self.page
        page.open()
        page.script(
            "window.seen = [];"
            "var view = document.getElementById('view');"
            "view.tabIndex = 0; view.focus();"
            "['keydown', 'pointerdown', 'pointerup', 'contextmenu', 'touchstart', 'touchmove',"
            " 'touchend'].forEach(function (t) {"
            "  document.addEventListener(t, function (e) {"
            "    var p = e.touches && e.touches[0] ||"
            "            e.changedTouches && e.changedTouches[0] || e;"
            "    seen.push([t, e.key || '', Math.round(p.clientX || 0),"
            "               Math.round(p.clientY || 0)]);"
            "    if (t === 'contextmenu') e.preventDefault();"
            "  }, {passive: false});"
            "});")
        page.press(Keys.ARROW_LEFT, "a")
        page.click("view", 10, 20)
        page.drag("view", [(30, 0), (60, 40)])
        touched = right = False
        with self.subTest("a finger"):
            page.swipe((100, 100), (150, 120))
            touched = True
        with self.subTest("a right click"):
            page.click("view", button="right")
            right = True
        seen = page.script("return seen")
        x, y = page.centre("view")

        def at(kind, dx, dy):  # an event of this kind there, give or take a pixel
            return any(s[0] == kind and abs(s[2] - x - dx) <= 1 and abs(s[3] - y - dy) <= 1
                       for s in seen)

        self.assertIn(["keydown", "ArrowLeft", 0, 0], seen)
        self.assertIn(["keydown", "a", 0, 0], seen)
        self.assertTrue(at("pointerdown", 10, 20), seen)
        if right:
            self.assertTrue(at("contextmenu", 0, 0), seen)
        self.assertTrue(at("pointerdown", 0, 0), seen)  # the drag's start
        self.assertTrue(at("pointerup", 60, 40), seen)  # and its end
        if touched:
            self.assertIn(["touchstart", "", 100, 100], seen)
            self.assertIn(["touchmove", "", 150, 120], seen)
            self.assertEqual([s[0] for s in seen if s[0].startswith("touch")][-1], "touchend")

    def test_the_shared_browser_is_handed_on_afresh(self):
        # What a suite leaves in the shared browser, the next one does not
        # find there: its site, head script, storage or viewport.
        page = self.page
        page.set_head_script("window.leftOver = true;")
        self.assertEqual(page.open(), "ready")
        page.script("localStorage.setItem('leftOver', '1')")
        url, size = page.url, page.viewport()
        page.set_viewport(size[0] - 200, size[1] - 100)
        self.assertIs(shared_page(SITE), page)
        self.assertNotEqual(page.url, url)
        self.assertEqual(page.viewport(), size)
        self.assertEqual(page.open(), "ready")
        self.assertEqual(page.script(
            "return [window.leftOver === undefined, localStorage.getItem('leftOver')]"),
            [True, None])
        # A browser that no longer answers (as if it had crashed) is
        # replaced by a new one.
        page.engine.quit()
        fresh = shared_page(SITE)
        type(self).page = fresh
        self.assertIsNot(fresh, page)
        self.assertEqual(fresh.open(), "ready")
        self.assertEqual(fresh.viewport(), size)


if __name__ == "__main__":
    unittest.main()
