"""Marbles at the beach: a sloping board on legs over the sea, with three target marbles sitting
in seats and a tee at its low end where the player's marbles wait; the spot the player throws
from, the shooter camera, the marbles of four colours with their symbols, the explosion, the
title, and the lose trigger on the ground under and around the board.

How it plays, in the engine's units (metres, kilograms, seconds):
- The targets and the tee are fixed by the game: the targets at TARGETS, the player's marbles at
  START. They do not lie in one plane, so the board is the plane through the tee that keeps the
  targets a little below it: each sits on the edges of a square hole, sunk by as much as its
  place lies below the board (the middle one deepest), held there against the slope until a hit
  knocks it out. The waiting marble rests against a low bar on the downhill side of the tee, so
  nothing stands in the way of its throw.
- A marble (0.5 kg, radius 0.3) is thrown with an impulse of 5 N s along the shooter camera's
  level forward: 10 m/s up a board of about 19 degrees, curving downhill on the way. Aimed at
  yaw 74..80 it hits the first target, 97..104 the second, 119..127 the third; the camera starts
  at the first (turning left stops at 90, so it could not be reached afterwards).
- A marble that leaves the board, over its low end, a rail or its top, lands in the lose trigger
  (the sea and the beach round the board), which takes it.
- Colours: four that stay apart under the three kinds of colour blindness, and each with its own
  symbol all over the marble (stars, rings, stripes, dots), so a pair never depends on hue alone.
"""

import math

from ..common import arrow, audio, camera, mesh, obj, shape_obj, text
from .bowling import collider, rigidbody

START = (29.63, 1.7, -72.22)
TARGETS = [(38.032, 4.298, -71.734), (37.67, 3.35, -76.0), (35.73, 2.54, -78.69)]

MARBLE_RADIUS_M = 0.3
MARBLE_MASS_KG = 0.5
PLAYER_MARBLES = 10            # the length of gula_biyach: how many marbles a match gives

# The plane the middles of rolling marbles keep to, y = A + B x + C z: through the tee, and a
# little above each target, so that each sits in a seat.
PLANE_B, PLANE_C = 0.304, 0.1519
PLANE_A = START[1] - PLANE_B * START[0] - PLANE_C * START[2]
TEE_LIP_HEIGHT_M = 0.1         # the tee's marble rests against a low bar below it

BOARD_THICKNESS_M = 0.25
# The board in its own axes: x across (its right, the world's -z), z along the slope (uphill).
BOARD_X = (-1.6, 7.6)          # from beyond the first target to beyond the third
BOARD_Z = (-0.9, 10.4)         # from below the tee to past the far targets
RAIL_HEIGHT_M = 0.35

THROW_SPOT = (27.0, 0.0, START[2])
RETREAT_PLACE = THROW_SPOT
CAMERA_YAW = 78                # at the first target (below 90: turning right reaches the others)
# Behind and above the tee along that first aim, over the child's head: the waiting marble is in
# the middle of the view, the targets beyond it.
CAMERA_AT = (START[0] - 5 * math.sin(math.radians(CAMERA_YAW)), 4.0,
             START[2] - 5 * math.cos(math.radians(CAMERA_YAW)))

# Marble colours (sRGB, 0..1) and their symbols, by gulaColor: four of the Okabe-Ito palette that
# stay apart under simulated protanopia, deuteranopia and tritanopia (checked by
# tests/missions/marbles_test.cpp), each with its own symbol in a colour that stands out on it.
MARBLE_COLOURS = [(0.0, 0.447, 0.698),    # blue, with white stars
                  (0.835, 0.369, 0.0),    # vermillion, with white rings
                  (0.337, 0.706, 0.914),  # sky blue, with dark stripes
                  (0.941, 0.894, 0.259)]  # yellow, with dark dots
MARBLE_SYMBOLS = ["star", "ring", "stripe", "dots"]
SYMBOL_INK = [(0.98, 0.98, 0.98), (0.98, 0.98, 0.98), (0.1, 0.12, 0.2), (0.12, 0.12, 0.16)]

SAND = (0.93, 0.84, 0.6)
SEA = (0.2, 0.58, 0.9)
BOARD_WOOD = (0.8, 0.6, 0.38)
RAIL = (0.95, 0.45, 0.3)
SEA_X = (27.8, 42.5)
SEA_Z = (-82.5, -69.2)
LOST_X = (20.0, 46.0)          # the lose trigger's extent on the ground
LOST_Z = (-87.0, -64.0)

GULOT_VOICE_FIELDS = [("new_mission_gulot_goal_audio", 5.6), ("new_mission_gulot_won_audio", 2.6),
                      ("mission_action_gulot_lost", 4.9)]
GULOT_SOUNDS = [("sound/marble_throw", 0.6), ("sound/marble_explosion", 1.5)]


# --- the board's frame -------------------------------------------------------------------------

def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def plus(a, b):
    return tuple(x + y for x, y in zip(a, b))


def scale(a, k):
    return tuple(x * k for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    return scale(a, 1 / math.sqrt(dot(a, a)))


UP = unit((-PLANE_B, 1.0, -PLANE_C))                      # the board's normal
FORWARD = unit(sub((1, 0, 0), scale(UP, UP[0])))           # +X laid onto the board: uphill-ish
RIGHT = cross(UP, FORWARD)                                 # the engine's right = up x forward


def height_above_surface(p):
    """The distance of p from the board's top surface, along its normal."""
    on_plane = (0.0, PLANE_A, 0.0)
    return dot(sub(p, on_plane), UP) + MARBLE_RADIUS_M


ORIGIN = sub(START, scale(UP, height_above_surface(START)))   # the tee, on the board's surface


def to_board(p):
    """World point -> the board's own (x across, y up, z along)."""
    d = sub(p, ORIGIN)
    return (dot(d, RIGHT), dot(d, UP), dot(d, FORWARD))


def board_euler():
    """The board's rotation as the engine reads Euler angles (roll Z, then pitch X, then yaw Y)."""
    f, r, u = FORWARD, RIGHT, UP
    horizontal = math.hypot(f[0], f[2])
    pitch = math.degrees(math.atan2(-f[1], horizontal))
    roll = math.atan2(r[1], u[1])
    unrolled_right = sub(scale(r, math.cos(roll)), scale(u, math.sin(roll)))
    yaw = math.degrees(math.atan2(-unrolled_right[2], unrolled_right[0]))
    return (pitch % 360, yaw % 360, math.degrees(roll) % 360)


def pockets():
    """(name, board-local x, z, half width) of the square hole that seats each target: it sits on
    the hole's four edges, sunk by as much as its place lies below the plane of rolling marbles."""
    found = []
    r = MARBLE_RADIUS_M
    for k, p in enumerate(TARGETS):
        x, y, z = to_board(p)
        sunk = r - y   # how far its middle sits below a rolling marble's, along the normal
        found.append((f"Target_{k}", x, z, math.sqrt(r * r - (r - sunk) ** 2)))
    return found


def downhill_on_board():
    """The way a marble rolls down the board, in its own (x, z)."""
    g = plus((0.0, -1.0, 0.0), scale(UP, UP[1]))
    x, z = dot(g, RIGHT), dot(g, FORWARD)
    length = math.hypot(x, z)
    return x / length, z / length


def tee_lip():
    """The bar the waiting marble rests against, just below the tee, across the fall line."""
    r, h, thick = MARBLE_RADIUS_M, TEE_LIP_HEIGHT_M, 0.06
    dx, dz = downhill_on_board()
    reach = math.sqrt(r * r - (r - h) ** 2) + thick / 2   # the marble touches the bar's top edge
    size = (0.6, h, thick)
    turn = math.degrees(math.atan2(dx, dz))
    return obj("TeeLip", position=(dx * reach, h / 2, dz * reach), rotation=(0, turn, 0), components=[
        mesh("box", size, RAIL), collider("box", size=size, friction=0.5)])


def slab_pieces(u_range, w_range, holes):
    """The board's slab as boxes (x0, x1, z0, z1) in board-local axes, leaving square holes
    (x, z, half size) open: cut along the board into strips, each strip across into pieces."""
    cuts = sorted({u_range[0], u_range[1]} | {z + s for _, z, s in holes} | {z - s for _, z, s in holes})
    cuts = [c for c in cuts if u_range[0] <= c <= u_range[1]]
    strips = []
    for z0, z1 in zip(cuts, cuts[1:]):
        middle = (z0 + z1) / 2
        blocked = sorted((x - s, x + s) for x, z, s in holes if z - s < middle < z + s)
        free, at = [], w_range[0]
        for b0, b1 in blocked:
            if b0 > at:
                free.append((at, b0))
            at = max(at, b1)
        if at < w_range[1]:
            free.append((at, w_range[1]))
        if strips and strips[-1][1] == z0 and strips[-1][2] == free:
            strips[-1] = (strips[-1][0], z1, free)   # the same pieces as the strip before: one longer strip
        else:
            strips.append((z0, z1, free))
    return [(x0, x1, z0, z1) for z0, z1, free in strips for x0, x1 in free]


def board_parts():
    holes = [(x, z, half) for _, x, z, half in pockets()]
    parts = []
    for k, (x0, x1, z0, z1) in enumerate(slab_pieces(BOARD_Z, BOARD_X, holes)):
        size = (x1 - x0, BOARD_THICKNESS_M, z1 - z0)
        parts.append(obj(f"Slab_{k}", position=((x0 + x1) / 2, -BOARD_THICKNESS_M / 2, (z0 + z1) / 2), components=[
            mesh("box", size, BOARD_WOOD), collider("box", size=size, friction=0.5, bounciness=0.1)]))
    length = BOARD_Z[1] - BOARD_Z[0]
    middle_z = (BOARD_Z[0] + BOARD_Z[1]) / 2
    rail = {"friction": 0.2, "bounciness": 0.4}
    for side, x in (("Near", BOARD_X[0] - 0.1), ("Far", BOARD_X[1] + 0.1)):
        size = (0.2, RAIL_HEIGHT_M, length)
        parts.append(obj(f"Rail{side}", position=(x, RAIL_HEIGHT_M / 2 - 0.1, middle_z), components=[
            mesh("box", size, RAIL), collider("box", size=size, **rail)]))
    size = (BOARD_X[1] - BOARD_X[0] + 0.4, RAIL_HEIGHT_M + 0.25, 0.2)
    parts.append(obj("Backstop", position=((BOARD_X[0] + BOARD_X[1]) / 2, size[1] / 2 - 0.1, BOARD_Z[1] + 0.1),
                     components=[mesh("box", size, RAIL), collider("box", size=size, **rail)]))
    parts.append(tee_lip())
    return parts


def board_legs():
    """Posts from under the board's corners down to the ground, upright in the world."""
    legs = []
    ground_y = -0.06
    for k, (x, z) in enumerate([(BOARD_X[0] + 0.3, BOARD_Z[0] + 0.3), (BOARD_X[1] - 0.3, BOARD_Z[0] + 0.3),
                                (BOARD_X[0] + 0.3, BOARD_Z[1] - 0.3), (BOARD_X[1] - 0.3, BOARD_Z[1] - 0.3)]):
        top = plus(ORIGIN, plus(scale(RIGHT, x), plus(scale(FORWARD, z), scale(UP, -BOARD_THICKNESS_M))))
        height = top[1] - ground_y
        legs.append(shape_obj(f"Leg_{k}", "cylinder", (top[0], ground_y + height / 2, top[2]), (0.25, height, 0.25),
                              (0.55, 0.4, 0.28)))
    return legs


# --- the marbles -------------------------------------------------------------------------------

def symbol_parts(kind, colour_index):
    """Marks all over a marble, so it is known by its symbol as well as its colour."""
    ink = SYMBOL_INK[colour_index]
    r = MARBLE_RADIUS_M
    faces = [((0, 0, 0), (0, 0, 1)), ((0, 180, 0), (0, 0, -1)), ((0, 90, 0), (1, 0, 0)),
             ((0, 270, 0), (-1, 0, 0)), ((270, 0, 0), (0, 1, 0)), ((90, 0, 0), (0, -1, 0))]
    parts = []
    if kind == "stripe":
        # A band round the middle and one over the poles.
        parts.append(shape_obj("Stripe_0", "cylinder", (0, 0, 0), (2 * r + 0.01, 0.16, 2 * r + 0.01), ink))
        parts.append(shape_obj("Stripe_1", "cylinder", (0, 0, 0), (2 * r + 0.012, 0.16, 2 * r + 0.012), ink,
                               rotation=(90, 0, 0)))
        return parts
    for k, (turn, normal) in enumerate(faces):
        at = scale(normal, r * 0.97)
        if kind == "star":
            # Two triangles, one upside down: a six-pointed star, on the sphere's surface.
            for j, spin in enumerate((0, 180)):
                parts.append(obj(f"Star_{k}_{j}", position=at, rotation=turn, children=[
                    shape_obj("Point", "triangle", (0, 0, 0.005), (0.26, 0.24, 1), ink, rotation=(0, 0, spin))]))
        elif kind == "ring":
            parts.append(obj(f"Ring_{k}", position=at, rotation=turn, children=[
                shape_obj("Loop", "torus", (0, 0, 0), (0.26, 0.06, 0.26), ink, rotation=(90, 0, 0))]))
        else:
            parts.append(shape_obj(f"Dot_{k}", "sphere", scale(normal, r * 0.9), (0.16, 0.16, 0.16), ink))
    return parts


def make_marble(colour_index):
    colour = MARBLE_COLOURS[colour_index]
    symbol = MARBLE_SYMBOLS[colour_index]
    return obj(tag="Gula", position=START, components=[
        {"type": "GulaMover", "gulaColor": colour_index, "explosion": "#GulaExplosion",
         "throw_ball_audio": "sound/marble_throw",
         "explosion_audio": "sound/marble_explosion"},
        rigidbody(MARBLE_MASS_KG, angular_drag=0.3, drag=0.05),
        collider("sphere", radius=MARBLE_RADIUS_M, friction=0.5, bounciness=0.2),
        mesh("sphere", (2 * MARBLE_RADIUS_M,) * 3, colour),
        audio(None, spatial=False),
    ], children=[obj(f"Symbol_{symbol}", children=symbol_parts(symbol, colour_index))])


BURST_COLOURS = [(1, 0.85, 0.2), (1, 0.45, 0.1), (1, 1, 1), (0.95, 0.3, 0.4)]


def ring_directions(count):
    """Outwards round a ring, every other one a little higher: a burst along the ground."""
    return [unit((math.cos(2 * math.pi * k / count), (0.35 if k % 2 else -0.1) + 0.4, math.sin(2 * math.pi * k / count)))
            for k in range(count)]


def sphere_directions(count):
    """Evenly all round (a Fibonacci sphere), a little more up than down: a burst in the air."""
    golden = math.pi * (3 - math.sqrt(5))
    out = []
    for k in range(count):
        y = 1 - 2 * (k + 0.5) / count
        r = math.sqrt(1 - y * y)
        out.append(unit((r * math.cos(golden * k), y + 0.3, r * math.sin(golden * k))))
    return out


def make_explosion(directions=None, colours=BURST_COLOURS, shard_size=0.24, kinds=("sphere", "box", "box"),
                   speed=5, seconds=1.2, flash_size=1.0, flash_colour=(1, 0.95, 0.6)):
    """A burst of bright shards and a flash that grows and fades (ExplosionBurst moves them). The
    shards are a few primitives in many copies, which the renderer draws instanced."""
    shards = []
    for k, direction in enumerate(directions if directions is not None else ring_directions(14)):
        shards.append(shape_obj(f"Shard_{k}", kinds[k % len(kinds)], scale(direction, 0.2 * flash_size),
                                (shard_size,) * 3, colours[k % len(colours)], rotation=(k * 25, k * 40, 0)))
    flash = obj("Flash", components=[mesh("sphere", (flash_size,) * 3, flash_colour, alpha=0.8, shadows=False)])
    return obj(components=[{"type": "ExplosionBurst", "speed": speed, "seconds": seconds}],
               children=[flash, obj("Shards", children=shards)])


def make_title(texts):
    words = texts.en("gulot_title")
    return obj(position=(40.8, 5.8, -75.0), rotation=(0, 90, 0), children=[
        obj("TitleMissionGulotText", tag="TitleMissionGulotText", components=[text(words, 0.6, (1, 0.95, 0.35))])])  # whole on an upright screen too


def make_shooter_camera():
    """The view from the spot over the tee and up the board. The spawned object turns about the
    vertical only (the aim), so marbles are thrown level; its child camera looks down at the
    board, drawn over the player's camera on a fresh sky, so nothing of the player's view shows
    through."""
    return obj(position=CAMERA_AT, rotation=(0, CAMERA_YAW, 0), children=[
        obj("Lens", rotation=(14, 0, 0), components=[{**camera(55, 2), "clearToSky": True}])])


def gulot_templates(texts):
    """The templates the marbles game spawns, by name."""
    templates = {f"Gula_{k}": make_marble(k) for k in range(len(MARBLE_COLOURS))}
    templates.update({"GulaExplosion": make_explosion(), "GulotTitle": make_title(texts),
                      "CameraGulotShooter": make_shooter_camera()})
    return templates


def gulot_places():
    """The places of the world the player finds by name: the throwing spot (its
    missionActionPlayerPlace[1]) and where the marbles retreat backs away from."""
    return [obj("missionPlaceGulot", position=RETREAT_PLACE), obj("GulotThrowPlace", position=THROW_SPOT)]


BEACH_CENTRE = (34.0, 0.0, -77.0)
BEACH_SIZE = (22.0, 20.0)
GULOT_FREE_GROUND = [(BEACH_CENTRE, *BEACH_SIZE)]


def beach_parts():
    """The sand, the sea under the board, a beach umbrella, and the lose trigger."""
    cx, _, cz = BEACH_CENTRE
    sea_size = (SEA_X[1] - SEA_X[0], 0.04, SEA_Z[1] - SEA_Z[0])
    sea_centre = ((SEA_X[0] + SEA_X[1]) / 2, -0.04, (SEA_Z[0] + SEA_Z[1]) / 2)
    parts = [
        obj("Sand", position=(cx, -0.058, cz), components=[mesh("box", (BEACH_SIZE[0], 0.004, BEACH_SIZE[1]), SAND,
                                                                    shadows=False)]),
        obj("Sea", position=sea_centre, components=[mesh("box", sea_size, SEA, alpha=0.8, shadows=False)]),
        shape_obj("UmbrellaPole", "cylinder", (25.0, 1.2, -78.0), (0.08, 2.4, 0.08), (0.9, 0.9, 0.9)),
        shape_obj("Umbrella", "cone", (25.0, 2.5, -78.0), (2.4, 0.6, 2.4), (0.95, 0.3, 0.35)),
    ]
    # The lose trigger: the ground under and all round the board, up to below its lowest edge, as
    # far as a marble thrown off it can fly: a marble that leaves the board is lost wherever it lands.
    trigger_size = (LOST_X[1] - LOST_X[0], 0.9, LOST_Z[1] - LOST_Z[0])
    trigger_centre = ((LOST_X[0] + LOST_X[1]) / 2, 0.4, (LOST_Z[0] + LOST_Z[1]) / 2)
    parts.append(obj("LoseTrigger", position=trigger_centre, components=[
        {"type": "GulotGameOver", "missionActionPlayerPlace": "@/GulotThrowPlace",
         "mission_action_gulot_lost": "voice/en/mission_action_gulot_lost",
         "mission_action_gulot_lost_iw": "voice/he/mission_action_gulot_lost"},
        collider("box", size=trigger_size, isTrigger=True),
        audio(None, spatial=False),
    ]))
    return parts


def make_gulot(clearance, texts):
    clearance.add("the marbles board", BEACH_CENTRE, 16, 13)
    controller = {
        "type": "MissionGulotController",
        "cameraGulotShooter": "#CameraGulotShooter",
        "object_gulot_spawner": [f"#Gula_{k}" for k in range(len(MARBLE_COLOURS))],
        "missionActionPlayerPlace": "@/GulotThrowPlace",
        "missionGulotTitle": "#GulotTitle",
        "gula_biyach": [None] * PLAYER_MARBLES,
        "new_mission_gulot_goal_audio": "voice/en/new_mission_gulot_goal_audio",
        "new_mission_gulot_goal_audio_iw": "voice/he/new_mission_gulot_goal_audio",
        "new_mission_gulot_won_audio": "voice/en/new_mission_gulot_won_audio",
        "new_mission_gulot_won_audio_iw": "voice/he/new_mission_gulot_won_audio",
        "NewMissionGulotTitle_iw": texts.he("gulot_title"),
        "gameOverWonText": [texts.en("gulot_won"), texts.he("gulot_won")],
        "gameOverLostText": [texts.en("gulot_lost"), texts.he("gulot_lost")],
    }
    board = obj("Board", position=ORIGIN, rotation=board_euler(), children=board_parts())
    spot = shape_obj("ThrowSpot", "cylinder", (THROW_SPOT[0], -0.05, THROW_SPOT[2]), (1.2, 0.01, 1.2),
                     (0.98, 0.85, 0.2))
    return obj(components=[controller, audio(None, spatial=False)],
               children=[board, spot] + board_legs() + beach_parts())


def make_gulot_help_arrows():
    """Arrows round the board pointing down at it, as the marbles mission starts."""
    cx, _, cz = BEACH_CENTRE
    return obj(position=(cx, 0, cz + 1), children=[
        arrow(f"Arrow_{k}", (7 * math.sin(math.radians(90 * k)), 7.5, 7 * math.cos(math.radians(90 * k))),
              90 * k + 180, 30) for k in range(4)])
