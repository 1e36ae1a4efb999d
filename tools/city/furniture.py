"""Street furniture and greenery: the trees along the streets, a lamp at every crossing, benches and
flower beds, and the little park with its pond; each keeps to the ground left free for it."""

import math

from .buildings import BUILDINGS
from .common import add, box_collider, mesh, obj, shape_obj
from .ground import PARK_GRASS, PAVEMENT, PAVEMENT_WIDTH_M, WATER
from .missions.bowling import BOWLING_FREE_GROUND
from .missions.marbles import GULOT_FREE_GROUND
from .places import (ALL_STREETS, BOAT_PLACE, BUILDING_CUBES_PLACE, FOOTBALL_PLACE, GROUND_TOP_Y,
                     MOVIES_PLACES, PARK_CENTRE, PARK_SIZE, RUN_LENGTH_M, RUN_START, SHAPES_PLACE,
                     SPAWN_CLEARANCE_M, SPAWN_POINTS, STATUE_PLACE, STREET_WIDTH_M, STREETS)


class FreeGround:
    """Rectangles kept free of street furniture: the streets, the buildings, the missions' places."""

    def __init__(self):
        self.zones = []   # (x0, x1, z0, z1)
        self.road_zones = 0   # how many of the first zones are the streets with their pavements

    def keep(self, centre, size_x, size_z, margin=0.0):
        x, z = centre[0], centre[-1]
        self.zones.append((x - size_x / 2 - margin, x + size_x / 2 + margin,
                           z - size_z / 2 - margin, z + size_z / 2 + margin))

    def free(self, x, z, radius):
        if not (-198 < x < 118 and -88 < z < 168):
            return False
        for x0, x1, z0, z1 in self.zones:
            if x0 - radius < x < x1 + radius and z0 - radius < z < z1 + radius:
                return False
        return all(math.hypot(x - px, z - pz) >= SPAWN_CLEARANCE_M + radius + 1 for px, _, pz in SPAWN_POINTS)


def city_free_ground():
    ground = FreeGround()
    for _, (x, z), sx, sz in ALL_STREETS:
        ground.keep((x, z), sx, sz, PAVEMENT_WIDTH_M + 0.3)
    ground.road_zones = len(ground.zones)
    for (x, z), (sx, _, sz), *_ in BUILDINGS:
        ground.keep((x, z), sx, sz, 2.0)
    ground.keep(SHAPES_PLACE, 30, 24, 1.0)
    for centre, size_x, size_z in BOWLING_FREE_GROUND + GULOT_FREE_GROUND:
        ground.keep(centre, size_x, size_z)
    ground.keep(add(FOOTBALL_PLACE, (-6, 0, 0)), 22, 16)
    ground.keep(add(BOAT_PLACE, (0, 0, 4)), 12, 18)
    ground.keep(add(RUN_START, (0, 0, RUN_LENGTH_M / 2)), 15, RUN_LENGTH_M + 6)
    ground.keep(BUILDING_CUBES_PLACE, 16, 16)
    ground.keep(STATUE_PLACE, 6, 6)
    ground.keep((-50, 117), 60, 14, 2.0)   # the lake
    for spot in MOVIES_PLACES:
        ground.keep(spot, 5, 5)
    return ground


TRUNK = (0.58, 0.38, 0.22)
LEAF_GREENS = [(0.3, 0.72, 0.3), (0.42, 0.8, 0.3), (0.25, 0.66, 0.38), (0.5, 0.82, 0.35)]
BLOSSOM = (0.98, 0.66, 0.8)


def tree(name, x, z, k, clearance, blossom=False):
    """A trunk with a round crown, or every fourth one a pine's cone; solid at the trunk."""
    trunk_h = 1.8 + 0.3 * (k % 3)
    pine = k % 4 == 3 and not blossom
    colour = BLOSSOM if blossom else LEAF_GREENS[k % len(LEAF_GREENS)]
    if pine:
        crown = shape_obj("Crown", "cone", (0, trunk_h / 2 + 1.6, 0), (2.6, 4.2, 2.6), (0.2, 0.58, 0.32))
    else:
        d = 3.3 + 0.4 * (k % 2)
        crown = shape_obj("Crown", "sphere", (0, trunk_h / 2 + d * 0.38, 0), (d, d * 0.92, d), colour)
    clearance.add_round(name, (x, 0, z), 0.3)
    return obj(name, position=(x, GROUND_TOP_Y + trunk_h / 2, z),
               components=[mesh("cylinder", (0.42, trunk_h, 0.42), TRUNK), box_collider((0.5, trunk_h, 0.5))],
               children=[crown])


def street_tree_spots(ground, streets=STREETS):
    """Every so often along both sides of each street, on the grass just past the pavement."""
    spots = []
    offset = STREET_WIDTH_M / 2 + PAVEMENT_WIDTH_M + 1.9
    step = 20.0
    for _, (x, z), sx, sz in streets:
        along_z = sz > sx
        length = sz if along_z else sx
        count = int(length // step)
        for side in (-1, 1):
            for i in range(count):
                t = -length / 2 + (i + 0.5 + 0.25 * side) * length / count
                px, pz = (x + side * offset, z + t) if along_z else (x + t, z + side * offset)
                if ground.free(px, pz, 1.6) and all(math.hypot(px - qx, pz - qz) > 8 for qx, qz in spots):
                    spots.append((px, pz))
    return spots


def make_trees(clearance, ground):
    trees = [tree(f"Tree_{k}", x, z, k, clearance) for k, (x, z) in enumerate(street_tree_spots(ground))]
    return obj("Trees", children=trees)


def lamp(name, x, z, clearance):
    height = 4.2
    clearance.add_round(name, (x, 0, z), 0.2)
    return obj(name, position=(x, GROUND_TOP_Y + height / 2, z),
               components=[mesh("cylinder", (0.18, height, 0.18), (0.2, 0.32, 0.5)),
                           box_collider((0.3, height, 0.3))],
               children=[shape_obj("Lantern", "sphere", (0, height / 2 + 0.25, 0), (0.6, 0.6, 0.6), (1.0, 0.93, 0.6))])


def make_lamps(clearance, ground):
    """A lamp post on one corner of every crossing, on the pavement."""
    lamps = []
    corner = STREET_WIDTH_M / 2 + PAVEMENT_WIDTH_M / 2
    vertical = [s for s in STREETS if s[3] > s[2]]
    horizontal = [s for s in STREETS if s[2] > s[3]]
    for i, (_, (vx, _), _, _) in enumerate(vertical):
        for j, (_, (_, hz), _, _) in enumerate(horizontal):
            sx, sz = ((1, 1), (-1, 1), (1, -1), (-1, -1))[(i + j) % 4]
            x, z = vx + sx * corner, hz + sz * corner
            if all(math.hypot(x - px, z - pz) >= SPAWN_CLEARANCE_M + 1 for px, _, pz in SPAWN_POINTS):
                lamps.append(lamp(f"Lamp_{len(lamps)}", x, z, clearance))
    return obj("Lamps", children=lamps)


def bench(name, x, z, turn_y, clearance):
    """A wooden seat on two legs, its back away from the way it faces (+Z before turning)."""
    wood = (0.85, 0.52, 0.25)
    leg = (0.3, 0.3, 0.34)
    clearance.add_round(name, (x, 0, z), 1.0)
    return obj(name, position=(x, GROUND_TOP_Y + 0.45, z), rotation=(0, turn_y, 0),
               components=[mesh("box", (1.8, 0.1, 0.55), wood), box_collider((1.8, 0.9, 0.6), (0, 0, -0.05))],
               children=[shape_obj("Back", "box", (0, 0.35, -0.27), (1.8, 0.45, 0.08), wood),
                         shape_obj("LegLeft", "box", (-0.7, -0.23, 0), (0.1, 0.45, 0.5), leg),
                         shape_obj("LegRight", "box", (0.7, -0.23, 0), (0.1, 0.45, 0.5), leg)])


FLOWERS = [(0.95, 0.25, 0.3), (1.0, 0.85, 0.2), (0.98, 0.55, 0.75), (0.7, 0.4, 0.9), (1.0, 0.98, 0.95),
           (1.0, 0.55, 0.2)]


def flower_bed(name, x, z, k, clearance, along_x=True):
    """A low box of earth with a row of round flowers on it."""
    length, width = 3.0, 1.2
    clearance.add(name, (x, 0, z), length if along_x else width, width if along_x else length)
    flowers = []
    for j in range(5):
        t = (j - 2) * 0.55
        at = (t, 0.32, 0.15 * (-1) ** j) if along_x else (0.15 * (-1) ** j, 0.32, t)
        flowers.append(shape_obj(f"Flower_{j}", "sphere", at, (0.42, 0.38, 0.42), FLOWERS[(k + j) % len(FLOWERS)]))
    size = (length, 0.3, width) if along_x else (width, 0.3, length)
    return obj(name, position=(x, GROUND_TOP_Y + 0.15, z),
               components=[mesh("box", size, (0.55, 0.36, 0.22)), box_collider(size)], children=flowers)


def make_benches_and_flowers(clearance, ground):
    """Benches facing the streets and flower beds beside them, where the grass is free."""
    # (x, z, turn toward the street): along the centre and middle streets, and the plaza's edges.
    bench_spots = [
        (-10.2, 40, 90), (8.2, -20, 270), (-10.2, -30, 90), (30, -5.2, 0), (-60, 12.6, 180),
        (62, 12.6, 180), (-85.2, 40, 90), (-35, -14.2, 0),
    ]
    benches = []
    beds = []
    for x, z, turn in bench_spots:
        if ground.free(x, z, 1.0):
            benches.append(bench(f"Bench_{len(benches)}", x, z, turn, clearance))
            ground.keep((x, z), 2, 2)
    bed_spots = [
        (-26, -15.5, True), (-44, -15.5, True), (-32, 15.5, True), (-44, 15.5, True),
        (-10.5, 48, False), (8.5, -30, False), (24, 11.5, True), (-85.5, 50, False),
    ]
    for x, z, along_x in bed_spots:
        if ground.free(x, z, 1.6):
            beds.append(flower_bed(f"FlowerBed_{len(beds)}", x, z, len(beds), clearance, along_x))
            ground.keep((x, z), 3, 3)
    return [obj("Benches", children=benches), obj("FlowerBeds", children=beds)]


def make_park(clearance, ground):
    """A small green park with a round pond and a fountain, trees around it and benches by the water."""
    px, pz = PARK_CENTRE
    w, d = PARK_SIZE
    pond = (px + 2.5, pz - 2.0)
    parts = [
        obj("Lawn", position=(px, GROUND_TOP_Y + 0.003, pz), components=[mesh("box", (w, 0.006, d), PARK_GRASS, shadows=False)]),
        obj("Path", position=(px - 4.5, GROUND_TOP_Y + 0.008, pz), components=[mesh("box", (2.2, 0.006, d), PAVEMENT, shadows=False)]),
        obj("Pond", position=(pond[0], GROUND_TOP_Y + 0.06, pond[1]),
            components=[mesh("cylinder", (7.0, 0.12, 7.0), WATER)],
            children=[shape_obj("Rim", "torus", (0, 0.02, 0), (7.2, 0.35, 7.2), (0.93, 0.9, 0.84))]),
        obj("Fountain", position=(pond[0], GROUND_TOP_Y + 0.6, pond[1]),
            components=[mesh("cylinder", (1.2, 1.2, 1.2), (0.93, 0.9, 0.84)), box_collider((1.3, 1.2, 1.3))],
            children=[shape_obj("Bowl", "cylinder", (0, 0.75, 0), (2.0, 0.3, 2.0), (0.93, 0.9, 0.84)),
                      obj("Splash", position=(0, 1.2, 0), components=[mesh("sphere", (0.9, 0.9, 0.9), (0.6, 0.85, 1.0), alpha=0.8)])]),
    ]
    clearance.add_round("the park fountain", (pond[0], 0, pond[1]), 0.7)
    ground.keep(pond, 8, 8)
    parts.append(bench("Bench_Park_0", pond[0], pond[1] - 5.2, 0, clearance))
    parts.append(bench("Bench_Park_1", pond[0] + 5.2, pond[1], 270, clearance))
    parts.append(flower_bed("FlowerBed_Park_0", px - 8, pz - 8.5, 3, clearance))
    parts.append(flower_bed("FlowerBed_Park_1", px + 7.5, pz + 6.5, 1, clearance, along_x=False))
    corners = [(-7.5, -8.5), (0, -9), (7.5, -8.5), (-8, 0.5), (8, 8.5), (-7.5, 9), (1, 8.5), (8, -3.5)]
    trees = []
    for k, (dx, dz) in enumerate(corners):
        x, z = px + dx, pz + dz
        if ground.free(x, z, 1.2):
            trees.append(tree(f"ParkTree_{k}", x, z, k, clearance, blossom=k % 3 == 1))
    return obj("Park", children=parts + trees)
