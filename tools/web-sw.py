#!/usr/bin/env python3
"""Writes SITE/sw.js from web/sw.js for the build in SITE: the list of files to keep offline and
a version made from their contents, so every new build gets a cache of its own.
usage: tools/web-sw.py SITE_DIR"""
import hashlib
import json
import pathlib
import sys


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    site = pathlib.Path(sys.argv[1])
    template = pathlib.Path(__file__).resolve().parent.parent / "web" / "sw.js"
    names = ["index.html", "index.js", "index.wasm", "index.data", "manifest.webmanifest"]
    names += sorted(str(p.relative_to(site)) for p in (site / "icons").glob("*.png"))
    digest = hashlib.sha256()
    for name in names:
        path = site / name
        if not path.is_file():
            print(f"web-sw: {path}: missing from the build", file=sys.stderr)
            return 1
        digest.update(name.encode() + b"\0" + path.read_bytes())
    files = ["./"] + names
    text = template.read_text().replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    out = site / "sw.js"
    tmp = out.with_suffix(".js.tmp")
    tmp.write_text(text)
    tmp.replace(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
