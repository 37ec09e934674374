#!/usr/bin/env python3
"""Cuts the display font down to the characters the game can show, for the browser download.

The characters are printable ASCII (numbers, names, anything typed), every character of the
strings in the content files, and every character of the string literals in the game's sources,
so a new caption keeps working without a step by hand. Kerning and the other layout tables of the
kept glyphs stay as they are, so text lays out exactly as with the whole font.

usage: font-subset.py FONT.ttf OUT.ttf CONTENT_DIR [SOURCE_DIR ...]
"""
import json
import os
import pathlib
import re
import sys

try:
    from fontTools import subset
except ImportError:
    # A Python of its own (a version manager's) may lack the Debian package python3-fonttools.
    system = "/usr/bin/python3"
    if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
        os.execv(system, [system] + sys.argv)
    raise

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def strings_of(value, out):
    if isinstance(value, str):
        out.add(value)
    elif isinstance(value, dict):
        for k, v in value.items():
            out.add(k)
            strings_of(v, out)
    elif isinstance(value, list):
        for v in value:
            strings_of(v, out)


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    font, out, content, *sources = argv[1:]
    chars = {chr(c) for c in range(0x20, 0x7F)}
    texts = set()
    for path in sorted(pathlib.Path(content).rglob("*.json")):
        try:
            strings_of(json.loads(path.read_text(encoding="utf-8")), texts)
        except (OSError, ValueError) as e:
            print(f"{path}: {e}", file=sys.stderr)
            return 1
    for folder in sources:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                texts.update(LITERAL.findall(path.read_text(encoding="utf-8", errors="replace")))
    for t in texts:
        chars.update(t)
    # U+FFFD: the text layout's stand-in for a character the font lacks.
    chars.add("\ufffd")
    chars = {c for c in chars if c.isprintable() or c == "\ufffd"}

    options = subset.Options()
    options.layout_features = ["*"]  # kerning and ligature tables as they are
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False  # glyphs are rasterised unhinted
    options.glyph_names = False
    loaded = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(loaded)
    subset.save_font(loaded, out, options)
    print(f"font-subset: {len(chars)} characters of {pathlib.Path(font).name} -> {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
