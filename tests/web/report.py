"""What the page's tests did in each engine, from ctest's JUnit file: each
suite's time, their sum for each engine, and every test or part skipped
with its reason.

    python3 tests/web/report.py build/ctest-junit.xml

The suites of an engine run in one ctest, web_<engine> (run.py, which
prints each suite's time); a suite of its own is a ctest
web_<suite>_<engine>.
"""

import re
import sys
import xml.etree.ElementTree as ET

ENGINES = ("chromium", "firefox", "webkit")
# unittest -v's line for a test, or a part of one, that did not run:
#   test_x (test_page.Failures.test_x) ... skipped 'firefox: why'
#   test_x (test_page.Failures.test_x) [part] ... skipped "firefox: why's"
SKIPPED = re.compile(r"^\s*(test\w*) \(([\w.]+)\)(?: (\[.*\]|\(.*\)))? \.\.\. "
                     r"skipped (['\"])(.*)\4$", re.MULTILINE)
# run.py's line for each suite it ran.
SUITE = re.compile(r"^run\.py: suite (\w+) \([\w.]+\) in \w+: \d+ tests?, ([0-9.]+) s, \w+$",
                   re.MULTILINE)


def main(path):
    root = ET.parse(path).getroot()
    suites = {e: [] for e in ENGINES}
    skips = []
    for case in root.iter("testcase"):
        name = case.get("name", "")
        m = re.fullmatch(r"web_(?:(\w+)_)?(%s)" % "|".join(ENGINES), name)
        if not m:
            continue
        engine = m.group(2)
        out = "".join(e.text or "" for e in case.iter("system-out"))
        if m.group(1):
            suites[engine].append((m.group(1), float(case.get("time") or 0)))
        else:
            suites[engine] += [(suite, float(t)) for suite, t in SUITE.findall(out)]
        for test, where, part, _, reason in SKIPPED.findall(out):
            skips.append("%s: %s%s: %s" % (engine, where.split(".", 1)[-1],
                                            " " + part if part else "", reason))
    line = ", ".join("%s %d suites in %.0f s" % (e, len(s), sum(t for _, t in s))
                     for e, s in suites.items() if s)
    if line:
        print("test.sh: the page's tests by engine (each suite's own time, added up): " + line)
    for engine, s in suites.items():
        if s:
            print("test.sh: %s: %s" % (engine, ", ".join("%s %.0f s" % (n, t) for n, t in s)))
    for s in skips:
        print("test.sh: skipped " + s)


if __name__ == "__main__":
    main(sys.argv[1])
