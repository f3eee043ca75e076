"""The page's benchmark: its start-up time and its size.

Builds the page (scripts/web.sh, build-web/) and the reference
(bench/web_reference/: the least Emscripten program that draws the same
start-up frame with the scene's code on the same OpenGL emulation), serves
both from one local HTTP server on a free port and loads them alternately
in one headless chromium (tests/web/korvex_web.py's browser: SwiftShader's
WebGL), one warm-up load each and then RUNS each, every load a fresh one
with the browser's cache switched off.  The time of a load is the time from
the navigation's start to the mark 'korvex-first-frame' that both programs
set when the view's first frame is drawn (platform/web/glpanel_web.cpp for
the page, bench/web_reference/main.cpp for the reference).  Prints each
load, the medians and their ratio, and the sizes: the site's files on disk,
what the browser loaded, and the files gzipped (for information: the server
here sends them as they are).

    /usr/bin/python3 bench/web_bench.py [--runs N] [--no-build] [--json FILE]

Run by scripts/bench.sh (bash scripts/bench.sh web_bench); WEB_DIR is the
page's site (default build-web), like scripts/web.sh's.
"""

import argparse
import gzip
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

from korvex_web import Page  # noqa: E402

REFERENCE_SOURCE = os.path.join(ROOT, "bench", "web_reference")
REFERENCE_TREE = os.path.join(ROOT, "build-web-reference")
MARK = "korvex-first-frame"
# The goals: the page's first frame at most this many times the
# reference's, and its files on disk at most this many bytes.
RATIO_GOAL = 1.5
SIZE_GOAL = 3_000_000

# What one load gives: the mark's time, and the bytes of the document and
# every resource it loaded.
MEASURE = """
const mark = performance.getEntriesByName(arguments[0])[0];
if (!mark) return null;
const entries = performance.getEntriesByType('navigation')
  .concat(performance.getEntriesByType('resource'));
return {
  firstFrame: mark.startTime,
  loaded: entries.map(e => ({
    name: e.name, bytes: e.encodedBodySize, transfer: e.transferSize,
    start: e.startTime, end: e.responseEnd}))
};
"""


def build(site):
    env = dict(os.environ, WEB_DIR=site)
    subprocess.run(["bash", os.path.join(ROOT, "scripts", "web.sh")], cwd=ROOT, env=env,
                   check=True, stdin=subprocess.DEVNULL, stdout=sys.stderr)
    env["NODE_PATH"] = ":".join(filter(None, [os.environ.get("NODE_PATH"), "/usr/share/nodejs"]))
    subprocess.run(["emcmake", "cmake", "-S", REFERENCE_SOURCE, "-B", REFERENCE_TREE,
                    "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DKORVEX_REFERENCE_DIR=" + os.path.join(REFERENCE_TREE, "site")],
                   cwd=ROOT, env=env, check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", REFERENCE_TREE], cwd=ROOT, env=env, check=True,
                   stdin=subprocess.DEVNULL, stdout=sys.stderr)


def files_of(folder):
    return sorted(os.path.join(folder, n) for n in os.listdir(folder)
                  if os.path.isfile(os.path.join(folder, n)))


def sizes(folder):
    """(bytes on disk, bytes gzipped at level 9) of the folder's files."""
    raw = packed = 0
    for path in files_of(folder):
        with open(path, "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    return raw, packed


def load(page, url, timeout=60):
    """One fresh load of url; the measure of it."""
    page.engine.driver.get("about:blank")
    page.engine.driver.get(url)
    deadline = time.monotonic() + timeout
    while True:
        measured = page.script(MEASURE, MARK)
        if measured is not None:
            return measured
        if time.monotonic() > deadline:
            raise RuntimeError("%s: no mark %r within %d s (state %r)" %
                               (url, MARK, timeout, page.state()))
        time.sleep(0.01)


def script_start(measured):
    """When the program's script was asked for (ms from the navigation's start)."""
    return min(e["start"] for e in measured["loaded"] if e["name"].endswith(".js"))


def main():
    parser = argparse.ArgumentParser(description="The page's start-up time and size.")
    parser.add_argument("--runs", type=int, default=10, help="measured loads of each (10)")
    parser.add_argument("--no-build", action="store_true", help="use what is built")
    parser.add_argument("--json", help="also write the figures to this file")
    args = parser.parse_args()

    site = os.path.realpath(os.path.join(ROOT, os.environ.get("WEB_DIR", "build-web")))
    reference = os.path.join(REFERENCE_TREE, "site")
    if not args.no_build:
        build(site)
    for folder in (site, reference):
        if not os.path.isfile(os.path.join(folder, "index.html")):
            sys.exit("web_bench: nothing built in %s" % folder)

    # One server for both: the page under /page/, the reference under
    # /reference/.
    served = tempfile.mkdtemp(prefix="korvex-web-bench-")
    os.symlink(site, os.path.join(served, "page"))
    os.symlink(reference, os.path.join(served, "reference"))
    names = ("page", "reference")
    times = {name: [] for name in names}
    scripts = {name: [] for name in names}
    loaded = {}
    try:
        with Page(served, engine="chromium") as page:
            page.engine.driver.execute_cdp_cmd("Network.enable", {})
            page.engine.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
            version = page.engine.driver.capabilities.get("browserVersion", "?")
            print("web_bench: chromium %s, headless, SwiftShader; %d loads of each after one "
                  "warm-up, alternately, the cache off" % (version, args.runs), flush=True)
            for run in range(args.runs + 1):
                for name in names:
                    measured = load(page, page.url + name + "/")
                    if run == 0:
                        continue
                    times[name].append(measured["firstFrame"])
                    scripts[name].append(script_start(measured))
                    loaded[name] = measured["loaded"]
                if run > 0:
                    print("web_bench: load %2d: page %7.1f ms, reference %7.1f ms" %
                          (run, times["page"][-1], times["reference"][-1]), flush=True)
    finally:
        for name in names:
            os.unlink(os.path.join(served, name))
        os.rmdir(served)

    median = {name: statistics.median(times[name]) for name in names}
    ratio = median["page"] / median["reference"]
    figures = {"runs": args.runs, "first_frame_ms": times, "script_start_ms": scripts,
               "median_ms": median, "ratio": ratio,
               "ratio_goal": RATIO_GOAL, "size_goal": SIZE_GOAL}
    print("web_bench: first frame, median of %d: page %.1f ms (%.1f to %.1f), reference "
          "%.1f ms (%.1f to %.1f)" % (
              args.runs, median["page"], min(times["page"]), max(times["page"]),
              median["reference"], min(times["reference"]), max(times["reference"])))
    after = {name: statistics.median(t - s for t, s in zip(times[name], scripts[name]))
             for name in names}
    print("web_bench: the program's script asked for, median: page %.1f ms, reference %.1f ms;"
          " from there to the first frame: page %.1f ms, reference %.1f ms" % (
              statistics.median(scripts["page"]), statistics.median(scripts["reference"]),
              after["page"], after["reference"]))
    # For information: the median of the ratios of each page load to the
    # reference's load right after it.
    pairs = statistics.median(p / r for p, r in zip(times["page"], times["reference"]))
    # And the fastest load of each, the one the machine's other work
    # disturbed least.
    fastest = min(times["page"]) / min(times["reference"])
    figures["pair_ratio_median"] = pairs
    figures["fastest_ratio"] = fastest
    print("web_bench: page / reference = %.2f (goal at most %.1f): %s; the median of the "
          "loads' pairs %.2f, the fastest loads' %.2f" % (
              ratio, RATIO_GOAL, "met" if ratio <= RATIO_GOAL else "NOT met", pairs, fastest))
    for name, folder in (("page", site), ("reference", reference)):
        raw, packed = sizes(folder)
        got = sum(e["bytes"] for e in loaded[name])
        figures[name] = {"disk_bytes": raw, "gzip_bytes": packed, "loaded_bytes": got,
                         "loaded": loaded[name]}
        print("web_bench: %s size: %d bytes on disk (%d files), %d bytes loaded (%d files), "
              "%d bytes gzipped" % (name, raw, len(files_of(folder)), got, len(loaded[name]),
                                    packed))
        if name == "page":
            print("web_bench: page on disk %.2f MB (goal at most %.1f MB): %s" %
                  (raw / 1e6, SIZE_GOAL / 1e6, "met" if raw <= SIZE_GOAL else "NOT met"))
            for path in files_of(folder):
                print("web_bench:   %-24s %8d bytes" % (os.path.basename(path),
                                                        os.path.getsize(path)))
    if args.json:
        with open(args.json, "w") as out:
            json.dump(figures, out, indent=1)


if __name__ == "__main__":
    main()
