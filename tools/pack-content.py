#!/usr/bin/env python3
"""Writes a content file without the whitespace between its tokens, for the browser download.

Strings and numbers are copied character for character (nothing is parsed and written again), so
the game reads exactly the same values.

usage: pack-content.py IN.json OUT.json
"""
import pathlib
import re
import sys

TOKEN = re.compile(r'"(?:[^"\\]|\\.)*"|\s+|[^"\s]+', re.S)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    text = pathlib.Path(argv[1]).read_text(encoding="utf-8")
    packed = "".join(t for t in TOKEN.findall(text) if not t.isspace())
    out = pathlib.Path(argv[2])
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(packed, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
