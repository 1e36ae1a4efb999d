"""Uptown, west of the old town: its houses (lower than the old town's, in brick, stone and cream,
with pitched roofs and chimneys), the trees along its streets, a lamp at each junction, benches
and flower beds, and the sign that names it where its middle street leaves the west street."""

import math

from .buildings import Wall, building_front, building_roof, nearest_street_side
from .common import box_collider, mesh, obj, shape_obj, text
from .furniture import bench, flower_bed, lamp, street_tree_spots, tree
from .ground import PAVEMENT_WIDTH_M
from .places import (GROUND_TOP_Y, SPAWN_CLEARANCE_M, SPAWN_POINTS, STREET_WIDTH_M, STREETS, UPTOWN_STREETS,
                     street_crossings, ALL_STREETS)

BRICK = (0.78, 0.42, 0.34)
STONE = (0.86, 0.82, 0.74)
CREAM = (0.98, 0.92, 0.78)
SAGE = (0.7, 0.8, 0.66)
SLATE = (0.36, 0.4, 0.5)
TILE = (0.72, 0.3, 0.24)
# Houses: centre (x, z), size (x, height, z), wall, roof, door; all low enough for a pitched roof.
UPTOWN_BUILDINGS = [
    ((-96, 9), (14, 10, 10), BRICK, SLATE, (0.2, 0.5, 0.35)),
    ((-142, 9), (14, 11, 10), CREAM, TILE, (0.3, 0.45, 0.8)),
    ((-98, -20), (12, 9, 10), SAGE, TILE, (0.85, 0.3, 0.3)),
    ((-136, -20), (16, 10, 10), STONE, SLATE, (0.9, 0.65, 0.2)),
    ((-100, 85), (14, 11, 10), CREAM, SLATE, (0.6, 0.3, 0.6)),
    ((-126, 85), (12, 9, 10), BRICK, SLATE, (0.95, 0.85, 0.4)),
    ((-144, 68), (12, 10, 12), SAGE, TILE, (0.3, 0.5, 0.85)),
    ((-176, 45), (12, 10, 14), STONE, TILE, (0.25, 0.55, 0.4)),
    ((-176, 80), (12, 11, 14), BRICK, SLATE, (0.98, 0.8, 0.3)),
    ((-125, 117), (14, 9, 10), CREAM, TILE, (0.3, 0.6, 0.8)),
    ((-146, 117), (12, 10, 10), STONE, SLATE, (0.9, 0.4, 0.3)),
    ((-130, -52), (12, 9, 10), SAGE, SLATE, (0.8, 0.35, 0.5)),
]
CHIMNEY = (0.62, 0.32, 0.26)


def make_uptown_buildings(clearance, ground):
    houses = []
    for k, ((x, z), (sx, sy, sz), colour, roof, door) in enumerate(UPTOWN_BUILDINGS):
        name = f"UptownHouse_{k}"
        clearance.add(name, (x, 0, z), sx, sz)
        ground.keep((x, z), sx, sz, 2.0)
        wall = Wall(*nearest_street_side((x, z), sx, sz), (sx, sy, sz))
        # Every uptown house has a chimney at one end of its roof; every third an awning.
        chimney = shape_obj("Chimney", "box", (sx * 0.3 * (1 if k % 2 else -1), sy / 2 + 1.4, sz * 0.15),
                            (0.8, 2.2, 0.8), CHIMNEY)
        houses.append(obj(name, position=(x, GROUND_TOP_Y + sy / 2, z),
                          components=[mesh("box", (sx, sy, sz), colour), box_collider((sx, sy, sz))],
                          children=building_roof((sx, sy, sz), wall, roof) + [chimney]
                          + building_front(k, wall, sy, door)))
    return obj("Uptown", children=houses)


def uptown_junctions():
    old = set(street_crossings(STREETS))
    return [c for c in street_crossings(ALL_STREETS) if c not in old]


def make_uptown_lamps(clearance):
    """A lamp on one corner of each junction of uptown, on the pavement."""
    lamps = []
    for k, (x0, x1, z0, z1) in enumerate(uptown_junctions()):
        corners = [(x0, z0), (x1, z1), (x0, z1), (x1, z0)]
        for j in range(4):
            cx, cz = corners[(k + j) % 4]
            x = cx + (-1 if cx == x0 else 1) * PAVEMENT_WIDTH_M / 2
            z = cz + (-1 if cz == z0 else 1) * PAVEMENT_WIDTH_M / 2
            # Not on a pavement that runs on across the junction's mouth, and clear of the spawn points.
            on_road = any(abs(x - sx) < lx / 2 and abs(z - sz) < lz / 2 for _, (sx, sz), lx, lz in ALL_STREETS)
            if not on_road and all(math.hypot(x - px, z - pz) >= SPAWN_CLEARANCE_M + 1 for px, _, pz in SPAWN_POINTS):
                lamps.append(lamp(f"UptownLamp_{len(lamps)}", x, z, clearance))
                break
    return lamps


def make_uptown_sign(texts, clearance):
    """The place sign where uptown's middle street leaves the west street, facing the old town."""
    x, z = -80.2, 33.5
    clearance.add_round("the uptown sign", (x, 0, z), 0.3)
    return obj("UptownSign", position=(x, GROUND_TOP_Y, z), rotation=(0, 270, 0), children=[
        shape_obj("PostLeft", "cylinder", (-1.6, 1.3, 0), (0.14, 2.6, 0.14), (0.3, 0.3, 0.34)),
        shape_obj("PostRight", "cylinder", (1.6, 1.3, 0), (0.14, 2.6, 0.14), (0.3, 0.3, 0.34)),
        obj("Board", position=(0, 2.55, 0), components=[mesh("box", (3.8, 1.3, 0.12), (0.16, 0.42, 0.7)),
                                                        box_collider((3.8, 1.3, 0.12))]),
        obj("SignEn", position=(0, 2.85, -0.08), components=[text(texts.en("uptown_place_sign"), 0.5)]),
        obj("SignHe", position=(0, 2.3, -0.08), components=[text(texts.he("uptown_place_sign"), 0.45)]),
    ])


def make_uptown_furniture(clearance, ground, texts, first_tree):
    """Trees along uptown's streets, lamps at its junctions, benches and flower beds, and its sign."""
    trees = [tree(f"Tree_{first_tree + k}", x, z, k, clearance)
             for k, (x, z) in enumerate(street_tree_spots(ground, UPTOWN_STREETS))]
    for x, z in ((t["position"][0], t["position"][2]) for t in trees):
        ground.keep((x, z), 2, 2)
    benches, beds = [], []
    side = STREET_WIDTH_M / 2 + PAVEMENT_WIDTH_M + 1.2
    for x, z, turn in [(-110, 25 + side, 180), (-150, 25 - side, 0), (-160 + side, 60, 270), (-160 - side, 110, 90),
                       (-118, 100 - side, 0), (-140, 134 - side, 0)]:
        if ground.free(x, z, 1.0):
            benches.append(bench(f"UptownBench_{len(benches)}", x, z, turn, clearance))
            ground.keep((x, z), 2, 2)
    for x, z, along_x in [(-106.5, 25 + side + 0.2, True), (-146.5, 25 - side - 0.2, True),
                          (-160 + side + 0.2, 56.5, False), (-121.5, 100 - side - 0.2, True)]:
        if ground.free(x, z, 1.6):
            beds.append(flower_bed(f"UptownFlowerBed_{len(beds)}", x, z, len(beds), clearance, along_x))
            ground.keep((x, z), 3, 3)
    return [obj("UptownTrees", children=trees), obj("UptownLamps", children=make_uptown_lamps(clearance)),
            obj("UptownBenches", children=benches), obj("UptownFlowerBeds", children=beds),
            make_uptown_sign(texts, clearance)]
