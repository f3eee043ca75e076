"""The page against axe-core's WCAG 2.0, 2.1 and 2.2 rules of levels A and
AA, in the engine KORVEX_WEB_ENGINE names: the main window, the épure
beside it and the self-check's dialog.  The main window is laid out, sized
and coloured as the desktop's window it stands for; what axe finds in that
is listed in ALLOWED (docs/web.md says why each stays).  Anything else
fails.

KORVEX_WEB_DIR is the site (build-web/, scripts/web.sh); axe-core comes
from npm (package.json: node_modules/axe-core).
"""

import os
import unittest

from selenium.webdriver.common.keys import Keys

from korvex_web import OnePageTest, require_site

SITE = os.environ.get("KORVEX_WEB_DIR", "")
AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "node_modules",
                   "axe-core", "axe.min.js")
TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"]

# The rule the main window's own design breaks, where it breaks it: its
# colours (red and teal texts on its grey form) are the desktop window's.
# Only nodes inside the main window's form are let through.
ALLOWED = {"color-contrast"}
# At 1:1: a window scaled down whole to fit a smaller page has smaller
# targets, as any page zoomed out has.
VIEWPORT = (1280, 1024)

RUN = r"""
if (typeof axe === 'undefined') (0, eval)(arguments[0]);
const main = document.querySelector('#korvex > .kx-form');
return axe.run(document, {runOnly: {type: 'tag', values: arguments[1]},
                          resultTypes: ['violations']})
  .then(r => ({checked: r.passes.length, violations: r.violations.map(v => ({
    id: v.id,
    nodes: v.nodes.map(n => {
      const e = n.target.length === 1 ? document.querySelector(n.target[0]) : null;
      return {target: n.target.join(' '), main: !!e && main.contains(e),
              why: n.failureSummary};
    })}))}));
"""


def setUpModule():
    require_site(SITE)
    if not os.path.isfile(AXE):
        raise RuntimeError("no %s: scripts/test.sh installs it (npm ci)" % AXE)


class Axe(OnePageTest):
    @classmethod
    def setUpClass(cls):
        with open(AXE, encoding="utf-8") as f:
            cls.axe = f.read()
        super().setUpClass()
        cls.page.set_viewport(*VIEWPORT)

    def violations(self):
        """{rule: [(selector, axe's why)]} of what axe finds beyond ALLOWED."""
        found = {}
        result = self.page.script(RUN, self.axe, TAGS)
        self.assertGreater(result["checked"], 10, "axe checked next to nothing")
        for v in result["violations"]:
            nodes = [(n["target"], n["why"]) for n in v["nodes"]
                     if not (v["id"] in ALLOWED and n["main"])]
            if nodes:
                found[v["id"]] = nodes
        return found

    def test_the_main_window(self):
        self.page.click_named("OK")  # the results panel shown too
        self.assertEqual(self.violations(), {})

    def test_the_epure(self):
        self.page.press(Keys.F3)
        self.assertTrue(self.page.script(
            "const w = document.querySelector('.kx-picture-window'); return !!w && !w.hidden"))
        self.assertEqual(self.violations(), {})

    def test_the_self_check(self):
        self.page.press(Keys.F4)
        self.assertTrue(self.page.script("return !!document.querySelector('.kx-dialog')"))
        self.page.press("7", Keys.ENTER)
        self.assertEqual(self.violations(), {})


if __name__ == "__main__":
    unittest.main()
