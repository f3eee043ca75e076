"""The page's benchmark: its start-up time and its size.

Builds the page (scripts/web.sh, build-web/) and the reference
(bench/web_reference/: the least Emscripten program that draws the same
start-up frame with the scene's code on the same OpenGL emulation, built
with the same flags: cmake/emscripten.cmake), serves both from one local
HTTP server on a free port and loads them in one headless chromium
(tests/web/korvex_web.py's browser: SwiftShader's WebGL), every load a
fresh one with the browser's cache switched off and its service workers
bypassed (the DevTools protocol's Network.setCacheDisabled and
Network.setBypassServiceWorker): what a first visit costs.  The time of a
load runs from the navigation's start to the mark 'korvex-first-frame'
that both programs set when the view's first frame is drawn
(platform/web/glpanel_web.cpp for the page, bench/web_reference/main.cpp
for the reference).

RUNS runs (5), each of one warm-up load of each and then LOADS loads of
each (10), alternately; a run's ratio is its page median over its
reference median, and the verdict is the median of the runs' ratios.
Prints each run, the ratios, when each asked for its program's script,
the machine's load average before and after, and the sizes: the site's
files on disk and gzipped at level 9 (what a server that compresses
sends; this one sends them as they are), and what the browser loaded.
The goals are printed with the figures, met or not; nothing is asserted.

    /usr/bin/python3 bench/web_bench.py [--runs N] [--loads N] [--no-build] [--json FILE]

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
# reference's (the median of the runs' ratios), its files at most this many
# bytes on disk and gzipped.
RATIO_GOAL = 1.2
SIZE_GOAL = 450_000
GZIP_GOAL = 180_000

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


def verdict(value, goal):
    return "met" if value <= goal else "NOT met"


def run(page, loads, names):
    """One run: a warm-up load of each, then `loads` of each, alternately.
    {name: [first frame ms]}, {name: [script asked for ms]}, and the last
    load's resources of each."""
    times = {name: [] for name in names}
    scripts = {name: [] for name in names}
    loaded = {}
    for n in range(loads + 1):
        for name in names:
            measured = load(page, page.url + name + "/")
            if n == 0:
                continue
            times[name].append(measured["firstFrame"])
            scripts[name].append(script_start(measured))
            loaded[name] = measured["loaded"]
    return times, scripts, loaded


def main():
    parser = argparse.ArgumentParser(description="The page's start-up time and size.")
    parser.add_argument("--runs", type=int, default=5, help="runs, each with its ratio (5)")
    parser.add_argument("--loads", type=int, default=10,
                        help="measured loads of each in a run (10)")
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
    runs = []
    load_before = os.getloadavg()
    try:
        with Page(served, engine="chromium") as page:
            cdp = page.engine.driver.execute_cdp_cmd
            cdp("Network.enable", {})
            cdp("Network.setCacheDisabled", {"cacheDisabled": True})
            cdp("Network.setBypassServiceWorker", {"bypass": True})
            version = page.engine.driver.capabilities.get("browserVersion", "?")
            print("web_bench: chromium %s, headless, SwiftShader; %d runs of %d loads of each "
                  "after one warm-up, alternately, the cache off and service workers "
                  "bypassed; load average %.2f" % (version, args.runs, args.loads,
                                                   load_before[0]), flush=True)
            for r in range(args.runs):
                times, scripts, loaded = run(page, args.loads, names)
                median = {name: statistics.median(times[name]) for name in names}
                ratio = median["page"] / median["reference"]
                pairs = statistics.median(p / q for p, q in zip(times["page"],
                                                                times["reference"]))
                runs.append({"first_frame_ms": times, "script_start_ms": scripts,
                             "median_ms": median, "ratio": ratio, "pair_ratio_median": pairs})
                print("web_bench: run %d: page %.1f ms (%.1f to %.1f), reference %.1f ms "
                      "(%.1f to %.1f): %.2f, the loads' pairs %.2f; load average %.2f" % (
                          r + 1, median["page"], min(times["page"]), max(times["page"]),
                          median["reference"], min(times["reference"]),
                          max(times["reference"]), ratio, pairs, os.getloadavg()[0]),
                      flush=True)
    finally:
        for name in names:
            os.unlink(os.path.join(served, name))
        os.rmdir(served)
    load_after = os.getloadavg()

    ratios = [r["ratio"] for r in runs]
    ratio = statistics.median(ratios)
    all_times = {name: [t for r in runs for t in r["first_frame_ms"][name]] for name in names}
    all_scripts = {name: [t for r in runs for t in r["script_start_ms"][name]] for name in names}
    print("web_bench: first frame, all %d loads of each: page median %.1f ms, reference %.1f "
          "ms" % (len(all_times["page"]), statistics.median(all_times["page"]),
                  statistics.median(all_times["reference"])))
    after = {name: statistics.median(t - s for t, s in zip(all_times[name], all_scripts[name]))
             for name in names}
    print("web_bench: the program's script asked for, median: page %.1f ms, reference %.1f ms;"
          " from there to the first frame: page %.1f ms, reference %.1f ms" % (
              statistics.median(all_scripts["page"]), statistics.median(all_scripts["reference"]),
              after["page"], after["reference"]))
    print("web_bench: page / reference = %.2f, the median of the %d runs' ratios (%s; goal at "
          "most %.1f): %s" % (ratio, len(ratios), ", ".join("%.2f" % x for x in ratios),
                              RATIO_GOAL, verdict(ratio, RATIO_GOAL)))
    print("web_bench: load average %.2f before, %.2f after (1 minute; %.2f, %.2f over 5)" % (
        load_before[0], load_after[0], load_before[1], load_after[1]))
    figures = {"runs": runs, "loads": args.loads, "ratio": ratio, "ratio_goal": RATIO_GOAL,
               "size_goal": SIZE_GOAL, "gzip_goal": GZIP_GOAL,
               "load_average": [load_before, load_after]}
    for name, folder in (("page", site), ("reference", reference)):
        raw, packed = sizes(folder)
        got = sum(e["bytes"] for e in loaded[name])
        figures[name] = {"disk_bytes": raw, "gzip_bytes": packed, "loaded_bytes": got,
                         "loaded": loaded[name]}
        print("web_bench: %s size: %d bytes on disk (%d files), %d bytes gzipped, %d bytes "
              "loaded (%d files)" % (name, raw, len(files_of(folder)), packed, got,
                                     len(loaded[name])))
        if name == "page":
            print("web_bench: page on disk %d bytes (goal at most %d): %s; gzipped %d bytes "
                  "(goal at most %d): %s" % (raw, SIZE_GOAL, verdict(raw, SIZE_GOAL), packed,
                                             GZIP_GOAL, verdict(packed, GZIP_GOAL)))
            for path in files_of(folder):
                with open(path, "rb") as f:
                    data = f.read()
                print("web_bench:   %-30s %8d bytes, %8d gzipped" % (
                    os.path.basename(path), len(data), len(gzip.compress(data, 9))))
    if args.json:
        with open(args.json, "w") as out:
            json.dump(figures, out, indent=1)


if __name__ == "__main__":
    main()
