"""The houses of the city: coloured boxes with a roof, and a door, windows and sometimes an awning
on the wall that faces the nearest street."""

from .common import box_collider, mesh, obj, shape_obj
from .places import ALL_STREETS, GROUND_TOP_Y

# Buildings: centre (x, z), size (x, height, z), wall colour, roof colour, door colour.
# Walls in sunny, friendly tints; roofs in warm clay and orange; doors that stand out from their wall.
CLAY = (0.86, 0.36, 0.26)
ORANGE_ROOF = (0.95, 0.52, 0.22)
RED_ROOF = (0.8, 0.24, 0.22)
BROWN_ROOF = (0.7, 0.38, 0.24)
BUILDINGS = [
    ((-55, -40), (14, 12, 18), (0.98, 0.62, 0.48), CLAY, (0.2, 0.45, 0.8)),
    ((-22, -45), (16, 20, 14), (0.55, 0.75, 0.98), ORANGE_ROOF, (0.95, 0.75, 0.2)),
    ((-52, 42), (14, 16, 14), (1.0, 0.86, 0.45), RED_ROOF, (0.3, 0.55, 0.9)),
    ((-28, 48), (12, 10, 12), (0.55, 0.88, 0.62), CLAY, (0.9, 0.3, 0.3)),
    ((-50, 82), (16, 14, 14), (0.98, 0.65, 0.78), BROWN_ROOF, (0.35, 0.65, 0.45)),
    ((-20, 82), (12, 22, 12), (0.7, 0.66, 0.95), ORANGE_ROOF, (0.98, 0.8, 0.25)),
    ((15, -45), (12, 12, 14), (1.0, 0.78, 0.42), RED_ROOF, (0.25, 0.5, 0.85)),
    ((70, -40), (16, 18, 20), (0.45, 0.8, 0.85), CLAY, (0.95, 0.45, 0.25)),
    ((18, 30), (12, 14, 14), (0.98, 0.55, 0.55), ORANGE_ROOF, (0.25, 0.6, 0.8)),
    ((72, 28), (14, 10, 16), (0.72, 0.9, 0.5), RED_ROOF, (0.6, 0.35, 0.8)),
    ((20, 82), (14, 16, 12), (0.5, 0.85, 0.8), CLAY, (1.0, 0.7, 0.25)),
    ((60, 82), (16, 24, 14), (1.0, 0.92, 0.68), BROWN_ROOF, (0.3, 0.5, 0.85)),
    ((104, -20), (10, 12, 20), (0.58, 0.78, 1.0), ORANGE_ROOF, (0.9, 0.35, 0.35)),
    ((104, 75), (10, 18, 14), (1.0, 0.7, 0.55), RED_ROOF, (0.3, 0.65, 0.55)),
]
# Houses up to this height get a pitched roof; taller ones a flat one with a tank on top.
PITCHED_ROOF_MAX_HEIGHT_M = 14
WINDOW_GLASS = (0.68, 0.88, 1.0)
WINDOW_FRAME = (0.98, 0.97, 0.93)
# Every third building has an awning over its door, in these stripes.
AWNING_COLOURS = [(0.95, 0.3, 0.3), (0.25, 0.6, 0.95), (0.3, 0.75, 0.4), (0.98, 0.7, 0.2), (0.7, 0.4, 0.85)]


def nearest_street_side(centre, size_x, size_z):
    """The wall of a building that faces its nearest street: (axis 'x' or 'z', sign)."""
    x, z = centre
    best = None
    for _, (cx, cz), sx, sz in ALL_STREETS:
        gap_x = max(abs(cx - x) - (sx + size_x) / 2, 0.0)
        gap_z = max(abs(cz - z) - (sz + size_z) / 2, 0.0)
        # Only streets that run past the wall count: overlapping along one axis, apart along the other.
        if gap_x > 0 and gap_z == 0:
            candidate = (gap_x, "x", 1 if cx > x else -1)
        elif gap_z > 0 and gap_x == 0:
            candidate = (gap_z, "z", 1 if cz > z else -1)
        else:
            continue
        if best is None or candidate[0] < best[0]:
            best = candidate
    return best[1], best[2]


class Wall:
    """Positions and sizes on one outer wall of a box centred at the origin, given as
    (along the wall, up, out of the wall)."""

    def __init__(self, axis, sign, size):
        self.axis, self.sign = axis, sign
        sx, sy, sz = size
        self.width = sz if axis == "x" else sx
        self.half_depth = (sx if axis == "x" else sz) / 2
        self.bottom = -sy / 2

    def at(self, along, up, out):
        o = self.sign * (self.half_depth + out)
        y = self.bottom + up
        # Looking at the wall from the street, "along" runs to the viewer's right.
        return (o, y, -self.sign * along) if self.axis == "x" else (self.sign * along, y, o)

    def size(self, along, up, out):
        return (out, up, along) if self.axis == "x" else (along, up, out)


def building_front(k, wall, height, door_colour):
    """The door, windows and (on some) an awning on the street side of a building."""
    parts = [shape_obj("Door", "box", wall.at(0, 1.3, 0.04), wall.size(1.6, 2.6, 0.12), door_colour),
             shape_obj("DoorStep", "box", wall.at(0, 0.06, 0.35), wall.size(2.2, 0.12, 0.7), (0.85, 0.82, 0.78))]
    columns = 3 if wall.width >= 13 else 2
    rows = max(1, min(3, int((height - 3) // 4)))
    spacing = wall.width / (columns + 1)
    for row in range(rows):
        up = 4.6 + row * (height - 6.5) / max(rows - 1, 1) if rows > 1 else 4.6
        for col in range(columns):
            along = (col + 1) * spacing - wall.width / 2
            parts.append(shape_obj(f"Window_{row}_{col}", "box", wall.at(along, up, 0.04),
                                   wall.size(1.5, 1.7, 0.1), WINDOW_GLASS))
    if k % 3 == 0:
        colour = AWNING_COLOURS[(k // 3) % len(AWNING_COLOURS)]
        parts.append(shape_obj("Awning", "box", wall.at(0, 3.1, 0.7), wall.size(3.4, 0.14, 1.4), colour))
        parts.append(shape_obj("AwningFringe", "box", wall.at(0, 2.9, 1.38), wall.size(3.4, 0.4, 0.06),
                               WINDOW_FRAME))
    return parts


def building_roof(size, wall, colour):
    sx, sy, sz = size
    if sy <= PITCHED_ROOF_MAX_HEIGHT_M:
        # A prism's ridge runs along its local Z: turned, it runs along the street side.
        rise = min(sx, sz) * 0.35
        turned = wall.axis == "z"
        span = (sz + 0.8, rise, sx + 0.8) if turned else (sx + 0.8, rise, sz + 0.8)
        return [shape_obj("Roof", "prism", (0, sy / 2 + rise / 2, 0), span, colour,
                          rotation=(0, 90, 0) if turned else None)]
    return [shape_obj("Roof", "box", (0, sy / 2 + 0.25, 0), (sx + 0.5, 0.5, sz + 0.5), colour),
            shape_obj("WaterTank", "cylinder", (sx * 0.2, sy / 2 + 1.4, -sz * 0.2), (2.2, 1.8, 2.2),
                      (0.92, 0.6, 0.35))]


def make_buildings(clearance):
    buildings = []
    for k, ((x, z), (sx, sy, sz), colour, roof, door) in enumerate(BUILDINGS):
        name = f"Building_{k}"
        clearance.add(name, (x, 0, z), sx, sz)
        wall = Wall(*nearest_street_side((x, z), sx, sz), (sx, sy, sz))
        buildings.append(obj(name, position=(x, GROUND_TOP_Y + sy / 2, z),
                             components=[mesh("box", (sx, sy, sz), colour), box_collider((sx, sy, sz))],
                             children=building_roof((sx, sy, sz), wall, roof) + building_front(k, wall, sy, door)))
    return buildings
