#!/usr/bin/env python3
"""Draws Shape Town's application icon (the desktop menu's and the software centre's) as PNGs.

A rounded tile of sky over a green lawn, with three of the game's solids standing on it: an orange
cube, a red cone and a blue ball, in the colours of the touch buttons (tools/make_icons.py). Each
size is drawn at its own resolution, not scaled down, so the small ones stay sharp. Shapes are
signed distance functions with one sample a pixel and the edge's coverage worked out from the
distance, which is smooth enough and fast enough to run at build time. Standard library only; the
output is the same on every run.

Usage: make_app_icon.py OUTPUT_DIR NAME SIZE...
  writes OUTPUT_DIR/<SIZE>x<SIZE>/apps/NAME.png for each size (the hicolor theme's layout)
"""
import math
import struct
import sys
import zlib
from pathlib import Path

GREEN = (70, 190, 90)
RED = (230, 80, 80)
BLUE = (70, 140, 230)
ORANGE = (245, 165, 50)


def png(path, size, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(data)


# --- shapes: signed distance (negative inside) at (x, y) in -1..1, y down -------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_box(cx, cy, hw, hh, r):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def polygon(*points):
    """Exact distance to a simple polygon, by its edges and a crossing count for the sign."""
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def shade(colour, factor):
    return tuple(max(0, min(255, round(c * factor))) for c in colour)


# --- the picture, back to front: (shape, colour at a point) ----------------------------------------

TILE = rounded_box(0, 0, 0.94, 0.94, 0.22)
HORIZON = 0.12


def sky(x, y):
    t = (y + 1) / (HORIZON + 1)
    return tuple(round(a + (b - a) * t) for a, b in zip((120, 190, 245), (200, 232, 255)))


def lawn(x, y):
    return shade(GREEN, 1.05 - 0.15 * (y - HORIZON) / (1 - HORIZON))


# The cube, seen from a little above: its top, its lit left face and its shaded right face.
CX, CTOP, W, H, TILT = -0.22, -0.30, 0.36, 0.50, 0.18
CUBE_TOP = polygon((CX, CTOP - TILT), (CX + W, CTOP), (CX, CTOP + TILT), (CX - W, CTOP))
CUBE_LEFT = polygon((CX - W, CTOP), (CX, CTOP + TILT), (CX, CTOP + TILT + H), (CX - W, CTOP + H))
CUBE_RIGHT = polygon((CX, CTOP + TILT), (CX + W, CTOP), (CX + W, CTOP + H), (CX, CTOP + TILT + H))

# The cone behind it on the right: a triangle over an ellipse's front half.
CONE = polygon((0.44, -0.62), (0.74, 0.36), (0.14, 0.36))
CONE_BASE = intersect(lambda x, y: math.hypot((x - 0.44) / 0.30, (y - 0.36) / 0.08) * 0.08 - 0.08,
                      lambda x, y: 0.36 - y)

BALL_X, BALL_Y, BALL_R = 0.46, 0.54, 0.26
BALL = circle(BALL_X, BALL_Y, BALL_R)


def cone(x, y):
    # Lit from the left: lighter on the left of the axis.
    return shade(RED, 1.15 - 0.35 * (x - 0.14) / 0.60)


def ball(x, y):
    # A highlight up and to the left, darker towards the lower right.
    lx, ly = (x - BALL_X) / BALL_R + 0.35, (y - BALL_Y) / BALL_R + 0.40
    return shade(BLUE, 1.25 - 0.45 * min(1.0, math.hypot(lx, ly)))


def shadow(x, y):
    return (30, 80, 40)


SHADOW = lambda x, y: math.hypot((x - BALL_X - 0.05) / 0.30, (y - 0.80) / 0.07) * 0.07 - 0.07
CUBE_SHADOW = polygon((CX, CTOP + TILT + H), (CX + W, CTOP + H), (CX + W + 0.16, CTOP + H + 0.10),
                      (CX + 0.12, CTOP + TILT + H + 0.08))

LAYERS = [
    (TILE, sky, 1.0),
    (intersect(TILE, lambda x, y: HORIZON - y), lawn, 1.0),
    (CUBE_SHADOW, shadow, 0.35),
    (CONE, cone, 1.0),
    (CONE_BASE, cone, 1.0),
    (CUBE_LEFT, lambda x, y: shade(ORANGE, 1.0), 1.0),
    (CUBE_RIGHT, lambda x, y: shade(ORANGE, 0.72), 1.0),
    (CUBE_TOP, lambda x, y: shade(ORANGE, 1.18), 1.0),
    (intersect(TILE, SHADOW), shadow, 0.35),
    (BALL, ball, 1.0),
]


def render(size):
    half_pixel = 1.0 / size  # half a pixel in -1..1 units: a distance of that or less is an edge
    rows = []
    for py in range(size):
        y = ((py + 0.5) / size) * 2 - 1
        row = []
        for px in range(size):
            x = ((px + 0.5) / size) * 2 - 1
            r = g = b = a = 0.0
            for shape, colour_at, opacity in LAYERS:
                d = shape(x, y)
                if d >= half_pixel:
                    continue
                cover = opacity * min(1.0, (half_pixel - d) / (2 * half_pixel))
                cr, cg, cb = colour_at(x, y)
                # "over" with premultiplied colour
                r, g, b = cr * cover + r * (1 - cover), cg * cover + g * (1 - cover), cb * cover + b * (1 - cover)
                a = cover + a * (1 - cover)
            if a > 0:
                row += [round(r / a), round(g / a), round(b / a), round(a * 255)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def main(argv):
    if len(argv) < 4:
        sys.exit("usage: make_app_icon.py OUTPUT_DIR NAME SIZE...")
    out, name = Path(argv[1]), argv[2]
    for size in (int(s) for s in argv[3:]):
        folder = out / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        png(folder / f"{name}.png", size, render(size))


if __name__ == "__main__":
    main(sys.argv)
