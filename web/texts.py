#!/usr/bin/env python3
"""The texts the page can show, read from the program's sources, and the
characters the page's fonts are cut to.

Every text the page shows is written in a source the page is built from:
the string literals of the C++ sources (escapes read as the compiler reads
them: "\\u2081", UTF-8 bytes written "\\xE2\\x82\\x81", raw strings), of the
page's JavaScript libraries and of index.html's script, the text of
index.html and the strings of the styles.  Comments are not texts.  What
the page writes is made of these texts and of what a student types or a
course gives (a name): the fonts keep every character of the texts, all of
Basic Latin and the Russian alphabet besides.

    python3 web/texts.py --list           the texts, one a line, with their source
    python3 web/texts.py --unicodes OUT   the code points kept, one a line in hex
                                          (as pyftsubset's --unicodes-file reads them)

web/fonts.py cuts the fonts with what collect() and characters() give.
"""

import argparse
import glob
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
# The sources the page's texts come from (the desktop's own folder,
# platform/qt/, shows nothing in the page).
SOURCES = ("app/*.cpp", "app/*.h", "platform/*.cpp", "platform/*.h", "platform/web/*.cpp",
           "platform/web/*.h", "platform/web/*.js", "platform/web/*.css", "scene/*.cpp",
           "scene/*.h", "web/index.html")
# Kept whatever the texts: what a student may type into a box, and the
# letters of a name a course gives (the Russian alphabet's; a letter of
# another Cyrillic alphabet is drawn by the browser's sans-serif).
BASIC_LATIN = range(0x20, 0x7F)
CYRILLIC = [0x401] + list(range(0x410, 0x450)) + [0x451]


class SourceError(ValueError):
    """A literal whose characters cannot be read as text."""


def _utf8(data, where):
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as e:
        raise SourceError("%s: a string literal that is not UTF-8 (%s): write its characters "
                          "whole, as characters or \\u escapes" % (where, e.reason)) from None


_CPP_SIMPLE = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v",
               "\\": "\\", "'": "'", '"': '"', "?": "?"}
# What may stand before a C++ literal's quote: its encoding, and R for a
# raw one.
_CPP_PREFIX = re.compile(r"(?:u8|[uUL])?R?$")


def _cpp_body(text, pos, quote, where):
    """The characters of a non-raw C++ literal whose body starts at pos, as
    a narrow literal's bytes decode in UTF-8; and the position after it."""
    out = bytearray()
    while True:
        if pos >= len(text) or text[pos] == "\n":
            raise SourceError("%s: a literal not closed" % where)
        c = text[pos]
        if c == quote:
            return _utf8(bytes(out), where), pos + 1
        if c != "\\":
            out += c.encode("utf-8")
            pos += 1
            continue
        e = text[pos + 1]
        if e in _CPP_SIMPLE:
            out += _CPP_SIMPLE[e].encode()
            pos += 2
        elif e in "uU":
            n = 4 if e == "u" else 8
            out += chr(int(text[pos + 2:pos + 2 + n], 16)).encode("utf-8")
            pos += 2 + n
        elif e == "x":
            digits = re.match(r"[0-9A-Fa-f]+", text[pos + 2:]).group(0)
            out.append(int(digits, 16) & 0xFF)
            pos += 2 + len(digits)
        elif e in "01234567":
            digits = re.match(r"[0-7]{1,3}", text[pos + 1:]).group(0)
            out.append(int(digits, 8) & 0xFF)
            pos += 1 + len(digits)
        elif e == "\n":
            pos += 2
        else:
            raise SourceError("%s: an unknown escape \\%s" % (where, e))


def _identifier_char(c):
    return c.isalnum() or c == "_"


def _next_token(text, pos, pattern):
    """The next match of pattern (which matches // and /* too) at or after
    pos, comments passed over; None at the text's end."""
    while True:
        m = pattern.search(text, pos)
        if not m or m.group(0) not in ("//", "/*"):
            return m
        if m.group(0) == "//":
            end = text.find("\n", m.end())
            pos = len(text) if end < 0 else end
        else:
            pos = text.index("*/", m.end()) + 2


def cpp_literals(text, name="<text>"):
    """[(line, text)] of a C++ source's string and character literals."""
    found = []
    pos = 0
    token = re.compile(r"//|/\*|[\"']")
    while True:
        m = _next_token(text, pos, token)
        if not m:
            return found
        quote = m.group(0)
        start = m.start()
        # The letters before the quote: an encoding prefix and R, when they
        # stand alone; part of a name, or a digit separator (1'000), else.
        word = re.search(r"\w*$", text[max(0, start - 64):start]).group(0)
        raw = False
        if word:
            if not _CPP_PREFIX.match(word) or (start - len(word) > 0 and
                                               _identifier_char(text[start - len(word) - 1])):
                if quote == "'":
                    pos = m.end()
                    continue
            else:
                raw = word.endswith("R")
        line = text.count("\n", 0, start) + 1
        where = "%s:%d" % (name, line)
        if raw and quote == '"':
            delim = re.match(r'[^()\\\s]{0,16}\(', text[m.end():])
            if not delim:
                raise SourceError("%s: a raw literal without its parenthesis" % where)
            close = ")" + delim.group(0)[:-1] + '"'
            body_start = m.end() + len(delim.group(0))
            end = text.index(close, body_start)
            found.append((line, text[body_start:end]))
            pos = end + len(close)
            continue
        body, pos = _cpp_body(text, m.end(), quote, where)
        found.append((line, body))


_JS_SIMPLE = {"n": "\n", "t": "\t", "r": "\r", "b": "\b", "f": "\f", "v": "\v", "0": "\0"}
# After these (or at the start) a slash opens a regular expression, not a
# division.
_JS_BEFORE_REGEX = set("(,=:[!&|?{};+-*%<>~^") | {""}


def _js_escape(text, pos):
    """The character of the JavaScript escape at pos (a backslash), and the
    position after it."""
    e = text[pos + 1]
    if e in _JS_SIMPLE:
        return _JS_SIMPLE[e], pos + 2
    if e == "x":
        return chr(int(text[pos + 2:pos + 4], 16)), pos + 4
    if e == "u" and text[pos + 2] == "{":
        end = text.index("}", pos + 3)
        return chr(int(text[pos + 3:end], 16)), end + 1
    if e == "u":
        unit = int(text[pos + 2:pos + 6], 16)
        pos += 6
        # A surrogate pair, as two escapes.
        if 0xD800 <= unit < 0xDC00 and text[pos:pos + 2] == "\\u":
            low = int(text[pos + 2:pos + 6], 16)
            return chr(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)), pos + 6
        return chr(unit), pos
    if e == "\n":
        return "", pos + 2
    return e, pos + 2


def js_literals(text, name="<text>"):
    """[(line, text)] of a JavaScript source's strings and the text parts of
    its template literals."""
    found = []
    pos = 0
    token = re.compile(r"//|/\*|[\"'`/]")
    while True:
        m = _next_token(text, pos, token)
        if not m:
            return found
        t = m.group(0)
        if t == "/":
            before = text[:m.start()].rstrip()
            last = before[-1:] if before else ""
            if last in _JS_BEFORE_REGEX or re.search(r"\b(return|typeof|in|of)$", before):
                # A regular expression: to its closing slash, outside a
                # class.
                i, in_class = m.end(), False
                while text[i] != "/" or in_class:
                    if text[i] == "\\":
                        i += 1
                    elif text[i] == "[":
                        in_class = True
                    elif text[i] == "]":
                        in_class = False
                    i += 1
                pos = i + 1
            else:
                pos = m.end()
            continue
        line = text.count("\n", 0, m.start()) + 1
        out, i = [], m.end()
        while text[i] != t:
            if text[i] == "\\":
                c, i = _js_escape(text, i)
                out.append(c)
            elif t == "`" and text.startswith("${", i):
                # An expression: its text is not the literal's.
                depth, i = 1, i + 2
                while depth:
                    depth += {"{": 1, "}": -1}.get(text[i], 0)
                    i += 1
                out.append("\n")
            elif text[i] == "\n" and t != "`":
                raise SourceError("%s:%d: a string not closed" % (name, line))
            else:
                out.append(text[i])
                i += 1
        found.append((line, "".join(out)))
        pos = i + 1


def css_literals(text, name="<text>"):
    """[(line, text)] of a style sheet's strings (a content: "..." is shown)."""
    found = []
    text = re.sub(r"/\*.*?\*/", lambda c: "\n" * c.group(0).count("\n"), text, flags=re.S)
    for m in re.finditer(r"\"((?:[^\"\\\n]|\\.)*)\"|'((?:[^'\\\n]|\\.)*)'", text, re.S):
        body = m.group(1) if m.group(1) is not None else m.group(2)
        body = re.sub(r"\\([0-9A-Fa-f]{1,6})\s?|\\(.)",
                      lambda e: chr(int(e.group(1), 16)) if e.group(1) else e.group(2), body)
        found.append((text.count("\n", 0, m.start()) + 1, body))
    return found


def html_texts(text, name="<text>"):
    """[(line, text)] of a page: its text between the tags, and the strings
    of its scripts and styles (comments left out)."""
    import html
    found = []
    text = re.sub(r"<!--.*?-->", lambda c: "\n" * c.group(0).count("\n"), text, flags=re.S)
    parts = re.compile(r"<(script|style)\b[^>]*>(.*?)</\1>|<[^>]*>|([^<]+)", re.S | re.I)
    for m in parts.finditer(text):
        offset = text.count("\n", 0, m.start())
        if m.group(1):
            read = js_literals if m.group(1).lower() == "script" else css_literals
            found += [(offset + line, t) for line, t in read(m.group(2), name)]
        elif m.group(3) and m.group(3).strip():
            found.append((offset + 1, html.unescape(m.group(3)).strip()))
    return found


READERS = {".cpp": cpp_literals, ".h": cpp_literals, ".js": js_literals, ".css": css_literals,
           ".html": html_texts}


def source_files(root=ROOT):
    return sorted(f for pattern in SOURCES for f in glob.glob(os.path.join(root, pattern)))


def collect(files=None):
    """{text: [where, ...]} of every text in the sources (SOURCES by
    default)."""
    texts = {}
    for path in files if files is not None else source_files():
        with open(path, encoding="utf-8") as f:
            source = f.read()
        rel = os.path.relpath(path, ROOT)
        read = READERS[os.path.splitext(path)[1]]
        for line, text in read(source, rel):
            texts.setdefault(text, []).append("%s:%d" % (rel, line))
    return texts


def characters(texts):
    """The code points the fonts keep: every printable character of the
    texts, all of Basic Latin and the Russian alphabet."""
    kept = set(BASIC_LATIN) | set(CYRILLIC)
    for text in texts:
        kept.update(ord(c) for c in text if ord(c) >= 0x20 and not 0x7F <= ord(c) < 0xA0)
    return sorted(kept)


def write_depfile(path, target, files):
    """A Makefile rule for Ninja: target depends on the files and on the
    folders SOURCES globs (a source added to one, or taken away, changes
    the folder)."""
    folders = sorted({os.path.dirname(os.path.join(ROOT, p)) for p in SOURCES})
    deps = " ".join(p.replace(" ", "\\ ") for p in list(files) + folders)
    with open(path, "w", encoding="utf-8") as out:
        out.write("%s: %s\n" % (target.replace(" ", "\\ "), deps))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--unicodes", help="write the code points here")
    parser.add_argument("--list", action="store_true", help="print the texts")
    args = parser.parse_args(argv)
    try:
        texts = collect()
    except SourceError as e:
        sys.exit("texts: %s" % e)
    if args.list:
        for text, where in sorted(texts.items()):
            print("%s\t%r" % (where[0], text))
    if args.unicodes:
        with open(args.unicodes, "w", encoding="utf-8") as out:
            out.write("".join("%04X\n" % p for p in characters(texts)))


if __name__ == "__main__":
    main(sys.argv[1:])
