"""Runs suites of the page's tests one after another in one process, so
that they share one browser (korvex_web.shared_page), and says how each
went and how long it took.  In the engine KORVEX_WEB_ENGINE names.

    python3 run.py test_page.Frames test_window.Window ...    (from tests/web)

Each test's line is unittest -v's (report.py finds the skips there); after
each suite, one line

    run.py: suite Frames (test_page.Frames) in chromium: 1 test, 6.2 s, ok

(report.py reads each suite's time from it), and at the end the suites
that failed.  Exits with 1 when a suite failed or could not be loaded.
"""

import sys
import time
import unittest

import engines
import korvex_web


def run_suite(name):
    """Runs the suite (module.Class) and prints its line; whether it passed."""
    started = time.monotonic()
    try:
        suite = unittest.defaultTestLoader.loadTestsFromName(name)
    except Exception as e:  # noqa: BLE001 - a suite that cannot be loaded fails
        print("run.py: %s could not be loaded: %s: %s" % (name, type(e).__name__, e), flush=True)
        result = None
    else:
        result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    ok = result is not None and result.wasSuccessful()
    tests = result.testsRun if result is not None else 0
    print("run.py: suite %s (%s) in %s: %d test%s, %.1f s, %s"
          % (name.rsplit(".", 1)[-1], name, engines.ENGINE, tests, "" if tests == 1 else "s",
             time.monotonic() - started, "ok" if ok else "FAILED"), flush=True)
    return ok


def main(names):
    if not names:
        sys.exit("usage: python3 run.py MODULE.CLASS...")
    failed = [name for name in names if not run_suite(name)]
    korvex_web.close_shared_page()
    if failed:
        print("run.py: failed in %s: %s" % (engines.ENGINE, ", ".join(failed)), flush=True)
        sys.exit(1)


if __name__ == "__main__":
    main(sys.argv[1:])
