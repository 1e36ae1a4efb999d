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

# The four hidden pyramids and prisms of the find missions.
PYRAMID_SPOTS = [(-82.0, 0.0, -20.0), (45.0, 0.0, 15.0), (100.0, 0.0, -60.0), (-10.0, 0.0, 112.0)]
PRISM_SPOTS = [(-40.0, 0.0, -62.0), (35.0, 0.0, 88.0), (101.0, 0.0, 30.0), (-85.0, 0.0, 90.0)]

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
