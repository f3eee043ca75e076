"""Makes docs/page-screenshot.png: the page in headless chromium, the main
window at start-up and the épure beside it (F3).

    bash scripts/web.sh && /usr/bin/python3 docs/page-screenshot.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))

from selenium.webdriver.common.keys import Keys  # noqa: E402

from korvex_web import Page  # noqa: E402

with Page(os.path.join(HERE, "..", "build-web"), ["--window-size=1700,700"]) as page:
    assert page.open() == "ready"
    page.press(Keys.F3)
    page.driver.save_screenshot(os.path.join(HERE, "page-screenshot.png"))
