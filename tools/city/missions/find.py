"""Find and collect: the four hidden pyramids and the four hidden prisms, the burst they make when
found, the star dodecahedra over the pyramids, the arrows over each shape, the missions' titles,
and the turning shapes that mark them.

How it plays:
- Each shape places itself at one of its four hiding places at its creation (the tables of
  FindShapeAndCollect and FindPrismAndCollect); the template's own place does not matter. All
  four places of a type stand at one height, the middle of the shape: it is sized to stand on the
  ground there, a solid the child bumps into (or takes within 5 units) to collect it.
- The arrows and the star dodecahedron are children of the shape, so they follow it to its place.
- Triangular, square, pentagonal and hexagonal bases: the engine's "ngon_pyramid:N" and
  "ngon_prism:N" primitives, flat faced, with a convex hull of the same corners as collider.
"""

import math

from ..catalogue import SHAPE_COLOURS
from ..common import add, arrow, audio, mesh, obj, shape_obj, text
from ..places import GROUND_TOP_Y, PRISM_SPOTS, PYRAMID_SPOTS, SHAPES_PLACE
from .marbles import make_explosion, sphere_directions

# The first hiding place of each type, and with it the height of the middle of the shape at all
# four (the components' tables hold the other places).
PYRAMID_FIRST_PLACES = [row[0] for row in PYRAMID_SPOTS]
PRISM_FIRST_PLACES = [row[0] for row in PRISM_SPOTS]
FIND_NAMES = ["Triangular", "Square", "Pentagonal", "Hexagonal"]
BASE_SIDES = [3, 4, 5, 6]

PYRAMID_WIDTH_M = 3.4    # across the circle through the base's corners
PRISM_WIDTH_M = 1.8
# Bright and each its own, so a child tells the four apart from afar.
PYRAMID_COLOURS = [(1.0, 0.3, 0.25), (1.0, 0.62, 0.1), (1.0, 0.88, 0.15), (1.0, 0.4, 0.72)]
PRISM_COLOURS = [(0.15, 0.7, 1.0), (0.3, 0.88, 0.35), (0.68, 0.42, 1.0), (0.1, 0.85, 0.75)]

STAR_GOLD = (1.0, 0.86, 0.25)
STAR_RADIUS_M = 0.45     # the core; the points reach about twice as far
BURST_COLOURS = [(1, 0.3, 0.3), (1, 0.65, 0.1), (1, 0.95, 0.3), (0.35, 0.9, 0.4), (0.3, 0.65, 1), (0.8, 0.45, 1),
                 (1, 1, 1)]

FIND_HIT_SOUND = "sound/find_hit"
FIND_SOUNDS = [(FIND_HIT_SOUND, 0.9)]
# The praise after a find: the good-job lines that praise the child without speaking of a shape
# being built.
PRAISE_LINES = 3

TITLE_SIZE = 1.4
# The titles stand on the way from the shape place to the shapes' part of the city, facing the
# child who comes from the shape place.
PYRAMIDS_TITLE_AT = (-1.0, 6.5, 3.0)
PRISMS_TITLE_AT = (-72.0, 6.5, 3.0)


def shape_height(place):
    """A shape whose middle is at `place` reaches down to the ground."""
    return 2 * (place[1] - GROUND_TOP_Y)


def help_arrows(name, height):
    """Four red arrows round the top of a shape, pointing down at it, seen from every side."""
    radius, above = 2.4, height / 2 + 2.2
    return obj(name, children=[
        arrow(f"Arrow_{k}", (radius * math.sin(math.radians(90 * k)), above, radius * math.cos(math.radians(90 * k))),
              90 * k + 180, 50) for k in range(4)])


def praise(language):
    return [f"voice/{language}/good_job_audio_{k}" for k in range(PRAISE_LINES)]


def hidden_shape(kind, k, place, width, colour, clearance):
    """One hidden shape: the solid, its collider, its own sound source and its arrows."""
    label = "Pyramid" if kind == "pyramid" else "Prism"
    height = shape_height(place)
    arrows = f"HelpArrows_{label}_{k}"
    controller = {
        "type": "FindShapeAndCollect" if kind == "pyramid" else "FindPrismAndCollect",
        f"{kind}Type": k,
        "hit_audio": FIND_HIT_SOUND,
        "explosion": "#FindExplosion",
        "helpFindArrows": f"@{arrows}",
        "good_job": praise("en"),
        "good_job_iw": praise("he"),
    }
    if kind == "pyramid":
        controller["StarDodecahedra"] = f"#StarDodecahedra_{k}"
    clearance.add_round(f"hidden {kind} {k}", place, width / 2)
    return obj(f"{FIND_NAMES[k]}{label}", tag=kind, position=place, components=[
        controller,
        mesh(f"ngon_{kind}:{BASE_SIDES[k]}", (width, height, width), colour),
        {"type": "Collider", "shape": "mesh"},
        audio(None, spatial=False),
    ], children=[help_arrows(arrows, height)])


def make_title(words_en, words_he, at, yaw):
    """The mission's title in both languages; Mission_Find_3D_Pyramides_Title shows the one of the
    game's language, and takes it away after a minute."""
    return obj("Title", position=at, rotation=(0, yaw, 0), components=[{"type": "Mission_Find_3D_Pyramides_Title"}],
               children=[obj("English", components=[text(words_en, TITLE_SIZE, (1, 0.95, 0.35))]),
                         obj("Hebrew", components=[text(words_he, TITLE_SIZE, (1, 0.95, 0.35))])])


def title_yaw(at):
    """The turn that shows the title's face to a child at the shape place."""
    return math.degrees(math.atan2(at[0] - SHAPES_PLACE[0], at[2] - SHAPES_PLACE[2]))


def make_find_pyramids(clearance, texts):
    shapes = [hidden_shape("pyramid", k, place, PYRAMID_WIDTH_M, PYRAMID_COLOURS[k], clearance)
              for k, place in enumerate(PYRAMID_FIRST_PLACES)]
    title = make_title(texts.en("find_title.pyramids"), texts.he("find_title.pyramids"), PYRAMIDS_TITLE_AT,
                       title_yaw(PYRAMIDS_TITLE_AT))
    return obj(children=shapes + [title])


def make_find_prisms(clearance, texts):
    shapes = [hidden_shape("prism", k, place, PRISM_WIDTH_M, PRISM_COLOURS[k], clearance)
              for k, place in enumerate(PRISM_FIRST_PLACES)]
    title = make_title(texts.en("find_title.prisms"), texts.he("find_title.prisms"), PRISMS_TITLE_AT,
                       title_yaw(PRISMS_TITLE_AT))
    return obj(children=shapes + [title])


# --- what the shapes spawn -----------------------------------------------------------------------

def dodecahedron_face_normals():
    """The twelve directions out of a dodecahedron's faces (an icosahedron's corners)."""
    phi = (1 + math.sqrt(5)) / 2
    corners = []
    for a in (-1, 1):
        for b in (-phi, phi):
            corners += [(0, a, b), (a, b, 0), (b, 0, a)]
    return [tuple(c / math.sqrt(1 + phi * phi) for c in p) for p in corners]


def pointing(direction):
    """The turn that points an object's +Y along `direction` (pitch about X, then yaw about Y)."""
    x, y, z = direction
    return (math.degrees(math.acos(max(-1.0, min(1.0, y)))), math.degrees(math.atan2(x, z)), 0)


def star_dodecahedron(radius):
    """A small stellated dodecahedron: a five-sided point on each of a dodecahedron's twelve faces."""
    points = []
    for k, n in enumerate(dodecahedron_face_normals()):
        at = tuple(c * radius * 1.45 for c in n)
        points.append(shape_obj(f"Point_{k}", "ngon_pyramid:5", at, (radius * 1.25, radius * 1.2, radius * 1.25),
                                STAR_GOLD, rotation=pointing(n)))
    core = shape_obj("Core", "sphere", (0, 0, 0), (2 * radius * 1.02,) * 3, STAR_GOLD)
    return [core] + points


def make_star_dodecahedra():
    """One star per pyramid, floating over its tip and turning (spawned on the pyramid itself)."""
    templates = {}
    for k, place in enumerate(PYRAMID_FIRST_PLACES):
        above = shape_height(place) / 2 + STAR_RADIUS_M * 2.6
        templates[f"StarDodecahedra_{k}"] = obj(children=[
            obj("Star", position=(0, above, 0), rotation=(90, 0, 0), components=[{"type": "Rotate", "rotateSpeed": 1.5}],
                children=star_dodecahedron(STAR_RADIUS_M))])
    return templates


def make_find_explosion():
    """Confetti of every colour bursting out of a found shape, with a bright flash."""
    return make_explosion(directions=sphere_directions(40), colours=BURST_COLOURS, shard_size=0.3,
                          kinds=("ngon_pyramid:4", "box", "ngon_prism:3", "sphere"), speed=7, seconds=1.4,
                          flash_size=2.2, flash_colour=(1, 0.97, 0.75))


def find_templates():
    """The templates the hidden shapes spawn, by name."""
    templates = make_star_dodecahedra()
    templates["FindExplosion"] = make_find_explosion()
    return templates


# The turning models of the detail views. The HUD hangs each under the main camera with the
# template's own position and rotation, so these are in the camera's axes: a little above the
# middle of the view, in front of the avatar, clear of the detail text below and of the spoken
# line's caption in the middle. The
# solid leans its top towards the child and turns slowly about its own upright axis.
ROTOR_IN_VIEW = (0.0, 0.62, 2.8)
ROTOR_LEAN = (-22.0, 0.0, 0.0)
ROTOR_SPIN_DEGREES_PER_FRAME = 0.6
ROTOR_SIZE = (0.65, 0.65, 0.65)


def rotor(kind, sides, colour):
    """The solid, standing upright in a spinner whose own z axis is the solid's upright axis (the
    axis Rotate turns about)."""
    solid = obj("Solid", rotation=(90, 0, 0),
                components=[mesh(f"ngon_{kind}:{sides}", ROTOR_SIZE, colour, shadows=False)])
    spinner = obj("Spinner", rotation=(-90, 0, 0),
                  components=[{"type": "Rotate", "rotateSpeed": ROTOR_SPIN_DEGREES_PER_FRAME}], children=[solid])
    return obj(position=ROTOR_IN_VIEW, rotation=ROTOR_LEAN, children=[spinner])


def make_rotors():
    templates = {}
    for k in range(len(PYRAMID_SPOTS)):
        templates[f"PyramidRotor_{k}"] = rotor("pyramid", k + 3, SHAPE_COLOURS[4])
    for k in range(len(PRISM_SPOTS)):
        templates[f"PrismRotor_{k}"] = rotor("prism", k + 3, SHAPE_COLOURS[5])
    return templates
