"""The page in a real browser, for the tests.

Page starts an HTTP server of its own on a port it picks and a browser of
the engine KORVEX_WEB_ENGINE names (chromium, firefox or webkit: engines.py)
with a private profile, and loads the site.  It gives the canvas's pixels
(read back through canvas.toDataURL), screenshots, key, mouse and touch
input as W3C actions, and in chromium the accessibility tree (the DevTools
protocol's Accessibility.getFullAXTree).  What the engine cannot give
skips the test that asks for it, with the reason.

    with Page(site_dir) as page:
        page.open()
        width, height, rgb = page.canvas_pixels()

The suites of one process share one browser with Page's usual options
(shared_page; SharedBrowserTest and OnePageTest hand it to their tests).
"""

import atexit
import base64
import http.server
import os
import struct
import threading
import time
import unittest
import zlib

import engines


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    # A script run first in the page's head, before any of the page's own
    # (e.g. the browser's languages as another browser gives them).
    head_script = ""

    def log_message(self, *args):
        pass

    def _asks_for_the_page(self):
        """Whether the request is for index.html, the page itself."""
        return self.path.split("?")[0] in ("/", "/index.html")

    def end_headers(self):
        # The page itself is fetched again at each load (a test may change
        # its head script); the program's hashed files may be kept, as a
        # real server lets them be: each site a test serves has a port of
        # its own (Page.serve), so no two sites share an address.
        if self._asks_for_the_page():
            self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_GET(self):
        if not self.head_script or not self._asks_for_the_page():
            return super().do_GET()
        with open(os.path.join(self.directory, "index.html"), encoding="utf-8") as f:
            page = f.read()
        page = page.replace("<head>", "<head>\n<script>" + self.head_script + "</script>", 1)
        body = page.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class Page:
    """One browser on one site.

    types, {".ext": "type"}, are content types the server gives in place
    of its own; head_script, a script the server puts first in
    index.html's head; webgl=False starts the browser with WebGL switched
    off; reduced_motion asks for prefers-reduced-motion; locale is the
    locale a browser that takes its languages from it (WebKit) is started
    under; downloads, a folder the page's downloads go to; extra_args go to
    chromium after the usual ones; engine, one of engines.ENGINES
    (KORVEX_WEB_ENGINE's by default)."""

    def __init__(self, site_dir, extra_args=(), types=None, head_script="", webgl=True,
                 reduced_motion=False, locale=None, downloads=None, engine=None):
        self.site_dir = os.path.abspath(site_dir)
        self.types = dict(types or {})
        self.head_script = head_script
        self.options = {"extra_args": list(extra_args), "webgl": webgl,
                        "reduced_motion": reduced_motion, "locale": locale,
                        "downloads": downloads}
        self.engine = engines.make(engine)
        self.server = None
        self.port = None
        self.started = False

    def __enter__(self):
        self._start_server()
        try:
            self.engine.start(self.options)
            self.started = True
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        try:
            self.engine.quit()
        finally:
            self.started = False
            self._stop_server()

    def _start_server(self):
        handler_class = type("Handler", (_QuietHandler,), {
            "extensions_map": {**_QuietHandler.extensions_map, **self.types},
            "head_script": self.head_script})

        # The folder is read at each request: swap_site changes it.
        def handler(*args, **kwargs):
            return handler_class(*args, directory=self.site_dir, **kwargs)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def _stop_server(self):
        if self.server is not None:
            self.server.shutdown()
            self.server.server_close()
            self.server = None

    def serve(self, site_dir, types=None, head_script=""):
        """From the next request on, the server serves site_dir with these
        content types and head script (Page's arguments of those names):
        one browser for several sites.  What the site before left in the
        browser (its service worker, what that kept) is forgotten."""
        if self.port is not None and self.started:
            self.forget_service_workers()
        self.site_dir = os.path.abspath(site_dir)
        self.types = dict(types or {})
        self.head_script = head_script
        # On a port of its own, a site of its own to the browser: WebKit
        # keeps a script of the same address in its memory, whatever the
        # server says of caching.
        self._stop_server()
        self._start_server()

    def swap_site(self, site_dir):
        """From the next request on, site_dir is served at the same address:
        to the browser, the same site with a new build deployed."""
        self.site_dir = os.path.abspath(site_dir)

    def stop_server(self):
        """Stops serving: the site's address answers no more (as with no
        network)."""
        self._stop_server()

    def forget_service_workers(self):
        """Unregisters the service workers of the site's address and deletes
        what they kept, so that the next page starts without one: by a
        script in the site's page where the browser is on one, and through
        the DevTools protocol in chromium, on whatever page."""
        origin = self.url.rstrip("/")
        if "cdp" in self.engine.features:
            self.engine.cdp("Storage.clearDataForOrigin", {
                "origin": origin, "storageTypes": "service_workers,cache_storage"})
        try:
            here = self.script("return location.origin")
        except Exception:  # noqa: BLE001 - a page that does not answer has nothing to forget
            return
        if here == origin:
            self.script(_FORGET_WORKERS)

    def set_head_script(self, source):
        """The script put first in index.html's head from the next load on."""
        self.serve(self.site_dir, self.types, source)

    def require(self, feature):
        """Skips the test, saying why, when the engine lacks the feature
        (engines.WHY)."""
        self.engine.require(feature)

    @property
    def url(self):
        """The site's address (the last server's, when it has been stopped)."""
        return "http://127.0.0.1:%d/" % self.port

    def open(self, url=None, timeout=30):
        """Loads the page (the site's index.html by default) and waits until
        the program has started or failed to load; returns that state.  The
        page starts without a service worker: one a page before registered
        at this address is forgotten first (forget_service_workers)."""
        self.forget_service_workers()
        self.engine.get(url or self.url)
        state = self.wait_for_state(timeout)
        # A browser with a window (Firefox) whose own controls took the
        # keyboard (Tab from the page's last control) never gives it back
        # to a page: say so rather than let keys go nowhere.
        if not self.script("return document.hasFocus()"):
            raise AssertionError("%s: the page has no keyboard focus (a test before left it "
                                 "with Tab for the browser's own controls?)" % self.engine.name)
        return state

    def title(self):
        return self.engine.title()

    def viewport(self):
        """[width, height] of the viewport, in CSS pixels."""
        return self.engine.viewport()

    def set_viewport(self, width, height, timeout=10):
        """Sizes the viewport to width x height CSS pixels and returns once
        the page has that size and has drawn a frame at it, so that its
        resize handlers have run: a browser takes a new size in its own
        time (chromium's innerHeight, WebKit's resize event, come after
        the driver's answer)."""
        self.engine.set_viewport(width, height)
        asked = time.monotonic()
        deadline = asked + timeout
        while self.viewport() != [width, height]:
            if time.monotonic() > deadline:
                raise AssertionError("%s: the viewport is %s %g s after it was sized to %s"
                                     % (self.engine.name, self.viewport(), timeout,
                                        [width, height]))
            if time.monotonic() - asked > 1:
                # Asked while a size before was still being taken, the
                # window's size for it may have been reckoned from the old
                # one: asked again.
                self.engine.set_viewport(width, height)
                asked = time.monotonic()
            time.sleep(0.02)
        self.script("return new Promise(done => requestAnimationFrame("
                    "() => requestAnimationFrame(() => done(true))))")

    def state(self):
        return self.script("return document.documentElement.dataset.korvex || ''")

    def wait_for_state(self, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            state = self.state()
            if state not in ("", "loading") or time.monotonic() > deadline:
                return state
            time.sleep(0.05)

    def script(self, source, *args):
        """Runs source as a function's body (its arguments in arguments) and
        returns what it returns; a promise is waited for."""
        return self.engine.execute_script(source, *args)

    def text(self, element_id):
        """The text of an element, "" when it is hidden or missing."""
        return self.script(
            "var e = document.getElementById(arguments[0]);"
            "return e && !e.hidden ? e.textContent : '';", element_id)

    def set_state(self, grid=None, **boxes):
        """Sets the window's controls as a user leaves them: each box named
        (by its accessible name) given its text with one input event, and
        the grid's check box clicked when it is not as asked."""
        self.script(
            "const [boxes, grid] = arguments;"
            "const named = n => Array.from(document.querySelectorAll('#korvex [aria-label]'))"
            "  .find(e => e.getAttribute('aria-label') === n);"
            "for (const [n, v] of Object.entries(boxes)) {"
            "  const e = named(n); e.value = String(v);"
            "  e.dispatchEvent(new Event('input', {bubbles: true}));"
            "}"
            "if (grid !== null) { const b = named('Сетка'); if (b.checked !== grid) b.click(); }",
            boxes, grid)

    def view_at(self, rot_x, rot_y, grid=True):
        """Turns the view through the angle boxes and sets the grid."""
        self.set_state(grid, **{"Угол X, градусы": rot_x, "Угол Y, градусы": rot_y})

    def named_centre(self, name):
        """The centre, in the viewport's CSS pixels, of the element a screen
        reader knows by this name."""
        return self.script(
            "const e = Array.from(document.querySelectorAll('[aria-label]'))"
            "  .find(x => x.getAttribute('aria-label') === arguments[0]);"
            "const r = e.getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2];", name)

    def click_named(self, name, dx=0, dy=0, button="left"):
        """A click at (dx, dy) from the centre of the element named so."""
        x, y = self.named_centre(name)
        self.click_at(x + dx, y + dy, button)

    def click_at(self, x, y, button="left"):
        """A click at (x, y) of the viewport, in CSS pixels."""
        b = 2 if button == "right" else 0
        if b == 2:
            self.require("right-click")
        self.mouse([_move(x, y), {"type": "pointerDown", "button": b},
                    {"type": "pointerUp", "button": b}])

    def mouse(self, actions):
        """The mouse's W3C pointer actions, in the viewport's CSS pixels."""
        self.engine.perform([{"type": "pointer", "id": "mouse",
                              "parameters": {"pointerType": "mouse"}, "actions": actions}])

    def canvas_pixels(self, selector="#view"):
        """(width, height, rgb) of the canvas, rows top down, read back
        through toDataURL."""
        url = self.script(
            "return document.querySelector(arguments[0]).toDataURL('image/png')", selector)
        prefix = "data:image/png;base64,"
        assert url.startswith(prefix), url[:40]
        return decode_png(base64.b64decode(url[len(prefix):]))

    def screenshot(self):
        """(width, height, rgb) of the browser's viewport."""
        return decode_png(self.engine.screenshot_png())

    def cdp(self, command, params=None):
        """A command of Chromium's DevTools protocol (the test is skipped
        in the other engines)."""
        self.require("cdp")
        return self.engine.cdp(command, params or {})

    def ax_tree(self):
        """The accessibility tree's nodes, as the DevTools protocol gives them."""
        self.require("ax")
        self.engine.cdp("Accessibility.enable", {})
        return self.engine.cdp("Accessibility.getFullAXTree", {})["nodes"]

    def ax_nodes(self, role):
        """(name, node) of the tree's nodes with this role."""
        found = []
        for node in self.ax_tree():
            if node.get("ignored") or node.get("role", {}).get("value") != role:
                continue
            found.append((node.get("name", {}).get("value", ""), node))
        return found

    def ax_texts(self, role):
        """The texts a screen reader reads inside the tree's nodes with this
        role (e.g. "alert")."""
        nodes = {n["nodeId"]: n for n in self.ax_tree()}
        texts = []
        for node in nodes.values():
            if node.get("ignored") or node.get("role", {}).get("value") != "StaticText":
                continue
            parent = nodes.get(node.get("parentId"))
            while parent is not None and parent.get("role", {}).get("value") != role:
                parent = nodes.get(parent.get("parentId"))
            if parent is not None and not parent.get("ignored"):
                texts.append(node.get("name", {}).get("value", ""))
        return texts

    def names(self):
        """{name: (role, description)} of what a screen reader finds named
        on the page: chromium's accessibility tree; in the other engines,
        whose drivers give no tree, the shown elements' aria-label (or
        text) with their role as the element's role attribute or tag gives
        it, and the shown texts (role StaticText)."""
        if "ax" not in self.engine.features:
            return {k: tuple(v) for k, v in self.script(_DOM_NAMES).items()}
        found = {}
        for node in self.ax_tree():
            if node.get("ignored"):
                continue
            name = node.get("name", {}).get("value", "")
            if not name:
                continue
            desc = ""
            for p in node.get("properties", []) + [node]:
                if p.get("name") == "description":
                    desc = p.get("value", {}).get("value", "")
            desc = node.get("description", {}).get("value", desc)
            found.setdefault(name, (node.get("role", {}).get("value"), desc))
        return found

    def role_texts(self, role):
        """The texts inside the elements of this role (e.g. "alert"): as a
        screen reader reads them in chromium's accessibility tree; in the
        other engines, whose drivers give no tree, the shown elements with
        the role attribute and their text nodes."""
        if "ax" in self.engine.features:
            return self.ax_texts(role)
        return self.script(
            "const texts = [];"
            "for (const box of document.querySelectorAll('[role=' + arguments[0] + ']')) {"
            "  if (!box.getClientRects().length) continue;"
            "  const walk = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);"
            "  while (walk.nextNode()) {"
            "    const t = walk.currentNode.textContent.trim();"
            "    if (t && walk.currentNode.parentElement.getClientRects().length) texts.push(t);"
            "  }"
            "}"
            "return texts;", role)

    def shown(self, element_id):
        """Whether the element is there and displayed."""
        return self.script(
            "var e = document.getElementById(arguments[0]);"
            "return !!e && e.getClientRects().length > 0 &&"
            "       getComputedStyle(e).visibility !== 'hidden';", element_id)

    def centre(self, element_id):
        """The element's centre in the viewport's CSS pixels."""
        return self.script(
            "var r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2];", element_id)

    # Input, as the browser delivers a user's: W3C input actions.
    def press(self, *keys):
        """Presses and releases the keys in turn (selenium's Keys for the
        special ones; a string, each of its characters) on the focused
        element."""
        actions = []
        for key in keys:
            for char in key:
                actions += [{"type": "keyDown", "value": char}, {"type": "keyUp", "value": char}]
        self.engine.perform([{"type": "key", "id": "keyboard", "actions": actions}])

    def chord(self, modifier, key):
        """A key pressed while a modifier (Keys.SHIFT, Keys.CONTROL) is held."""
        self.engine.perform([{"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": modifier}, {"type": "keyDown", "value": key},
            {"type": "keyUp", "value": key}, {"type": "keyUp", "value": modifier}]}])

    def click(self, element_id, dx=0, dy=0, button="left"):
        """A click at (dx, dy) from the element's centre; button "right"
        for the context menu."""
        x, y = self.centre(element_id)
        self.click_at(x + dx, y + dy, button)

    def drag(self, element_id, path):
        """The left button pressed at the element's centre, moved through the
        offsets of path (from the centre) and released at the last."""
        x, y = (round(c) for c in self.centre(element_id))
        self.mouse([_move(x, y), {"type": "pointerDown", "button": 0}] +
                   [_move(x + px, y + py) for px, py in path] +
                   [{"type": "pointerUp", "button": 0}])

    def touch(self, kind, points, timestamp=None):
        """One touch event through the DevTools protocol (chromium only):
        kind "touchStart", "touchMove", "touchEnd" or "touchCancel"; points,
        [(x, y)] in the viewport's CSS pixels; timestamp, when it happened
        (seconds since the epoch; now by default)."""
        event = {"type": kind,
                 "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]}
        if timestamp is not None:
            event["timestamp"] = timestamp
        self.cdp("Input.dispatchTouchEvent", event)

    def swipe(self, start, end, steps=5):
        """One finger put down at start, moved to end in steps, lifted.  In
        chromium the events carry the times a finger makes them at (16 ms
        apart), however late they are handled."""
        self.require("touch")
        if "cdp" in self.engine.features:
            t = time.time()
            self.touch("touchStart", [start], t)
            for i in range(1, steps + 1):
                self.touch("touchMove", [(start[0] + (end[0] - start[0]) * i / steps,
                                          start[1] + (end[1] - start[1]) * i / steps)],
                           t + 0.016 * i)
            self.touch("touchEnd", [], t + 0.016 * (steps + 1))
            return
        moves = [_move(start[0] + (end[0] - start[0]) * i / steps,
                       start[1] + (end[1] - start[1]) * i / steps) for i in range(1, steps + 1)]
        self.engine.perform([{"type": "pointer", "id": "finger",
                              "parameters": {"pointerType": "touch"},
                              "actions": [_move(*start), {"type": "pointerDown", "button": 0}] +
                              moves + [{"type": "pointerUp", "button": 0}]}])


# A page's service workers unregistered and their stores deleted; how many
# workers there were.
_FORGET_WORKERS = """
if (!('serviceWorker' in navigator)) return 0;
return navigator.serviceWorker.getRegistrations().then(function (workers) {
  return Promise.all(workers.map(function (w) { return w.unregister(); })
    .concat(self.caches ? [caches.keys().then(function (names) {
      return Promise.all(names.map(function (n) { return caches.delete(n); }));
    })] : [])).then(function () { return workers.length; });
});
"""

_DOM_NAMES = r"""
const roleOf = e => e.getAttribute('role') || ({
  BUTTON: 'button', TEXTAREA: 'textbox', IMG: 'img', SELECT: 'combobox',
  INPUT: {range: 'slider', checkbox: 'checkbox', number: 'spinbutton'}[e.type] || 'textbox',
}[e.tagName] || e.tagName.toLowerCase());
const found = {};
for (const e of document.querySelectorAll('body *')) {
  if (!e.getClientRects().length || e.closest('[aria-hidden=true]')) continue;
  const name = e.getAttribute('aria-label');
  if (name && !(name in found)) found[name] = [roleOf(e), e.getAttribute('aria-description') || ''];
  for (const t of e.childNodes) {
    const text = t.nodeType === 3 ? t.textContent.trim() : '';
    if (text && !(text in found)) found[text] = ['StaticText', ''];
  }
}
return found;
"""


def _move(x, y):
    return {"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport",
            "duration": 0}


def require_site(site):
    """Fails at once, saying how to build it, when there is no page in site."""
    if not os.path.isfile(os.path.join(site, "index.html")):
        raise RuntimeError("no page in KORVEX_WEB_DIR=%r: bash scripts/web.sh builds it" % site)


# The browser with Page's usual options that the suites one process runs
# share (shared_page), and the viewport it started with.
_shared = None
_shared_viewport = None


def shared_page(site):
    """The process's shared browser (Page's usual options), started by the
    first suite that asks for it and quit when the process ends, serving
    site afresh: on a new port, a site the browser has not seen (no
    storage, permissions or kept files from before), at the viewport the
    browser started with.  A browser's start is the longest part of a short
    suite (Firefox's some 5 to 10 s); the suites of an engine run in one
    process (run.py).  A browser that no longer answers (a suite before
    broke it) is replaced."""
    global _shared, _shared_viewport
    if _shared is not None:
        try:
            _shared.serve(site)
            if _shared.viewport() != _shared_viewport:
                _shared.set_viewport(*_shared_viewport)
            return _shared
        except Exception as e:  # noqa: BLE001 - whatever the driver raises
            print("korvex_web: the shared browser did not answer (%s: %s); starting another"
                  % (type(e).__name__, e), flush=True)
            close_shared_page()
    page = Page(site).__enter__()
    _shared, _shared_viewport = page, page.viewport()
    return page


@atexit.register
def close_shared_page():
    """Quits the shared browser, if one is up."""
    global _shared
    page, _shared = _shared, None
    if page is not None:
        try:
            page.__exit__(None, None, None)
        except Exception as e:  # noqa: BLE001 - a browser already gone
            print("korvex_web: quitting the shared browser: %s: %s" % (type(e).__name__, e),
                  flush=True)


class SharedBrowserTest(unittest.TestCase):
    """Tests on the shared browser (cls.page, shared_page), each serving
    what it needs (Page.serve) on a page it opens itself."""

    SITE = os.environ.get("KORVEX_WEB_DIR", "")

    @classmethod
    def setUpClass(cls):
        cls.page = shared_page(cls.SITE)

    def setUp(self):
        self.page.serve(self.SITE)


class OnePageTest(unittest.TestCase):
    """Tests on one browser (cls.page) on the site SITE, the page opened
    afresh before each: the shared browser (shared_page), or one of the
    class's own when PAGE asks for other options."""

    SITE = os.environ.get("KORVEX_WEB_DIR", "")
    # Page's keyword arguments for a browser of the class's own.
    PAGE = {}

    @classmethod
    def setUpClass(cls):
        cls.page = Page(cls.SITE, **cls.PAGE).__enter__() if cls.PAGE else shared_page(cls.SITE)

    @classmethod
    def tearDownClass(cls):
        if cls.page is not _shared:
            cls.page.__exit__(None, None, None)

    def setUp(self):
        self.assertEqual(self.page.open(), "ready")


def decode_png(data):
    """(width, height, rgb) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(b"".join(idat))
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line))
        prev = line
    pixels = b"".join(rows)
    if channels == 4:
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[0::4], pixels[1::4], pixels[2::4]
        pixels = bytes(rgb)
    return width, height, pixels


def encode_png(path, width, height, rgb):
    """Writes rgb (rows top down) as a PNG, to look at."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    stride = width * 3
    raw = b"".join(b"\x00" + rgb[y * stride:(y + 1) * stride] for y in range(height))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" +
                  chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def read_ppm(path):
    """(width, height, rgb) of a binary PPM such as scene_frame writes."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def differing(a, b, threshold):
    """For each pixel of two equal-sized rgb images, whether one of its
    channels differs by more than threshold."""
    assert len(a) == len(b)
    return [abs(a[i] - b[i]) > threshold or abs(a[i + 1] - b[i + 1]) > threshold or
            abs(a[i + 2] - b[i + 2]) > threshold for i in range(0, len(a), 3)]


def differing_share(a, b, threshold):
    """The share of pixels of two equal-sized rgb images that differ by more
    than threshold in a channel."""
    mask = differing(a, b, threshold)
    return sum(mask) / len(mask)


def densest_square(mask, width, side):
    """The most pixels set in mask (rows of width) within any side x side
    square."""
    height = len(mask) // width
    best = 0
    for y in range(height - side + 1):
        column = [sum(mask[(y + j) * width + x] for j in range(side)) for x in range(width)]
        total = sum(column[:side])
        best = max(best, total)
        for x in range(side, width):
            total += column[x] - column[x - side]
            best = max(best, total)
    return best
