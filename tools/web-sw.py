#!/usr/bin/env python3
"""Finishes the site in SITE for serving and offline play:
- the build's files get copies under names made from their contents (index.<hash>.wasm, ...),
  which the page, its manifest and the service worker use, so a host can let browsers keep them
  for a year (docs/web.md, hosting); copies of older builds are removed;
- SITE/sw.js is written from web/sw.js: the files to keep offline, each with its SHA-256, and a
  version made from their contents, so every new build gets a cache of its own.
Running it again on its own output changes nothing.
usage: tools/web-sw.py SITE_DIR"""
import hashlib
import json
import pathlib
import re
import sys

HASHED = re.compile(r"^(?P<stem>.+)\.(?P<hash>[0-9a-f]{12})(?P<ext>\.[a-z]+)$")


def write(path: pathlib.Path, data: bytes) -> None:
    if path.is_file() and path.read_bytes() == data:
        return
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_bytes(data)
    tmp.replace(path)


def hashed_copy(site: pathlib.Path, name: str) -> str:
    """The content-named copy of SITE/name (made if missing); older copies of it are removed."""
    path = site / name
    digest = hashlib.sha256(path.read_bytes()).hexdigest()[:12]
    copy = path.with_name(f"{path.stem}.{digest}{path.suffix}")
    write(copy, path.read_bytes())
    for other in path.parent.glob(f"{path.stem}.*{path.suffix}"):
        m = HASHED.match(other.name)
        if m and m["stem"] == path.stem and other != copy:
            other.unlink()
            for packed in (other.with_name(other.name + ".gz"), other.with_name(other.name + ".br")):
                packed.unlink(missing_ok=True)
    return str(copy.relative_to(site))


def unhashed(name: str) -> str:
    m = HASHED.match(pathlib.PurePosixPath(name).name)
    if not m:
        return name
    return str(pathlib.PurePosixPath(name).with_name(m["stem"] + m["ext"]))


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    site = pathlib.Path(sys.argv[1])
    template = pathlib.Path(__file__).resolve().parent.parent / "web" / "sw.js"
    plain = ["index.js", "index.wasm", "index.data"]
    plain += sorted(str(p.relative_to(site)) for p in (site / "icons").glob("*.png") if not HASHED.match(p.name))
    for name in plain + ["index.html", "manifest.webmanifest"]:
        if not (site / name).is_file():
            print(f"web-sw: {site / name}: missing from the build", file=sys.stderr)
            return 1
    renamed = {name: hashed_copy(site, name) for name in plain}

    def point(text: str) -> str:
        """Every reference to a build file, plain or of an older build, to its current copy."""
        for name, copy in renamed.items():
            stem, ext = name.rsplit(".", 1)
            text = re.sub(re.escape(stem) + r"(\.[0-9a-f]{12})?\." + ext + r"\b", copy, text)
        return text

    page = site / "index.html"
    html = point(page.read_text())
    # The loader asks for the wasm and the data by their plain names (Module.locateFile).
    assets = {name: copy for name, copy in renamed.items() if name in ("index.wasm", "index.data")}
    html = re.sub(r"var iaidoAssets = \{[^}]*\};", lambda m: "var iaidoAssets = " + json.dumps(assets) + ";", html)
    write(page, html.encode())
    manifest = site / "manifest.webmanifest"
    write(manifest, point(manifest.read_text()).encode())

    kept = ["index.html", "manifest.webmanifest"] + [renamed[n] for n in plain]
    files = [["./", hashlib.sha256(page.read_bytes()).hexdigest()]]
    version = hashlib.sha256()
    for name in kept:
        data = (site / name).read_bytes()
        files.append([name, hashlib.sha256(data).hexdigest()])
        version.update(name.encode() + b"\0" + data)
    text = template.read_text().replace("@VERSION@", version.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    write(site / "sw.js", text.encode())
    return 0


if __name__ == "__main__":
    sys.exit(main())
