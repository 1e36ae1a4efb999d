"""The running race: a course of about 500 m on the city's streets, from the start arch on the
east street north to the middle street, west along it, north up the west street, east along the
harbour street and back south to the finish arch. Eleven numbered gates are its checkpoints (the
first eleven children of the race, in the order the course passes them), hay bales and striped
barriers on the way are its obstacles ("RunObstacle"), and the gates and arches are its signs
("RunSign"), which fly away when the race is won. The race arrows point the way once it runs;
the help arrows round the start line show the way to it before.

Every position is in world coordinates (the race's root stands at the origin). The gates stand
clear of the crossings, whose corners have lamps."""

import math

from ..common import audio, box_collider, mesh, obj, shape_obj, text
from .boat import declared_clip

RUN_START_AT = (90.0, 0.0, -58.0)
RUN_FINISH_AT = (90.0, 0.0, 80.0)
# The gates, in the order the course passes them, and which way the runner goes through each
# (yaw: 0 north, 90 east, 180 south, 270 west).
CHECKPOINTS = [
    ((90.0, -23.0), 0), ((71.0, 3.0), 270), ((29.0, 3.0), 270), ((-13.0, 3.0), 270), ((-55.0, 3.0), 270),
    ((-72.0, 28.0), 0), ((-72.0, 78.0), 0), ((-60.0, 100.0), 90), ((-18.0, 100.0), 90), ((24.0, 100.0), 90),
    ((66.0, 100.0), 90),
]
# The obstacles: (x, z), kind, and whether a barrier stands across x (else across z).
OBSTACLES = [
    ((87.0, -42.0), "bale"), ((93.0, -8.0), "barrier"), ((50.0, 0.5), "bale"), ((8.0, 5.5), "barrier"),
    ((-34.0, 1.0), "bale"), ((-74.0, 50.0), "barrier"), ((-70.0, 90.0), "bale"), ((-38.0, 98.0), "barrier"),
    ((4.0, 102.0), "bale"), ((45.0, 98.0), "barrier"), ((88.0, 92.0), "bale"),
]
# The race arrows, once the race runs: road signs at the roadside facing the runner coming along
# `yaw`, their arrow pointing straight on (0), to the left (-90) or to the right (90).
RACE_ARROWS = [
    ((93.5, -45.0), 0, 0), ((93.5, -9.0), 0, -90), ((60.0, 6.5), 270, 0), ((-34.0, 6.5), 270, 0),
    ((-60.0, 6.5), 270, 90), ((-68.5, 50.0), 0, 0), ((-68.5, 88.0), 0, 90), ((-40.0, 96.5), 90, 0),
    ((4.0, 96.5), 90, 0), ((45.0, 96.5), 90, 0), ((78.0, 96.5), 90, 90), ((86.5, 92.0), 180, 0),
]
STREET_HALF_WIDTH = 5.0
GATE_POST_OFFSET = 7.4          # at the pavement's outer edge, clear of the street and of the walkers' lanes
GATE_HEIGHT = 5.2

GATE_COLOURS = [(0.95, 0.3, 0.3), (0.98, 0.6, 0.15), (0.98, 0.85, 0.2), (0.35, 0.8, 0.35), (0.2, 0.7, 0.9),
                (0.3, 0.45, 0.95), (0.62, 0.35, 0.85), (0.95, 0.4, 0.7)]
WHITE = (0.98, 0.98, 0.96)
STRAW = (0.93, 0.78, 0.36)
STRAW_DARK = (0.78, 0.6, 0.25)
BARRIER_RED = (0.92, 0.22, 0.2)

RACE_CLIPS = {"sound/race_music": 8.0}


def turned(yaw, across, along=0.0):
    """An offset `across` the way a runner goes (to the runner's right) and `along` it, for a yaw
    of 0, 90, 180 or 270 or between."""
    a = math.radians(yaw)
    forward = (math.sin(a), math.cos(a))
    right = (math.cos(a), -math.sin(a))
    return (right[0] * across + forward[0] * along, right[1] * across + forward[1] * along)


def gate(name, at, yaw, colour, words, size=1.0, tag="RunSign"):
    """An arch over the street: two striped posts on the pavements and a banner with `words`
    (lines of text, the first the largest)."""
    x, z = at
    children = []
    for side in (-1, 1):
        dx, dz = turned(yaw, side * GATE_POST_OFFSET)
        children.append(shape_obj(f"Post_{'LR'[side > 0]}", "cylinder", (dx, GATE_HEIGHT / 2, dz),
                                  (0.3, GATE_HEIGHT, 0.3), WHITE))
        for k in range(3):
            children.append(shape_obj(f"Stripe_{'LR'[side > 0]}{k}", "cylinder", (dx, 0.9 + 1.4 * k, dz),
                                      (0.32, 0.45, 0.32), colour))
        children.append(shape_obj(f"Ball_{'LR'[side > 0]}", "sphere", (dx, GATE_HEIGHT + 0.25, dz), (0.5, 0.5, 0.5), colour))
    width = 2 * GATE_POST_OFFSET
    children.append(shape_obj("Banner", "box", (0, GATE_HEIGHT - 0.55, 0), (width, 1.3 * size, 0.12), colour,
                              rotation=(0, yaw, 0)))
    # The words face the runner coming through; a second copy faces back the other way.
    for k, (line, scale) in enumerate(words):
        for facing, label in ((yaw, "Front"), (yaw + 180, "Back")):
            bx, bz = turned(facing, 0, -0.08)
            children.append(obj(f"Words{label}_{k}", position=(bx, GATE_HEIGHT - 0.35 - 0.55 * k * size, bz),
                                rotation=(0, facing % 360, 0), components=[text(line, scale * size, WHITE)]))
    return obj(name, tag=tag, position=(x, 0, z), children=children)


def line_on_street(name, at, yaw, colours):
    """A painted line across the street, in squares of the given colours in turn."""
    squares = 10
    size = 2 * STREET_HALF_WIDTH / squares
    children = []
    for k in range(squares):
        dx, dz = turned(yaw, -STREET_HALF_WIDTH + (k + 0.5) * size)
        for row in range(2):
            fx, fz = turned(yaw, 0, (row - 0.5) * size)
            colour = colours[(k + row) % len(colours)]
            children.append(shape_obj(f"Square_{k}_{row}", "box", (dx + fx, -0.044, dz + fz), (size, 0.012, size), colour,
                                      rotation=(0, yaw, 0)))
    return obj(name, position=(at[0], 0, at[1]), children=children)


def obstacle(name, at, kind, clearance):
    x, z = at
    clearance.add_round(f"race obstacle {name}", (x, 0, z), 1.3)
    if kind == "bale":
        size = (1.8, 1.0, 1.1)
        parts = [shape_obj("Band_0", "box", (-0.5, 0, 0), (0.08, 1.02, 1.12), STRAW_DARK),
                 shape_obj("Band_1", "box", (0.5, 0, 0), (0.08, 1.02, 1.12), STRAW_DARK)]
        colour = STRAW
    else:
        size = (2.4, 0.5, 0.25)
        parts = [shape_obj(f"Stripe_{k}", "box", (-0.9 + 0.6 * k, 0, 0), (0.3, 0.52, 0.27), BARRIER_RED) for k in range(4)]
        parts += [shape_obj(f"Leg_{k}", "box", (side * 1.0, -0.45, 0), (0.12, 0.5, 0.5), (0.35, 0.35, 0.4))
                  for k, side in enumerate((-1, 1))]
        colour = WHITE
    height = size[1] if kind == "bale" else 1.2
    centre_y = size[1] / 2 if kind == "bale" else 0.95
    return obj(name, tag="RunObstacle", position=(x, centre_y, z),
               components=[mesh("box", size, colour), box_collider((size[0], height, max(size[2], 0.5)),
                                                                    (0, 0 if kind == "bale" else -0.35, 0))],
               children=parts)


def arrow_pointing(name, at, yaw, height=4.2):
    """A big red arrow floating over the street, pointing along `yaw`: high enough to run under,
    so it never fills the view from behind the runner."""
    red = (0.95, 0.2, 0.15)
    return obj(name, position=(at[0], height, at[1]), rotation=(0, yaw, 0), children=[
        shape_obj("Tip", "cone", (0, 0, 0.7), (0.9, 1.0, 0.9), red, rotation=(90, 0, 0)),
        shape_obj("Shaft", "cylinder", (0, 0, -0.25), (0.32, 1.2, 0.32), red, rotation=(90, 0, 0)),
    ])


def make_run(clearance, texts):
    start_words = [(texts.en("race_start"), 0.9), (texts.he("race_start"), 0.8)]
    finish_words = [(texts.en("race_finish"), 0.9), (texts.he("race_finish"), 0.8)]
    children = []
    for k, ((x, z), yaw) in enumerate(CHECKPOINTS):
        colour = GATE_COLOURS[k % len(GATE_COLOURS)]
        children.append(obj(f"Checkpoint_{k}", position=(x, 0, z), children=[
            gate("Gate", (0, 0), yaw, colour, [(str(k + 1), 1.5)]),
        ]))
    sx, _, sz = RUN_START_AT
    fx, _, fz = RUN_FINISH_AT
    children += [
        obj("StartLine", position=RUN_START_AT, children=[line_on_street("Line", (0, 0), 0, [WHITE])]),
        obj("FinishLine", position=RUN_FINISH_AT, children=[
            line_on_street("Line", (0, 0), 180, [WHITE, (0.1, 0.1, 0.12)])]),
        gate("StartArch", (sx, sz), 0, (0.2, 0.6, 0.95), start_words),
        gate("FinishArch", (fx, fz), 180, (0.95, 0.3, 0.3), finish_words),
        obj("PlaceSign", position=(97.8, 0, -50.0), children=[
            shape_obj("Post", "cylinder", (0, 1.2, 0), (0.14, 2.4, 0.14), (0.45, 0.32, 0.22)),
            shape_obj("Board", "box", (0, 2.5, 0), (2.6, 1.0, 0.1), (0.95, 0.45, 0.15), rotation=(0, 90, 0)),
            obj("SignEn", position=(-0.08, 2.72, 0), rotation=(0, 90, 0),
                components=[text(texts.en("race_place_sign"), 0.36)]),
            obj("SignHe", position=(-0.08, 2.3, 0), rotation=(0, 90, 0),
                components=[text(texts.he("race_place_sign"), 0.36)]),
        ]),
        obj("HelpArrowsRun", components=[{"type": "HelpMissionRun", "missionRun": "@MissionRun"}], children=[
            arrow_pointing("Arrow_North", (sx, sz + 9), 180, 2.2),
            arrow_pointing("Arrow_South", (sx, sz - 9), 0, 2.2),
            arrow_pointing("Arrow_West", (sx - 9, sz), 90, 2.2),
        ]),
        obj("Obstacles", children=[obstacle(f"Obstacle_{k}", at, kind, clearance)
                                   for k, (at, kind) in enumerate(OBSTACLES)]),
    ]
    controller = {"type": "MissionRunController", "startObject": "@StartLine", "finishObject": "@FinishLine",
                  "applause": declared_clip("sound/applause"), "helpArrows": "#RunArrows"}
    music = audio(declared_clip("sound/race_music"), loop=True, play_on_awake=True, mute=True, spatial=False,
                  volume=0.6)
    return obj(position=(0, 0, 0), components=[controller, music], children=children)


def road_sign(name, at, yaw, turn):
    """A yellow sign on a post at the roadside, facing the runner, with a red arrow on it."""
    red = (0.92, 0.2, 0.15)
    bx, bz = turned(yaw, 0, -0.07)   # the arrow on the side the runner sees
    return obj(name, position=(at[0], 0, at[1]), children=[
        shape_obj("Post", "cylinder", (0, 1.6, 0), (0.14, 3.2, 0.14), (0.55, 0.55, 0.6)),
        shape_obj("Board", "box", (0, 3.2, 0), (1.8, 1.8, 0.1), (0.99, 0.85, 0.2), rotation=(0, yaw, 0)),
        obj("Arrow", position=(bx, 3.2, bz), rotation=(0, yaw, -turn), children=[
            obj("Tip", position=(0, 0.3, 0), components=[mesh("triangle", (1.1, 0.7, 1), red)]),
            obj("Shaft", position=(0, -0.3, 0), components=[mesh("rectangle", (0.42, 0.6, 1), red)]),
        ]),
    ])


def make_run_spawned():
    """The templates the race spawns besides itself: the race arrows, each shown near the player."""
    arrows = [road_sign(f"Arrow_{k}", at, yaw, turn) for k, (at, yaw, turn) in enumerate(RACE_ARROWS)]
    return {"RunArrows": obj(components=[{"type": "HelpMission"}], children=arrows)}
