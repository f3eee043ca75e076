"""docs/architecture.md names every folder of the tree and every source
of the program's folders: a unit added without a word in the map fails
here.

    python3 tests/docs/architecture_test.py
"""

import os
import re
import subprocess
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MAP = os.path.join(ROOT, "docs", "architecture.md")
# The folders whose every source is named; in the others (tests/, bench/,
# docs/...) the folders are.
SOURCE_FOLDERS = ("app", "platform", "scene", "animation", "web", "fuzz", "packaging", "scripts",
                  "cmake")
SOURCE = re.compile(r"\.(h|cpp|js|py|sh|cmake|css|html)$")


def tracked():
    try:
        out = subprocess.run(["git", "ls-files"], cwd=ROOT, check=True, capture_output=True,
                             text=True).stdout
        return [line for line in out.splitlines() if line]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for root, dirs, files in os.walk(ROOT):
            dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")
                       and d != "node_modules"]
            found += [os.path.relpath(os.path.join(root, f), ROOT) for f in files]
        return found


class Map(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(MAP, encoding="utf-8") as f:
            text = f.read()
        # What the map names: the words in backticks.
        cls.named = set(re.findall(r"`([^`]+)`", text))
        cls.files = [f for f in tracked() if not f.startswith(".")]

    def is_named(self, *forms):
        return any(any(form == n or form in re.split(r"[\s,]+", n) for n in self.named)
                   for form in forms)

    def test_every_folder(self):
        folders = set()
        for f in self.files:
            parts = f.split("/")[:-1]
            folders.update("/".join(parts[:i]) for i in range(1, len(parts) + 1))
        missing = sorted(d for d in folders
                         if not self.is_named(d + "/", d.split("/")[-1] + "/"))
        self.assertEqual(missing, [], "folders docs/architecture.md does not name")

    def test_every_source_of_the_program(self):
        missing = []
        for f in self.files:
            if f.split("/")[0] not in SOURCE_FOLDERS or not SOURCE.search(f):
                continue
            name = os.path.basename(f)
            stem = name.rsplit(".", 1)[0]
            folder = os.path.dirname(f)
            if not self.is_named(name, stem, stem + ".*", f, folder + "/" + stem + ".*"):
                missing.append(f)
        self.assertEqual(missing, [], "sources docs/architecture.md does not name")


if __name__ == "__main__":
    unittest.main()
