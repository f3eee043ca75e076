"""The three browser engines the page's tests run in, behind one small
interface, each started by the test with a private profile:

- chromium: headless, through chromedriver (selenium), software WebGL
  through SwiftShader; the DevTools protocol gives the accessibility tree,
  touches with their own times, downloads and the clipboard;
- firefox: Firefox ESR in a window on an X server of its own (headless
  Firefox has no WebGL), spoken to over WebDriver BiDi (firefox_bidi.py);
- webkit: WebKitGTK's MiniBrowser in a window on an X server of its own,
  through WebKitWebDriver (selenium's W3C commands).

Every engine runs a page's script (execute_script, selenium's way),
navigates, takes a screenshot of the viewport, sizes it, and performs W3C
input actions given as plain dicts.  What an engine cannot do raises
unittest.SkipTest with the one-line reason (Unsupported), so a test that
needs it says why it did not run there.

KORVEX_WEB_ENGINE names the engine (chromium by default).
"""

import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest
import urllib.request
import warnings

from firefox_bidi import Xvfb

ENGINES = ("chromium", "firefox", "webkit")
ENGINE = os.environ.get("KORVEX_WEB_ENGINE", "chromium")

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
FIREFOX = "/usr/bin/firefox-esr"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
# The viewport every engine shows the page in, in CSS pixels (one device
# pixel each).
VIEWPORT = (1280, 900)
# A Russian reader's browser.
LANGUAGES = "ru-RU,ru"
LOCALE = "ru_RU.UTF-8"

# What each engine lacks, as the one line a test skipped for it prints.
WHY = {
    "ax": "the accessibility tree is read through Chromium's DevTools protocol",
    "cdp": "Chromium's DevTools protocol only",
    "downloads": "the driver gives no folder for a page's downloads",
    "clipboard": "the driver cannot grant a page the clipboard's permissions",
    "touch": "WebKitWebDriver has no touch pointer for input actions",
    "locale-languages": "takes the page's languages from its own settings, not from the locale",
    "right-click": "after a right button's press WebKitWebDriver delivers no pointer release "
                   "again, in this page or the next",
}


class Unsupported(unittest.SkipTest):
    def __init__(self, engine, feature):
        super().__init__("%s: %s" % (engine, WHY[feature]))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Engine:
    """The interface; name and features say what it is and can do."""

    name = ""
    features = frozenset()

    def require(self, feature):
        if feature not in self.features:
            raise Unsupported(self.name, feature)

    def viewport(self):
        """[width, height] of the viewport, in CSS pixels."""
        return self.execute_script("return [innerWidth, innerHeight]")

    # start(options), quit(), get(url), execute_script(source, *args),
    # perform(sources), screenshot_png(), title(), set_viewport(width,
    # height), version().


class _Selenium(Engine):
    """What chromium and WebKit share: selenium's W3C commands."""

    driver = None

    def get(self, url):
        self.driver.get(url)

    def execute_script(self, source, *args):
        return self.driver.execute_script(source, *args)

    def perform(self, sources):
        from selenium.webdriver.remote.command import Command
        self.driver.execute(Command.W3C_ACTIONS, {"actions": sources})
        self.driver.execute(Command.W3C_CLEAR_ACTIONS)

    def screenshot_png(self):
        return self.driver.get_screenshot_as_png()

    def title(self):
        return self.driver.title

    def set_viewport(self, width, height):
        size = self.driver.get_window_size()
        inner = self.viewport()
        self.driver.set_window_size(width + size["width"] - inner[0],
                                    height + size["height"] - inner[1])

    def version(self):
        return self.driver.capabilities.get("browserVersion", "")


class Chromium(_Selenium):
    name = "chromium"
    features = frozenset({"ax", "cdp", "downloads", "clipboard", "touch", "right-click"})
    ARGS = ["--headless=new", "--no-sandbox", "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader", "--window-size=%d,%d" % VIEWPORT,
            "--force-device-scale-factor=1", "--lang=ru", "--disable-background-networking",
            "--disable-component-update", "--no-first-run"]

    def start(self, options):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        self.profile = tempfile.mkdtemp(prefix="korvex-chromium-")
        chrome = webdriver.ChromeOptions()
        chrome.binary_location = CHROMIUM
        args = self.ARGS + list(options.get("extra_args", ()))
        if not options.get("webgl", True):
            args += ["--disable-webgl", "--disable-3d-apis"]
        if options.get("reduced_motion"):
            args.append("--force-prefers-reduced-motion")
        for arg in args + ["--user-data-dir=" + self.profile]:
            chrome.add_argument(arg)
        # Headless chromium takes its languages from this setting, not from
        # --lang.
        chrome.add_experimental_option("prefs", {"intl.accept_languages": LANGUAGES})
        self.driver = webdriver.Chrome(service=Service(executable_path=CHROMEDRIVER, port=0),
                                       options=chrome)
        if options.get("downloads"):
            self.driver.execute_cdp_cmd("Page.setDownloadBehavior", {
                "behavior": "allow", "downloadPath": options["downloads"]})

    def quit(self):
        if self.driver is not None:
            self.driver.quit()
            self.driver = None
        shutil.rmtree(self.profile, ignore_errors=True)

    def cdp(self, command, params):
        return self.driver.execute_cdp_cmd(command, params)


class WebKit(_Selenium):
    name = "webkit"
    features = frozenset({"locale-languages"})

    def start(self, options):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options
        self.xvfb = Xvfb()
        display = self.xvfb.__enter__()
        self.home = tempfile.mkdtemp(prefix="korvex-webkit-")
        # MiniBrowser takes prefers-reduced-motion from GTK's animations
        # setting.
        gtk = os.path.join(self.home, "gtk-3.0")
        os.makedirs(gtk)
        with open(os.path.join(gtk, "settings.ini"), "w") as f:
            f.write("[Settings]\ngtk-enable-animations=%s\n"
                    % ("false" if options.get("reduced_motion") else "true"))
        env = dict(os.environ, DISPLAY=display, HOME=self.home,
                   XDG_CONFIG_HOME=self.home, XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_RUNTIME_DIR=self.home,
                   # The page's languages are the locale's.
                   LANG=options.get("locale") or LOCALE, LC_ALL=options.get("locale") or LOCALE,
                   LIBGL_ALWAYS_SOFTWARE="1",
                   # On an X server with no GPU, WebKitGTK painting with
                   # Skia through OpenGL gives the page about one animation
                   # frame a second; painting on the processor, sixty.
                   # (Its shared-memory renderer gives sixty too, but then a
                   # screenshot waits for ever.)
                   WEBKIT_SKIA_ENABLE_CPU_RENDERING="1")
        env.pop("WAYLAND_DISPLAY", None)
        port = free_port()
        self.log = tempfile.TemporaryFile()
        self.service = subprocess.Popen([WEBKIT_DRIVER, "--port=%d" % port], env=env,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=self.log, start_new_session=True)
        url = "http://127.0.0.1:%d" % port
        deadline = time.monotonic() + 20
        while True:
            try:
                urllib.request.urlopen(url + "/status", timeout=1).read()
                break
            except OSError:
                if self.service.poll() is not None or time.monotonic() > deadline:
                    raise RuntimeError("WebKitWebDriver did not start") from None
                time.sleep(0.05)
        webkit = Options()
        webkit.binary_location = MINIBROWSER
        webkit.add_argument("--automation")
        if not options.get("webgl", True):
            webkit.add_argument("--enable-webgl=false")
        with warnings.catch_warnings():
            # selenium 4.8 warns of a capability its WebKitGTK options set.
            warnings.simplefilter("ignore", DeprecationWarning)
            self.driver = webdriver.Remote(command_executor=url, options=webkit)
        self.set_viewport(*VIEWPORT)

    def quit(self):
        if self.driver is not None:
            try:
                self.driver.quit()
            finally:
                self.driver = None
        if getattr(self, "service", None) is not None:
            os.killpg(self.service.pid, signal.SIGTERM)
            try:
                self.service.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.service.pid, signal.SIGKILL)
                self.service.wait()
            self.service = None
            self.log.close()
        if getattr(self, "xvfb", None) is not None:
            self.xvfb.__exit__(None, None, None)
            self.xvfb = None
        shutil.rmtree(getattr(self, "home", ""), ignore_errors=True)


class Firefox(Engine):
    name = "firefox"
    features = frozenset({"touch", "downloads", "right-click"})

    def start(self, options):
        from firefox_bidi import Firefox as Bidi
        self.xvfb = Xvfb()
        display = self.xvfb.__enter__()
        # One content process, the page's: the tests open one site at a
        # time, and each process more is a start's and a core's worth.
        prefs = {"fission.autostart": False, "dom.ipc.processCount": 1,
                 "dom.ipc.processPrelaunch.enabled": False}
        if not options.get("webgl", True):
            prefs["webgl.disabled"] = True
        if options.get("reduced_motion"):
            prefs["ui.prefersReducedMotion"] = 1
        if options.get("downloads"):
            prefs.update({"browser.download.dir": options["downloads"],
                          "browser.download.folderList": 2,
                          "browser.download.useDownloadDir": True,
                          "browser.download.always_ask_before_handling_new_types": False,
                          "browser.download.start_downloads_in_tmp_dir": False,
                          "browser.download.alwaysOpenPanel": False,
                          "browser.download.panel.shown": True})
        self.bidi = Bidi(display=display, languages="ru-RU, ru", prefs=prefs,
                         width=VIEWPORT[0], height=VIEWPORT[1])
        try:
            self.bidi.__enter__()
        except BaseException:
            self.bidi = None
            raise

    def quit(self):
        if getattr(self, "bidi", None) is not None:
            try:
                self.bidi.__exit__(None, None, None)
            finally:
                self.bidi = None
        if getattr(self, "xvfb", None) is not None:
            self.xvfb.__exit__(None, None, None)
            self.xvfb = None

    def get(self, url):
        self.bidi.navigate(url)

    def execute_script(self, source, *args):
        return self.bidi.execute_script(source, *args)

    def perform(self, sources):
        self.bidi.perform_actions(sources)

    def screenshot_png(self):
        return self.bidi.screenshot_png()

    def title(self):
        return self.bidi.title()

    def set_viewport(self, width, height):
        self.bidi.set_viewport(width, height)

    def version(self):
        return self.bidi.version()


def make(name=None):
    """A new, not yet started engine of this name (KORVEX_WEB_ENGINE's by
    default)."""
    kinds = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}
    name = name or ENGINE
    if name not in kinds:
        raise ValueError("KORVEX_WEB_ENGINE=%r is none of %s" % (name, ", ".join(ENGINES)))
    return kinds[name]()
