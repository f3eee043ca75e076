"""Firefox ESR driven over WebDriver BiDi, with synchronous calls, for the
page's tests.

Firefox speaks BiDi itself: started with --remote-debugging-port it prints
the address it listens on, and a WebSocket to that address's /session
carries JSON commands, answers and events.  python3-websockets only has an
asyncio client, so the connection lives in an event loop on a thread of its
own and each method here waits for its command's answer (never longer than
the timeout: a command Firefox does not answer raises BidiTimeout).

Headless Firefox has no WebGL, so Firefox opens a real window on an X
server: DISPLAY, or the display given.  Xvfb starts a private one.

    with Xvfb() as display, Firefox(display=display) as firefox:
        firefox.navigate("http://127.0.0.1:8000/")
        firefox.execute_script("return document.title")
"""

import asyncio
import base64
import collections
import concurrent.futures
import dataclasses
import json
import math
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import threading
import time

try:
    import websockets
except ImportError as e:  # e.g. a python3 of its own, without Debian's modules
    raise ImportError("no websockets module: run the tests with /usr/bin/python3, with "
                      "Debian's python3-websockets installed") from e

FIREFOX = "/usr/bin/firefox-esr"
XVFB = "/usr/bin/Xvfb"

_LISTENING = re.compile(r"WebDriver BiDi listening on (ws://\S+)")
# The first page: not about:blank, where Firefox puts the focus in the
# address bar and pages never get it (document.hasFocus() stays false, no
# focus events).
_START_PAGE = "data:text/html,"

# The profile's settings.  A fresh profile would otherwise show first-run
# pages, ask to be the default browser, send telemetry, look for updates,
# fetch block lists, search engines, suggestions and more: with no network
# each of those can only fail, some of them slowly.
BASE_PREFS = {
    # start on a blank page, ask nothing
    "browser.startup.page": 0,
    "browser.startup.homepage": "about:blank",
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.firstrunSkipsHomepage": True,
    "startup.homepage_welcome_url": "about:blank",
    "startup.homepage_welcome_url.additional": "",
    "browser.aboutwelcome.enabled": False,
    "trailhead.firstrun.branches": "nofirstrun-empty",
    "browser.shell.checkDefaultBrowser": False,
    "browser.shell.skipDefaultBrowserCheckOnFirstRun": True,
    "browser.uitour.enabled": False,
    "browser.messaging-system.whatsNewPanel.enabled": False,
    "browser.newtabpage.enabled": False,
    "browser.newtabpage.activity-stream.feeds.system.topstories": False,
    "browser.newtabpage.activity-stream.feeds.section.topstories": False,
    "browser.newtabpage.activity-stream.feeds.topsites": False,
    "browser.newtabpage.activity-stream.default.sites": "",
    "browser.topsites.contile.enabled": False,
    "browser.translations.enable": False,
    "browser.translations.automaticallyPopup": False,
    "browser.ml.enable": False,
    "browser.ml.chat.enabled": False,
    "extensions.pocket.enabled": False,
    "identity.fxaccounts.enabled": False,
    "signon.rememberSignons": False,
    "browser.tabs.warnOnClose": False,
    "browser.warnOnQuit": False,
    "dom.disable_beforeunload": True,
    "browser.sessionstore.resume_from_crash": False,
    "toolkit.startup.max_resumed_crashes": -1,
    "browser.crashReports.unsubmittedCheck.enabled": False,
    "browser.crashReports.unsubmittedCheck.autoSubmit2": False,
    "browser.pagethumbnails.capturing_disabled": True,
    # telemetry, studies, updates
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.policy.dataSubmissionPolicyBypassNotification": True,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "toolkit.telemetry.archive.enabled": False,
    "toolkit.telemetry.server": "data:,",
    "toolkit.telemetry.newProfilePing.enabled": False,
    "toolkit.telemetry.shutdownPingSender.enabled": False,
    "toolkit.telemetry.firstShutdownPing.enabled": False,
    "toolkit.telemetry.updatePing.enabled": False,
    "toolkit.telemetry.bhrPing.enabled": False,
    "app.normandy.enabled": False,
    "app.shield.optoutstudies.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "app.update.disabledForTesting": True,
    "app.update.auto": False,
    "app.update.checkInstallTime": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.blocklist.enabled": False,
    "extensions.systemAddon.update.enabled": False,
    "browser.search.update": False,
    "media.gmp-manager.url": "data:,",
    "media.gmp-manager.updateEnabled": False,
    # background network
    "services.settings.server": "data:,#remote-settings-dummy/v1",
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "browser.region.network.url": "",
    "browser.region.update.enabled": False,
    "geo.provider.network.url": "data:,",
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.proxy.type": 0,
    "network.trr.mode": 5,
    "network.prefetch-next": False,
    "network.dns.disablePrefetch": True,
    "network.predictor.enabled": False,
    "network.http.speculative-parallel-limit": 0,
    "browser.urlbar.speculativeConnect.enabled": False,
    "browser.places.speculativeConnect.enabled": False,
    "browser.urlbar.suggest.searches": False,
    "security.OCSP.enabled": 0,
    "security.remote_settings.crlite_filters.enabled": False,
    # the page as the tests want it: one device pixel to a CSS pixel, and
    # WebGL on Mesa's software renderer, which Firefox's block list would
    # otherwise refuse
    "layout.css.devPixelsPerPx": "1",
    "webgl.force-enabled": True,
    "webgl.disabled": False,
}


class BidiError(RuntimeError):
    """A command Firefox answered with an error (its code in error, e.g.
    "invalid argument"), or could not answer."""

    def __init__(self, message, error=None):
        super().__init__(message)
        self.error = error


class BidiTimeout(BidiError):
    """A command Firefox did not answer in time."""


class JavascriptError(BidiError):
    """A script that threw.  message is the exception's text as Firefox
    gives it (e.g. "Error: boom"), stack its stack trace's frames."""

    def __init__(self, message, stack=()):
        super().__init__(message, "javascript error")
        self.message = message
        self.stack = list(stack)


@dataclasses.dataclass(frozen=True)
class Node:
    """A DOM node a script returned; passed back to execute_script it is the
    same node again."""
    shared_id: str
    node_type: int
    local_name: str


@dataclasses.dataclass(frozen=True)
class RemoteObject:
    """Any other value a script returned that has no Python counterpart
    (a function, a window, a promise, ...): its BiDi type only."""
    type: str


def _special_number(x):
    if math.isnan(x):
        return "NaN"
    if math.isinf(x):
        return "Infinity" if x > 0 else "-Infinity"
    if x == 0 and math.copysign(1, x) < 0:
        return "-0"
    return None


def to_local_value(value):
    """A Python value as a BiDi LocalValue."""
    if value is None:
        return {"type": "null"}
    if isinstance(value, bool):
        return {"type": "boolean", "value": value}
    if isinstance(value, int):
        if abs(value) > 2 ** 53:
            return {"type": "bigint", "value": str(value)}
        return {"type": "number", "value": value}
    if isinstance(value, float):
        special = _special_number(value)
        return {"type": "number", "value": value if special is None else special}
    if isinstance(value, str):
        return {"type": "string", "value": value}
    if isinstance(value, (list, tuple)):
        return {"type": "array", "value": [to_local_value(v) for v in value]}
    if isinstance(value, dict):
        pairs = []
        for key, item in value.items():
            if not isinstance(key, str):
                raise TypeError("an object's keys must be strings, not %r" % (key,))
            pairs.append([key, to_local_value(item)])
        return {"type": "object", "value": pairs}
    if isinstance(value, Node):
        return {"sharedId": value.shared_id}
    raise TypeError("no JavaScript value for %r" % (value,))


_SPECIAL_NUMBERS = {"NaN": math.nan, "-0": -0.0, "Infinity": math.inf, "-Infinity": -math.inf}


def _hashable(key):
    try:
        hash(key)
        return key
    except TypeError:
        return json.dumps(key, sort_keys=True, default=repr)


def from_remote_value(remote):
    """A BiDi RemoteValue as plain Python: None for undefined and null,
    numbers (NaN and the infinities as floats), strings, bools, lists
    (arrays and sets), dicts (objects and maps), a Date's ISO text, a
    RegExp's /source/flags, Node for DOM nodes and RemoteObject for the
    rest."""
    kind = remote.get("type")
    value = remote.get("value")
    if kind in ("undefined", "null"):
        return None
    if kind in ("string", "boolean"):
        return value
    if kind == "number":
        return _SPECIAL_NUMBERS[value] if isinstance(value, str) else value
    if kind == "bigint":
        return int(value)
    if kind in ("array", "set", "nodelist", "htmlcollection") and value is not None:
        return [from_remote_value(v) for v in value]
    if kind in ("object", "map") and value is not None:
        result = {}
        for key, item in value:
            key = key if isinstance(key, str) else _hashable(from_remote_value(key))
            result[key] = from_remote_value(item)
        return result
    if kind == "date":
        return value
    if kind == "regexp":
        return "/%s/%s" % (value["pattern"], value.get("flags", ""))
    if kind == "node":
        value = value or {}
        return Node(remote.get("sharedId", ""), value.get("nodeType", 0),
                    value.get("localName", value.get("nodeName", "")))
    return RemoteObject(kind)


class Xvfb:
    """A private X server on the first free display (Xvfb -displayfd), for
    as long as the with block lasts; its value is the display (":N")."""

    def __init__(self, size="1280x1024", timeout=10):
        self.size = size
        self.timeout = timeout
        self.proc = None
        self.display = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        log = tempfile.TemporaryFile()
        try:
            self.proc = subprocess.Popen(
                [XVFB, "-displayfd", str(write_end), "-screen", "0", self.size + "x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                stdout=log, stderr=subprocess.STDOUT)
            os.close(write_end)
            write_end = None
            # The server writes its display number once it accepts clients.
            text = b""
            deadline = time.monotonic() + self.timeout
            while not text.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise RuntimeError("Xvfb gave no display in %g s" % self.timeout)
                chunk = os.read(read_end, 64)
                if not chunk:
                    log.seek(0)
                    raise RuntimeError("Xvfb did not start: " +
                                       log.read().decode("utf-8", "replace")[-2000:])
                text += chunk
            self.display = ":" + text.decode().strip()
            return self.display
        except BaseException:
            self.__exit__(None, None, None)
            raise
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
            log.close()

    def __exit__(self, *exc):
        if self.proc is not None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
            self.proc = None


class Firefox:
    """One Firefox ESR with a fresh private profile, driven over WebDriver
    BiDi, for as long as the with block lasts.

    display: the X display for its window (DISPLAY by default); languages:
    the intl.accept_languages it asks pages in; prefs: more settings for
    the profile (e.g. {"ui.prefersReducedMotion": 1},
    {"webgl.disabled": True}); width, height: its viewport in CSS pixels;
    timeout: the longest wait, in seconds, for one command's answer;
    start_timeout: for Firefox to start listening."""

    def __init__(self, display=None, languages="ru-RU, ru", prefs=None, width=1280, height=900,
                 timeout=30, start_timeout=60, binary=FIREFOX):
        self.display = display if display is not None else os.environ.get("DISPLAY", "")
        self.languages = languages
        self.prefs = dict(prefs or {})
        self.width = width
        self.height = height
        self.timeout = timeout
        self.start_timeout = start_timeout
        self.binary = binary
        self.capabilities = {}
        self.context = None
        self.started_in = None
        # The profile's folder and Firefox's process id, once started; both
        # are gone after the with block.
        self.profile = None
        self.pid = None
        self._proc = None
        self._stderr = collections.deque(maxlen=200)
        self._stderr_thread = None
        self._loop = None
        self._loop_thread = None
        self._ws = None
        self._reader = None
        self._next_id = 0
        self._pending = {}
        self._closed = None
        self._console = []
        self._console_lock = threading.Lock()

    # Starting and stopping.
    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, *exc):
        self._stop()

    def _start(self):
        if not self.display:
            raise BidiError("Firefox needs an X display: set DISPLAY or give display=")
        started = time.monotonic()
        self.profile = tempfile.mkdtemp(prefix="korvex-firefox-")
        prefs = dict(BASE_PREFS, **{"intl.accept_languages": self.languages})
        prefs.update(self.prefs)
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as f:
            for name, value in prefs.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        env = dict(os.environ, DISPLAY=self.display, MOZ_CRASHREPORTER_DISABLE="1",
                   MOZ_ENABLE_WAYLAND="0", MOZ_DISABLE_AUTO_SAFE_MODE="1")
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("MOZ_HEADLESS", None)
        # A process group of its own: its content processes go with it.
        try:
            self._proc = subprocess.Popen(
                [self.binary, "--remote-debugging-port=0", "--profile", self.profile,
                 "--no-remote", "--new-instance", "--width", str(self.width),
                 "--height", str(self.height), _START_PAGE],
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                env=env, start_new_session=True)
        except OSError as e:
            raise BidiError("cannot run %s: %s" % (self.binary, e)) from None
        self.pid = self._proc.pid
        listening = threading.Event()
        url = []

        def read_stderr(stream):
            for raw in stream:
                line = raw.decode("utf-8", "replace").rstrip("\n")
                self._stderr.append(line)
                match = _LISTENING.search(line)
                if match and not listening.is_set():
                    url.append(match.group(1))
                    listening.set()

        self._stderr_thread = threading.Thread(target=read_stderr, args=(self._proc.stdout,),
                                               daemon=True)
        self._stderr_thread.start()
        deadline = started + self.start_timeout
        while not listening.wait(0.05):
            if self._proc.poll() is not None:
                self._stderr_thread.join(2)
                raise BidiError("Firefox exited (%s) before listening%s"
                                % (self._proc.returncode, self._stderr_note()))
            if time.monotonic() > deadline:
                raise BidiTimeout("Firefox did not listen within %g s%s"
                                  % (self.start_timeout, self._stderr_note()))

        self._loop = asyncio.new_event_loop()
        self._loop_thread = threading.Thread(target=self._loop.run_forever, daemon=True)
        self._loop_thread.start()
        try:
            self._run(self._connect(url[0] + "/session"), self.timeout, "connecting")
            result = self.command("session.new", {"capabilities": {"alwaysMatch": {
                "acceptInsecureCerts": True,
                "unhandledPromptBehavior": {"default": "dismiss"}}}})
            self.capabilities = result.get("capabilities", {})
            self.command("session.subscribe", {"events": ["log.entryAdded"]})
            tree = self.command("browsingContext.getTree", {"maxDepth": 0})
            self.context = tree["contexts"][0]["context"]
            self.set_viewport(self.width, self.height)
        except BidiError as e:
            note = self._stderr_note()
            if "Firefox's last output" not in str(e):
                e.args = (str(e) + note,) + e.args[1:]
            raise
        self.started_in = time.monotonic() - started

    def _stop(self):
        closing = False
        if self._ws is not None and self._closed is None:
            try:
                self.command("browser.close", timeout=10)
                closing = True
            except BidiError:
                pass
        if self._proc is not None:
            if self._proc.returncode is None:
                if not self._exited(15 if closing else 0):
                    self._proc.terminate()
                    self._exited(10)
                # What is left of its group, while its first process (not
                # yet reaped) still holds the group's number.
                try:
                    os.killpg(self._proc.pid, signal.SIGKILL)
                except (ProcessLookupError, PermissionError):
                    pass
            self._proc.wait()
        if self._loop is not None:
            if self._ws is not None:
                try:
                    self._run(self._ws.close(), 5, "closing")
                except BidiError:
                    pass
            self._loop.call_soon_threadsafe(self._loop.stop)
            self._loop_thread.join(5)
            if not self._loop.is_running():
                self._loop.close()
            self._loop = None
            self._loop_thread = None
        self._ws = None
        if self._stderr_thread is not None:
            self._stderr_thread.join(5)
            if not self._stderr_thread.is_alive():
                self._proc.stdout.close()
            self._stderr_thread = None
        self._proc = None
        # The path stays, to tell where the profile was.
        if self.profile is not None:
            shutil.rmtree(self.profile, ignore_errors=True)

    def _exited(self, timeout):
        """Whether Firefox's process ended within timeout; it is left for
        Popen to reap."""
        deadline = time.monotonic() + timeout
        while os.waitid(os.P_PID, self._proc.pid, os.WEXITED | os.WNOWAIT | os.WNOHANG) is None:
            if time.monotonic() > deadline:
                return False
            time.sleep(0.05)
        return True

    def _stderr_note(self, lines=30):
        tail = list(self._stderr)[-lines:]
        return ("; Firefox's last output:\n" + "\n".join(tail)) if tail else ""

    def stderr_tail(self, lines=30):
        """The last lines Firefox printed."""
        return list(self._stderr)[-lines:]

    # The connection, in the loop's thread.
    async def _connect(self, url):
        self._ws = await websockets.connect(url, max_size=None, ping_interval=None,
                                            open_timeout=self.timeout, close_timeout=5)
        self._reader = asyncio.ensure_future(self._read())

    async def _read(self):
        reason = "the connection closed"
        try:
            async for raw in self._ws:
                message = json.loads(raw)
                waiter = self._pending.get(message.get("id"))
                if waiter is not None:
                    if waiter.done():
                        continue
                    if message.get("type") == "error":
                        waiter.set_exception(BidiError(
                            "%s: %s" % (message.get("error"), message.get("message")),
                            message.get("error")))
                    else:
                        waiter.set_result(message.get("result", {}))
                elif message.get("type") == "event":
                    self._event(message.get("method"), message.get("params", {}))
        except websockets.ConnectionClosed as e:
            reason = "the connection closed (%s)" % e
        except Exception as e:  # a message that is not JSON, ...
            reason = "reading from Firefox failed: %r" % e
        self._closed = reason
        for waiter in self._pending.values():
            if not waiter.done():
                waiter.set_exception(BidiError(reason))

    def _event(self, method, params):
        if method == "log.entryAdded":
            entry = {"type": params.get("type"), "level": params.get("level"),
                     "text": params.get("text"), "method": params.get("method"),
                     "timestamp": params.get("timestamp")}
            with self._console_lock:
                self._console.append(entry)

    async def _command(self, method, params):
        if self._closed is not None:
            raise BidiError(self._closed)
        self._next_id += 1
        ident = self._next_id
        waiter = asyncio.get_running_loop().create_future()
        self._pending[ident] = waiter
        try:
            await self._ws.send(json.dumps({"id": ident, "method": method, "params": params}))
            return await waiter
        finally:
            self._pending.pop(ident, None)

    def _run(self, coroutine, timeout, what):
        future = asyncio.run_coroutine_threadsafe(coroutine, self._loop)
        try:
            return future.result(timeout)
        except concurrent.futures.TimeoutError:
            future.cancel()
            raise BidiTimeout("%s: no answer from Firefox in %g s%s"
                              % (what, timeout, self._stderr_note(10))) from None
        except BidiError as e:
            # When the connection is gone, what Firefox said last tells why.
            note = self._stderr_note(10) if self._closed is not None else ""
            raise BidiError("%s: %s%s" % (what, e, note), e.error) from None
        except (OSError, websockets.WebSocketException) as e:
            raise BidiError("%s: %s%s" % (what, e, self._stderr_note(10))) from None

    def command(self, method, params=None, timeout=None):
        """Sends one BiDi command and returns its result (a dict); raises
        BidiError when Firefox answers with an error and BidiTimeout when
        it does not answer within timeout (the instance's by default)."""
        if self._loop is None:
            raise BidiError("%s: Firefox is not running" % method)
        return self._run(self._command(method, params or {}),
                         self.timeout if timeout is None else timeout, method)

    # The browser and its page.
    def version(self):
        """The browser's version, e.g. "153.9.0"."""
        return self.capabilities.get("browserVersion", "")

    def navigate(self, url, wait="complete", timeout=None):
        """Loads url in the tab; wait: "none", "interactive" or "complete"."""
        return self.command("browsingContext.navigate",
                            {"context": self.context, "url": url, "wait": wait}, timeout)

    def title(self):
        return self.execute_script("return document.title")

    def set_viewport(self, width, height):
        """The page's viewport in CSS pixels."""
        self.command("browsingContext.setViewport", {
            "context": self.context, "viewport": {"width": width, "height": height}})

    def screenshot_png(self):
        """The viewport as PNG bytes."""
        result = self.command("browsingContext.captureScreenshot", {
            "context": self.context, "origin": "viewport", "format": {"type": "image/png"}})
        return base64.b64decode(result["data"])

    def execute_script(self, source, *args, timeout=None):
        """Runs source as a function's body with args as its arguments
        (selenium's execute_script), awaits a promise it returns, and gives
        its value as plain Python (from_remote_value); raises
        JavascriptError with the script's error when it throws."""
        result = self.command("script.callFunction", {
            "functionDeclaration": "function() {\n%s\n}" % source,
            "arguments": [to_local_value(a) for a in args],
            "target": {"context": self.context},
            "awaitPromise": True,
            "resultOwnership": "none",
            "userActivation": True,
        }, timeout)
        if result.get("type") == "exception":
            details = result.get("exceptionDetails", {})
            frames = details.get("stackTrace", {}).get("callFrames", [])
            raise JavascriptError(details.get("text", "the script threw"), frames)
        return from_remote_value(result.get("result", {"type": "undefined"}))

    def add_preload_script(self, source):
        """Runs source (a function's body) in every page loaded from now on,
        before the page's own scripts; returns the script's id."""
        result = self.command("script.addPreloadScript", {
            "functionDeclaration": "function() {\n%s\n}" % source})
        return result["script"]

    def remove_preload_script(self, script):
        self.command("script.removePreloadScript", {"script": script})

    def console_entries(self, clear=False):
        """What pages logged so far (console calls and uncaught errors),
        oldest first: dicts with type ("console" or "javascript"), level,
        text, method (the console method, None for errors) and timestamp."""
        with self._console_lock:
            entries = list(self._console)
            if clear:
                self._console.clear()
        return entries

    # Input.
    def perform_actions(self, sources, release=True):
        """Performs W3C action sources ({"type": "key" | "pointer" |
        "wheel" | "none", "id": ..., "actions": [...]}), then releases
        every key and button still down (unless release is false, to go on
        holding them in the next call)."""
        self.command("input.performActions", {"context": self.context, "actions": list(sources)})
        if release:
            self.command("input.releaseActions", {"context": self.context})

    def keys(self, *keys):
        """Presses and releases each character of the strings in turn on the
        focused element; WebDriver's key codes (selenium's Keys) for the
        special keys."""
        actions = []
        for text in keys:
            for key in text:
                actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self.perform_actions([{"type": "key", "id": "keyboard", "actions": actions}])

    def click_at(self, x, y, button=0):
        """A mouse click at (x, y) of the viewport, in CSS pixels; button 0
        the left, 1 the middle, 2 the right."""
        self.perform_actions([{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": x, "y": y},
                        {"type": "pointerDown", "button": button},
                        {"type": "pointerUp", "button": button}]}])

    def pointer(self, path, pointer_type="mouse", button=0):
        """A pointer ("mouse", "touch" or "pen") put down at path's first
        point, moved through the others and lifted at the last; points
        (x, y) in the viewport's CSS pixels."""
        (x0, y0), rest = path[0], path[1:]
        actions = [{"type": "pointerMove", "x": x0, "y": y0},
                   {"type": "pointerDown", "button": button}]
        actions += [{"type": "pointerMove", "x": x, "y": y} for x, y in rest]
        actions.append({"type": "pointerUp", "button": button})
        self.perform_actions([{"type": "pointer", "id": pointer_type,
                               "parameters": {"pointerType": pointer_type},
                               "actions": actions}])
