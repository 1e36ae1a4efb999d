"""Places in the city: where the game fixes things (spawn points, mission places, hiding spots),
the streets laid out around them, and the clearance every spawn point keeps.
Y is up, +Z forward, +X right; metres; angles in degrees."""

import math

# Where the game shell may put the player (GameController.player_initial_x/y/z).
SPAWN_POINTS = [
    (-71.77, -0.05, 62.43), (-71.8, -0.05, 3.56), (-71.8, -0.05, -51.6),
    (13.6, -0.05, -70.07), (-3.76, -0.05, 2.68), (1.46, -0.05, 63.3),
    (27.88, -0.05, 99.89), (90.3, -0.05, 112.4), (90.3, -0.05, 41.1),
]
# How far every solid footprint keeps from a spawn point, so the avatar never starts in a wall.
SPAWN_CLEARANCE_M = 3.0

GROUND_TOP_Y = -0.06
STREET_TOP_Y = -0.05            # the spawn points stand on the streets
STREET_WIDTH_M = 10.0

SHAPES_PLACE = (-35.0, 0.0, 0.0)
FOOTBALL_PLACE = (-10.0, 0.0, 20.0)
BOAT_PLACE = (-45.0, 0.0, 104.0)
RUN_START = (90.0, 0.0, -60.0)
RUN_LENGTH_M = 85.0
BUILDING_CUBES_PLACE = (45.0, 0.0, 35.0)
STATUE_PLACE = (-56.0, 0.0, -8.0)
CITY_CENTRE = (10.0, 0.0, 20.0)

# Where the find missions hide their shapes: [type][column] -> (x, y, z), y the shape's middle. Each
# shape takes one of its type's four places at random: the pyramids hide downtown, the prisms in
# uptown, west of the old town.
PYRAMID_SPOTS = [
    [(-20.236, 2.062, 30.238), (-27.02, 2.06, 32.59), (-13.54, 2.06, 30.2), (-18.72, 2.06, 40.72)],
    [(43.91, 1.59, 18.35), (42.67, 1.59, 27.54), (43.66, 1.59, 33.81), (55.29, 1.59, 31.9)],
    [(41.45, 1.54, -27.62), (48.28, 1.54, -27.7), (48.28, 1.54, -32.1), (41.42, 1.54, -34.73)],
    [(-16.82, 1.53, -30.18), (-1.04, 1.53, -31.67), (-2.75, 1.53, -43.78), (-21.67, 1.53, -33.35)],
]
PRISM_SPOTS = [
    [(-94.84373, 1.00526, 141.5448), (-129.61, 1.00526, 157.85), (-186.81, 1.00526, 148.46), (-173.36, 1.00526, 127.0)],
    [(-148.6837, 1.01526, -51.82521), (-114.44, 1.01526, -72.07), (-146.13, 1.01526, -72.07), (-98.96, 1.01526, -51.56)],
    [(-138.1837, 1.05526, 50.30479), (-110.38, 1.05526, 44.68), (-108.24, 1.05526, 55.31), (-103.46, 1.05526, 49.83)],
    [(-171.9937, 1.12526, -48.38521), (-179.06, 1.12526, -24.31), (-180.02, 1.12526, 5.66), (-119.25, 1.12526, 5.44)],
]


def hiding_places():
    """Every hiding place of both find missions, as (label, (x, y, z)), pyramids first."""
    return [(f"{kind} {t}.{c}", spot) for kind, table in (("pyramid", PYRAMID_SPOTS), ("prism", PRISM_SPOTS))
            for t, row in enumerate(table) for c, spot in enumerate(row)]


# Streets: name, centre (x, z), length along x, length along z.
STREETS = [
    ("Street_West", (-72, 15), STREET_WIDTH_M, 180),      # stops short of the lake
    ("Street_Centre", (-1, 15), STREET_WIDTH_M, 180),
    ("Street_East", (90, 20), STREET_WIDTH_M, 196),
    ("Street_South", (-30.5, -70), 109, STREET_WIDTH_M),   # ends at x 24, before the beach
    ("Street_Middle", (10, 3), 190, STREET_WIDTH_M),
    ("Street_North", (10, 63), 190, STREET_WIDTH_M),
    ("Street_Harbour", (10, 100), 190, STREET_WIDTH_M),
]
# Uptown, west of the old town: an avenue along x -160 with four streets across it, which join the
# west street (and the harbour street) of the old town. Kept apart from STREETS: the old town's
# walkers' circuits and crossings are laid on its own full grid.
UPTOWN_STREETS = [
    ("Street_Uptown", (-160, 49), STREET_WIDTH_M, 180),
    ("Street_Uptown_South", (-123.5, -36), 93, STREET_WIDTH_M),
    ("Street_Uptown_Middle", (-123.5, 25), 93, STREET_WIDTH_M),
    ("Street_Harbour_West", (-127.5, 100), 85, STREET_WIDTH_M),
    ("Street_Lakeside", (-135, 134), 60, STREET_WIDTH_M),
]
ALL_STREETS = STREETS + UPTOWN_STREETS

# The places where a movie may be watched, beside the streets.
MOVIES_PLACES = [(-64.0, 0.0, 30.0), (50.0, 0.0, 9.0), (83.0, 0.0, 80.0)]

# The little park, between the north and harbour streets: centre (x, z) and size (x, z).
PARK_CENTRE = (40.0, 81.5)
PARK_SIZE = (19.0, 21.0)


class Clearance:
    """The footprints of solid things on the ground, to keep the spawn points free."""

    def __init__(self):
        self.footprints = []   # (label, x0, x1, z0, z1)

    def add(self, label, centre, size_x, size_z):
        x, _, z = centre
        self.footprints.append((label, x - size_x / 2, x + size_x / 2, z - size_z / 2, z + size_z / 2))

    def add_round(self, label, centre, radius):
        self.add(label, centre, 2 * radius, 2 * radius)

    def blocked_spawn_points(self):
        """(spawn point, label, distance) for each spawn point too close to a footprint."""
        found = []
        for point in SPAWN_POINTS:
            px, _, pz = point
            for label, x0, x1, z0, z1 in self.footprints:
                dx = max(x0 - px, 0.0, px - x1)
                dz = max(z0 - pz, 0.0, pz - z1)
                distance = math.hypot(dx, dz)
                if distance < SPAWN_CLEARANCE_M:
                    found.append((point, label, distance))
        return found


def spawn_points_off_streets():
    """The spawn points that stand on no street (the avatar would start on the grass)."""
    def on(point, street):
        _, (x, z), sx, sz = street
        return abs(point[0] - x) <= sx / 2 and abs(point[2] - z) <= sz / 2
    return [p for p in SPAWN_POINTS if not any(on(p, street) for street in STREETS)]


def street_crossings(streets):
    """Where a street along z meets one along x (crossing it, or ending at it): (x0, x1, z0, z1)
    of the square of road they share."""
    found = []
    for _, (vx, vz), vsx, vsz in streets:
        if vsz <= vsx:
            continue
        for _, (hx, hz), hsx, hsz in streets:
            if hsx <= hsz:
                continue
            meet_x = hx - hsx / 2 <= vx + vsx / 2 + 0.01 and vx - vsx / 2 <= hx + hsx / 2 + 0.01
            meet_z = vz - vsz / 2 <= hz + hsz / 2 + 0.01 and hz - hsz / 2 <= vz + vsz / 2 + 0.01
            if meet_x and meet_z:
                found.append((vx - vsx / 2, vx + vsx / 2, hz - hsz / 2, hz + hsz / 2))
    return found


def street_corners(streets, out_m=1.2):
    """The corners of every crossing, `out_m` out from the road onto the pavement diagonally."""
    return [(x + sx * out_m, z + sz * out_m) for x0, x1, z0, z1 in street_crossings(streets)
            for x, sx in ((x0, -1), (x1, 1)) for z, sz in ((z0, -1), (z1, 1))]
