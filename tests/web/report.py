"""What the page's tests did in each engine, from ctest's JUnit file: the
suites run, their time added up, and every test or part skipped with its
reason.

    python3 tests/web/report.py build/ctest-junit.xml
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


def main(path):
    root = ET.parse(path).getroot()
    times = {e: [0, 0.0] for e in ENGINES}
    skips = []
    for case in root.iter("testcase"):
        name = case.get("name", "")
        m = re.fullmatch(r"web_(\w+)_(%s)" % "|".join(ENGINES), name)
        if not m:
            continue
        times[m.group(2)][0] += 1
        times[m.group(2)][1] += float(case.get("time") or 0)
        out = "".join(e.text or "" for e in case.iter("system-out"))
        for test, where, part, _, reason in SKIPPED.findall(out):
            skips.append("%s: %s%s: %s" % (name, where.split(".", 1)[-1],
                                            " " + part if part else "", reason))
    line = ", ".join("%s %d suites in %.0f s" % (e, n, t) for e, (n, t) in times.items() if n)
    if line:
        print("test.sh: the page's tests by engine (each suite's own time, added up): " + line)
    for s in skips:
        print("test.sh: skipped " + s)


if __name__ == "__main__":
    main(sys.argv[1])
