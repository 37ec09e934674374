#!/usr/bin/env python3
"""Serves a built site as a phone should get it: the precompressed copy (FILE.br, FILE.gz) the
browser accepts, the right types, and cache headers: files named after their contents
(index.<hash>.wasm, ...) are kept for a year and never asked for again; everything else (the
page, sw.js, the manifest) is checked with the server on every use (ETag, 304 when unchanged).
usage: tools/web-serve.py SITE_DIR HOST PORT [--log FILE]"""
import email.utils
import http.server
import os
import re
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
IMMUTABLE = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"


def cache_control(name: str) -> str:
    return IMMUTABLE if HASHED.search(name) else REVALIDATE


def choose_encoding(accept: str, path: str):
    """The precompressed copy to send for a request's Accept-Encoding: (file, encoding)."""
    accepted = {}
    for part in accept.split(","):
        bits = part.strip().split(";")
        q = 1.0
        for b in bits[1:]:
            if b.strip().startswith("q="):
                try:
                    q = float(b.strip()[2:])
                except ValueError:
                    q = 0.0
        if bits[0]:
            accepted[bits[0].strip().lower()] = q
    for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
        if accepted.get(encoding, accepted.get("*", 0.0)) > 0 and os.path.isfile(path + suffix):
            return path + suffix, encoding
    return path, None


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "iaido-serve"
    protocol_version = "HTTP/1.1"
    site = "."
    log = None

    def do_HEAD(self):
        self.serve(body=False)

    def do_GET(self):
        self.serve(body=True)

    def serve(self, body):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        try:
            from urllib.parse import unquote
            name = unquote(name)
        except ValueError:
            pass
        if name.endswith("/"):
            name += "index.html"
        rel = os.path.normpath(name.lstrip("/"))
        path = os.path.join(self.site, rel)
        if rel.startswith("..") or os.path.isabs(rel) or not os.path.isfile(path) or rel.endswith((".br", ".gz", ".tmp")):
            self.send_error(404)
            return
        sent, encoding = choose_encoding(self.headers.get("Accept-Encoding", ""), path)
        st = os.stat(sent)
        etag = '"%x-%x%s"' % (int(st.st_mtime_ns // 1000), st.st_size, "-" + encoding if encoding else "")
        headers = {
            "Content-Type": TYPES.get(os.path.splitext(path)[1], "application/octet-stream"),
            "Cache-Control": cache_control(rel),
            "ETag": etag,
            "Last-Modified": email.utils.formatdate(st.st_mtime, usegmt=True),
            "Vary": "Accept-Encoding",
            "X-Content-Type-Options": "nosniff",
        }
        if encoding:
            headers["Content-Encoding"] = encoding
        if rel == "sw.js":
            headers["Service-Worker-Allowed"] = "/"
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            for k in ("ETag", "Cache-Control", "Vary"):
                self.send_header(k, headers[k])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        for k, v in headers.items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(st.st_size))
        self.end_headers()
        if body:
            with open(sent, "rb") as f:
                self.wfile.write(f.read())

    def log_message(self, fmt, *args):
        if self.log:
            self.log.write("%s %s\n" % (self.address_string(), fmt % args))
            self.log.flush()


def main() -> int:
    args = sys.argv[1:]
    log = None
    if "--log" in args:
        i = args.index("--log")
        log = open(args[i + 1], "a", encoding="utf-8")
        del args[i:i + 2]
    if len(args) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    site, host, port = args[0], args[1], int(args[2])
    Handler.site = os.path.abspath(site)
    Handler.log = log
    httpd = http.server.ThreadingHTTPServer((host, port), Handler)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
