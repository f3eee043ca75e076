"""The Firefox BiDi client (firefox_bidi.py) against a small page of its
own, served from memory on 127.0.0.1, on a private Xvfb.

    python3 -m unittest -v test_firefox_bidi        (from tests/web)
"""

import http.server
import math
import os
import re
import shutil
import stat
import sys
import tempfile
import threading
import time
import unittest

from firefox_bidi import BidiError, BidiTimeout, Firefox, JavascriptError, Node, Xvfb
from korvex_web import decode_png

SWATCH = (10, 200, 30)
GL_CLEAR = (200, 40, 160)
PAGE = """<!doctype html>
<html lang="ru"><head><meta charset="utf-8"><title>Проба BiDi</title>
<style>
  html, body { margin: 0; background: #fff; }
  #swatch { position: absolute; left: 200px; top: 100px; width: 80px; height: 60px;
            background: rgb(%d, %d, %d); }
  #gl { position: absolute; left: 400px; top: 100px; width: 64px; height: 64px; }
  #pad { position: absolute; left: 0; top: 300px; width: 640px; height: 400px;
         touch-action: none; }
  #box { position: absolute; left: 700px; top: 20px; }
</style>
<script>
  // The page's first script: what a preload script left, if one ran.
  window.sawPreload = window.preloadMark || null;
</script>
</head><body>
<input id="box">
<div id="swatch"></div>
<canvas id="gl" width="64" height="64"></canvas>
<div id="pad"></div>
<script>
  window.events = [];
  const pad = document.getElementById('pad');
  for (const type of ['pointerdown', 'pointermove', 'pointerup'])
    pad.addEventListener(type, e =>
      events.push([type, e.pointerType, e.clientX, e.clientY, e.button]));
  for (const type of ['touchstart', 'touchmove', 'touchend'])
    pad.addEventListener(type, e => {
      const t = e.changedTouches[0];
      events.push([type, 'touch', t.clientX, t.clientY, e.touches.length]);
    });
  pad.addEventListener('wheel', e => events.push(['wheel', e.clientX, e.clientY, e.deltaY > 0]));
  pad.addEventListener('contextmenu', e => e.preventDefault());
  window.keys = [];
  document.getElementById('box').addEventListener('keydown', e => keys.push(e.key));
  const gl = document.getElementById('gl').getContext('webgl');
  if (gl) {
    gl.clearColor(%f, %f, %f, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
  }
</script>
</body></html>
""" % (SWATCH + tuple(c / 255 for c in GL_CLEAR))


class _Handler(http.server.BaseHTTPRequestHandler):
    accept_languages = []

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path != "/":
            self.send_error(404)
            return
        _Handler.accept_languages.append(self.headers.get("Accept-Language"))
        body = PAGE.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


SERVER = None
X = None
DISPLAY = None


def setUpModule():
    global SERVER, X, DISPLAY
    X = Xvfb("1280x1024")
    DISPLAY = X.__enter__()
    SERVER = http.server.ThreadingHTTPServer(("127.0.0.1", 0), _Handler)
    threading.Thread(target=SERVER.serve_forever, daemon=True).start()


def tearDownModule():
    SERVER.shutdown()
    SERVER.server_close()
    X.__exit__(None, None, None)


def page_url():
    return "http://127.0.0.1:%d/" % SERVER.server_address[1]


def wait_for(read, done, timeout=10):
    """read() until done(value) or timeout; the last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = read()
        if done(value) or time.monotonic() > deadline:
            return value
        time.sleep(0.05)


class Bidi(unittest.TestCase):
    """One Firefox with the defaults for all, the page loaded afresh for each."""

    @classmethod
    def setUpClass(cls):
        cls.ff = Firefox(display=DISPLAY).__enter__()
        sys.stderr.write("\nFirefox %s started in %.1f s\n" % (cls.ff.version(), cls.ff.started_in))

    @classmethod
    def tearDownClass(cls):
        cls.ff.__exit__(None, None, None)

    def setUp(self):
        self.ff.navigate(page_url())

    def js(self, source, *args):
        return self.ff.execute_script(source, *args)

    def test_the_browser_as_set_up(self):
        _Handler.accept_languages.clear()
        self.ff.navigate(page_url())
        self.assertEqual(_Handler.accept_languages, ["ru-RU,ru;q=0.9"])
        self.assertEqual(self.ff.title(), "Проба BiDi")
        major = self.js("return navigator.userAgent.match(/Firefox\\/(\\d+)/)[1]")
        self.assertEqual(self.ff.version().split(".")[0], major)
        cases = [
            ("return [innerWidth, innerHeight]", [1280, 900]),
            ("return devicePixelRatio", 1),
            ("return navigator.languages", ["ru-RU", "ru"]),
            ("return !!document.createElement('canvas').getContext('webgl')", True),
            ("return matchMedia('(prefers-reduced-motion: reduce)').matches", False),
            # the page has the focus: its events (focus, blur) come
            ("return document.hasFocus()", True),
        ]
        for source, expected in cases:
            with self.subTest(source):
                self.assertEqual(self.js(source), expected)

    def test_values_round_trip(self):
        values = [None, True, False, 0, -7, 2 ** 53, 2 ** 64 + 1, 0.5, -1e300, "",
                  "épure «проекция» \u2028 \"q\" \\", [], [1, [2, [3, None]]],
                  {}, {"a": 1, "b": {"c": [True, "x"]}, "": None}, [{"k": []}]]
        for value in values:
            with self.subTest(value=value):
                self.assertEqual(self.js("return arguments[0]", value), value)
        # types as JavaScript sees them: a dict arrives as a plain object
        self.assertEqual(
            self.js("return arguments.length + ' ' + Array.from(arguments, a =>"
                    " a === null ? 'null' : Array.isArray(a) ? 'array' :"
                    " typeof a === 'object' ? Object.getPrototypeOf(a) === Object.prototype :"
                    " typeof a).join(' ')", 1, 1.5, "s", True, None, [1], {"a": 1}, 2 ** 64),
            "8 number number string boolean null array true bigint")
        for value in (math.inf, -math.inf, -0.0):
            with self.subTest(value=value):
                back = self.js("return arguments[0]", value)
                self.assertEqual((back, math.copysign(1, back)), (value, math.copysign(1, value)))
        self.assertTrue(math.isnan(self.js("return arguments[0]", math.nan)))
        self.assertTrue(self.js("return Number.isNaN(arguments[0])", math.nan))

    def test_script_results(self):
        cases = [
            ("return undefined", None),
            ("", None),
            ("return 1/0", math.inf),
            ("return 12345678901234567890n", 12345678901234567890),
            ("return Promise.resolve({done: [1, 'два']})", {"done": [1, "два"]}),
            ("return new Promise(r => setTimeout(() => r(7), 50))", 7),
            ("return new Map([['a', 1], [2, 'b']])", {"a": 1, 2: "b"}),
            ("return new Set([3, 1])", [3, 1]),
            ("return new Date(0)", "1970-01-01T00:00:00.000Z"),
            ("return /a+/g", "/a+/g"),
            ("return document.getElementById('box').value", ""),
            ("// a comment on the last line", None),
        ]
        for source, expected in cases:
            with self.subTest(source):
                self.assertEqual(self.js(source), expected)
        self.assertTrue(math.isnan(self.js("return NaN")))
        self.assertEqual(math.copysign(1, self.js("return -0")), -1)
        # a node comes back as a Node, and passed back it is that node
        body = self.js("return document.body")
        self.assertIsInstance(body, Node)
        self.assertEqual(body.local_name, "body")
        self.assertIs(self.js("return arguments[0] === document.body", body), True)
        nodes = self.js("return document.querySelectorAll('div')")
        self.assertEqual([n.local_name for n in nodes], ["div", "div"])
        self.assertEqual(self.js("return arguments[0].id", nodes[1]), "pad")

    def test_a_thrown_error_is_raised(self):
        cases = [
            ("throw new Error('boom')", "Error: boom"),
            ("return Promise.reject(new TypeError('отказ'))", "TypeError: отказ"),
            ("undefinedName()", "ReferenceError: undefinedName is not defined"),
            ("return (", "SyntaxError"),
            ("throw 'a string'", "a string"),
        ]
        for source, message in cases:
            with self.subTest(source):
                with self.assertRaises(JavascriptError) as caught:
                    self.js(source)
                self.assertIn(message, str(caught.exception))
        # and the page goes on answering
        self.assertEqual(self.js("return 1 + 1"), 2)

    def test_a_command_that_gets_no_answer_times_out(self):
        start = time.monotonic()
        with self.assertRaises(BidiTimeout):
            self.ff.execute_script("return new Promise(() => {})", timeout=1)
        self.assertLess(time.monotonic() - start, 5)
        self.assertEqual(self.js("return 'still here'"), "still here")

    def test_keys_arrive_in_an_input(self):
        self.js("document.getElementById('box').focus()")
        self.ff.keys("ab", "\ue003", "дом", "\ue007")  # Backspace, Enter
        self.assertEqual(self.js("return document.getElementById('box').value"), "aдом")
        self.assertEqual(self.js("return keys"), ["a", "b", "Backspace", "д", "о", "м", "Enter"])
        # Shift held over two calls: release=False keeps it down
        self.js("document.getElementById('box').value = ''")
        self.ff.perform_actions([{"type": "key", "id": "keyboard",
                                  "actions": [{"type": "keyDown", "value": "\ue008"}]}],
                               release=False)
        self.ff.keys("q")
        self.ff.keys("q")
        self.assertEqual(self.js("return document.getElementById('box').value"), "Qq")

    def events(self, *types):
        return [e for e in self.js("return events") if e[0] in types]

    def test_mouse_clicks_reach_the_page_where_they_were_made(self):
        for x, y, button in ((250, 420, 0), (17, 699, 2), (600, 301, 1)):
            with self.subTest(x=x, y=y, button=button):
                self.js("events.length = 0")
                self.ff.click_at(x, y, button)
                self.assertEqual(self.events("pointerdown", "pointerup"),
                                 [["pointerdown", "mouse", x, y, button],
                                  ["pointerup", "mouse", x, y, button]])

    def test_a_mouse_drag(self):
        self.ff.pointer([(100, 400), (130, 420), (160, 450)])
        self.assertEqual(self.events("pointerdown", "pointermove", "pointerup")[-4:],
                         [["pointerdown", "mouse", 100, 400, 0],
                          ["pointermove", "mouse", 130, 420, -1],
                          ["pointermove", "mouse", 160, 450, -1],
                          ["pointerup", "mouse", 160, 450, 0]])

    def test_a_touch_drag(self):
        self.ff.pointer([(100, 350), (150, 400), (200, 450)], pointer_type="touch")
        self.assertEqual(self.events("touchstart", "touchmove", "touchend"),
                         [["touchstart", "touch", 100, 350, 1],
                          ["touchmove", "touch", 150, 400, 1],
                          ["touchmove", "touch", 200, 450, 1],
                          ["touchend", "touch", 200, 450, 0]])
        self.assertEqual(self.events("pointerdown", "pointerup"),
                         [["pointerdown", "touch", 100, 350, 0],
                          ["pointerup", "touch", 200, 450, 0]])

    def test_a_wheel_turn(self):
        self.ff.perform_actions([{"type": "wheel", "id": "wheel", "actions": [
            {"type": "scroll", "x": 320, "y": 500, "deltaX": 0, "deltaY": 120}]}])
        self.assertEqual(wait_for(lambda: self.events("wheel"), bool),
                         [["wheel", 320, 500, True]])

    def test_the_screenshot_shows_what_the_page_painted(self):
        width, height, rgb = decode_png(self.ff.screenshot_png())
        self.assertEqual((width, height), (1280, 900))

        def pixel(x, y):
            i = (y * width + x) * 3
            return tuple(rgb[i:i + 3])

        for x, y, colour in ((240, 130, SWATCH), (201, 101, SWATCH), (278, 158, SWATCH),
                             (198, 130, (255, 255, 255)), (240, 162, (255, 255, 255)),
                             (432, 132, GL_CLEAR), (401, 101, GL_CLEAR),
                             (466, 132, (255, 255, 255))):
            with self.subTest(x=x, y=y):
                self.assertLessEqual(max(abs(a - b) for a, b in zip(pixel(x, y), colour)), 2,
                                     pixel(x, y))

    def test_the_viewport_can_be_resized(self):
        try:
            self.ff.set_viewport(800, 600)
            self.assertEqual(self.js("return [innerWidth, innerHeight]"), [800, 600])
            self.assertEqual(decode_png(self.ff.screenshot_png())[:2], (800, 600))
        finally:
            self.ff.set_viewport(1280, 900)
        self.assertEqual(self.js("return [innerWidth, innerHeight]"), [1280, 900])

    def test_a_preload_script_runs_before_the_page(self):
        self.assertIsNone(self.js("return sawPreload"))
        script = self.ff.add_preload_script(
            "window.preloadMark = 'preloaded at ' + location.pathname;")
        try:
            self.ff.navigate(page_url())
            self.assertEqual(self.js("return sawPreload"), "preloaded at /")
        finally:
            self.ff.remove_preload_script(script)
        self.ff.navigate(page_url())
        self.assertIsNone(self.js("return sawPreload"))

    def test_console_messages_and_uncaught_errors_are_kept(self):
        self.ff.console_entries(clear=True)
        self.js("console.log('привет', 42); console.warn('осторожно');"
                "setTimeout(() => { throw new Error('не поймали'); }, 0);")
        entries = wait_for(self.ff.console_entries, lambda e: len(e) >= 3)
        self.assertEqual([(e["type"], e["level"], e["method"]) for e in entries],
                         [("console", "info", "log"), ("console", "warn", "warn"),
                          ("javascript", "error", None)])
        self.assertEqual(entries[0]["text"], "привет 42")
        self.assertEqual(entries[1]["text"], "осторожно")
        self.assertIn("не поймали", entries[2]["text"])
        self.assertEqual(len(self.ff.console_entries(clear=True)), 3)
        self.assertEqual(self.ff.console_entries(), [])


class Options(unittest.TestCase):
    """A Firefox with other languages and settings, and what it leaves."""

    def test_languages_and_prefs_and_cleaning_up(self):
        prefs = {"webgl.disabled": True, "ui.prefersReducedMotion": 1}
        with Firefox(display=DISPLAY, languages="en-GB, en", prefs=prefs, width=1000,
                     height=700) as ff:
            profile, pid = ff.profile, ff.pid
            self.assertTrue(os.path.isfile(os.path.join(profile, "user.js")))
            _Handler.accept_languages.clear()
            ff.navigate(page_url())
            self.assertEqual(_Handler.accept_languages, ["en-GB,en;q=0.9"])
            cases = [
                ("return navigator.languages", ["en-GB", "en"]),
                ("return !!document.createElement('canvas').getContext('webgl')", False),
                ("return matchMedia('(prefers-reduced-motion: reduce)').matches", True),
                ("return [innerWidth, innerHeight]", [1000, 700]),
            ]
            for source, expected in cases:
                with self.subTest(source):
                    self.assertEqual(ff.execute_script(source), expected)
        self.assertFalse(os.path.exists(profile))
        with self.assertRaises(ProcessLookupError):
            os.kill(pid, 0)
        with self.assertRaises(BidiError):
            ff.execute_script("return 1")


class StartFailures(unittest.TestCase):
    """A browser that fails to start: the error says why, and nothing is
    left behind."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="korvex-bidi-test-")
        self.addCleanup(shutil.rmtree, self.dir)

    def fake_firefox(self, body):
        path = os.path.join(self.dir, "firefox")
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + body + "\n")
        os.chmod(path, stat.S_IRWXU)
        return path

    def test_failures(self):
        cases = [
            # exits at once, saying why
            ('echo "cannot open display, args: $*" >&2; exit 3', 60, BidiError,
             r"exited \(3\).*cannot open display"),
            # never listens (exec: the script's process id is sleep's)
            ('echo "args: $$ $*" >&2; exec sleep 60', 1, BidiTimeout,
             r"did not listen within 1 s.*args: \d+"),
        ]
        for body, start_timeout, error, pattern in cases:
            with self.subTest(body):
                ff = Firefox(display=DISPLAY, binary=self.fake_firefox(body),
                             start_timeout=start_timeout)
                start = time.monotonic()
                with self.assertRaises(error) as caught:
                    ff.__enter__()
                self.assertLess(time.monotonic() - start, 20)
                message = str(caught.exception)
                self.assertRegex(message, re.compile(pattern, re.S))
                profile = re.search(r"--profile (\S+)", message).group(1)
                self.assertEqual(profile, ff.profile)
                self.assertFalse(os.path.exists(profile))
                with self.assertRaises(ProcessLookupError):
                    os.kill(ff.pid, 0)


if __name__ == "__main__":
    unittest.main()
