"""The ground of the city: the grass, the shapes plaza, the lake, the streets and their pavements."""

from .common import box_collider, mesh, obj, shape_obj
from .places import ALL_STREETS, GROUND_TOP_Y, SHAPES_PLACE, STREET_TOP_Y

# Colours of the ground.
GRASS = (0.45, 0.78, 0.34)
PARK_GRASS = (0.52, 0.84, 0.38)
ASPHALT = (0.4, 0.42, 0.48)
PAVEMENT = (0.9, 0.86, 0.78)
PAVEMENT_WIDTH_M = 1.6
WATER = (0.25, 0.62, 0.95)


GROUND_CENTRE = (-42.8, 40.0)
GROUND_SIZE = (325.6, 260.0)
EDGE_WALL_HEIGHT_M = 8.0


def make_edge_walls():
    """Unseen walls along the ground's edge, just inside it, so a child walking on and on stays in
    the town (past the edge there is nothing to stand on). Inside the edge they leave the bounds,
    and so the navigation mesh's tiles, as they are."""
    (cx, cz), (sx, sz) = GROUND_CENTRE, GROUND_SIZE
    y = GROUND_TOP_Y + EDGE_WALL_HEIGHT_M / 2
    walls = [("North", (cx, cz + sz / 2 - 0.5), (sx, 1.0)), ("South", (cx, cz - sz / 2 + 0.5), (sx, 1.0)),
             ("East", (cx + sx / 2 - 0.5, cz), (1.0, sz)), ("West", (cx - sx / 2 + 0.5, cz), (1.0, sz))]
    return obj("EdgeWalls", children=[
        obj(f"EdgeWall_{name}", position=(x, y, z), components=[box_collider((wx, EDGE_WALL_HEIGHT_M, wz))])
        for name, (x, z), (wx, wz) in walls])


def make_ground():
    return [
        # The old town (x from -100) and uptown west of it. The navigation mesh is built in tiles
        # of 9.6 m from the ground's corner: uptown adds whole tiles, so the old town's tiles are
        # cut exactly as before and its walkers' ways stay the same.
        obj("Ground", position=(GROUND_CENTRE[0], GROUND_TOP_Y - 0.5, GROUND_CENTRE[1]),
            components=[mesh("box", (GROUND_SIZE[0], 1, GROUND_SIZE[1]), GRASS, shadows=False),
                        box_collider((GROUND_SIZE[0], 1, GROUND_SIZE[1]))]),
        make_edge_walls(),
        obj("ShapesPlaza", position=(SHAPES_PLACE[0], STREET_TOP_Y + 0.001, SHAPES_PLACE[2]),
            components=[mesh("box", (30, 0.012, 24), (0.96, 0.88, 0.72), shadows=False)]),
        obj("Lake", position=(-50, GROUND_TOP_Y + 0.004, 117),
            components=[mesh("box", (60, 0.01, 14), WATER, alpha=0.85, shadows=False)]),
    ]


def make_streets():
    thickness = 0.01
    return [obj(name, position=(x, STREET_TOP_Y - thickness / 2, z),
                components=[mesh("box", (sx, thickness, sz), ASPHALT, shadows=False),
                            box_collider((sx, thickness, sz))])
            for name, (x, z), sx, sz in ALL_STREETS]


def make_pavements():
    """Pale pavements along both sides of every street, just under the street's surface, so the
    streets draw over them where they cross."""
    top = (GROUND_TOP_Y + STREET_TOP_Y) / 2
    thickness = 0.004
    strips = []
    for name, (x, z), sx, sz in ALL_STREETS:
        along_z = sz > sx
        for side in (-1, 1):
            if along_z:
                at = (x + side * (sx / 2 + PAVEMENT_WIDTH_M / 2), top - thickness / 2, z)
                size = (PAVEMENT_WIDTH_M, thickness, sz + 2 * PAVEMENT_WIDTH_M)
            else:
                at = (x, top - thickness / 2, z + side * (sz / 2 + PAVEMENT_WIDTH_M / 2))
                size = (sx + 2 * PAVEMENT_WIDTH_M, thickness, PAVEMENT_WIDTH_M)
            strips.append(shape_obj(f"{name}_{'AB'[side > 0]}", "box", at, size, PAVEMENT))
    for strip in strips:
        strip["components"][0]["castShadows"] = False
    return obj("Pavements", children=strips)
