#!/usr/bin/env python3
"""`korvex --moodle-xml`: the self-check's tasks as a Moodle question bank.

Read as an importer reads it: the categories and their ten Cloze questions
each, the numerical parts' values, order and tolerances against the
teacher's key (`--answers`) and the version-1 table, and every drawing
decoded and measured: its projections where the point's coordinates put
them on the drawing's own axes.  Then the bank split into parts by
scripts/question_bank.sh.  No display: the program answers before any
window.

    KORVEX=build/app/korvex python3 tests/e2e/moodle_xml.py [MoodleXml|QuestionBankParts]
"""

import base64
import os
import re
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
KORVEX = os.environ.get("KORVEX", os.path.join(ROOT, "build", "app", "korvex"))
TABLE = os.path.join(ROOT, "tests", "data", "selfcheck_v1.tsv")
SVG = "{http://www.w3.org/2000/svg}"
NUMERICAL = re.compile(r"\{(\d*):NUMERICAL:=(-?[\d.]+):([\d.]+)\}")
ANY_PART = re.compile(r"\{\d*:[A-Z_]+:")
IMG = re.compile(r'<img src="@@PLUGINFILE@@/([^"]+)" alt="([^"]*)" width="(\d+)" height="(\d+)">')
LIMIT = 2_000_000


def run(*args, stdout=subprocess.PIPE):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    return subprocess.run([KORVEX, *args], stdout=stdout, stderr=subprocess.PIPE, env=env,
                          timeout=120)


def key_points():
    """Every variant's ten points as `--answers` prints them."""
    points = {}
    line = re.compile(r"(\d+)\. (?:Координаты точки по эпюру: X = (\d+), Y = (\d+), Z = (\d+)"
                      r"|Третья проекция: A₃ \(\d+; \d+\) для A \((\d+); (\d+); (\d+)\))$")
    for v in range(1, 100):
        out = run("--answers", str(v))
        assert out.returncode == 0, out.stderr
        rows = [line.match(text) for text in out.stdout.decode().splitlines()[1:]]
        points[v] = [tuple(int(g) for g in m.groups()[1:] if g is not None) for m in rows]
    return points


def table_points():
    points = {}
    with open(TABLE, encoding="utf-8") as f:
        for row in f:
            if row.startswith("#") or not row.strip():
                continue
            v, _, x, y, z = (int(c) for c in row.split("\t"))
            points.setdefault(v, []).append((x, y, z))
    return points


def sections(xml):
    """A document as its head, one text per variant (its category and
    questions) and its tail."""
    starts = [m.start() for m in re.finditer(
        r'  <question type="category">\n    <category>\n      <text>\$course\$/top/korvex/Вариант',
        xml)]
    end = xml.rindex("</quiz>")
    return xml[:starts[0]], [xml[a:b] for a, b in zip(starts, starts[1:] + [end])], xml[end:]


class Drawing:
    """A task's SVG, measured on its own axes: O where the four axes start,
    the scale from the tick numbered 100 on the x axis."""

    def __init__(self, data):
        self.root = ET.fromstring(data)
        self.width = float(self.root.get("width"))
        self.height = float(self.root.get("height"))
        group = self.root.find(SVG + "g")
        self.fonts = group.get("font-family")
        axes = [e for e in group.iter(SVG + "polyline") if e.get("class") == "axis"]
        starts = {e.get("points").split()[0] for e in axes}
        assert len(axes) == 4 and len(starts) == 1, starts
        self.ox, self.oy = (float(c) for c in starts.pop().split(","))
        # The numbers 100: above the x axis (the leftmost) and left of the z
        # axis (the highest); one scale both ways.
        hundreds = [(float(e.get("x")), float(e.get("y"))) for e in group.iter(SVG + "text")
                    if e.get("class") == "tick" and e.text == "100"]
        assert len(hundreds) == 4, hundreds
        self.scale = (self.ox - min(x for x, _ in hundreds)) / 100
        assert abs((self.oy - min(y for _, y in hundreds)) / 100 - self.scale) < 1e-6, hundreds
        self.circles = {e.get("class"): (float(e.get("cx")), float(e.get("cy")))
                        for e in group.iter(SVG + "circle")}
        self.links = sum(1 for e in group.iter(SVG + "polyline") if e.get("class") == "link")
        self.markers = sum(1 for e in group.iter() if e.get("class") == "marker")
        self.texts = ["".join(e.itertext()) for e in group.iter(SVG + "text")]

    def expected(self, x, y, z):
        """Where the projections of (x, y, z) go: A₁ at (-x, -y), A₂ at
        (-x, z), A₃ at (y, z), right and up positive."""
        o, s = (self.ox, self.oy), self.scale
        return {"a1": (o[0] - s * x, o[1] + s * y), "a2": (o[0] - s * x, o[1] - s * z),
                "a3": (o[0] + s * y, o[1] - s * z)}


class MoodleXml(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        out = run("--moodle-xml", "1-99")
        assert out.returncode == 0 and not out.stderr, out.stderr
        cls.text = out.stdout.decode("utf-8")
        cls.quiz = ET.fromstring(out.stdout)
        cls.key = key_points()

    def field_files(self, question, field):
        element = question.find(field)
        self.assertEqual(element.get("format"), "html")
        html = element.findtext("text")
        files = {}
        for f in element.findall("file"):
            self.assertEqual((f.get("path"), f.get("encoding")), ("/", "base64"))
            files[f.get("name")] = base64.b64decode(f.text, validate=True)
        # Each picture shown is a file of the same field, and each file is shown.
        shown = IMG.findall(html)
        self.assertEqual(sorted(name for name, *_ in shown), sorted(files))
        return html, {name: (files[name], alt, (int(w), int(h))) for name, alt, w, h in shown}

    def check_drawing(self, data, size, point, a3, where):
        d = Drawing(data)
        self.assertEqual((d.width, d.height), size, where)
        self.assertEqual(d.fonts, "Arial, 'Liberation Sans', sans-serif", where)
        self.assertEqual(d.markers, 0, where)
        want = d.expected(*point)
        self.assertEqual(sorted(d.circles), ["a1", "a2", "a3"] if a3 else ["a1", "a2"], where)
        for name, (cx, cy) in d.circles.items():
            self.assertAlmostEqual(cx, want[name][0], delta=0.01, msg=f"{where} {name}")
            self.assertAlmostEqual(cy, want[name][1], delta=0.01, msg=f"{where} {name}")
        # A₁A₂ alone, or with A₂A₃ and A₁'s path to A₃ through k₀.
        self.assertEqual(d.links, 4 if a3 else 1, where)
        self.assertEqual("A₃" in d.texts, a3, where)

    def test_categories_hold_ten_questions_each_in_order(self):
        children = list(self.quiz)
        self.assertEqual(self.quiz.tag, "quiz")
        self.assertEqual(len(children), 1 + 99 * 11)
        self.assertEqual(children[0].get("type"), "category")
        self.assertEqual(children[0].findtext("category/text"), "$course$/top/korvex")
        for v in range(1, 100):
            category, *questions = children[1 + (v - 1) * 11:1 + v * 11]
            self.assertEqual(category.get("type"), "category")
            self.assertEqual(category.findtext("category/text"), f"$course$/top/korvex/Вариант {v}")
            self.assertEqual([q.get("type") for q in questions], ["cloze"] * 10)
            for t, q in enumerate(questions, 1):
                self.assertEqual(q.findtext("idnumber"), f"korvex-v1-{v}-{t}")
                self.assertEqual(q.findtext("hidden"), "0")
                self.assertGreaterEqual(float(q.findtext("penalty")), 0)
                kind = "Координаты точки по эпюру" if t % 2 else "Третья проекция"
                self.assertEqual(q.findtext("name/text"), f"Вариант {v}. Задание {t} из 10. {kind}")

    def test_answers_are_the_key_and_the_table(self):
        table = table_points()
        self.assertEqual(sorted(table), [1, 7, 99])
        for v, points in table.items():
            self.assertEqual(self.key[v], points, f"variant {v}: the key against the table")
        questions = [q for q in self.quiz if q.get("type") == "cloze"]
        for i, q in enumerate(questions):
            v, t = i // 10 + 1, i % 10 + 1
            x, y, z = self.key[v][t - 1]
            html = q.findtext("questiontext/text")
            parts = [(int(w), float(val), float(tol)) for w, val, tol in NUMERICAL.findall(html)]
            self.assertEqual(len(ANY_PART.findall(html)), len(parts), f"{v}/{t}: other parts")
            if t % 2:  # X, Y, Z exactly
                self.assertEqual(parts, [(1, x, 0), (1, y, 0), (1, z, 0)], f"variant {v} task {t}")
            else:  # A₃: y to the right, z up, within 2
                self.assertEqual(parts, [(1, y, 2), (1, z, 2)], f"variant {v} task {t}")

    def test_drawings_are_each_tasks_own(self):
        questions = [q for q in self.quiz if q.get("type") == "cloze"]
        for i, q in enumerate(questions):
            v, t = i // 10 + 1, i % 10 + 1
            point = self.key[v][t - 1]
            reading = t % 2 == 1
            where = f"variant {v} task {t}"
            html, pictures = self.field_files(q, "questiontext")
            self.assertEqual(len(pictures), 1, where)
            ((data, alt, size),) = pictures.values()
            # The self-check's drawing while the task is open: A₃ only where
            # it is not the answer.
            self.check_drawing(data, size, point, reading, where)
            self.assertTrue(alt.startswith("Эпюр точки A"), where)
            feedback, answer_pictures = self.field_files(q, "generalfeedback")
            x, y, z = point
            if reading:
                self.assertIn(f"X = {x}, Y = {y}, Z = {z}", feedback, where)
                self.assertIn(f"A ({x}; {y}; {z})", feedback, where)
                self.assertEqual(answer_pictures, {}, where)
            else:
                self.assertIn(f"A₃ ({y}; {z})", feedback, where)
                self.assertEqual(len(answer_pictures), 1, where)
                ((data, alt, size),) = answer_pictures.values()
                self.check_drawing(data, size, point, True, where + " feedback")
                self.assertIn("A₃", alt, where)

    def test_a_variant_alone_is_its_part_of_the_whole(self):
        head, parts, tail = sections(self.text)
        self.assertEqual(len(parts), 99)
        for arg, first, last in (("7", 7, 7), ("1-2", 1, 2), ("98-99", 98, 99), ("42-42", 42, 42)):
            out = run("--moodle-xml", arg)
            self.assertEqual((out.returncode, out.stderr), (0, b""), arg)
            self.assertEqual(sections(out.stdout.decode("utf-8")),
                             (head, parts[first - 1:last], tail), arg)

    def test_bad_ranges_end_with_status_2(self):
        for bad in ([], [""], ["0"], ["100"], ["1-100"], ["0-5"], ["9-3"], ["seven"], ["7-"],
                    ["-7"], ["1-2-3"], ["7.5"], [" 7"], ["1 - 9"]):
            out = run("--moodle-xml", *bad)
            self.assertEqual(out.returncode, 2, bad)
            self.assertEqual(out.stdout, b"", bad)
            lines = out.stderr.decode().splitlines()
            self.assertEqual(len(lines), 1, bad)
            self.assertIn("from 1 to 99", lines[0], bad)

    @unittest.skipUnless(os.path.exists("/dev/full"), "no /dev/full")
    def test_a_full_disk_is_told(self):
        with open("/dev/full", "wb") as full:
            out = run("--moodle-xml", "1", stdout=full)
        self.assertEqual(out.returncode, 1)
        self.assertIn(b"--moodle-xml", out.stderr)


class QuestionBankParts(unittest.TestCase):
    """scripts/question_bank.sh: the whole bank and parts of at most
    2,000,000 bytes, consecutive variants each, 1 to 99 once."""

    def test_parts_cover_every_variant_once_within_the_limit(self):
        with tempfile.TemporaryDirectory() as out:
            # A part of an earlier split that this one does not make.
            stale = os.path.join(out, "korvex-questions-1-99.xml")
            open(stale, "w").close()
            done = subprocess.run(["bash", os.path.join(ROOT, "scripts", "question_bank.sh"), out],
                                  env={**os.environ, "KORVEX": KORVEX}, capture_output=True,
                                  timeout=600)
            self.assertEqual(done.returncode, 0, done.stderr.decode())
            self.assertFalse(os.path.exists(stale))
            with open(os.path.join(out, "korvex-questions.xml"), "rb") as f:
                whole = f.read()
            self.assertEqual(whole, run("--moodle-xml", "1-99").stdout)
            self.assertGreater(len(whole), LIMIT)  # so there is something to split
            head, whole_parts, tail = sections(whole.decode("utf-8"))
            names = sorted((n for n in os.listdir(out) if n != "korvex-questions.xml"),
                           key=lambda n: int(re.match(r"korvex-questions-(\d+)-", n).group(1)))
            covered = []
            for name in names:
                first, last = (int(g) for g in
                               re.fullmatch(r"korvex-questions-(\d+)-(\d+)\.xml", name).groups())
                path = os.path.join(out, name)
                self.assertLessEqual(os.path.getsize(path), LIMIT, name)
                with open(path, encoding="utf-8") as f:
                    part = f.read()
                ET.fromstring(part.encode("utf-8"))
                self.assertEqual(sections(part), (head, whole_parts[first - 1:last], tail), name)
                covered += range(first, last + 1)
            self.assertEqual(covered, list(range(1, 100)))
            # As few parts as the limit allows: no two neighbours would fit
            # in one.
            sizes = [os.path.getsize(os.path.join(out, n)) for n in names]
            frame = len((head + tail).encode("utf-8"))
            for a, b in zip(sizes, sizes[1:]):
                self.assertGreater(a + b - frame, LIMIT)


if __name__ == "__main__":
    unittest.main()
