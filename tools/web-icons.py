#!/usr/bin/env python3
"""Draws the home-screen icons: a vermilion sun on paper, crossed by one ink brush stroke.

usage: web-icons.py OUTPUT_DIR
Writes icon-192.png, icon-512.png (both also fit the maskable safe zone) and
apple-touch-icon.png (180). Standard library only; the same input always gives the same bytes.
"""
import math
import os
import struct
import sys
import zlib

PAPER = (242, 232, 213)
VERMILION = (227, 66, 52)
INK = (27, 27, 31)


def stroke_points(n=48):
    """A brush stroke from lower left to upper right: a gentle curve, thick at the start."""
    pts = []
    for i in range(n + 1):
        t = i / n
        # quadratic curve, y down
        # the whole stroke, tip included, inside the maskable safe circle (radius 0.4 of the icon)
        x0, y0, cx, cy, x1, y1 = 0.24, 0.70, 0.44, 0.40, 0.78, 0.30
        x = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * cx + t * t * x1
        y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * cy + t * t * y1
        # pressed down at once, lifting towards the end
        r = 0.068 * (math.sin(min(1.0, t * 6) * math.pi / 2)) * (1 - 0.85 * t ** 1.5) + 0.004
        pts.append((x, y, r))
    return pts


def coverage(d, px):
    """Anti-aliased coverage of a shape whose signed distance (negative inside) is d."""
    v = 0.5 - d / px
    return 0.0 if v <= 0 else (1.0 if v >= 1 else v)


def draw(size):
    px = 1.0 / size
    img = [[list(PAPER) for _ in range(size)] for _ in range(size)]
    # the sun
    cx, cy, radius = 0.5, 0.5, 0.34
    for j in range(size):
        y = (j + 0.5) * px
        row = img[j]
        for i in range(size):
            x = (i + 0.5) * px
            a = coverage(math.hypot(x - cx, y - cy) - radius, px)
            if a > 0:
                row[i] = [p + (v - p) * a for p, v in zip(row[i], VERMILION)]
    # the stroke: the union of round segments whose radius tapers along the curve
    ink = [[0.0] * size for _ in range(size)]
    pts = stroke_points()
    for (x0, y0, r0), (x1, y1, r1) in zip(pts, pts[1:]):
        rmax = max(r0, r1) + 2 * px
        i_lo = max(0, int((min(x0, x1) - rmax) * size))
        i_hi = min(size, int((max(x0, x1) + rmax) * size) + 1)
        j_lo = max(0, int((min(y0, y1) - rmax) * size))
        j_hi = min(size, int((max(y0, y1) + rmax) * size) + 1)
        dx, dy = x1 - x0, y1 - y0
        seg2 = dx * dx + dy * dy or 1e-12
        for j in range(j_lo, j_hi):
            y = (j + 0.5) * px
            for i in range(i_lo, i_hi):
                x = (i + 0.5) * px
                t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / seg2))
                d = math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - (r0 + (r1 - r0) * t)
                a = coverage(d, px)
                if a > ink[j][i]:
                    ink[j][i] = a
    for j in range(size):
        for i in range(size):
            a = ink[j][i]
            if a > 0:
                img[j][i] = [p + (v - p) * a for p, v in zip(img[j][i], INK)]
    return img


def png(img):
    size = len(img)
    raw = bytearray()
    for row in img:
        raw.append(0)
        for p in row:
            raw.extend(int(round(max(0, min(255, c)))) for c in p)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, size in (("icon-512.png", 512), ("icon-192.png", 192), ("apple-touch-icon.png", 180)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(draw(size)))


if __name__ == "__main__":
    main()
