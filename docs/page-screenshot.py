"""Makes the page's screenshots: the main window at start-up and the épure
beside it (F3), in each engine the tests run: docs/page-screenshot.png
(chromium), docs/page-firefox.png and docs/page-webkit.png.

    bash scripts/web.sh && /usr/bin/python3 docs/page-screenshot.py [ENGINE...]
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))

from selenium.webdriver.common.keys import Keys  # noqa: E402

import engines  # noqa: E402
from korvex_web import Page  # noqa: E402

NAMES = {"chromium": "page-screenshot.png", "firefox": "page-firefox.png",
         "webkit": "page-webkit.png"}

for engine in sys.argv[1:] or engines.ENGINES:
    with Page(os.path.join(HERE, "..", "build-web"), engine=engine) as page:
        page.set_viewport(1700, 700)
        assert page.open() == "ready"
        page.press(Keys.F3)
        # Drawn: two frames after, the glyph's picture decoded.
        page.script("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
        time.sleep(0.5)
        with open(os.path.join(HERE, NAMES[engine]), "wb") as f:
            f.write(page.engine.screenshot_png())
        print("%s %s: docs/%s" % (engine, page.engine.version(), NAMES[engine]))
