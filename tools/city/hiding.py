"""The find missions' hiding places: at each of the sixteen places (places.PYRAMID_SPOTS and
PRISM_SPOTS) a nook that hides the shape from the nearest street corner and shows it to a child a
few steps away: a hedge, two sheds with a fence, a wall under a tree, a kiosk, or a market stall.

The screen of a nook stands between the place and its nearest street corner, turned across the
line of sight, open on the far side; where the ground next to a place belongs to a game (the
bowling parking, the cube-building square), the screen moves out along that line until it stands
on free ground. The generator stops with a message when a nook finds none, or when a place lies
on a walkway or too near a walkers' lane."""

import math

from .common import box_collider, mesh, obj, shape_obj
from .furniture import tree
from .ground import PAVEMENT_WIDTH_M
from .places import (ALL_STREETS, BUILDING_CUBES_PLACE, FOOTBALL_PLACE, GROUND_TOP_Y, PRISM_SPOTS, PYRAMID_SPOTS, hiding_places,
                     street_corners)

# How a place hides: by type row and column of its table.
PYRAMID_NOOKS = [
    ["hedge", "kiosk", "wall", "sheds"],
    ["hedge", "hedge", "hedge", "wall"],
    ["kiosk", "sheds", "hedge", "wall"],
    ["hedge", "stall", "stall", "wall"],
]
PRISM_NOOKS = [
    ["sheds", "kiosk", "wall", "hedge"],
    ["sheds", "hedge", "wall", "kiosk"],
    ["hedge", "kiosk", "sheds", "wall"],
    ["wall", "hedge", "sheds", "kiosk"],
]
SCREEN_NEAR_M = 1.4        # from the place's middle to the screen's near face, where the ground is free
SCREEN_FAR_M = 18.0        # the farthest a screen may move out
SHAPE_HALF_M = 0.6         # half the size of a hidden shape
WALKWAY_KEEP_M = 1.0       # a place keeps this far off every walkway
# The cube-building square (missions/cubes.py): the game builds on all of it.
CUBE_SQUARE_HALF_M = 12.0 + 1.0

# What each kind of nook covers on the ground, in its screen's frame: width across, depth along
# the line of sight, and how far its middle lies from the screen's middle towards the corner.
FOOTPRINTS = {"hedge": (5.2, 1.8, 0.0), "wall": (4.6, 1.0, 0.0), "kiosk": (3.6, 3.4, 0.7),
              "stall": (3.8, 2.6, 0.6), "sheds": (8.0, 3.4, -1.0)}

HEDGE = (0.22, 0.55, 0.24)
HEDGE_LIGHT = (0.3, 0.66, 0.3)
SHED_WALLS = [(0.78, 0.52, 0.34), (0.55, 0.68, 0.82), (0.9, 0.8, 0.55), (0.7, 0.78, 0.52)]
SHED_ROOF = (0.45, 0.3, 0.22)
FENCE = (0.92, 0.88, 0.8)
STONE = (0.78, 0.74, 0.68)
KIOSK_COLOURS = [(0.95, 0.45, 0.3), (0.35, 0.6, 0.9), (0.98, 0.78, 0.25), (0.6, 0.45, 0.8)]
CANVAS = [(0.95, 0.3, 0.35), (0.25, 0.62, 0.95), (0.35, 0.78, 0.42)]


def football_free_ground():
    x, z = FOOTBALL_PLACE[0] - 6, FOOTBALL_PLACE[2]
    return (x - 11, x + 11, z - 8, z + 8)


def football_pitch():
    """The pitch of the football play (city_life.make_football)."""
    x, z = FOOTBALL_PLACE[0] - 6, FOOTBALL_PLACE[2]
    return (x - 9, x + 9, z - 6, z + 6)


def walkway_rects():
    """(x0, x1, z0, z1) of every walkway: a street with its pavements and the margin walkers use."""
    from .city_life import WALKWAY_OUTER_MARGIN_M
    reach = PAVEMENT_WIDTH_M + WALKWAY_OUTER_MARGIN_M
    rects = []
    for _, (x, z), sx, sz in ALL_STREETS:
        if sz > sx:
            rects.append((x - sx / 2 - reach, x + sx / 2 + reach, z - sz / 2 - PAVEMENT_WIDTH_M, z + sz / 2 + PAVEMENT_WIDTH_M))
        else:
            rects.append((x - sx / 2 - PAVEMENT_WIDTH_M, x + sx / 2 + PAVEMENT_WIDTH_M, z - sz / 2 - reach, z + sz / 2 + reach))
    return rects


def road_rects():
    return [(x - sx / 2, x + sx / 2, z - sz / 2, z + sz / 2) for _, (x, z), sx, sz in ALL_STREETS]


def inside(rect, x, z, margin=0.0):
    x0, x1, z0, z1 = rect
    return x0 - margin < x < x1 + margin and z0 - margin < z < z1 + margin


def lane_distance(x, z):
    """How far (x, z) is from the nearest stretch of any walkers' circuit."""
    from .city_life import WALK_LINES_M, circuits
    best = 1e9
    for lane in WALK_LINES_M:
        for points in circuits(lane).values():
            for (ax, az), (bx, bz) in zip(points, points[1:] + points[:1]):
                dx, dz = bx - ax, bz - az
                t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / max(dx * dx + dz * dz, 1e-9)))
                best = min(best, math.hypot(x - ax - t * dx, z - az - t * dz))
    return best


class Nook:
    """The frame of one nook: its place, and the way to its nearest street corner (local +Z)."""

    def __init__(self, spot):
        self.x, self.y, self.z = spot
        cx, cz = min(street_corners(ALL_STREETS), key=lambda c: math.hypot(c[0] - self.x, c[1] - self.z))
        d = math.hypot(cx - self.x, cz - self.z)
        self.forward = ((cx - self.x) / d, (cz - self.z) / d)
        self.yaw = math.degrees(math.atan2(self.forward[0], self.forward[1]))

    def world(self, across, out):
        """The ground point `across` to the right and `out` towards the corner, from the place."""
        fx, fz = self.forward
        return (self.x + across * fz + out * fx, self.z - across * fx + out * fz)


def screen_footprint(nook, out, width, depth):
    """Sample points (x, z) over a screen's footprint, `out` from the place to its middle."""
    return [nook.world(a * width / 2, out + b * depth / 2) for a in (-1, -0.5, 0, 0.5, 1) for b in (-1, 0, 1)]


def screen_blocked_by(points, ground, on_road, others):
    """What keeps a screen's footprint off the ground it would stand on, or None when it is free."""
    walkways = walkway_rects()
    roads = road_rects()
    # The football's ground is kept wide for the trees; a nook may stand near its pitch.
    football = football_free_ground()
    zones = [z for z in ground.zones[ground.road_zones:] if z != football] + [football_pitch()]
    cube_square = (BUILDING_CUBES_PLACE[0] - CUBE_SQUARE_HALF_M, BUILDING_CUBES_PLACE[0] + CUBE_SQUARE_HALF_M,
                   BUILDING_CUBES_PLACE[2] - CUBE_SQUARE_HALF_M, BUILDING_CUBES_PLACE[2] + CUBE_SQUARE_HALF_M)
    for x, z in points:
        if any(inside(r, x, z, 0.4) for r in walkways if not (on_road and any(inside(q, x, z) for q in roads))):
            return f"a walkway at ({x:.1f}, {z:.1f})"
        if not on_road and any(inside(r, x, z, 0.4) for r in roads):
            return f"a street at ({x:.1f}, {z:.1f})"
        for r in zones:
            if inside(r, x, z, 0.2):
                return f"ground kept free at ({x:.1f}, {z:.1f}): x {r[0]:.1f}..{r[1]:.1f}, z {r[2]:.1f}..{r[3]:.1f}"
        if inside(cube_square, x, z):
            return f"the cube-building square at ({x:.1f}, {z:.1f})"
        if any(math.hypot(x - ox, z - oz) < 2.0 for ox, oz in others):
            return f"another hiding place near ({x:.1f}, {z:.1f})"
    return None


def solid(name, kind, at, size, colour, rotation=None):
    o = shape_obj(name, kind, at, size, colour, rotation=rotation)
    o["components"].append(box_collider(size))
    return o


def nook_parts(kind, k, height, depth):
    """The pieces of a nook's screen in its own frame (+Z towards the corner, the place 0 at -out)."""
    if kind == "hedge":
        return [solid("Hedge", "box", (0, height / 2, 0), (3.6, height, depth), HEDGE),
                shape_obj("BushLeft", "sphere", (-1.9, 0.7, -0.1), (1.4, 1.4, 1.4), HEDGE_LIGHT),
                shape_obj("BushRight", "sphere", (1.9, 0.8, 0.1), (1.5, 1.6, 1.5), HEDGE_LIGHT)]
    if kind == "wall":
        return [solid("Wall", "box", (0, height / 2, 0), (4.0, height, depth), STONE),
                shape_obj("Coping", "box", (0, height + 0.06, 0), (4.2, 0.12, depth + 0.12), (0.68, 0.64, 0.6))]
    if kind == "kiosk":
        colour = KIOSK_COLOURS[k % len(KIOSK_COLOURS)]
        return [solid("Kiosk", "box", (0, height / 2, 0.4), (2.8, height, 2.0), colour),
                shape_obj("KioskRoof", "box", (0, height + 0.12, 0.4), (3.2, 0.24, 2.4), (0.95, 0.95, 0.92)),
                shape_obj("Awning", "box", (0, height - 0.5, 1.9), (2.8, 0.1, 1.0), CANVAS[k % len(CANVAS)]),
                shape_obj("Counter", "box", (0, 1.0, 1.55), (2.6, 0.12, 0.3), (0.95, 0.95, 0.92))]
    if kind == "stall":
        colour = CANVAS[k % len(CANVAS)]
        return [solid("StallBack", "box", (0, height / 2, 0), (3.2, height, 0.3), colour),
                solid("StallTable", "box", (0, 0.45, 0.8), (3.0, 0.9, 1.0), (0.85, 0.6, 0.35)),
                shape_obj("StallCanopy", "box", (0, height + 0.1, 0.6), (3.4, 0.12, 1.8), (0.98, 0.97, 0.93))]
    # Two sheds on either side of the place, a plank fence closing the side towards the corner.
    walls = SHED_WALLS[k % len(SHED_WALLS)]
    parts = [solid("Fence", "box", (0, height / 2, 0), (3.2, height, 0.2), FENCE)]
    for side, name in ((-1, "ShedLeft"), (1, "ShedRight")):
        at = (side * 2.7, 1.2, -1.0)
        parts.append(solid(name, "box", at, (2.2, 2.4, 2.6), walls))
        parts.append(shape_obj(f"{name}Roof", "prism", (side * 2.7, 2.4 + 0.4, -1.0), (2.5, 0.8, 2.9), SHED_ROOF))
    return parts


def make_hiding_nooks(clearance, ground):
    """The sixteen nooks, each in its place's frame; the places and the nooks are kept free of the
    street furniture placed after them."""
    nooks = []
    spots = hiding_places()
    kinds = [k for row in PYRAMID_NOOKS + PRISM_NOOKS for k in row]
    for index, ((label, spot), kind) in enumerate(zip(spots, kinds)):
        x, y, z = spot
        if any(inside(r, x, z, WALKWAY_KEEP_M + SHAPE_HALF_M) for r in walkway_rects() if not kind == "stall"):
            raise ValueError(f"hidden {label} at ({x}, {z}) is on a walkway; walkers would walk through it")
        if lane_distance(x, z) < 2.5:
            raise ValueError(f"hidden {label} at ({x}, {z}) is {lane_distance(x, z):.1f} m from a walkers' lane")
        nook = Nook(spot)
        height = round(max(2.0, y + SHAPE_HALF_M + 0.3), 1)
        depth = {"sheds": 0.2, "stall": 0.3, "kiosk": 2.0}.get(kind, 1.0 if kind == "hedge" else 0.4)
        others = [(ox, oz) for _, (ox, _, oz) in spots if (ox, oz) != (x, z)]
        out = SCREEN_NEAR_M + depth / 2
        width, span, shift = FOOTPRINTS[kind]
        first_reason = None
        while reason := screen_blocked_by(screen_footprint(nook, out + shift, width, span), ground, kind == "stall", others):
            first_reason = first_reason or reason
            out += 0.5
            if out > SCREEN_FAR_M:
                raise ValueError(f"no free ground for the {kind} that hides {label} at ({x}, {z}): {first_reason}")
        sx, sz = nook.world(0, out)
        parts = nook_parts(kind, index, height, depth)
        if kind == "wall":
            # The tree the place sits under, on the open side of the wall.
            tx, tz = nook.world(1.9, out - 1.6)
            nooks.append(tree(f"NookTree_{index}", tx, tz, index, clearance))
            ground.keep((tx, tz), 2, 2)
        name = f"Nook_{label.replace(' ', '_').replace('.', '_')}"
        nooks.append(obj(name, position=(sx, GROUND_TOP_Y, sz), rotation=(0, nook.yaw, 0), children=parts))
        reach = 4.0 if kind == "sheds" else 2.4
        clearance.add_round(name, (sx, 0, sz), reach)
        ground.keep((sx, sz), 2 * reach, 2 * reach)
        ground.keep((x, z), 3, 3)
    return obj("HidingNooks", children=nooks)
