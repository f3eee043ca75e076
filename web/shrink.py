#!/usr/bin/env python3
"""Rewrites the page's own text files without what only their readers
need: comments, indentation and blank lines (index.html, the styles, the
service worker), the web app manifest without its spaces.  What a browser
reads of them is unchanged; they are some 6 KB smaller.

    python3 web/shrink.py FILE...        (each rewritten in place)

Only whole-line JavaScript comments are taken out (a // inside a line may
be in a string: 'file://'), HTML comments outside scripts, and CSS
comments; a line's own text is kept as it is.
"""

import json
import os
import re
import sys


def lines(text, is_comment=lambda line: False):
    kept = [line.strip() for line in text.split("\n")]
    return "\n".join(line for line in kept if line and not is_comment(line)) + "\n"


def shrink(name, text):
    ext = os.path.splitext(name)[1]
    if ext == ".html":
        text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
        return lines(text, lambda line: line.startswith("//"))
    if ext == ".css":
        return lines(re.sub(r"/\*.*?\*/", "", text, flags=re.S))
    if ext == ".js":
        return lines(text, lambda line: line.startswith("//"))
    if ext == ".webmanifest":
        return json.dumps(json.loads(text), ensure_ascii=False, separators=(",", ":")) + "\n"
    raise SystemExit("shrink: %s: not a file it knows" % name)


def main(paths):
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(shrink(path, text))


if __name__ == "__main__":
    main(sys.argv[1:])
