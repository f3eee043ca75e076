#!/usr/bin/env python3
"""Cuts the page's fonts to the characters it writes: each of Debian's
Liberation Sans faces (regular, bold) kept with the glyphs of the code
points web/texts.py collects from the sources, as WOFF2 (fontTools'
subsetter, as pyftsubset runs it; brotli for WOFF2).

    python3 web/fonts.py OUT_DIR FACE.ttf... [--depfile FILE]

writes OUT_DIR/<face's file name>.woff2 for each face.  The widths stay
as they are: each glyph's advance, the kerning (GPOS and the kern table)
and the hinting are kept (the layout tests measure them against the whole
font's in every engine).  A cut font is a modified version under the
SIL Open Font License, which lets no modified version be named with the
reserved name "Liberation": the cut faces are named "Korvex Sans" (the
family the page's styles and program ask for).
"""

import argparse
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import texts  # noqa: E402

FAMILY = "Korvex Sans"
# The names kept besides the family's: the copyright, the version, the
# licence's description and address.
KEEP_NAMES = (0, 5, 13, 14)


def options():
    o = subset.Options()
    o.flavor = "woff2"
    # The default layout features, kern among them (the engines kern with
    # GPOS, which the font has: its legacy kern table is left out), and the
    # hinting.
    o.hinting = True
    o.name_IDs = list(KEEP_NAMES) + [1, 2, 3, 4, 6]
    o.name_languages = [0x409]
    o.notdef_outline = True
    # FontForge's time stamps, which the subsetter does not know.
    o.drop_tables += ["FFTM"]
    return o


def rename(font, family):
    """Names the face `family` (its style as it was: Regular, Bold)."""
    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    full = family if style == "Regular" else "%s %s" % (family, style)
    postscript = "%s-%s" % (family.replace(" ", ""), style.replace(" ", ""))
    for record in list(names.names):
        if record.nameID in (16, 17, 18, 21, 22):
            names.removeNames(nameID=record.nameID)
    for name_id, value in ((1, family), (2, style), (3, postscript), (4, full),
                           (6, postscript)):
        names.setName(value, name_id, 3, 1, 0x409)


def cut(source, out, unicodes):
    # The time stamp kept: the same texts give the same bytes, and the same
    # hashed name.
    font = TTFont(source, recalcTimestamp=False)
    o = options()
    subsetter = subset.Subsetter(o)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    rename(font, FAMILY)
    font.flavor = "woff2"
    font.save(out)
    return font


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out_dir")
    parser.add_argument("faces", nargs="+")
    parser.add_argument("--depfile", help="write the sources read as a Makefile rule here")
    args = parser.parse_args(argv)
    files = texts.source_files()
    try:
        unicodes = texts.characters(texts.collect(files))
    except texts.SourceError as e:
        sys.exit("fonts: %s" % e)
    os.makedirs(args.out_dir, exist_ok=True)
    outs = []
    for face in args.faces:
        out = os.path.join(args.out_dir, os.path.splitext(os.path.basename(face))[0] + ".woff2")
        cut(face, out, unicodes)
        outs.append(out)
    if args.depfile:
        texts.write_depfile(args.depfile, outs[0], files + args.faces)


if __name__ == "__main__":
    main(sys.argv[1:])
