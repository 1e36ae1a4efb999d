"""Building with cubes, uptown under the bridge: a paved square with the 2-unit grid drawn on it
(its lines fall between the cells, which have even coordinates), an arched footbridge over it
that passes above the tallest tower (11 levels, 22 units) in the middle, the title, and a sign
naming the place in both languages; the eight cube kinds, each a colour and a pattern a child
tells apart, and the ghost cube that shows where the next one goes."""

import math

from ..common import audio, box_collider, mesh, obj, shape_obj, text
from ..places import BUILDING_CUBES_PLACE
from .boat import declared_clip

SITE_HALF = 12.0          # the square's half size: 24 x 24, within the 20 units the site acts in
CELL = 2.0
CUBE_SIZE = 2.0           # the body: cubes stand on each other exactly
CUBE_LOOK = 1.96          # drawn a little smaller, so a seam shows between neighbours
FACE = CUBE_LOOK / 2 + 0.012   # patterns lie just proud of the faces
# The bridge: its feet stand outside the site, on a diagonal over it; over the middle its arch is
# higher than the tallest tower of cubes can reach.
BRIDGE_FEET = [(30.0, 20.0), (60.0, 50.0)]
BRIDGE_DECK_Y = 24.0      # the arch's height over the middle

PAVING = (0.86, 0.84, 0.8)
GRID_LINE = (0.62, 0.66, 0.74)
STONE = (0.84, 0.78, 0.68)
BRIDGE_BLUE = (0.25, 0.45, 0.8)
RAIL_WHITE = (0.96, 0.96, 0.94)
WHITE = (0.98, 0.98, 0.97)

CUBES_CLIPS = {"sound/cube_place": 0.12, "sound/no": 0.58, "voice/en/cubes_task": 7.0, "voice/he/cubes_task": 7.7}

# The eight kinds, by palette index: name, colour, pattern, pattern colour.
CUBE_KINDS = [
    ("red with white dots", (0.92, 0.22, 0.2), "dots", WHITE),
    ("orange with a white belt", (0.98, 0.55, 0.12), "belt", WHITE),
    ("yellow with a blue cross", (0.98, 0.86, 0.2), "cross", (0.2, 0.4, 0.9)),
    ("green and white checks", (0.28, 0.76, 0.32), "checks", WHITE),
    ("sky blue with white windows", (0.3, 0.75, 0.96), "windows", WHITE),
    ("dark blue with yellow corners", (0.22, 0.32, 0.82), "corners", (0.98, 0.84, 0.2)),
    ("purple with pink stripes", (0.6, 0.3, 0.84), "stripes", (0.98, 0.6, 0.8)),
    ("rainbow layers", WHITE, "rainbow", None),
]
RAINBOW_LAYERS = [(0.92, 0.25, 0.22), (0.98, 0.82, 0.2), (0.3, 0.76, 0.35), (0.25, 0.45, 0.92)]


def faces(name, size, colour, kind="box", turn_flat=False):
    """One flat piece on each of the six faces, `size` across, just proud of the face."""
    pieces = []
    for k, (axis, sign) in enumerate([(0, 1), (0, -1), (1, 1), (1, -1), (2, 1), (2, -1)]):
        at = [0.0, 0.0, 0.0]
        at[axis] = sign * FACE
        extent = [size, size, size]
        extent[axis] = 0.025
        if kind == "disc":
            # A disc lies in its XY plane: turned to face along the face's axis.
            rotation = [(0, 90, 0), (0, 90, 0), (90, 0, 0), (90, 0, 0), (0, 0, 0), (0, 0, 0)][k]
            pieces.append(obj(f"{name}_{k}", position=at, rotation=rotation,
                              components=[mesh("disc", (size, size, 1), colour)]))
        else:
            pieces.append(shape_obj(f"{name}_{k}", "box", at, extent, colour))
    return pieces


def pattern(kind, colour):
    edge = CUBE_LOOK + 0.024
    if kind == "dots":
        return faces("Dot", 0.9, colour, "disc")
    if kind == "belt":
        return [shape_obj("Belt", "box", (0, 0, 0), (edge, 0.5, edge), colour)]
    if kind == "cross":
        return [shape_obj("CrossA", "box", (0, 0, 0), (0.45, edge, edge), colour),
                shape_obj("CrossB", "box", (0, 0, 0), (edge, edge, 0.45), colour)]
    if kind == "checks":
        half = CUBE_LOOK / 4 + 0.006
        return [shape_obj(f"Check_{k}", "box", (sx * half, sy * half, sz * half), (edge / 2, edge / 2, edge / 2), colour)
                for k, (sx, sy, sz) in enumerate([(1, 1, 1), (1, -1, -1), (-1, 1, -1), (-1, -1, 1)])]
    if kind == "windows":
        return faces("Window", 1.1, colour)
    if kind == "corners":
        c = CUBE_LOOK / 2 - 0.28 + 0.012
        return [shape_obj(f"Corner_{k}", "box", (sx * c, sy * c, sz * c), (0.58, 0.58, 0.58), colour)
                for k, (sx, sy, sz) in enumerate([(x, y, z) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)])]
    if kind == "stripes":
        return [shape_obj(f"Stripe_{k}", "box", (0, y, 0), (edge, 0.36, edge), colour) for k, y in enumerate((-0.5, 0.5))]
    if kind == "rainbow":
        layer = CUBE_LOOK / 4
        return [shape_obj(f"Layer_{k}", "box", (0, -CUBE_LOOK / 2 + layer * (k + 0.5), 0), (edge, layer, edge), c)
                for k, c in enumerate(RAINBOW_LAYERS)]
    raise ValueError(f"no cube pattern '{kind}'")


def make_building_cube(colour, kind, pattern_colour):
    """A placed cube: a body of exactly one cell, heavy enough not to be nudged, that grips."""
    return obj(tag="BuildingCube", components=[
        mesh("box", (CUBE_LOOK, CUBE_LOOK, CUBE_LOOK), colour),
        {**box_collider((CUBE_SIZE, CUBE_SIZE, CUBE_SIZE)), "friction": 0.9},
        {"type": "Rigidbody", "mass": 40, "drag": 0.2, "angularDrag": 3, "freezeRotation": True},
    ], children=pattern(kind, pattern_colour))


def make_ghost_cube():
    """Where the next cube goes: a see-through cube (tinted with the chosen kind) with bright edges."""
    h = CUBE_SIZE / 2
    edges = []
    for k, (axis, a, b) in enumerate([(axis, a, b) for axis in range(3) for a in (-1, 1) for b in (-1, 1)]):
        at = [a * h, b * h, 0.0] if axis == 2 else ([a * h, 0.0, b * h] if axis == 1 else [0.0, a * h, b * h])
        size = [0.07, 0.07, 0.07]
        size[axis] = CUBE_SIZE + 0.07
        edges.append(shape_obj(f"Edge_{k}", "box", at, size, WHITE))
    return obj(tag="BuildingCubeTransparent", components=[
        mesh("box", (CUBE_SIZE, CUBE_SIZE, CUBE_SIZE), WHITE, alpha=0.4, shadows=False),
    ], children=edges)


def grid_lines():
    """The paved square and its grid: lines at odd coordinates, between the cells."""
    cx, _, cz = BUILDING_CUBES_PLACE
    lines = []
    count = int(2 * SITE_HALF / CELL) + 1
    x0 = round(cx - SITE_HALF)
    z0 = round(cz - SITE_HALF)
    # The cells have even coordinates: the lines run at the odd ones.
    x0 += 1 - (x0 % 2)
    z0 += 1 - (z0 % 2)
    for k in range(count):
        lines.append(shape_obj(f"LineX_{k}", "box", (x0 + k * CELL - cx, -0.038, 0), (0.08, 0.01, 2 * SITE_HALF), GRID_LINE))
        lines.append(shape_obj(f"LineZ_{k}", "box", (0, -0.038, z0 + k * CELL - cz), (2 * SITE_HALF, 0.01, 0.08), GRID_LINE))
    return lines


def make_bridge():
    """An arched footbridge over the site, foot to foot along its diagonal: it rises from stone
    abutments beyond the site's corners and passes high over the middle, above the tallest tower.
    Only the abutments are solid; the arch stays out of the way of the building."""
    (ax, az), (bx, bz) = BRIDGE_FEET
    cx, _, cz = BUILDING_CUBES_PLACE
    span = math.hypot(bx - ax, bz - az)
    yaw = math.degrees(math.atan2(bx - ax, bz - az))
    parts = []
    for k, (x, z) in enumerate(BRIDGE_FEET):
        parts.append(obj(f"Abutment_{k}", position=(x - cx, 1.0, z - cz), rotation=(0, yaw, 0),
                         components=[mesh("box", (4.4, 2.0, 3.0), STONE), box_collider((4.4, 2.0, 3.0))]))
    def point(t):
        return (ax + (bx - ax) * t - cx, BRIDGE_DECK_Y * 4 * t * (1 - t) + 1.6, az + (bz - az) * t - cz)
    pieces = 18
    right = (math.cos(math.radians(yaw)), -math.sin(math.radians(yaw)))
    for k in range(pieces):
        a, b = point(k / pieces), point((k + 1) / pieces)
        middle = tuple((p + q) / 2 for p, q in zip(a, b))
        run = span / pieces
        rise = b[1] - a[1]
        length = math.hypot(run, rise) + 0.05
        pitch = -math.degrees(math.atan2(rise, run))
        parts.append(shape_obj(f"Arch_{k}", "box", middle, (3.6, 0.5, length), BRIDGE_BLUE, rotation=(pitch, yaw, 0)))
        for side in (-1, 1):
            rail_at = (middle[0] + side * 1.7 * right[0], middle[1] + 0.55, middle[2] + side * 1.7 * right[1])
            parts.append(shape_obj(f"Rail_{k}{'LR'[side > 0]}", "box", rail_at, (0.12, 0.6, length), RAIL_WHITE,
                                   rotation=(pitch, yaw, 0)))
        if k % 3 == 1:
            colour = [(0.95, 0.35, 0.3), (0.98, 0.8, 0.2), (0.35, 0.8, 0.4)][(k // 3) % 3]
            parts.append(shape_obj(f"Lantern_{k}", "sphere", (middle[0] + 1.7 * right[0], middle[1] + 1.1,
                                                              middle[2] + 1.7 * right[1]), (0.4, 0.4, 0.4), colour))
    return obj("Bridge", children=parts)


def place_sign(texts, at, name):
    cx, _, cz = BUILDING_CUBES_PLACE
    return obj(name, position=(at[0] - cx, 0, at[1] - cz), children=[
        shape_obj("Post", "cylinder", (0, 1.2, 0), (0.14, 2.4, 0.14), (0.45, 0.32, 0.22)),
        shape_obj("Board", "box", (0, 2.5, 0), (4.2, 1.0, 0.1), (0.3, 0.65, 0.35)),
        obj("SignEn", position=(0, 2.72, -0.08), components=[text(texts.en("cubes_place_sign"), 0.34)]),
        obj("SignHe", position=(0, 2.3, -0.08), components=[text(texts.he("cubes_place_sign"), 0.34)]),
    ])


def make_building_cubes(clearance, texts):
    cx, _, cz = BUILDING_CUBES_PLACE
    for k, (x, z) in enumerate(BRIDGE_FEET):
        clearance.add(f"the bridge's abutment {k}", (x, 0, z), 4.4, 4.4)
    controller = {
        "type": "MissionBuildingCubesController", "MissionPlace": "@MissionPlace", "MissionCenter": "@MissionCenter",
        "cubeTransparent": "#BuildingCubeTransparent",
        "missionDescriptionAudio": declared_clip("voice/en/cubes_task"),
        "missionDescriptionAudio_iw": declared_clip("voice/he/cubes_task"),
        "placeAudio": declared_clip("sound/cube_place"), "refusedAudio": declared_clip("sound/no"),
    }
    return obj(position=BUILDING_CUBES_PLACE, components=[controller, audio(None, spatial=False)], children=[
        obj("TitleMissionBuildCubesText", tag="TitleMissionBuildCubesText", position=(0, 4.2, SITE_HALF + 0.5),
            components=[text(texts.en("build_cubes_title"), 1.2, (1, 0.92, 0.3))]),
        obj("MissionPlace", position=(0, 0, -SITE_HALF)),
        obj("MissionCenter", position=(0, 0, 0)),
        obj("Square", position=(0, -0.05, 0), components=[mesh("box", (2 * SITE_HALF, 0.012, 2 * SITE_HALF), PAVING,
                                                                  shadows=False)]),
        obj("Grid", children=grid_lines()),
        make_bridge(),
        place_sign(texts, (cx - 5, cz - SITE_HALF - 1.5), "PlaceSign"),
    ])


def make_building_cube_kinds():
    """The cube kinds and the ghost cube."""
    kinds = {f"BuildingCube_{k}": make_building_cube(colour, kind, pattern_colour)
             for k, (_, colour, kind, pattern_colour) in enumerate(CUBE_KINDS)}
    kinds["BuildingCubeTransparent"] = make_ghost_cube()
    return kinds
