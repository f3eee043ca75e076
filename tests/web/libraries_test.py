"""The page's JavaScript libraries (platform/web/*.js), as emcc links them:
each names in its __deps every library object it uses (KX, KXCanvas,
Emscripten's GL...), so that emcc puts that object in the page whatever
else the program calls; and no two libraries define the same name, which
emcc would take silently, the one linked last winning.  Read with Node.js,
the libraries evaluated as emcc evaluates them.

    python3 tests/web/libraries_test.py
"""

import glob
import json
import os
import re
import subprocess
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LIBRARIES = sorted(glob.glob(os.path.join(ROOT, "platform", "web", "*.js")))
# Emscripten's own library objects a library of the page may use.
EMSCRIPTEN_OBJECTS = ("Browser", "GL", "GLEmulation", "GLImmediate")

# Prints, for every name each library defines: its library, its __deps, and
# its text (a function's source; an object's members' sources and values).
READER = r"""
const fs = require('fs');
const entries = [];
let file = null;
globalThis.LibraryManager = {library: {}};
globalThis.mergeInto = function(library, items) {
  for (const name of Object.keys(items)) {
    if (name.endsWith('__deps')) continue;
    const value = items[name];
    const text = typeof value === 'object' && value !== null
        ? Object.keys(value).map(k => k + ': ' + String(value[k])).join('\n')
        : String(value);
    entries.push({file: file, name: name, deps: items[name + '__deps'] || [], text: text});
  }
};
for (file of process.argv.slice(1)) eval(fs.readFileSync(file, 'utf8'));
process.stdout.write(JSON.stringify(entries));
"""


def read_libraries():
    out = subprocess.run(["node", "-e", READER, *LIBRARIES], check=True, capture_output=True,
                         text=True).stdout
    return json.loads(out)


class Libraries(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.entries = read_libraries()

    def test_each_name_is_defined_once(self):
        where = {}
        for e in self.entries:
            where.setdefault(e["name"], []).append(os.path.basename(e["file"]))
        twice = {name: files for name, files in where.items() if len(files) > 1}
        self.assertEqual(twice, {}, "names more than one library defines")

    def test_the_objects_used_are_in_the_deps(self):
        ours = [e["name"][1:] for e in self.entries if e["name"].startswith("$")]
        self.assertIn("KX", ours)
        objects = set(ours) | set(EMSCRIPTEN_OBJECTS)
        missing = []
        for e in self.entries:
            used = {name for name in objects
                    if re.search(r"(?<![\w.$])" + re.escape(name) + r"\s*[.\[]", e["text"])}
            used.discard(e["name"].lstrip("$"))
            for name in sorted(used - {d.lstrip("$") for d in e["deps"]}):
                missing.append("%s (%s) uses %s" % (e["name"], os.path.basename(e["file"]), name))
        self.assertEqual(missing, [], "objects used but not in __deps")


if __name__ == "__main__":
    unittest.main()
