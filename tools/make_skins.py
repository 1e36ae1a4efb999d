#!/usr/bin/env python3
"""Paints the twelve avatars' skin textures as PNG files under assets/textures/skins/.

Each skin is one 512x512 picture laid out in the regions of the engine's humanoid rig
(src/platform/animation/humanoid_rig.hpp, skin_region): the head all round with its face, the
shirt, sleeves, hands, trousers, socks and shoes, and the regions of the pieces the avatar wears
(a hat, glasses, a jersey, an apron, a cape, a camera or a stick). Round pieces wrap their region
once: u runs round them with the front in the middle (0.5) and the character's left side at
0.75 (so a picture on the front reads left to right to someone facing the character); v runs
from the end nearest the head (0) to the far end (1).

The looks are plain and bold, so that a small child tells the twelve apart at a glance and finds
each name in it: the footballer's red jersey with a 10, the shopkeeper's striped apron, the
tourist's flowered shirt, camera and sun hat, the nerd's glasses and bow tie, the mountie's red
coat and tall hat, the hippie's long hair and rainbow shirt, the biker's helmet and black leather,
the grandpa's cap, moustache and walking stick, the luchador's mask and cape, the prisoner's
stripes and the runner's vest with its number.

Where a skin leaves a region transparent the rig cuts that piece away: the nerd and the mountie
wear the same piece (glasses and a hat) and each shows only its own half.

Standard library only; the output is the same on every run.

Usage: tools/make_skins.py [OUTPUT_DIR]
"""
import math
import sys
from pathlib import Path

sys.dont_write_bytecode = True
from make_icons import png  # noqa: E402

SIZE = 512

# Keep in step with skin_region() in src/platform/animation/humanoid_rig.cpp:
# (left, top, right, bottom) fractions of the picture. The pieces keep 2 texels inside the body's
# regions and 16 inside the wardrobe's (skin_uv_margin): a picture on a piece keeps that far in.
REGIONS = {
    "head": (0.00, 0.00, 0.50, 0.25),
    "torso": (0.50, 0.00, 1.00, 0.25),
    "upper_arm": (0.00, 0.25, 0.25, 0.375),
    "forearm": (0.25, 0.25, 0.50, 0.375),
    "hand": (0.50, 0.25, 0.625, 0.375),
    "neck": (0.625, 0.25, 0.75, 0.375),
    "hips": (0.75, 0.25, 1.00, 0.375),
    "upper_leg": (0.00, 0.375, 0.25, 0.50),
    "lower_leg": (0.25, 0.375, 0.50, 0.50),
    "foot": (0.50, 0.375, 0.75, 0.50),
    "headwear": (0.00, 0.55, 0.25, 0.80),
    "eyewear": (0.25, 0.55, 0.50, 0.80),
    "bodywear": (0.50, 0.55, 0.75, 0.80),
    "prop": (0.75, 0.55, 1.00, 0.80),
}

WARDROBE = ("headwear", "eyewear", "bodywear", "prop")

# Places on the face (u round the head, v from the crown), where the rig's eyes, nose and ears are.
EYE_U = 0.057
EYE_V = 0.515
EAR_U = 0.25
EAR_V = 0.53
MOUTH_V = 0.655
# On the torso, the middle of the chest.
CHEST_V = 0.52


class Canvas:
    def __init__(self, size=SIZE):
        self.w = self.h = size
        self.px = bytearray(size * size * 4)
        self.clip = (0, 0, size, size)  # what is painted stays inside the region last named

    def box(self, name):
        l, t, r, b = REGIONS[name]
        self.clip = (round(l * self.w), round(t * self.h), round(r * self.w), round(b * self.h))
        return l * self.w, t * self.h, r * self.w, b * self.h

    def inner(self, name):
        """The part of a region the pieces' UVs cover (skin_uv_margin): where u and v run 0..1."""
        l, t, r, b = self.box(name)
        m = (16 if name in WARDROBE else 2) * self.w / 512
        return l + m, t + m, r - m, b - m

    def at(self, name, u, v):
        l, t, r, b = self.inner(name)
        return l + (r - l) * u, t + (b - t) * v

    def blend(self, x, y, colour, coverage=1.0):
        cx0, cy0, cx1, cy1 = self.clip
        if not (cx0 <= x < cx1 and cy0 <= y < cy1) or coverage <= 0:
            return
        i = (y * self.w + x) * 4
        a = (colour[3] / 255 if len(colour) > 3 else 1.0) * coverage
        if len(colour) > 3 and colour[3] == 0 and coverage >= 1:
            self.px[i:i + 4] = bytes(4)  # a hole: transparent, not blended
            return
        for k in range(3):
            self.px[i + k] = round(self.px[i + k] * (1 - a) + colour[k] * a)
        self.px[i + 3] = max(self.px[i + 3], round(255 * a))

    def rect(self, x0, y0, x1, y1, colour):
        """Fills whole pixels whose centres lie inside."""
        cx0, cy0, cx1, cy1 = self.clip
        for y in range(max(cy0, math.ceil(y0 - 0.5)), min(cy1, math.ceil(y1 - 0.5))):
            for x in range(max(cx0, math.ceil(x0 - 0.5)), min(cx1, math.ceil(x1 - 0.5))):
                i = (y * self.w + x) * 4
                if len(colour) > 3 and colour[3] < 255:
                    self.blend(x, y, colour)
                else:
                    self.px[i:i + 4] = bytes((colour[0], colour[1], colour[2], 255))

    def fill(self, name, colour):
        self.rect(*self.box(name), colour)

    def region_rect(self, name, u0, v0, u1, v1, colour):
        """A rectangle in the region's u and v; one that reaches an edge goes on to the region's
        border, so the texels just outside what the pieces cover (their filtering) match it."""
        bl, bt, br, bb = self.box(name)
        x0, y0 = self.at(name, u0, v0)
        x1, y1 = self.at(name, u1, v1)
        self.rect(bl if u0 <= 0 else x0, bt if v0 <= 0 else y0, br if u1 >= 1 else x1, bb if v1 >= 1 else y1, colour)

    def shape(self, x0, y0, x1, y1, inside, colour, samples=3):
        """Paints where inside(x, y) holds, smoothed by samples x samples per pixel."""
        n = samples * samples
        for y in range(max(0, int(y0) - 1), min(self.h, int(y1) + 2)):
            for x in range(max(0, int(x0) - 1), min(self.w, int(x1) + 2)):
                hits = sum(inside(x + (i + 0.5) / samples, y + (j + 0.5) / samples)
                           for j in range(samples) for i in range(samples))
                if hits:
                    self.blend(x, y, colour, hits / n)

    def ellipse(self, cx, cy, rx, ry, colour):
        self.shape(cx - rx, cy - ry, cx + rx, cy + ry,
                   lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, colour)

    def ring(self, cx, cy, r, width, colour):
        self.shape(cx - r - width, cy - r - width, cx + r + width, cy + r + width,
                   lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width, colour)

    def line(self, ax, ay, bx, by, width, colour):
        def inside(x, y):
            px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            return math.hypot(px - vx * t, py - vy * t) <= width
        self.shape(min(ax, bx) - width, min(ay, by) - width, max(ax, bx) + width, max(ay, by) + width, inside, colour)

    def rows(self):
        return [self.px[y * self.w * 4:(y + 1) * self.w * 4] for y in range(self.h)]


# --- colours ---------------------------------------------------------------------------------------

SKINS = {"light": (246, 214, 186), "rosy": (250, 205, 180), "tan": (222, 170, 125), "brown": (176, 118, 78),
         "dark": (120, 78, 52)}
WHITE, BLACK = (250, 250, 250), (30, 30, 34)
EYE_DARK = (40, 34, 40)
LIPS = (180, 70, 70)
CHEEK = (240, 130, 130, 110)
CLEAR = (0, 0, 0, 0)


def darker(c, f=0.75):
    return tuple(round(x * f) for x in c[:3])


def lighter(c, f=0.35):
    return tuple(round(x + (255 - x) * f) for x in c[:3])


# --- the body --------------------------------------------------------------------------------------

class Look:
    def __init__(self, skin, hair, hair_style="short", shirt=WHITE, sleeves="short", trousers=(60, 90, 160),
                 legs="long", socks=WHITE, shoes=(200, 60, 50), sole=WHITE, hands=None, brows=None, smile=True):
        self.skin, self.hair, self.hair_style = SKINS[skin], hair, hair_style
        self.shirt, self.sleeves, self.trousers, self.legs = shirt, sleeves, trousers, legs
        self.socks, self.shoes, self.sole, self.hands = socks, shoes, sole, hands
        self.brows = brows if brows is not None else darker(hair, 0.8)
        self.smile = smile


def paint_hair(c, look):
    hair, style = look.hair, look.hair_style
    x0, y0, x1, y1 = c.box("head")
    w, h = x1 - x0, y1 - y0
    if style == "none":
        return
    if style == "fringe_sides":  # white hair round the sides and back, none on top
        for u0, u1 in ((0.0, 0.36), (0.64, 1.0)):
            c.region_rect("head", u0, 0.34, u1, 0.5, hair)
        c.region_rect("head", 0.0, 0.3, 0.2, 0.56, hair)
        c.region_rect("head", 0.8, 0.3, 1.0, 0.56, hair)
        return
    top = {"short": 0.30, "side_part": 0.31, "buzz": 0.22, "curly": 0.33, "long": 0.33}[style]
    c.region_rect("head", 0, 0, 1, top, hair)
    back = {"short": 0.66, "side_part": 0.66, "buzz": 0.55, "curly": 0.66, "long": 0.62}[style]  # down to the nape
    c.region_rect("head", 0, 0, 0.16, back, hair)
    c.region_rect("head", 0.84, 0, 1, back, hair)
    c.region_rect("head", 0.16, 0, 0.2, back - 0.05, hair)
    c.region_rect("head", 0.8, 0, 0.84, back - 0.05, hair)
    if style == "long":  # down the sides past the ears, framing the face
        c.region_rect("head", 0.0, 0, 0.36, 0.62, hair)
        c.region_rect("head", 0.64, 0, 1.0, 0.62, hair)
    # A fringe of rounded locks over the brow.
    for i in range(7):
        u = 0.38 + i * 0.04
        cx, cy = c.at("head", u, top)
        c.ellipse(cx, cy, w * 0.024, h * 0.04, hair)
    if style == "side_part":
        c.line(*c.at("head", 0.44, 0.0), *c.at("head", 0.44, 0.3), 1.0, darker(hair, 0.6))
    if style == "curly":
        for i in range(24):
            cx, cy = c.at("head", (i + 0.5) / 24, top + 0.015 * (i % 2))
            c.ellipse(cx, cy, w * 0.022, h * 0.04, hair)


def paint_face(c, look):
    x0, y0, x1, y1 = c.box("head")
    w, h = x1 - x0, y1 - y0
    for side in (-1, 1):
        ex, ey = c.at("head", 0.5 + side * EYE_U, EYE_V)
        c.ellipse(ex, ey, 6.0, 7.0, WHITE)
        c.ellipse(ex - side * 0.6, ey + 0.8, 4.0, 5.0, EYE_DARK)
        c.ellipse(ex - side * 0.6 + 1.4, ey - 1.0, 1.4, 1.4, WHITE)
        bx, by = c.at("head", 0.5 + side * EYE_U, EYE_V - 0.075)
        c.line(bx - 5, by + side * 0.0 + 1, bx + 5, by - 0.5, 1.3, look.brows)
        cx, cy = c.at("head", 0.5 + side * 0.1, 0.6)
        c.ellipse(cx, cy, 5.5, 3.2, CHEEK)
    mx, my = c.at("head", 0.5, MOUTH_V)
    if look.smile:
        c.ellipse(mx, my, 9.0, 5.5, LIPS)
        c.ellipse(mx, my - 2.6, 9.5, 4.6, look.skin)
    else:
        c.line(mx - 6, my, mx + 6, my, 1.3, LIPS)
    del w, h


def paint_body(c, look):
    c.rect(0, 0, c.w, c.h, (128, 128, 128))  # opaque everywhere, so no piece is cut where it is not meant to be
    c.fill("head", look.skin)
    paint_hair(c, look)
    for u in (EAR_U, 1 - EAR_U):  # the ears stay skin, whatever the hair does
        ex, ey = c.at("head", u, EAR_V)
        if look.hair_style != "long":
            c.ellipse(ex, ey, 4, 4, look.skin)
    paint_face(c, look)
    c.fill("neck", look.skin)
    c.fill("torso", look.shirt)
    c.fill("upper_arm", look.skin if look.sleeves == "none" else look.shirt)
    if look.sleeves == "short":
        c.region_rect("upper_arm", 0, 0.55, 1, 1, look.skin)
    c.fill("forearm", look.shirt if look.sleeves == "long" else look.skin)
    c.fill("hand", look.hands or look.skin)
    c.fill("hips", look.trousers)
    c.fill("upper_leg", look.trousers)
    if look.legs == "shorts":
        c.region_rect("upper_leg", 0, 0.45, 1, 1, look.skin)
    c.fill("lower_leg", look.trousers if look.legs == "long" else look.skin)
    if look.legs != "long":
        c.region_rect("lower_leg", 0, 0.55, 1, 1, look.socks)
    c.fill("foot", look.shoes)
    c.region_rect("foot", 0, 0, 0.14, 1, look.sole)
    c.region_rect("foot", 0.86, 0, 1, 1, look.sole)
    for v in (0.35, 0.45, 0.55):  # laces
        c.region_rect("foot", 0.46, v, 0.54, v + 0.04, WHITE)
    # The wardrobe's regions: plain unless a look paints them.
    for name in WARDROBE:
        c.fill(name, (128, 128, 128))


# --- small pictures ------------------------------------------------------------------------------

SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg",
            "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def digits(c, text, cx, cy, height, colour, weight=None):
    """Bold seven-segment digits centred at (cx, cy), `height` pixels tall."""
    w = height * 0.55
    t = weight or height * 0.16
    gap = height * 0.18
    total = len(text) * w + (len(text) - 1) * gap
    x = cx - total / 2
    for ch in text:
        top, mid, bot = cy - height / 2, cy, cy + height / 2
        seg = {"a": (x, top, x + w, top + t), "d": (x, bot - t, x + w, bot), "g": (x, mid - t / 2, x + w, mid + t / 2),
               "f": (x, top, x + t, mid), "b": (x + w - t, top, x + w, mid), "e": (x, mid, x + t, bot),
               "c": (x + w - t, mid, x + w, bot)}
        for s in SEGMENTS[ch]:
            c.rect(*seg[s], colour)
        x += w + gap


def chest_at(c, du=0.0, dv=0.0):
    return c.at("torso", 0.5 + du, CHEST_V + dv)


def stripes_across(c, name, bands, a, b, vertical=False):
    c.fill(name, a)
    x0, y0, x1, y1 = c.inner(name)
    for i in range(bands):
        if vertical:
            c.rect(x0 + (x1 - x0) * i / bands, y0, x0 + (x1 - x0) * (i + 1) / bands, y1, a if i % 2 == 0 else b)
        else:
            c.rect(x0, y0 + (y1 - y0) * i / bands, x1, y0 + (y1 - y0) * (i + 1) / bands, a if i % 2 == 0 else b)


def flowers(c, name, colours, count, radius, seed):
    x0, y0, x1, y1 = c.box(name)
    state = seed
    for i in range(count):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        fx = x0 + (state % 1000) / 1000 * (x1 - x0)
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        fy = y0 + (state % 1000) / 1000 * (y1 - y0)
        col = colours[i % len(colours)]
        for k in range(5):
            a = k * 2 * math.pi / 5
            c.ellipse(fx + math.cos(a) * radius * 0.9, fy + math.sin(a) * radius * 0.9, radius * 0.6, radius * 0.6, col)
        c.ellipse(fx, fy, radius * 0.45, radius * 0.45, (250, 220, 60))


def buttons_down(c, colour, n=4, dv=0.08):
    for i in range(n):
        c.ellipse(*chest_at(c, 0, -0.15 + i * dv), 2.4, 2.4, colour)


# --- the twelve ------------------------------------------------------------------------------------

def ethan(c):
    # A boy in a blue T-shirt with a yellow star, jeans and red trainers.
    look = Look("light", (120, 72, 40), "short", shirt=(60, 130, 225), trousers=(55, 80, 150))
    paint_body(c, look)
    cx, cy = chest_at(c)
    star = [(math.cos(math.pi / 2 + k * math.pi / 5) * (14 if k % 2 == 0 else 6),
             -math.sin(math.pi / 2 + k * math.pi / 5) * (14 if k % 2 == 0 else 6)) for k in range(10)]

    def in_star(x, y):
        inside = False
        for i in range(10):
            (ax, ay), (bx, by) = star[i], star[(i + 1) % 10]
            ax, ay, bx, by = ax + cx, ay + cy, bx + cx, by + cy
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return inside
    c.shape(cx - 15, cy - 15, cx + 15, cy + 15, in_star, (250, 210, 40))


def footballer(c):
    # A red jersey with a white 10, white shorts, red socks to the knee and black boots.
    red = (215, 40, 45)
    look = Look("tan", (40, 30, 25), "short", shirt=red, trousers=WHITE, legs="shorts", socks=red,
                shoes=BLACK, sole=(230, 230, 230))
    paint_body(c, look)
    c.region_rect("lower_leg", 0, 0.3, 1, 1, red)  # long socks
    c.region_rect("lower_leg", 0, 0.3, 1, 0.38, WHITE)
    c.fill("bodywear", red)
    c.region_rect("bodywear", 0, 0, 1, 0.1, WHITE)  # the collar
    c.region_rect("bodywear", 0, 0.7, 1, 0.75, WHITE)  # the shirt's hem
    c.region_rect("bodywear", 0, 0.93, 1, 1, WHITE)  # the sleeves' cuffs
    cx, cy = c.at("bodywear", 0.5, 0.38)
    digits(c, "10", cx, cy, 22, WHITE)
    digits(c, "10", *chest_at(c), 22, WHITE)


def shopkeeper(c):
    # A moustache, a light blue shirt with rolled sleeves and a green and white striped apron.
    look = Look("light", (60, 40, 30), "short", shirt=(150, 195, 235), trousers=(70, 60, 55), shoes=(110, 70, 40),
                sole=(60, 40, 30))
    paint_body(c, look)
    mx, my = c.at("head", 0.5, MOUTH_V - 0.045)
    c.ellipse(mx - 6, my, 7, 3.5, look.hair)
    c.ellipse(mx + 6, my, 7, 3.5, look.hair)
    stripes_across(c, "bodywear", 10, (40, 150, 80), (245, 245, 235), vertical=True)
    c.region_rect("bodywear", 0.3, 0.62, 0.7, 0.78, (245, 245, 235))  # a pocket
    c.region_rect("bodywear", 0.3, 0.62, 0.7, 0.65, (40, 150, 80))


def tourist(c):
    # Sunglasses, a flowered orange shirt, khaki shorts, a camera and a straw sun hat.
    look = Look("rosy", (235, 200, 110), "short", shirt=(250, 140, 40), trousers=(200, 180, 130), legs="shorts",
                socks=SKINS["rosy"], shoes=(150, 95, 50), sole=(90, 60, 35))
    paint_body(c, look)
    flowers(c, "torso", [(250, 250, 250), (230, 60, 120), (60, 190, 200)], 18, 5.0, 7)
    flowers(c, "upper_arm", [(250, 250, 250), (230, 60, 120)], 6, 4.0, 3)
    for side in (-1, 1):
        ex, ey = c.at("head", 0.5 + side * EYE_U, EYE_V)
        c.ellipse(ex, ey + 0.5, 8.0, 6.5, (25, 25, 35))
    c.line(*c.at("head", 0.5 - EYE_U, EYE_V - 0.02), *c.at("head", 0.5 + EYE_U, EYE_V - 0.02), 1.3, (25, 25, 35))
    c.fill("headwear", (240, 215, 140))  # straw
    c.region_rect("headwear", 0, 0.36, 1, 0.46, (200, 60, 60))  # the band
    c.fill("prop", (45, 45, 50))
    c.region_rect("prop", 0.5, 0, 1, 0.5, (120, 130, 145))  # the lens
    c.ellipse(*c.at("prop", 0.75, 0.25), 14, 14, (60, 90, 140))
    c.region_rect("prop", 0.5, 0.5, 1, 1, (160, 50, 40))  # the strap


def nerd(c):
    # Combed hair, thick black glasses, a white shirt under a green sweater vest and a red bow tie.
    look = Look("light", (110, 75, 45), "side_part", shirt=WHITE, sleeves="long", trousers=(120, 85, 55),
                shoes=BLACK, sole=BLACK)
    paint_body(c, look)
    x0, y0, x1, y1 = c.box("torso")
    vest = (60, 140, 80)
    cx, _ = chest_at(c)
    top = c.at("torso", 0.5, 0.3)[1]

    def in_vest(x, y):  # all round, but the V at the front
        return not (abs(x - cx) < (y - top) * 0.0 + max(0.0, 22 - (y - top) * 0.55))
    c.shape(x0, top, x1, y1, in_vest, vest, samples=2)
    c.rect(x0, y1 - 8, x1, y1, darker(vest))
    bx, by = c.at("torso", 0.5, 0.31)
    c.shape(bx - 10, by - 5, bx + 10, by + 5, lambda x, y: abs(y - by) <= abs(x - bx) * 0.55 + 1.5, (210, 40, 50))
    c.ellipse(bx, by, 2.5, 2.5, (170, 30, 40))
    c.fill("eyewear", BLACK)
    c.fill("headwear", CLEAR)  # the shared piece's hat is the mountie's: cut away


def mountie(c):
    # A red coat with gold buttons and a belt, dark blue breeches with a yellow stripe, tall brown
    # boots and a tall brown hat.
    red = (200, 30, 35)
    look = Look("light", (100, 65, 40), "short", shirt=red, sleeves="long", trousers=(30, 40, 80), shoes=(100, 60, 30),
                sole=(60, 35, 20), hands=(120, 80, 45))
    paint_body(c, look)
    buttons_down(c, (240, 200, 60), 4, 0.07)
    c.region_rect("torso", 0, 0.72, 1, 0.8, (80, 50, 30))  # the belt
    c.line(*c.at("torso", 0.36, 0.3), *c.at("torso", 0.62, 0.72), 2.0, (80, 50, 30))  # the cross strap
    c.region_rect("upper_leg", 0.72, 0, 0.78, 1, (240, 200, 60))
    c.region_rect("upper_leg", 0.22, 0, 0.28, 1, (240, 200, 60))
    c.fill("lower_leg", (100, 60, 30))  # boots to the knee
    c.fill("headwear", (175, 130, 80))
    c.region_rect("headwear", 0, 0.37, 1, 0.45, (90, 55, 30))  # the band
    c.fill("eyewear", CLEAR)  # the shared piece's glasses are the nerd's: cut away


def hippie(c):
    # Long brown hair with a rainbow headband, a tie-dye shirt with a peace sign and flowered
    # bell-bottoms.
    look = Look("tan", (130, 85, 45), "long", shirt=(250, 200, 60), trousers=(90, 120, 190), shoes=(150, 100, 55),
                sole=(90, 60, 35))
    paint_body(c, look)
    x0, y0, x1, y1 = c.box("torso")
    rainbow = [(230, 60, 60), (245, 150, 40), (245, 220, 60), (80, 190, 90), (70, 130, 220), (150, 80, 200)]
    cx, cy = chest_at(c)
    for i, col in reversed(list(enumerate(rainbow))):
        c.ellipse(cx, cy, 30 + i * 22, 20 + i * 15, col)
    c.ring(cx, cy, 12, 2.2, WHITE)
    c.line(cx, cy - 12, cx, cy + 12, 2.0, WHITE)
    c.line(cx, cy, cx - 8.5, cy + 8.5, 2.0, WHITE)
    c.line(cx, cy, cx + 8.5, cy + 8.5, 2.0, WHITE)
    flowers(c, "lower_leg", [(250, 250, 250), (240, 120, 170)], 8, 4.0, 11)
    hx0, hy0, hx1, hy1 = c.inner("headwear")
    for i, col in enumerate(rainbow):
        c.rect(hx0 + (hx1 - hx0) * i / 6, hy0, hx0 + (hx1 - hx0) * (i + 1) / 6, hy1, col)


def biker(c):
    # A stubbly chin, a black leather jacket with a silver zip, black gloves, jeans, black boots
    # and a red helmet with a white stripe.
    look = Look("light", (50, 40, 35), "short", shirt=(35, 35, 40), sleeves="long", trousers=(60, 90, 150),
                shoes=BLACK, sole=(70, 70, 70), hands=(25, 25, 28), brows=(40, 30, 25))
    paint_body(c, look)
    c.region_rect("head", 0.44, 0.68, 0.56, 0.78, (170, 150, 140))  # stubble
    c.line(*chest_at(c, 0, -0.2), *chest_at(c, 0, 0.28), 1.6, (200, 200, 210))
    c.line(*c.at("torso", 0.42, 0.3), *c.at("torso", 0.47, 0.45), 2.0, (60, 60, 68))  # lapels
    c.line(*c.at("torso", 0.58, 0.3), *c.at("torso", 0.53, 0.45), 2.0, (60, 60, 68))
    c.fill("headwear", (210, 35, 35))
    c.region_rect("headwear", 0.46, 0, 0.54, 1, WHITE)
    c.region_rect("headwear", 0, 0, 0.04, 1, WHITE)
    c.region_rect("headwear", 0.96, 0, 1, 1, WHITE)
    c.region_rect("headwear", 0, 0.86, 1, 1, (40, 40, 45))  # the rim


def grandpa(c):
    # White hair and a big white moustache, a brown cardigan over a checked shirt, grey
    # trousers, a tweed cap and a walking stick.
    look = Look("light", (235, 235, 235), "fringe_sides", shirt=(150, 95, 55), sleeves="long",
                trousers=(120, 120, 125), shoes=(90, 55, 30), sole=(50, 30, 20), brows=(210, 210, 210))
    paint_body(c, look)
    mx, my = c.at("head", 0.5, MOUTH_V - 0.04)
    c.ellipse(mx - 7, my + 1, 9, 4.5, (240, 240, 240))
    c.ellipse(mx + 7, my + 1, 9, 4.5, (240, 240, 240))
    for side in (-1, 1):  # round glasses, painted on
        ex, ey = c.at("head", 0.5 + side * EYE_U, EYE_V)
        c.ring(ex, ey, 7.5, 1.0, (90, 70, 50))
    x0, y0, x1, y1 = c.box("torso")
    c.region_rect("torso", 0.44, 0.28, 0.56, 1, (235, 225, 200))  # the shirt between the cardigan's fronts
    buttons_down(c, (80, 50, 30), 4, 0.09)
    tweed = (140, 120, 95)
    c.fill("headwear", tweed)
    hx0, hy0, hx1, hy1 = c.box("headwear")
    for i in range(0, int(hx1 - hx0), 8):
        c.rect(hx0 + i, hy0, hx0 + i + 2, hy1, darker(tweed, 0.85))
    for i in range(0, int(hy1 - hy0), 8):
        c.rect(hx0, hy0 + i, hx1, hy0 + i + 2, darker(tweed, 0.85))
    c.fill("prop", (120, 75, 40))


def luchador(c):
    # A blue wrestler's mask with gold flames, a bare chest, green trunks with a gold belt, purple
    # tights, red boots and a gold cape.
    look = Look("brown", (30, 25, 20), "none", shirt=SKINS["brown"], sleeves="none", trousers=(40, 160, 80),
                legs="long", shoes=(200, 40, 40), sole=(120, 20, 20))
    paint_body(c, look)
    blue, gold = (40, 90, 210), (245, 195, 40)
    x0, y0, x1, y1 = c.box("head")
    c.rect(x0, y0, x1, c.at("head", 0, 0.62)[1], blue)
    c.rect(x0, y0, x0 + (x1 - x0) * 0.38, y1, blue)
    c.rect(x0 + (x1 - x0) * 0.62, y0, x1, y1, blue)
    for side in (-1, 1):  # eye holes edged in gold, and the eyes in them
        ex, ey = c.at("head", 0.5 + side * EYE_U, EYE_V)
        c.ellipse(ex, ey, 9, 8, gold)
        c.ellipse(ex, ey, 7, 6, SKINS["brown"])
        c.ellipse(ex, ey, 5.2, 6.2, WHITE)
        c.ellipse(ex - side * 0.6, ey + 0.8, 3.4, 4.4, EYE_DARK)
    for k in range(5):  # flames up the forehead
        u = 0.42 + k * 0.04
        c.line(*c.at("head", u, 0.44), *c.at("head", u + 0.01, 0.22 + 0.04 * (k % 2)), 2.6, gold)
    c.line(*c.at("head", 0.5, 0.0), *c.at("head", 0.5, 0.3), 2.5, gold)
    c.line(*chest_at(c, -0.06, -0.05), *chest_at(c, -0.01, 0.02), 1.2, darker(SKINS["brown"], 0.8))  # muscles
    c.line(*chest_at(c, 0.06, -0.05), *chest_at(c, 0.01, 0.02), 1.2, darker(SKINS["brown"], 0.8))
    c.region_rect("hips", 0, 0, 1, 0.32, gold)  # the champion's belt
    c.ellipse(*c.at("hips", 0.5, 0.16), 10, 5, (250, 230, 120))
    c.fill("upper_leg", (130, 60, 170))
    c.fill("lower_leg", (200, 40, 40))
    c.fill("bodywear", gold)
    c.region_rect("bodywear", 0, 0.88, 1, 1, (200, 40, 40))


def prisoner(c):
    # Black and white stripes from neck to ankles, a number on the chest, a shaved head.
    look = Look("light", (90, 70, 55), "buzz", shirt=WHITE, sleeves="long", trousers=WHITE, shoes=BLACK, sole=BLACK)
    paint_body(c, look)
    for name, bands in (("torso", 12), ("upper_arm", 4), ("forearm", 4), ("hips", 4), ("upper_leg", 6),
                        ("lower_leg", 6)):
        stripes_across(c, name, bands, (245, 245, 245), (30, 30, 34))
    cx, cy = chest_at(c)
    c.rect(cx - 26, cy - 10, cx + 26, cy + 10, WHITE)
    digits(c, "1234", cx, cy, 14, BLACK, 2.2)


def runner(c):
    # A white sweatband, a yellow vest with a race number, blue running shorts, white socks and
    # orange trainers.
    look = Look("dark", (25, 20, 20), "curly", shirt=(250, 220, 40), sleeves="none", trousers=(40, 80, 200),
                legs="shorts", socks=WHITE, shoes=(250, 120, 30), sole=WHITE)
    paint_body(c, look)
    c.region_rect("head", 0, 0.3, 1, 0.38, WHITE)  # the sweatband
    c.region_rect("upper_leg", 0, 0.3, 1, 1, SKINS["dark"])  # short shorts
    cx, cy = chest_at(c)
    c.rect(cx - 18, cy - 14, cx + 18, cy + 14, WHITE)
    c.rect(cx - 18, cy - 14, cx + 18, cy - 10, (220, 40, 40))
    digits(c, "7", cx, cy + 2, 18, BLACK)
    c.region_rect("torso", 0.0, 0.0, 1.0, 0.18, SKINS["dark"])  # the vest leaves the shoulders bare


AVATARS = [ethan, footballer, shopkeeper, tourist, nerd, mountie, hippie, biker, grandpa, luchador, prisoner, runner]


def main(argv):
    out = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "assets/textures/skins"
    out.mkdir(parents=True, exist_ok=True)
    for i, paint in enumerate(AVATARS):
        c = Canvas()
        paint(c)
        png(out / f"avatar_{i:02d}.png", c.w, c.h, c.rows())
    print(f"make_skins: wrote {len(AVATARS)} skins to {out}")


if __name__ == "__main__":
    main(sys.argv)
