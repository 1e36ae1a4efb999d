#!/usr/bin/env python3
"""Draws the touch-control icons as PNG files under assets/textures/icons/.

Each icon is a soft round button with one bold white symbol, big and plain enough for a small
child's thumb and eye: take (an arrow up: pick up, throw, lift), erase (a cross), camera (a camera),
pause (two bars), and the stick's base and knob. Shapes are signed distance functions, sampled 4x4
per pixel for smooth edges. Standard library only; the output is the same on every run.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 192
SAMPLES = 4


def png(path, width, height, rgba_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(data)


# --- shapes: each answers the signed distance (negative inside) at (x, y) in -1..1, y down ----------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, round_r=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + round_r, abs(y - cy) - hh + round_r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_r
    return d


def segment(ax, ay, bx, by, width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width


# --- the icons -------------------------------------------------------------------------------------

ARROW_UP = union(segment(0, 0.42, 0, -0.30, 0.11), segment(0, -0.42, -0.33, -0.08, 0.11),
                 segment(0, -0.42, 0.33, -0.08, 0.11))
CROSS = union(segment(-0.34, -0.34, 0.34, 0.34, 0.12), segment(-0.34, 0.34, 0.34, -0.34, 0.12))
CAMERA = subtract(union(box(0, 0.06, 0.46, 0.30, 0.08), box(-0.12, -0.28, 0.16, 0.08, 0.04)), circle(0, 0.06, 0.17))
CAMERA = union(CAMERA, circle(0, 0.06, 0.09))
PAUSE = union(box(-0.17, 0, 0.09, 0.34, 0.04), box(0.17, 0, 0.09, 0.34, 0.04))

BUTTONS = {
    "touch_take": ((70, 190, 90), ARROW_UP),
    "touch_erase": ((230, 80, 80), CROSS),
    "touch_camera": ((70, 140, 230), CAMERA),
    "touch_pause": ((245, 165, 50), PAUSE),
}


def render(colour_at):
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = ((px + (sx + 0.5) / SAMPLES) / SIZE) * 2 - 1
                    y = ((py + (sy + 0.5) / SAMPLES) / SIZE) * 2 - 1
                    r, g, b, a = colour_at(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                row += [round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha * 255)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def button(colour, symbol):
    disc = circle(0, 0, 0.92)
    rim = ring(0, 0, 0.88, 0.04)

    def at(x, y):
        if symbol(x, y) < 0:
            return (255, 255, 255, 1.0)
        if disc(x, y) < 0:
            # A little light from the top: rounder to the eye.
            shade = 1.08 - 0.18 * (y + 1) / 2
            c = tuple(min(255, colour[i] * shade) for i in range(3))
            if rim(x, y) < 0:
                c = tuple(min(255, v * 1.15) for v in c)
            return (*c, 0.92)
        return (0, 0, 0, 0.0)
    return at


def stick_base(x, y):
    if ring(0, 0, 0.86, 0.07)(x, y) < 0:
        return (255, 255, 255, 0.75)
    if circle(0, 0, 0.86)(x, y) < 0:
        return (40, 50, 70, 0.35)
    return (0, 0, 0, 0.0)


def stick_knob(x, y):
    if circle(0, 0, 0.9)(x, y) < 0:
        shade = 1.0 - 0.25 * (x + y + 2) / 4
        return (255 * shade, 255 * shade, 255 * shade, 0.95)
    return (0, 0, 0, 0.0)


def main(argv):
    out = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "assets/textures/icons"
    out.mkdir(parents=True, exist_ok=True)
    for name, (colour, symbol) in BUTTONS.items():
        png(out / f"{name}.png", SIZE, SIZE, render(button(colour, symbol)))
    png(out / "touch_stick_base.png", SIZE, SIZE, render(stick_base))
    png(out / "touch_stick_knob.png", SIZE, SIZE, render(stick_knob))
    print(f"make_icons: wrote {len(BUTTONS) + 2} icons to {out}")


if __name__ == "__main__":
    main(sys.argv)
