"""The page in a course, in every engine: the course package (written by
packaging/course/scorm.py from KORVEX_WEB_DIR, as scripts/course.sh writes
it) played by a test course's player, tests/web/lms.html, which holds a
real SCORM 1.2 run-time (scorm-again, from npm) as window.API and commits
to this test's own server.  The self-check's series is worked through in
the package's page, and what reaches the run-time is read back: the score,
the status, the interactions, the suspend data, a session left half-way and
resumed, a run-time that refuses a commit or the start, a review, and a
frame of another origin above the page.

    python3 -m unittest -v test_course        (from tests/web)
"""

import functools
import http.server
import json
import os
import re
import shutil
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import zipfile

import korvex_web
from korvex_web import Page, require_site
from test_selfcheck import read_table

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SITE = os.environ.get("KORVEX_WEB_DIR", "")
SCORM_JS = os.path.join(ROOT, "node_modules", "scorm-again", "dist", "scorm12.js")

sys.path.insert(0, os.path.join(ROOT, "packaging", "course"))
import scorm  # noqa: E402


KEYS = read_table()


class _Course:
    """What the test's server was sent: the run-time's commits (its data as
    JSON), and whether it refuses them."""

    def __init__(self):
        self.commits = []
        self.refuse = False
        self.lock = threading.Lock()


def _handler_class(base, course):
    class Handler(base):
        def do_POST(self):
            body = self.rfile.read(int(self.headers.get("Content-Length") or 0))
            with course.lock:
                try:
                    course.commits.append(json.loads(body or b"{}"))
                except ValueError:
                    course.commits.append({"unreadable": body.decode("utf-8", "replace")})
                answer = {"result": not course.refuse, "errorCode": 101 if course.refuse else 0}
            data = json.dumps(answer).encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
    return Handler


class _Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that drops a connection it no longer needs (a frame
        # taken away while it loads) is no fault of the test's.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class CoursePage(Page):
    """A Page whose server also takes the run-time's commits (POST)."""

    def __init__(self, site_dir, course, **kwargs):
        self.course = course
        super().__init__(site_dir, **kwargs)

    def _start_server(self):
        handler_class = type("Handler", (korvex_web._QuietHandler,), {
            "extensions_map": {**korvex_web._QuietHandler.extensions_map, **self.types},
            "head_script": ""})
        handler = functools.partial(_handler_class(handler_class, self.course),
                                    directory=self.site_dir)
        self.server = _Server(("127.0.0.1", 0), handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()


def _rows(numbered):
    """The rows of the run-time's JSON of a list: {"0": row, "1": row}."""
    return [numbered[k] for k in sorted(numbered, key=int)]


# The self-check in the package's page: read and driven as the page's own
# events take a student's actions, in the window `w` (with its document
# `d`) that the script given to SelfCheck first defines.
_SELF_CHECK = r"""
const dialog = d && Array.from(d.querySelectorAll('.kx-dialog'))
  .find(e => e.style.display !== 'none' && (e.getAttribute('aria-label') || '')
    .startsWith('Проверь себя'));
const named = n => dialog && Array.from(dialog.querySelectorAll('[aria-label]'))
  .find(e => e.getAttribute('aria-label') === n);
const button = t => dialog && Array.from(dialog.querySelectorAll('button'))
  .find(e => e.textContent === t && e.offsetParent !== null);
"""


def wrong_y(y):
    """A₃'s y three units off: beyond the tolerance of 2."""
    return y + 3 if y < 97 else y - 3


class SelfCheck:
    """The self-check in a page: `script(source, *args)` runs a script
    where the page's window is; `find_window`, the script's first lines,
    defines `w` and `d` there."""

    def __init__(self, script, find_window):
        self.script = script
        self.find_window = find_window

    def run(self, body, *args):
        return self.script(self.find_window + _SELF_CHECK + body, *args)

    def wait(self, condition, what, seconds=10):
        deadline = time.monotonic() + seconds
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError("waited %d s for %s" % (seconds, what))
            time.sleep(0.05)

    def name(self):
        return self.run("return dialog ? dialog.getAttribute('aria-label') : null")

    def lines(self):
        """The live lines: task, feedback, score (and the course's line)."""
        return self.run("return dialog ? Array.from(dialog.querySelectorAll("
                        "'[aria-live=polite]')).map(e => e.textContent) : []")

    def start(self, variant):
        self.run("const e = named('Вариант'); e.value = String(arguments[0]);"
                 "e.dispatchEvent(new w.Event('input', {bubbles: true}));"
                 "button('Начать').click();", variant)

    def answer(self, variant, task, right):
        """Answers task (from 1) of the series, right or wrong: X one unit
        off, or A₃ three units off; checks it, and goes on to the next.
        Returns the verdict."""
        x, y, z = KEYS[variant][task - 1]
        heading = self.lines()[0]
        assert heading.startswith("Задание %d из 10. " % task), heading
        if "Координаты" in heading:
            self.run("const [x, y, z] = arguments;"
                     "[['Ответ X', x], ['Ответ Y', y], ['Ответ Z', z]].forEach(([n, v]) => {"
                     "  const e = named(n); e.value = String(v);"
                     "  e.dispatchEvent(new w.Event('input', {bubbles: true})); });",
                     x if right else (x + 1) % 101, y, z)
        else:
            self.marker(y if right else wrong_y(y), z)
        self.run("button('Проверить').click()")
        self.wait(lambda: self.lines()[1] == "Верно" or self.lines()[1].startswith("Неверно"),
                  "the verdict of task %d" % task)
        verdict = self.lines()[1]
        if task < 10:
            self.run("button('Дальше').click()")
        return verdict

    def marker(self, y, z):
        """The marker moved by its keys from where it starts, (50; 50)."""
        keys = []
        for delta, plus, minus in ((y - 50, "ArrowRight", "ArrowLeft"),
                                   (z - 50, "ArrowUp", "ArrowDown")):
            key = plus if delta > 0 else minus
            keys += [(key, True)] * (abs(delta) // 10) + [(key, False)] * (abs(delta) % 10)
        self.run("const box = named('Чертёж задания');"
                 "for (const [key, shift] of arguments[0])"
                 "  box.dispatchEvent(new w.KeyboardEvent('keydown',"
                 "    {key: key, shiftKey: shift, bubbles: true, cancelable: true}));", keys)


class Course(unittest.TestCase):
    launches = 0

    @classmethod
    def setUpClass(cls):
        require_site(SITE)
        if not os.path.isfile(SCORM_JS):
            raise RuntimeError("no scorm-again in node_modules: npm ci (scripts/test.sh runs it)")
        cls.dir = tempfile.mkdtemp(prefix="korvex-course-")
        cls.zip = os.path.join(cls.dir, "korvex-scorm.zip")
        scorm.write(SITE, cls.zip)
        with zipfile.ZipFile(cls.zip) as z:
            z.extractall(os.path.join(cls.dir, "course"))
        for page in ("lms.html", "relay.html"):
            shutil.copy(os.path.join(HERE, page), cls.dir)
        shutil.copy(SCORM_JS, cls.dir)
        cls.course = _Course()
        cls.page = CoursePage(cls.dir, cls.course).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.page.__exit__(None, None, None)
        shutil.rmtree(cls.dir, ignore_errors=True)

    def setUp(self):
        # The frame's window is another origin's until the page is in it
        # (a frame's first document is its parent's origin).
        self.check = SelfCheck(self.page.script,
                               "const w = window.scoWindow ? window.scoWindow() : null;"
                               "let d = null; try { d = w && w.document; } catch (e) {}")
        with self.course.lock:
            self.course.commits.clear()
            self.course.refuse = False

    # The course's player.
    def launch(self, cmi=None, sco=None, started_elsewhere=False, through_relay=False):
        """Opens the player with the run-time's data before the SCO starts
        (and the run-time started by another when started_elsewhere), and
        waits for the package's page to be ready."""
        launch = {"cmi": cmi or {"core": {"student_name": "Иванов, Пётр", "student_id": "7"}},
                  "startedElsewhere": started_elsewhere}
        if sco:
            launch["sco"] = sco
        port = self.page.server.server_address[1]
        # A new query each time: a load of its own, not a jump in the same.
        Course.launches += 1
        self.page.engine.get("http://127.0.0.1:%d/lms.html?%d#%s" % (
            port, Course.launches, urllib.parse.quote(json.dumps(launch))))
        # The page's window: the frame's, or the relay's frame's (the
        # relay is of another origin, its frame of this one).
        self.page.script("window.scoWindow = () => %s" % (
            "window.frames[0].frames[0]" if through_relay else "window.frames[0]"))
        self.wait(lambda: self.sco("return d && d.documentElement.dataset.korvex") == "ready",
                  "the package's page ready")

    def cmi(self):
        """The run-time's data model as JSON."""
        return json.loads(self.page.script("return JSON.stringify(window.API.cmi)"))

    def wait(self, condition, what, seconds=10):
        try:
            self.check.wait(condition, what, seconds)
        except AssertionError as e:
            self.fail(str(e))

    def sco(self, body, *args):
        return self.check.run(body, *args)

    def dialog_name(self):
        return self.check.name()

    def lines(self):
        return self.check.lines()

    def result_line(self):
        return self.sco("const e = named('Результат');"
                        "return e && e.offsetParent !== null ? e.value : ''")

    def start(self, variant):
        self.check.start(variant)

    def answer(self, variant, task, right):
        self.assertEqual(self.check.answer(variant, task, right) == "Верно", right)

    def leave(self):
        """The student leaves the activity: the player takes the page away."""
        self.page.script("window.leave()")
        self.wait(lambda: self.page.script("return window.API.isTerminated()"),
                  "LMSFinish from the page being left")

    def interactions(self):
        """The interactions the run-time holds, in their order."""
        return [{"id": r["id"], "type": r["type"], "student_response": r["student_response"],
                 "pattern": r["correct_responses"]["0"]["pattern"],
                 "result": r["result"], "time": r["time"]}
                for r in _rows(self.cmi()["interactions"])]

    # The tests.
    def test_series_graded_through_the_run_time(self):
        self.launch()
        # The self-check opens by itself, named after the student.
        self.wait(lambda: self.dialog_name() == "Проверь себя — Пётр Иванов",
                  "the self-check named after the student")
        self.assertEqual(self.cmi()["core"]["lesson_status"], "not attempted")
        self.start(7)
        self.wait(lambda: self.lines()[:1] == ["Задание 1 из 10. Координаты точки по эпюру"],
                  "the first task")
        self.assertEqual(self.cmi()["core"]["lesson_status"], "incomplete")
        wrong = {2, 5}
        kinds = []
        for task in range(1, 11):
            kinds.append("read" if "Координаты" in self.lines()[0] else "third")
            self.answer(7, task, task not in wrong)
            # Each check is committed at once, with its interaction.
            self.wait(lambda: len(self.course.commits) and
                      len(self._committed_interactions()) == task,
                      "task %d's commit" % task)
        self.assertEqual(self.lines()[2], "Итог: 8 из 10")
        core = self.cmi()["core"]
        self.assertEqual((core["score"]["raw"], core["score"]["min"], core["score"]["max"]),
                         ("80", "0", "100"))
        self.assertEqual(core["lesson_status"], "passed")
        # What the course's server was sent last holds the score.
        last = self.course.commits[-1]["cmi"]["core"]
        self.assertEqual((last["score"]["raw"], last["lesson_status"]), ("80", "passed"))
        rows = self.interactions()
        self.assertEqual(len(rows), 10)
        for task, (row, kind) in enumerate(zip(rows, kinds), 1):
            x, y, z = KEYS[7][task - 1]
            right = task not in wrong
            if kind == "read":
                pattern, given = "%d,%d,%d" % (x, y, z), "%d,%d,%d" % (
                    x if right else (x + 1) % 101, y, z)
            else:
                off = y if right else wrong_y(y)
                pattern, given = "%d,%d" % (y, z), "%d,%d" % (off, z)
            with self.subTest(task=task):
                self.assertEqual(row["id"], "korvex-v1-7-%d" % task)
                self.assertEqual(row["type"], "fill-in")
                self.assertEqual(row["pattern"], pattern)
                self.assertEqual(row["student_response"], given)
                self.assertEqual(row["result"], "correct" if right else "wrong")
                self.assertRegex(row["time"], r"^\d\d:\d\d:\d\d$")
        self.assertIn("read", kinds)
        self.assertIn("third", kinds)
        self.leave()
        core = self.cmi()["core"]
        self.assertEqual(core["exit"], "")
        self.assertRegex(core["session_time"], r"^\d{2,4}:\d\d:\d\d(\.\d\d?)?$")
        self.assertEqual(self.cmi()["suspend_data"],
                         "korvex 1;7;" + ";".join(r["student_response"] for r in rows))

    def _committed_interactions(self):
        with self.course.lock:
            if not self.course.commits:
                return []
            return _rows(self.course.commits[-1].get("cmi", {}).get("interactions", {}))

    def test_left_half_way_and_resumed(self):
        self.launch()
        self.wait(lambda: self.dialog_name() is not None, "the self-check")
        self.start(99)
        for task in (1, 2, 3):
            self.answer(99, task, task != 2)
        self.leave()
        first = self.cmi()
        self.assertEqual(first["core"]["exit"], "suspend")
        self.assertEqual(first["core"]["lesson_status"], "incomplete")
        saved = first["suspend_data"]
        self.assertRegex(saved, r"^korvex 1;99(;\d+(,\d+)+){3}$")
        self.assertLessEqual(len(saved), 4096)
        # Back the next day: the run-time gives what was left.
        self.launch({"core": {"student_name": "Иванов, Пётр", "entry": "resume",
                              "lesson_status": "incomplete"},
                     "suspend_data": saved})
        self.wait(lambda: self.lines()[:1] and self.lines()[0].startswith("Задание 4 из 10. "),
                  "the series at its fourth task")
        self.assertEqual(self.lines()[2], "Верно: 2 из 3")
        self.assertEqual(self.sco("return named('Вариант').value"), "99")
        for task in range(4, 11):
            self.answer(99, task, True)
        self.wait(lambda: self.cmi()["core"]["lesson_status"] == "passed", "the status")
        self.assertEqual(self.lines()[2], "Итог: 9 из 10")
        self.assertEqual(self.cmi()["core"]["score"]["raw"], "90")
        ids = [r["id"] for r in self.interactions()]
        self.assertEqual(ids, ["korvex-v1-99-%d" % t for t in range(4, 11)])
        self.leave()
        self.assertEqual(self.cmi()["core"]["exit"], "")

    def test_review_shows_the_result_and_writes_nothing(self):
        # A series finished in an earlier visit.
        self.launch()
        self.wait(lambda: self.dialog_name() is not None, "the self-check")
        self.start(7)
        for task in range(1, 11):
            self.answer(7, task, task != 1)
        saved = self.cmi()["suspend_data"]
        self.leave()
        self.launch({"core": {"student_name": "Иванов, Пётр", "lesson_mode": "review",
                              "lesson_status": "passed"}, "suspend_data": saved})
        self.wait(lambda: self.lines()[2:3] == ["Итог: 9 из 10"], "the result")
        self.assertEqual(self.lines()[0], "Задание 10 из 10. " + self.lines()[0].split(". ", 1)[1])
        self.leave()
        # LMSInitialize, LMSGetValue and LMSFinish only.
        self.assertEqual(self.page.script("return window.writes"), 0)
        self.assertEqual(self.page.script("return window.commits"), 0)
        self.assertEqual(self.cmi()["suspend_data"], saved)
        self.assertEqual(self.cmi()["core"]["lesson_status"], "passed")

    def test_refused_commit_said_and_the_result_kept(self):
        self.launch()
        self.wait(lambda: self.dialog_name() is not None, "the self-check")
        with self.course.lock:
            self.course.refuse = True
        self.start(1)
        self.wait(lambda: len(self.lines()) == 4 and self.lines()[3].startswith(
            "Журнал курса не принял результат: "), "the refusal said")
        said = self.lines()[3]
        self.assertGreater(len(said), len("Журнал курса не принял результат: "), said)
        for task in range(1, 11):
            self.answer(1, task, True)
        # The result line is there to copy: nothing is lost.
        self.assertRegex(self.result_line(),
                         r"^Вариант 1: 10 из 10, \d{4}-\d\d-\d\d \d\d:\d\d$")
        self.assertEqual(self.lines()[3], said)

    def test_start_refused_the_page_works_alone(self):
        # A run-time already started by someone else answers "false".
        self.launch(started_elsewhere=True)
        self.wait(lambda: self.lines()[3:] == ["Журнал курса недоступен: результат не будет "
                                               "записан"], "the course said unavailable")
        self.assertEqual(self.dialog_name(), "Проверь себя")
        self.start(1)
        self.answer(1, 1, True)
        self.assertEqual(self.interactions(), [])
        self.assertEqual(self.page.script("return window.writes"), 0)

    def test_another_origin_between_is_no_course(self):
        # The player at 127.0.0.1 holds the run-time; a frame at localhost
        # (another origin) between it and the page, which cannot read that
        # frame: no course, the site's page.
        port = self.page.server.server_address[1]
        self.launch(sco="http://localhost:%d/relay.html#http://127.0.0.1:%d/course/index.html"
                    % (port, port), through_relay=True)
        time.sleep(1.5)
        self.assertIsNone(self.dialog_name())
        self.assertFalse(self.page.script("return window.API.isInitialized()"))
        # Nothing else of the page is changed: F4 opens the self-check as
        # on the site.
        self.sco("d.querySelector('#korvex > .kx-form').dispatchEvent(new w.KeyboardEvent("
                 "'keydown', {key: 'F4', bubbles: true, cancelable: true}))")
        self.wait(lambda: self.dialog_name() == "Проверь себя", "the self-check by F4")


class Package(unittest.TestCase):
    """The zip a teacher uploads: what a learning management system reads
    of it.  No browser."""

    NS = {"cp": "http://www.imsproject.org/xsd/imscp_rootv1p1p2",
          "adlcp": "http://www.adlnet.org/xsd/adlcp_rootv1p2"}

    def setUp(self):
        require_site(SITE)
        self.dir = tempfile.mkdtemp(prefix="korvex-package-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        # The site, with what a site may have and a package must not carry.
        self.site = os.path.join(self.dir, "site")
        shutil.copytree(SITE, self.site)
        for extra in ("sw.js", "korvex.webmanifest"):
            with open(os.path.join(self.site, extra), "w") as f:
                f.write("{}")
        self.zip = os.path.join(self.dir, "korvex-scorm.zip")
        scorm.write(self.site, self.zip)

    def test_manifest_at_the_root_lists_every_file_of_the_page(self):
        import xml.etree.ElementTree as ET
        with zipfile.ZipFile(self.zip) as z:
            names = z.namelist()
            text = z.read("imsmanifest.xml").decode("utf-8")
            self.assertIsNone(z.testzip())
        self.assertEqual(names[0], "imsmanifest.xml")
        root = ET.fromstring(text)
        self.assertEqual(root.findtext("cp:metadata/cp:schemaversion", namespaces=self.NS), "1.2")
        orgs = root.find("cp:organizations", self.NS)
        org = orgs.find("cp:organization[@identifier='%s']" % orgs.get("default"), self.NS)
        items = org.findall("cp:item", self.NS)
        self.assertEqual(len(items), 1)
        resources = root.findall("cp:resources/cp:resource", self.NS)
        self.assertEqual(len(resources), 1)
        sco = resources[0]
        self.assertEqual(items[0].get("identifierref"), sco.get("identifier"))
        self.assertEqual(sco.get("{%s}scormtype" % self.NS["adlcp"]), "sco")
        self.assertEqual(sco.get("href"), "index.html")
        # Read by its prefix, as some systems read it.
        self.assertIn('adlcp:scormtype="sco"', text)
        # The window's caption, as the page's title has it.
        with open(os.path.join(SITE, "index.html"), encoding="utf-8") as f:
            title = re.search(r"<title>(.*?)</title>", f.read()).group(1)
        self.assertEqual(org.findtext("cp:title", namespaces=self.NS), title)
        self.assertEqual(items[0].findtext("cp:title", namespaces=self.NS), title)
        # Every file of the package listed once; nothing else in it; the
        # page's files all there, the service worker and manifest not (the
        # site has them).
        listed = [f.get("href") for f in sco.findall("cp:file", self.NS)]
        self.assertEqual(sorted(listed), sorted(set(listed)))
        self.assertEqual(set(listed), set(names) - {"imsmanifest.xml"})
        site = set(os.listdir(SITE))
        kept_out = {n for n in site if n == "sw.js" or n.endswith(".webmanifest")}
        self.assertEqual(len(kept_out), 2, site)
        self.assertEqual(set(listed), site - kept_out)
        self.assertIn("index.html", listed)

    def test_same_site_same_bytes(self):
        again = os.path.join(self.dir, "again.zip")
        scorm.write(self.site, again)
        with open(self.zip, "rb") as a, open(again, "rb") as b:
            self.assertEqual(a.read(), b.read())


if __name__ == "__main__":
    unittest.main()
