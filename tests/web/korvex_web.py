"""The page in a real browser, for the tests.

Page starts an HTTP server of its own on a port it picks, a chromedriver of
its own on a free port and a headless chromium (software WebGL through
SwiftShader) with a private profile, and loads the site.  It gives the
canvas's pixels (read back through canvas.toDataURL), screenshots, the
accessibility tree (the DevTools protocol's Accessibility.getFullAXTree)
and key, mouse and touch input.

    with Page(site_dir) as page:
        page.open()
        width, height, rgb = page.canvas_pixels()
"""

import base64
import functools
import http.server
import os
import shutil
import struct
import tempfile
import threading
import time
import unittest
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
BROWSER_ARGS = ["--headless=new", "--no-sandbox", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--window-size=1280,900",
                "--force-device-scale-factor=1", "--lang=ru"]


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    # A script run first in the page's head, before any of the page's own
    # (e.g. the browser's languages as another browser gives them).
    head_script = ""

    def log_message(self, *args):
        pass

    def do_GET(self):
        if not self.head_script or self.path.split("?")[0] not in ("/", "/index.html"):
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
    """One browser on one site.  extra_args go to chromium after the usual
    ones (e.g. --disable-webgl); types, {".ext": "type"}, are content types
    the server gives in place of its own; head_script, a script the server
    puts first in index.html's head."""

    def __init__(self, site_dir, extra_args=(), types=None, head_script=""):
        self.site_dir = os.path.abspath(site_dir)
        self.extra_args = list(extra_args)
        self.types = dict(types or {})
        self.head_script = head_script
        self.server = None
        self.driver = None
        self.profile = None

    def __enter__(self):
        handler_class = type("Handler", (_QuietHandler,), {
            "extensions_map": {**_QuietHandler.extensions_map, **self.types},
            "head_script": self.head_script})
        handler = functools.partial(handler_class, directory=self.site_dir)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.profile = tempfile.mkdtemp(prefix="korvex-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for arg in BROWSER_ARGS + self.extra_args + ["--user-data-dir=" + self.profile]:
            options.add_argument(arg)
        # A Russian reader's browser: headless chromium takes its languages
        # from this setting, not from --lang.
        options.add_experimental_option("prefs", {"intl.accept_languages": "ru-RU,ru"})
        # port 0: selenium takes a free port for the driver.
        service = Service(executable_path=CHROMEDRIVER, port=0)
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self.driver is not None:
            self.driver.quit()
            self.driver = None
        if self.server is not None:
            self.server.shutdown()
            self.server.server_close()
            self.server = None
        if self.profile is not None:
            shutil.rmtree(self.profile, ignore_errors=True)
            self.profile = None

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.server.server_address[1]

    def open(self, url=None, timeout=30):
        """Loads the page (the site's index.html by default) and waits until
        the program has started or failed to load; returns that state."""
        self.driver.get(url or self.url)
        return self.wait_for_state(timeout)

    def state(self):
        return self.driver.execute_script(
            "return document.documentElement.dataset.korvex || ''")

    def wait_for_state(self, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            state = self.state()
            if state not in ("", "loading") or time.monotonic() > deadline:
                return state
            time.sleep(0.05)

    def script(self, source, *args):
        return self.driver.execute_script(source, *args)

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
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(round(x), round(y))
        if button == "right":
            actions.pointer_action.pointer_down(2).pointer_up(2)
        else:
            actions.pointer_action.click()
        actions.perform()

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
        return decode_png(self.driver.get_screenshot_as_png())

    def ax_tree(self):
        """The accessibility tree's nodes, as the DevTools protocol gives them."""
        self.driver.execute_cdp_cmd("Accessibility.enable", {})
        return self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]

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

    def shown(self, element_id):
        """Whether the element is there and displayed."""
        found = self.driver.find_elements(By.ID, element_id)
        return bool(found) and found[0].is_displayed()

    def centre(self, element_id):
        """The element's centre in the viewport's CSS pixels."""
        return self.script(
            "var r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2];", element_id)

    # Input, as the browser delivers a user's.
    def press(self, *keys):
        """Presses and releases the keys in turn (selenium's Keys for the
        special ones) on the focused element."""
        ActionChains(self.driver).send_keys(*keys).perform()

    def chord(self, modifier, key):
        """A key pressed while a modifier (Keys.SHIFT, Keys.CONTROL) is held."""
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def click(self, element_id, dx=0, dy=0, button="left"):
        """A click at (dx, dy) from the element's centre; button "right"
        for the context menu."""
        element = self.driver.find_element(By.ID, element_id)
        chain = ActionChains(self.driver).move_to_element_with_offset(element, dx, dy)
        (chain.context_click() if button == "right" else chain.click()).perform()

    def drag(self, element_id, path):
        """The left button pressed at the element's centre, moved through the
        offsets of path (from the centre) and released at the last."""
        element = self.driver.find_element(By.ID, element_id)
        chain = ActionChains(self.driver).move_to_element(element).click_and_hold()
        x, y = 0, 0
        for px, py in path:
            chain.move_by_offset(px - x, py - y)
            x, y = px, py
        chain.release().perform()

    def touch(self, kind, points):
        """One touch event: kind "touchStart", "touchMove", "touchEnd" or
        "touchCancel"; points, [(x, y)] in the viewport's CSS pixels."""
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})

    def swipe(self, start, end, steps=5):
        """One finger put down at start, moved to end in steps, lifted."""
        self.touch("touchStart", [start])
        for i in range(1, steps + 1):
            self.touch("touchMove", [(start[0] + (end[0] - start[0]) * i / steps,
                                      start[1] + (end[1] - start[1]) * i / steps)])
        self.touch("touchEnd", [])


def require_site(site):
    """Fails at once, saying how to build it, when there is no page in site."""
    if not os.path.isfile(os.path.join(site, "index.html")):
        raise RuntimeError("no page in KORVEX_WEB_DIR=%r: bash scripts/web.sh builds it" % site)


class OnePageTest(unittest.TestCase):
    """Tests that share one browser (cls.page) on the site SITE, the page
    opened afresh before each."""

    SITE = os.environ.get("KORVEX_WEB_DIR", "")

    @classmethod
    def setUpClass(cls):
        cls.page = Page(cls.SITE).__enter__()

    @classmethod
    def tearDownClass(cls):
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
