"""The page kept for a visit with no network, and installable, in every
engine: its service worker (sw.js) keeps the build's files once the window
is up; with the site's server stopped (and in chromium the network switched
off) a new visit brings the window up from what it kept, and it works; a
new build deployed at the same address is taken at the next visit, and a
page of the build before, open meanwhile, says so in one line with a
button that opens the new one; chromium finds nothing that keeps the page
from being installed.  Each test starts its pages with no worker left from
another (korvex_web.Page.open forgets them).

KORVEX_WEB_DIR is the site (build-web/, scripts/web.sh).

    python3 -m unittest -v test_offline            (from tests/web)
"""

import hashlib
import os
import re
import shutil
import tempfile
import time
import unittest

from korvex_web import SharedBrowserTest, require_site

SITE = os.environ.get("KORVEX_WEB_DIR", "")
UPDATE_LINE = "Загружена новая версия программы."
UPDATE_BUTTON = "Открыть её"

# The page's worker and what it kept: [the page controlled by a worker,
# the stores' names, how many files the build's store holds].
KEPT = """
if (!navigator.serviceWorker) return null;
const controlled = !!navigator.serviceWorker.controller;
return caches.keys().then(names => Promise.all(names.map(n => caches.open(n)
  .then(store => store.keys()).then(keys => keys.length)))
  .then(counts => [controlled, names, counts]));
"""


def setUpModule():
    require_site(SITE)


def site_build(site):
    """The build's name and files, as sw.js names them."""
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    build = re.search(r'"build": "([0-9a-f]{12})"', worker).group(1)
    files = re.findall(r'"(korvex\.[0-9a-f]{12}\.[a-z0-9]+)"', worker)
    return build, files


def new_build(site, into):
    """A copy of site as the next build deployed there would be: one file of
    new content (the styles) under its new hashed name, index.html and the
    worker naming it and the build's new name.  Returns that name."""
    shutil.copytree(site, into, dirs_exist_ok=True)
    build, files = site_build(site)
    css = [f for f in files if f.endswith(".css")][0]
    with open(os.path.join(site, css), "rb") as f:
        styles = f.read() + b"\n.kx-next-build{}\n"
    renamed = "korvex.%s.css" % hashlib.sha256(styles).hexdigest()[:12]
    os.remove(os.path.join(into, css))
    with open(os.path.join(into, renamed), "wb") as f:
        f.write(styles)
    next_build = hashlib.sha256((build + renamed).encode()).hexdigest()[:12]
    for name in ("index.html", "sw.js"):
        path = os.path.join(into, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        assert css in text and build in text, name
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(css, renamed).replace(build, next_build))
    return next_build


class Offline(SharedBrowserTest):
    def setUp(self):
        super().setUp()
        self.addCleanup(self.network, True)

    def network(self, on):
        """Switches the browser's network on or off (chromium: the DevTools
        protocol's network conditions)."""
        if "cdp" not in self.page.engine.features:
            return
        self.page.cdp("Network.enable")
        self.page.cdp("Network.emulateNetworkConditions", {
            "offline": not on, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def wait(self, condition, what, seconds=20):
        deadline = time.monotonic() + seconds
        while True:
            got = condition()
            if got:
                return got
            if time.monotonic() > deadline:
                self.fail("waited %d s for %s" % (seconds, what))
            time.sleep(0.1)

    def wait_kept(self, site=SITE):
        """Waits until the page is controlled by its worker and the build's
        store holds every file of it and the page itself."""
        build, files = site_build(site)

        def kept():
            got = self.page.script(KEPT)
            self.assertIsNotNone(got, "%s: no service workers" % self.page.engine.name)
            controlled, names, counts = got
            store = "korvex-" + build
            return controlled and store in names and counts[names.index(store)] == len(files) + 1
        self.wait(kept, "the worker to keep build %s" % build)
        return build

    def visit(self):
        """A new visit to the page (not Page.open, which forgets the
        workers): the state it comes to."""
        self.page.engine.get(self.page.url)
        return self.page.wait_for_state()

    def assert_window_works(self):
        self.assertTrue(self.page.shown("view"), "no window")
        self.page.set_state(**{"Угол X, градусы": "45"})
        self.assertEqual(self.page.script(
            "return document.querySelector('[aria-label=\"Угол X\"]').value"), "45")
        self.assertIn("X 45°", self.page.script(
            "return document.querySelector('.kx-glpanel').getAttribute('aria-description')"))
        # The view drawn: more than one colour in its frame.
        _, _, rgb = self.page.canvas_pixels()
        self.assertGreater(len({rgb[i:i + 3] for i in range(0, len(rgb), 3 * 97)}), 4)

    def update_line(self):
        return self.page.script(
            "const p = document.getElementById('page-update');"
            "return p.hidden ? null : [p.firstChild.textContent.trim(),"
            "  p.querySelector('button').textContent];")

    def test_a_visit_with_no_network_after_one_with_it(self):
        page = self.page
        self.assertEqual(page.open(), "ready")
        build = self.wait_kept()
        page.stop_server()
        self.network(False)
        self.assertEqual(self.visit(), "ready")
        self.assertEqual(page.script("return korvexPage.build"), build)
        self.assert_window_works()
        # No file came from anywhere but what was kept.
        self.assertEqual(page.state(), "ready")
        self.assertIsNone(self.update_line())

    def deploy_next_build(self):
        """A new build deployed at the page's address; its name."""
        deployed = tempfile.mkdtemp(prefix="korvex-next-build-")
        self.addCleanup(shutil.rmtree, deployed, True)
        build = new_build(SITE, deployed)
        self.page.swap_site(deployed)
        return build, deployed

    def test_a_new_build_is_taken_at_the_next_visit(self):
        # index.html comes from the network first: the next visit is the
        # new build at once, whatever the worker kept; the worker then keeps
        # the new build, which a visit with no network opens.
        page = self.page
        self.assertEqual(page.open(), "ready")
        self.wait_kept()
        build, deployed = self.deploy_next_build()
        self.assertEqual(self.visit(), "ready")
        self.assertEqual(page.script("return korvexPage.build"), build)
        self.wait_kept(deployed)
        self.assertIsNone(self.update_line())
        page.stop_server()
        self.network(False)
        self.assertEqual(self.visit(), "ready")
        self.assertEqual(page.script("return korvexPage.build"), build)
        self.assert_window_works()

    def test_an_open_page_says_a_new_build_is_there(self):
        page = self.page
        self.assertEqual(page.open(), "ready")
        old = self.wait_kept()
        build, deployed = self.deploy_next_build()
        # The reader comes back to the open page: it looks for a new worker,
        # which keeps the new build and tells the page, of the build before.
        page.script("document.dispatchEvent(new Event('visibilitychange'))")
        self.assertEqual(self.wait(self.update_line, "the page to say a new build is there"),
                         [UPDATE_LINE, UPDATE_BUTTON])
        self.assertEqual(page.script("return korvexPage.build"), old)
        self.wait_kept(deployed)
        # Its button opens the new build.
        x, y = page.script(
            "const r = document.querySelector('#page-update button').getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2];")
        page.click_at(x, y)
        self.wait(lambda: page.script("return window.korvexPage && korvexPage.build") == build,
                  "the new build's page")
        self.assertEqual(page.wait_for_state(), "ready")
        self.assertIsNone(self.update_line())
        self.assertIn(".kx-next-build", page.script(
            "return Array.from(document.styleSheets).map(s => Array.from(s.cssRules)"
            "  .map(r => r.selectorText).join(' ')).join(' ')"))

    def test_a_page_of_the_same_build_says_nothing(self):
        # The worker installed by the page's own first visit tells it its
        # build: nothing to say.
        page = self.page
        self.assertEqual(page.open(), "ready")
        self.wait_kept()
        page.script("document.dispatchEvent(new Event('visibilitychange'))")
        time.sleep(1)
        self.assertIsNone(self.update_line())

    def test_each_page_starts_without_a_worker_left_from_another(self):
        page = self.page
        page.set_head_script("window.kxControlledAtStart = !!(navigator.serviceWorker &&"
                             " navigator.serviceWorker.controller);")
        for visit in range(2):
            with self.subTest(visit=visit):
                self.assertEqual(page.open(), "ready")
                self.assertFalse(page.script("return kxControlledAtStart"))
                self.wait_kept()
        # Without Page.open's forgetting, the next page would start with
        # the worker: the check above is not empty.
        self.assertEqual(self.visit(), "ready")
        self.assertTrue(page.script("return kxControlledAtStart"))

    def test_installable(self):
        page = self.page
        page.require("cdp")
        self.assertEqual(page.open(), "ready")
        self.wait_kept()
        self.assertEqual(page.cdp("Page.getInstallabilityErrors")["installabilityErrors"], [])
        manifest = page.cdp("Page.getAppManifest")
        self.assertEqual(manifest.get("errors"), [])
        self.assertIn('"display":"standalone"', manifest["data"])


if __name__ == "__main__":
    unittest.main()
