"""The page's texts and its fonts, without a browser: web/texts.py reads
the texts from the sources as the compilers read their literals, and the
cut fonts in the site (KORVEX_WEB_DIR, built by scripts/web.sh) have a
glyph for every character of every text the program can show.

    python3 -m unittest -v test_texts.Collector    (no site needed)
    python3 -m unittest -v test_texts.Glyphs       (from tests/web)
"""

import glob
import os
import re
import shutil
import sys
import tempfile
import unittest

from fontTools.ttLib import TTFont

from korvex_web import require_site

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "web"))
import texts  # noqa: E402

SITE = os.environ.get("KORVEX_WEB_DIR", "")
# Debian's Liberation Sans, whole: what the page's fonts are cut from.
WHOLE = "/usr/share/fonts/truetype/liberation2"


class Collector(unittest.TestCase):
    def test_cpp_literals(self):
        cases = [
            ('f("Сетка");', ["Сетка"]),
            (r'"A\u2081 (" + n', ["A\u2081 ("]),
            (r'"\U0001F600"', ["\U0001F600"]),
            # UTF-8 bytes, as a narrow literal holds them.
            (r'"\xE2\x82\x80 \xd0\x90"', ["\u2080 \u0410"]),
            (r'"\101\t\"q\"\\"', ['A\t"q"\\']),
            ('u8"ё" u"ж" L"з" U"и"', ["ё", "ж", "з", "и"]),
            ('R"(a "quoted" \\n)" R"x(b)")x"', ['a "quoted" \\n', 'b)"']),
            ("u8R\"(ы)\"", ["ы"]),
            ("'x' '\\n' L'\u00b0'", ["x", "\n", "\u00b0"]),
            ("int k = 1'000'000; \"a\"", ["a"]),
            ("long NOR\"b\"", ["b"]),
            ('// "not a text"\n"text" /* "nor" */ "this"', ["text", "this"]),
            ('"a\\\nb"', ["ab"]),
        ]
        for source, want in cases:
            with self.subTest(source=source):
                self.assertEqual([t for _, t in texts.cpp_literals(source)], want)

    def test_js_literals(self):
        cases = [
            (r"x = 'Закрыть'; y = " + '"\\u00d7"', ["Закрыть", "\u00d7"]),
            (r"'\u{1D465}' '\x41' '\ud835\udc65'", ["\U0001D465", "A", "\U0001D465"]),
            (r"var r = /^(a|'b)$/.test(s); 'c'", ["c"]),
            (r"return /\/'/g; 'd'", ["d"]),
            ("a = b / 2; c = d / 3; 'e'", ["e"]),
            ("`x ${f('inner')} y`", ["x \n y"]),
            ("// 'no'\n/* 'none' */ 'yes'", ["yes"]),
            (r"'it\'s' " + '"\\"q\\""', ["it's", '"q"']),
        ]
        for source, want in cases:
            with self.subTest(source=source):
                self.assertEqual([t for _, t in texts.js_literals(source)], want)

    def test_css_and_html(self):
        self.assertEqual([t for _, t in texts.css_literals(
            "/* 'no' */ a::after { content: '\\2192 x' } b { font: 'Korvex Sans' }")],
            ["\u2192x", "Korvex Sans"])
        page = ("<!doctype html><title>Зорвата &amp; Co</title><!-- «нет» -->\n"
                "<p>Текст</p><script>f('Строка'); // 'нет'\n</script><style>a{content:'б'}</style>")
        self.assertEqual([t for _, t in texts.html_texts(page)],
                         ["Зорвата & Co", "Текст", "Строка", "б"])

    def test_line_numbers(self):
        self.assertEqual(texts.cpp_literals('\n// "x"\n/*\n*/ "y"\n"z"'), [(4, "y"), (5, "z")])
        self.assertEqual(texts.js_literals("\n\n'a'"), [(3, "a")])

    def test_unreadable_literals_are_refused(self):
        for source in (r'"\xE2\x82"', '"open', r'"\q"'):
            with self.subTest(source=source):
                with self.assertRaises(texts.SourceError):
                    texts.cpp_literals(source, "x.cpp")
        with self.assertRaises(texts.SourceError):
            texts.js_literals("'open\n'", "x.js")

    def test_the_sources_texts(self):
        found = texts.collect()
        # Texts of each kind of source, escapes and computed subscripts
        # among them.
        for text, source in [("Сетка", "app/main_window.cpp"),
                             ("Кооординаты точки ( X, Y, Z )", "app/main_window.cpp"),
                             ("k\u2080", "scene/epure_svg.cpp"),
                             ("\u2085", "scene/epure_fold.cpp"),
                             ("\u2093", "scene/epure_fold.cpp"),
                             ("Закрыть", "platform/web/dom_picture.js"),
                             ("Программа не запустилась: ", "web/index.html")]:
            with self.subTest(text=text):
                self.assertIn(text, found)
                self.assertTrue(any(w.startswith(source + ":") for w in found[text]),
                                found[text])
        # No comment is taken for a text.
        self.assertNotIn("The page's side in JavaScript: one --js-library a file.", found)
        chars = set(texts.characters(found))
        self.assertTrue(set(range(0x20, 0x7F)) <= chars)
        self.assertTrue({ord(c) for c in "АБВЁЯабвёя"} <= chars)
        self.assertNotIn(ord("\n"), chars)


class Glyphs(unittest.TestCase):
    """The site's cut fonts against the texts of the sources it was built
    from."""

    @classmethod
    def setUpClass(cls):
        require_site(SITE)
        with open(os.path.join(SITE, "index.html"), encoding="utf-8") as f:
            page = f.read()
        css = re.search(r'href="(korvex\.[0-9a-f]{12}\.css)"', page).group(1)
        with open(os.path.join(SITE, css), encoding="utf-8") as f:
            faces = re.findall(r"url\('(korvex\.[0-9a-f]{12}\.woff2)'\)", f.read())
        cls.fonts = {name: TTFont(os.path.join(SITE, name)) for name in faces}
        cls.texts = texts.collect()

    def test_two_faces_in_woff2(self):
        self.assertEqual(len(self.fonts), 2)
        self.assertEqual(sorted(glob.glob(os.path.join(SITE, "*.woff2"))),
                         sorted(os.path.join(SITE, n) for n in self.fonts))
        styles = sorted(f["name"].getDebugName(2) for f in self.fonts.values())
        self.assertEqual(styles, ["Bold", "Regular"])
        for name, font in self.fonts.items():
            with self.subTest(font=name):
                self.assertEqual(font.flavor, "woff2")
                # A modified version of an OFL font does not carry its
                # reserved name.
                for record in font["name"].names:
                    if record.nameID in (1, 3, 4, 6, 16, 17):
                        self.assertNotIn("Liberation", record.toUnicode())
                self.assertEqual(font["name"].getDebugName(1), "Korvex Sans")

    def test_every_character_of_every_text_has_a_glyph(self):
        for name, font in self.fonts.items():
            cmap = font.getBestCmap()
            missing = {}
            for text, where in self.texts.items():
                for c in text:
                    if ord(c) >= 0x20 and ord(c) not in cmap:
                        missing.setdefault("U+%04X %s" % (ord(c), c), where[0])
            with self.subTest(font=name):
                self.assertEqual(missing, {})

    def test_cut_again_the_same_bytes(self):
        # The fonts are what web/fonts.py makes of the sources now, byte for
        # byte, whenever they are cut: an unchanged font keeps its hashed
        # name from build to build (a browser and the service worker keep
        # it).
        import fonts
        out = tempfile.mkdtemp(prefix="korvex-fonts-")
        self.addCleanup(shutil.rmtree, out, True)
        unicodes = texts.characters(self.texts)
        by_style = {f["name"].getDebugName(2): n for n, f in self.fonts.items()}
        for style in ("Regular", "Bold"):
            with self.subTest(style=style):
                cut = os.path.join(out, style + ".woff2")
                fonts.cut(os.path.join(WHOLE, "LiberationSans-%s.ttf" % style), cut, unicodes)
                with open(cut, "rb") as a, open(os.path.join(SITE, by_style[style]), "rb") as b:
                    self.assertEqual(a.read(), b.read())

    def test_cut_to_what_the_page_writes(self):
        # Not the whole font (2,327 characters): the texts' characters,
        # Basic Latin and the Cyrillic letters.
        kept = set(texts.characters(self.texts))
        for name, font in self.fonts.items():
            with self.subTest(font=name):
                self.assertEqual(set(font.getBestCmap()), kept)


if __name__ == "__main__":
    unittest.main()
