#!/usr/bin/env python3
"""Writes the city scene, assets/scenes/city.json, from placeholder geometry.

Each part of the scene has its own function (assets, the player, the shape and action missions,
the effects and helpers, the world), so real content can replace one part without touching the
others. The output is deterministic: the same script always writes the same bytes.

Before writing, the script checks that every spawn point of the player stands clear of every
solid thing placed in the city, and stops with a message naming both when one does not.

Usage: tools/make_city.py [OUTPUT]   (default: assets/scenes/city.json beside this tools folder)
"""

import json
import math
import random
import sys
from pathlib import Path

# ---------------------------------------------------------------------------------------------
# Places in the city. Y is up, +Z forward, +X right; metres; angles in degrees.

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
BOWLING_PLACE = (40.0, 0.0, -30.0)
GULOT_PLACE = (60.0, 0.0, 60.0)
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

# Shape missions, by index (PlayerController.mission).
SHAPES = ["Sphere", "Cylinder", "Cone", "Torus", "Pyramid", "Prism", "Cube"]
SHAPE_MESHES = ["sphere", "cylinder", "cone", "torus", "pyramid", "prism", "box"]
SHAPE_TITLES = ["Create a Sphere.", "Create a Cylinder.", "Create a Cone.", "Create a Torus.",
                "Build a Pyramid.", "Build a Prism.", "Build a Cube."]
SHAPE_COLOURS = [(0.9, 0.25, 0.25), (0.25, 0.45, 0.9), (0.95, 0.6, 0.15), (0.6, 0.3, 0.8),
                 (0.95, 0.85, 0.2), (0.3, 0.75, 0.35), (0.2, 0.75, 0.8)]
SHAPE_DESCRIPTIONS = [
    "Spin a circle around a line\nthrough its middle, and you get a sphere.\n"
    "A sphere is perfectly round,\nwith no edges and no corners.",
    "Spin a rectangle around one of its sides,\nand you get a cylinder.\n"
    "A cylinder has two flat circles,\none at each end, and a curved side.",
    "Spin a right triangle around one of its sides,\nand you get a cone.\n"
    "A cone has a flat circle at the bottom,\na curved side and one point on top.",
    "Spin a circle around a line\nthat does not touch it, and you get a torus.\n"
    "A torus looks like a doughnut,\nwith a hole in the middle.",
    "A pyramid has a flat base,\nand its sides are triangles\nthat meet at one point on top.\n"
    "Ours has a triangle base: four triangles in all!",
    "A prism has two ends of the same shape,\nhere two triangles, facing each other.\n"
    "Flat rectangles join the two ends\nall the way around.",
    "A cube has six square faces,\nall exactly the same size.\n"
    "It has twelve straight edges\nand eight corners, like a toy block.",
]

# Action missions, by index (PlayerController.missionAction): template name and tag.
ACTION_MISSIONS = [
    ("MissionBowling", "missionBowling"), ("MissionGulot", "missionGulot"),
    ("MissionFindPyramids", "missionFindPyramids"), ("MissionFindPrisms", "missionFindPrisms"),
    ("MissionRun", "missionRun"), ("MissionBoat", "missionBoat"),
    ("MissionBuildingCubes", "missionBuildingCubes"),
]

AVATAR_COUNT = 12
LEVEL_COUNT = 7
FIND_COUNT = 4          # pyramids and prisms to find
BUILD_CUBE_KINDS = 8    # the cube kinds of the building mission
ENVIROMENTAL_COUNT = 6

# ---------------------------------------------------------------------------------------------
# Voice lines of the PlayerController: field -> length in seconds (a list for a list field).
# The Hebrew twin of each field ("<field>_iw") gets its own clips, a little longer.

VOICE_FIELDS = [
    ("intro_audio", 7.5),
    ("new_mission_audio", 3.0),
    ("new_mission_bowling_audio", 5.5),
    ("new_mission_gulot_audio", 6.0),
    ("new_mission_pyramids_audio", 6.5),
    ("new_mission_prismas_audio", 6.5),
    ("new_mission_run_audio", 5.0),
    ("new_mission_boat_audio", 5.5),
    ("new_mission_building_cubes_audio", 5.0),
    ("good_job_audio", [1.5, 2.0, 1.8, 2.4]),
    ("new_mission_title_audio", [2.2, 2.5, 2.2, 2.3, 2.4, 2.3, 2.2]),
    ("tip_snapshot_of_place_audio", 4.5),
    ("tip_movie_watch_audio", 4.0),
    ("pyramidDetailAudio", [4.0, 4.5, 4.2, 4.8]),
    ("prismDetailAudio", [4.2, 4.6, 4.0, 4.4]),
    ("tip_push_audio", 3.0),
    ("tip_lift_side_audio", 3.5),
    ("shape_description_audio", [7.5, 7.5, 7.0, 7.0, 7.5, 7.0, 7.0]),
]
LANGUAGES = [("en", ""), ("he", "_iw")]   # clip folder, field suffix
HEBREW_LENGTH_FACTOR = 1.1
LONGEST_VOICE_S = 8.0

SOUNDS = [("sound/unlock", 1.6), ("sound/footsteps_walk", 2.0), ("sound/footsteps_run", 1.6)]


def voice_clip_name(language, field, index=None):
    return f"voice/{language}/{field}" if index is None else f"voice/{language}/{field}_{index}"


def numbered(prefix, count, digits=0):
    return [f"{prefix}{i:0{digits}d}" for i in range(count)]


# Texture lists of the GameController and PlayerController: field -> names.
AVATAR_SKINS = numbered("skin/avatar_", AVATAR_COUNT, 2)
GAME_CONTROLLER_TEXTURES = {
    "levelChooserButton": "gui/level_chooser_button",
    "levelButton": numbered("gui/level_button_", LEVEL_COUNT),
    "levelDisabledButton": numbered("gui/level_disabled_button_", LEVEL_COUNT),
    "levelImage": numbered("gui/level_image_", LEVEL_COUNT),
    "levelImageP": numbered("gui/level_image_portrait_", LEVEL_COUNT),
    "avatarButton": numbered("gui/avatar_button_", AVATAR_COUNT, 2),
    "avatarDisabledButton": numbered("gui/avatar_disabled_button_", AVATAR_COUNT, 2),
    "avatarTexture": AVATAR_SKINS,
    "languageChooserButton": "gui/language_chooser_button",
    "helpControlsMapButtonIcon": "gui/help_controls_map_icon",
    "helpControlsMapButton": "gui/help_controls_map",
    "helpControlsMapButton_iw": "gui/help_controls_map_iw",
}
PLAYER_CONTROLLER_TEXTURES = {
    # _0 the icon of one not found yet, _1 of one found (or a cube kind not chosen / chosen).
    "pyramidIcon_0": numbered("icon/pyramid_missing_", FIND_COUNT),
    "pyramidIcon_1": numbered("icon/pyramid_found_", FIND_COUNT),
    "prismIcon_0": numbered("icon/prism_missing_", FIND_COUNT),
    "prismIcon_1": numbered("icon/prism_found_", FIND_COUNT),
    "buildCubeIcon_0": numbered("icon/build_cube_", BUILD_CUBE_KINDS),
    "buildCubeIcon_1": numbered("icon/build_cube_selected_", BUILD_CUBE_KINDS),
    "mission_3d_shapes_build_map": "map/shapes_place",
    "mission_action_map": numbered("map/action_mission_", len(ACTION_MISSIONS)),
    "mission_action_pyramid_map": numbered("map/pyramid_", FIND_COUNT),
    "mission_action_prism_map": numbered("map/prism_", FIND_COUNT),
}

# ---------------------------------------------------------------------------------------------
# Building blocks of the file.


def num(x):
    """A number as the file keeps it: three decimals, whole numbers without a fraction."""
    r = round(float(x), 3)
    if r == 0:
        return 0
    return int(r) if r == int(r) else r


def vec(v):
    return [num(x) for x in v]


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def mesh(kind, size, colour, texture=None, alpha=None, shadows=None):
    c = {"type": "MeshRenderer", "mesh": kind, "size": vec(size), "color": vec(colour)}
    if alpha is not None:
        c["alpha"] = num(alpha)
    if texture is not None:
        c["texture"] = texture
    if shadows is not None:
        c["castShadows"] = shadows
    return c


def text(words, size=1.0, colour=(1, 1, 1)):
    return {"type": "TextMesh", "text": words, "characterSize": num(size), "color": vec(colour)}


def camera(fov=60.0, depth=None):
    c = {"type": "Camera", "fieldOfView": num(fov)}
    if depth is not None:
        c["depth"] = num(depth)
    return c


def audio(clip=None, loop=None, play_on_awake=None, mute=None, spatial=None, volume=None):
    c = {"type": "AudioSource", "clip": clip}
    for key, value in (("loop", loop), ("playOnAwake", play_on_awake), ("mute", mute),
                       ("spatial", spatial)):
        if value is not None:
            c[key] = value
    if volume is not None:
        c["volume"] = num(volume)
    return c


def obj(name=None, position=None, rotation=None, scale=None, tag=None, active=None,
        components=None, children=None):
    o = {}
    if name is not None:
        o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = vec(position)
    if rotation is not None:
        o["rotation"] = vec(rotation)
    if scale is not None:
        o["scale"] = vec(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box_collider(size, center=(0, 0, 0)):
    return {"type": "Collider", "shape": "box", "size": vec(size), "center": vec(center)}


def shape_obj(name, kind, position, size, colour, rotation=None, **more):
    return obj(name, position=position, rotation=rotation, components=[mesh(kind, size, colour)], **more)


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


# ---------------------------------------------------------------------------------------------
# Assets.


# The real lengths of the voice lines and sounds, as tools/make_voices.sh rendered them (kept in
# the tree, so the scene needs no build to be made); the table above serves any line not there.
CLIP_LENGTHS_FILE = Path(__file__).resolve().parent.parent / "assets/voice/clip_lengths.json"


def rendered_lengths():
    try:
        return json.loads(CLIP_LENGTHS_FILE.read_text(encoding="utf-8"))
    except (OSError, ValueError):
        return {}


def make_assets():
    clips = []
    rendered = rendered_lengths()
    for field, seconds in VOICE_FIELDS:
        for language, _ in LANGUAGES:
            factor = HEBREW_LENGTH_FACTOR if language == "he" else 1.0
            lengths = seconds if isinstance(seconds, list) else [seconds]
            for i, s in enumerate(lengths):
                index = i if isinstance(seconds, list) else None
                name = voice_clip_name(language, field, index)
                length = rendered.get(name, min(LONGEST_VOICE_S, round(s * factor, 1)))
                clips.append({"name": name, "file": f"{name}.wav", "seconds": num(length)})
    # The voice lines and sounds are rendered into the build's asset folder (tools/make_voices.sh).
    clips += [{"name": name, "file": f"{name}.wav", "seconds": num(rendered.get(name, s))} for name, s in SOUNDS]

    textures = [{"name": name, "file": f"textures/icons/{file}.png"} for name, file in TOUCH_ICONS.items()]
    for table in (GAME_CONTROLLER_TEXTURES, PLAYER_CONTROLLER_TEXTURES):
        for value in table.values():
            for name in value if isinstance(value, list) else [value]:
                if name not in textures:
                    textures.append(name)
    return {"clips": clips, "textures": textures}


# ---------------------------------------------------------------------------------------------
# The player.

SKIN = (0.96, 0.8, 0.66)
SHIRT = (0.3, 0.55, 0.85)
TROUSERS = (0.2, 0.25, 0.45)

# The avatar's pieces, by child index (GameController dresses child 0 and the extra pieces, which
# start hidden): name, mesh, size, local position, colour, shown at start.
AVATAR_PIECES = [
    ("Body", "box", (0.5, 0.62, 0.3), (0, 1.15, 0), SHIRT, True),
    ("BikerHelmet", "sphere", (0.34, 0.32, 0.36), (0, 1.72, 0), (0.15, 0.15, 0.15), False),
    ("GrandpaHat", "cylinder", (0.36, 0.12, 0.36), (0, 1.86, 0), (0.45, 0.3, 0.15), False),
    ("Head", "sphere", (0.28, 0.3, 0.28), (0, 1.65, 0), SKIN, True),
    ("ArmLeft", "box", (0.14, 0.6, 0.14), (-0.33, 1.15, 0), SKIN, True),
    ("ArmRight", "box", (0.14, 0.6, 0.14), (0.33, 1.15, 0), SKIN, True),
    ("FootballerShirt", "box", (0.54, 0.5, 0.34), (0, 1.2, 0), (0.85, 0.15, 0.15), False),
    ("LegLeft", "box", (0.18, 0.8, 0.2), (-0.13, 0.45, 0), TROUSERS, True),
    ("LegRight", "box", (0.18, 0.8, 0.2), (0.13, 0.45, 0), TROUSERS, True),
    ("HippieHeadband", "torus", (0.3, 0.05, 0.3), (0, 1.72, 0), (0.9, 0.5, 0.8), False),
    ("LuchadorMask", "sphere", (0.3, 0.32, 0.3), (0, 1.65, 0), (0.1, 0.6, 0.3), False),
    ("Glasses", "box", (0.24, 0.06, 0.04), (0, 1.68, 0.14), (0.1, 0.1, 0.1), False),
    ("Backpack", "box", (0.36, 0.4, 0.16), (0, 1.2, -0.23), (0.85, 0.55, 0.1), True),
    ("Shoes", "box", (0.42, 0.1, 0.3), (0, 0.05, 0.03), (0.3, 0.2, 0.15), True),
    ("ShopkeeperApron", "box", (0.46, 0.6, 0.04), (0, 1.0, 0.17), (0.95, 0.95, 0.9), False),
    ("TouristCamera", "box", (0.16, 0.1, 0.08), (0, 1.1, 0.2), (0.2, 0.2, 0.2), False),
]


def player_voice_fields():
    fields = {}
    for field, seconds in VOICE_FIELDS:
        for language, suffix in LANGUAGES:
            if isinstance(seconds, list):
                fields[field + suffix] = [voice_clip_name(language, field, i) for i in range(len(seconds))]
            else:
                fields[field + suffix] = voice_clip_name(language, field)
    return fields


def make_player():
    controller = {"type": "PlayerController"}
    controller["mission"] = [f"#Mission{s}" for s in SHAPES]
    controller["missionAction"] = [f"#{name}" for name, _ in ACTION_MISSIONS]
    controller["description"] = [f"#Description_{i}" for i in range(len(SHAPES))]
    controller["object_completed_3d"] = [f"#Completed_{i}" for i in range(len(SHAPES))]
    controller["enviromentals"] = [f"#Enviromental_{i}" for i in range(ENVIROMENTAL_COUNT)]
    controller["helpArrowsGulot"] = "#HelpArrowsGulot"
    controller["helpArrowsBoat"] = "#HelpArrowsBoat"
    controller["conusesStatue"] = "#ConusesStatue"
    controller["cameraZoomMission"] = "#CameraZoomMission"
    controller["cameraZoomBowling"] = "#CameraZoomBowling"
    controller["BuildingCube"] = [f"#BuildingCube_{i}" for i in range(BUILD_CUBE_KINDS)]
    # The throwing spots of bowling and marbles stand in the world, where those games are placed.
    controller["missionActionPlayerPlace"] = ["@/BowlingThrowPlace", "@/GulotThrowPlace"]
    controller["pyramid_rotor"] = [f"#PyramidRotor_{i}" for i in range(FIND_COUNT)]
    controller["prism_rotor"] = [f"#PrismRotor_{i}" for i in range(FIND_COUNT)]
    controller["effects_delay"] = 45
    controller["speed"] = 0.1
    controller["rotateSpeed"] = 2
    controller["cameraFront"] = "@CameraFront"
    controller["cameraBack"] = "@CameraBack"
    controller.update(PLAYER_CONTROLLER_TEXTURES)
    controller.update(player_voice_fields())

    components = [
        controller,
        {"type": "PlayerControllerStick", "ctrl_orig": "#TouchControls"},
        # A child-sized capsule: its feet at the object's origin.
        {"type": "CharacterController", "radius": 0.35, "height": 1.7, "center": [0, 0.85, 0], "stepOffset": 0.3},
        audio(None, spatial=False),                                          # 0: voice lines
        audio("sound/footsteps_walk", loop=True, play_on_awake=True, mute=True),  # 1: walking
        audio("sound/footsteps_run", loop=True, play_on_awake=True, mute=True),   # 2: running
        {"type": "Animator", "controller": "avatar"},
    ]
    children = []
    for name, kind, size, position, colour, shown in AVATAR_PIECES:
        texture = AVATAR_SKINS[0] if name == "Body" else None
        children.append(obj(name, position=position, active=None if shown else False,
                            components=[mesh(kind, size, colour, texture=texture)]))
    children.append(obj("CameraBack", position=(0, 2.2, -4), rotation=(12, 0, 0), components=[camera(60)]))
    children.append(obj("CameraFront", position=(0, 1.6, 3.5), rotation=(8, 180, 0), active=False,
                        components=[camera(60)]))
    return obj(tag="Player", components=components, children=children)


def make_intro():
    title_at = (10.0, 20.0, -95.0)
    decorations = [
        shape_obj("IntroSphere", "sphere", (-9, 0, 0), (2.5, 2.5, 2.5), SHAPE_COLOURS[0]),
        shape_obj("IntroCone", "cone", (-5.5, -0.5, 0), (2.2, 3, 2.2), SHAPE_COLOURS[2]),
        shape_obj("IntroCube", "box", (5.5, -0.5, 0), (2, 2, 2), SHAPE_COLOURS[6], rotation=(0, 30, 0)),
        shape_obj("IntroTorus", "torus", (9, 0, 0), (2.8, 0.8, 2.8), SHAPE_COLOURS[3], rotation=(70, 0, 0)),
    ]
    # The game's name on the screen in both languages (the Hebrew stored in visual order).
    titles = [
        {"type": "GuiLabel", "text": "Shape Town", "rect": [0.1, 0.06, 0.9, 0.2], "font_size": 44,
         "color": [1, 0.95, 0.6]},
        {"type": "GuiLabel", "text": "תורוצה ריע", "rect": [0.1, 0.2, 0.9, 0.3], "font_size": 36,
         "color": [1, 1, 1]},
    ]
    return obj(position=title_at, components=titles,
               children=[obj("IntroCamera", position=(0, 1, -22), rotation=(2, 0, 0), components=[camera(55, 2)])]
               + decorations)


def make_football(clearance):
    goal_x = -12.0   # the goal stands west of the ball, its mouth facing +X
    white = (0.95, 0.95, 0.95)
    goal = obj("Goal", position=(goal_x, 0, 0), children=[
        shape_obj("PostNorth", "box", (0, 1.0, 2.5), (0.15, 2.0, 0.15), white),
        shape_obj("PostSouth", "box", (0, 1.0, -2.5), (0.15, 2.0, 0.15), white),
        shape_obj("Crossbar", "box", (0, 2.0, 0), (0.15, 0.15, 5.15), white),
        shape_obj("Net", "box", (-1.0, 1.0, 0), (0.05, 2.0, 5.0), (0.85, 0.85, 0.85)),
    ])
    clearance.add("the football goal", add(FOOTBALL_PLACE, (goal_x - 0.5, 0, 0)), 2.2, 5.5)
    return obj(position=FOOTBALL_PLACE, children=[
        shape_obj("Ball", "sphere", (0, 0.22, 0), (0.44, 0.44, 0.44), white),
        goal,
        shape_obj("Pitch", "box", (-6, GROUND_TOP_Y + 0.012, 0), (18, 0.01, 12), (0.3, 0.62, 0.28)),
    ])


# ---------------------------------------------------------------------------------------------
# Shape missions: a flat figure to push into a solid, or a net whose sides lift into one.


def flat_figure(index, colour):
    """The figure and the line it turns about, for the four solids of revolution."""
    axis = shape_obj("Axis", "cylinder", (0, 2.0, 0), (0.06, 4.0, 0.06), (0.3, 0.3, 0.3))
    standing = (90, 0, 0)
    figures = [
        shape_obj("Side_0", "cylinder", (0, 1.8, 0), (3, 0.1, 3), colour, rotation=standing),
        shape_obj("Side_0", "box", (0, 1.8, 0), (2, 3, 0.1), colour),
        shape_obj("Side_0", "prism", (0, 1.8, 0), (2.4, 3, 0.1), colour),
        shape_obj("Side_0", "torus", (0, 1.8, 0), (3, 0.5, 3), colour, rotation=standing),
    ]
    return [figures[index], axis]


def net_pieces(index, colour):
    """The faces of a net lying on the ground; Side_0 is the base, the others lift."""
    y = 0.05
    thin = 0.05
    pieces = []
    if index == 4:                                   # a triangle base and three triangles
        edge = 3.0
        inradius = edge / (2 * math.sqrt(3))
        pieces.append(shape_obj("Side_0", "prism", (0, y, 0), (edge, thin, edge), colour))
        for k in range(3):
            turn = 120 * k
            d = 2 * inradius
            at = (d * math.sin(math.radians(turn)), y, d * math.cos(math.radians(turn)))
            pieces.append(shape_obj(f"Side_{k + 1}", "prism", at, (edge, thin, edge), colour, rotation=(0, turn + 180, 0)))
    elif index == 5:                                 # a rectangle base, two rectangles, two triangles
        edge, length = 2.0, 3.0
        inradius = edge / (2 * math.sqrt(3))
        pieces.append(shape_obj("Side_0", "box", (0, y, 0), (edge, thin, length), colour))
        pieces.append(shape_obj("Side_1", "box", (edge, y, 0), (edge, thin, length), colour))
        pieces.append(shape_obj("Side_2", "box", (-edge, y, 0), (edge, thin, length), colour))
        pieces.append(shape_obj("Side_3", "prism", (0, y, length / 2 + inradius), (edge, thin, edge), colour))
        pieces.append(shape_obj("Side_4", "prism", (0, y, -length / 2 - inradius), (edge, thin, edge), colour,
                                rotation=(0, 180, 0)))
    else:                                            # a cross of six squares
        edge = 2.0
        spots = [(0, 0), (edge, 0), (-edge, 0), (0, edge), (0, -edge), (0, 2 * edge)]
        for k, (x, z) in enumerate(spots):
            pieces.append(shape_obj(f"Side_{k}", "box", (x, y, z), (edge, thin, edge), colour))
    return pieces


def make_shape_missions(clearance):
    templates = {}
    clearance.add("the shape place", SHAPES_PLACE, 9, 9)
    for i, shape in enumerate(SHAPES):
        colour = SHAPE_COLOURS[i]
        children = [obj("TitleMissionText", tag="TitleMissionText", position=(0, 5.5, 0),
                        components=[text(SHAPE_TITLES[i], 1.0)])]
        if i < 4:
            children.append(obj("PushText", tag="PushText", position=(0, 0.9, -1.6), components=[text("Push", 0.6)]))
            children += flat_figure(i, colour)
        else:
            children += net_pieces(i, colour)
        templates[f"Mission{shape}"] = obj(position=SHAPES_PLACE, children=children)
    return templates


def make_descriptions():
    templates = {}
    for i, shape in enumerate(SHAPES):
        templates[f"Description_{i}"] = obj(position=SHAPES_PLACE, children=[
            obj("Caption", position=(0, 7.2, 0), components=[text(shape, 1.2, (1, 0.9, 0.3))]),
            obj("Detail3DShape", tag="Detail3DShape", position=(0, 5.8, 0),
                components=[text(SHAPE_DESCRIPTIONS[i], 0.45)]),
        ])
    return templates


def make_completed():
    templates = {}
    sizes = [(3, 3, 3), (2.4, 3, 2.4), (2.6, 3, 2.6), (3.4, 1.2, 3.4), (3, 2.6, 3), (2, 2, 3), (2, 2, 2)]
    rotations = [None, None, None, (90, 0, 0), None, None, None]
    for i in range(len(SHAPES)):
        lift = 2.0
        templates[f"Completed_{i}"] = obj(position=add(SHAPES_PLACE, (0, lift, 0)), rotation=rotations[i],
                                          components=[mesh(SHAPE_MESHES[i], sizes[i], SHAPE_COLOURS[i])])
    return templates


# ---------------------------------------------------------------------------------------------
# Action missions.


def make_bowling(clearance):
    lane_length = 24.0
    pins = []
    rows = 4
    k = 0
    for row in range(rows):
        for j in range(row + 1):
            x = (j - row / 2) * 0.35
            pins.append(shape_obj(f"Pin_{k}", "cylinder", (x, 0.2, lane_length / 2 - 2 + row * 0.35),
                                  (0.12, 0.4, 0.12), (0.97, 0.97, 0.97)))
            k += 1
    clearance.add("the bowling lane", BOWLING_PLACE, 4.5, lane_length + 4)
    return obj(position=BOWLING_PLACE, children=[
        shape_obj("Lane", "box", (0, -0.03, 0), (1.8, 0.04, lane_length), (0.85, 0.7, 0.45)),
        shape_obj("GutterLeft", "box", (-1.05, -0.04, 0), (0.3, 0.03, lane_length), (0.35, 0.35, 0.38)),
        shape_obj("GutterRight", "box", (1.05, -0.04, 0), (0.3, 0.03, lane_length), (0.35, 0.35, 0.38)),
        shape_obj("Ball", "sphere", (0, 0.11, -lane_length / 2 + 1), (0.22, 0.22, 0.22), (0.15, 0.2, 0.6)),
        obj("ThrowPlace", position=(0, 0, -lane_length / 2 - 1.5)),
        shape_obj("BackWall", "box", (0, 0.6, lane_length / 2 + 1), (3, 1.2, 0.3), (0.4, 0.3, 0.25)),
        obj("Pins", children=pins),
    ])


def make_gulot(clearance):
    marbles = []
    colours = [(0.9, 0.2, 0.2), (0.2, 0.6, 0.9), (0.2, 0.8, 0.3), (0.95, 0.8, 0.2), (0.7, 0.3, 0.8)]
    for k, colour in enumerate(colours):
        turn = math.radians(72 * k + 15)
        marbles.append(shape_obj(f"Marble_{k}", "sphere", (1.6 * math.sin(turn), 0.08, 1.6 * math.cos(turn)),
                                 (0.16, 0.16, 0.16), colour))
    clearance.add_round("the marbles ring", GULOT_PLACE, 3.5)
    return obj(position=GULOT_PLACE, children=[
        shape_obj("Ring", "torus", (0, 0, 0), (6, 0.1, 6), (0.9, 0.9, 0.85)),
        shape_obj("Hole", "cylinder", (0, -0.04, 0), (0.5, 0.02, 0.5), (0.1, 0.1, 0.1)),
        obj("ThrowPlace", position=(0, 0, -5)),
        obj("Marbles", children=marbles),
    ])


def hidden_solids(kind, spots, colour, label, clearance):
    children = []
    for k, spot in enumerate(spots):
        clearance.add_round(f"hidden {label} {k}", spot, 1.0)
        children.append(shape_obj(f"{label.capitalize()}_{k}", kind, add(spot, (0, 0.6, 0)), (1.2, 1.2, 1.2), colour))
    return children


def make_run(clearance):
    cones = []
    gates = 6
    for k in range(gates):
        z = (k + 0.5) * RUN_LENGTH_M / gates
        for side, x in (("L", -6.0), ("R", 6.0)):
            cones.append(shape_obj(f"Cone{side}_{k}", "cone", (x, 0.35, z), (0.4, 0.7, 0.4), (1, 0.45, 0.1)))
            clearance.add_round(f"race cone {side}{k}", add(RUN_START, (x, 0, z)), 0.3)
    return obj(position=RUN_START, children=[
        shape_obj("StartLine", "box", (0, -0.04, 0), (10, 0.02, 0.6), (0.95, 0.95, 0.95)),
        shape_obj("FinishLine", "box", (0, -0.04, RUN_LENGTH_M), (10, 0.02, 0.6), (0.1, 0.1, 0.1)),
        obj("FinishBanner", position=(0, 3.2, RUN_LENGTH_M), components=[text("Finish", 0.8, (1, 0.9, 0.2))]),
        obj("Cones", children=cones),
    ])


def make_boat(clearance):
    hull = (0.55, 0.35, 0.2)
    clearance.add("the boat", BOAT_PLACE, 3, 6)
    return obj(position=BOAT_PLACE, children=[
        obj("TitleMissionBoatText", tag="TitleMissionBoatText", position=(0, 6, 0),
            components=[text("Help the boat\nreach the water", 0.9)]),
        obj("Boat", position=(0, 0.5, 0), children=[
            shape_obj("Hull", "box", (0, 0, 0), (2, 0.8, 5), hull),
            shape_obj("Mast", "cylinder", (0, 1.8, 0.3), (0.12, 2.8, 0.12), (0.9, 0.9, 0.85)),
            shape_obj("Sail", "prism", (0, 1.9, -0.4), (0.05, 2.4, 1.6), (0.97, 0.97, 0.97)),
        ]),
        shape_obj("Slipway", "box", (0, -0.03, 4.5), (3, 0.04, 4), (0.6, 0.55, 0.45)),
        obj("ButtonUp", position=(-3, 0, -1), components=[mesh("cylinder", (0.8, 0.2, 0.8), (0.2, 0.8, 0.3))]),
    ])


def make_building_cubes(clearance):
    clearance.add("the building plate", BUILDING_CUBES_PLACE, 8, 8)
    return obj(position=BUILDING_CUBES_PLACE, children=[
        obj("TitleMissionBuildCubesText", tag="TitleMissionBuildCubesText", position=(0, 5, 0),
            components=[text("Build something with cubes", 0.8)]),
        shape_obj("BasePlate", "box", (0, 0.05, 0), (8, 0.1, 8), (0.55, 0.75, 0.95)),
        shape_obj("FirstCube", "box", (0, 0.6, 0), (1, 1, 1), SHAPE_COLOURS[6]),
    ])


def make_action_missions(clearance):
    makers = {
        "MissionBowling": lambda: make_bowling(clearance),
        "MissionGulot": lambda: make_gulot(clearance),
        "MissionFindPyramids": lambda: obj(children=hidden_solids("pyramid", PYRAMID_SPOTS, SHAPE_COLOURS[4],
                                                                  "pyramid", clearance)),
        "MissionFindPrisms": lambda: obj(children=hidden_solids("prism", PRISM_SPOTS, SHAPE_COLOURS[5],
                                                                "prism", clearance)),
        "MissionRun": lambda: make_run(clearance),
        "MissionBoat": lambda: make_boat(clearance),
        "MissionBuildingCubes": lambda: make_building_cubes(clearance),
    }
    templates = {}
    for name, tag in ACTION_MISSIONS:
        root = makers[name]()
        templates[name] = {"tag": tag, **root}
    return templates


# ---------------------------------------------------------------------------------------------
# Ambient effects, high above the city.

RAINBOW = [(0.9, 0.15, 0.15), (0.95, 0.55, 0.1), (0.95, 0.9, 0.2), (0.25, 0.75, 0.3),
           (0.2, 0.5, 0.9), (0.3, 0.25, 0.7), (0.55, 0.25, 0.75)]


def spread(rng, low, high):
    return low + (high - low) * rng.random()


def make_balloons(rng):
    children = []
    for k in range(12):
        turn = k * 137.5
        r = 6 + 3 * math.sqrt(k)
        at = (r * math.sin(math.radians(turn)), spread(rng, 20, 32), r * math.cos(math.radians(turn)))
        children.append(obj(f"Balloon_{k}", position=at, children=[
            obj("Skin", components=[mesh("sphere", (1.2, 1.5, 1.2), RAINBOW[k % len(RAINBOW)])]),
            shape_obj("String", "cylinder", (0, -1.6, 0), (0.02, 1.8, 0.02), (0.9, 0.9, 0.9)),
        ]))
    return obj(position=CITY_CENTRE, children=children)


def make_birds(rng):
    children = []
    for k in range(9):
        wing = (k + 1) // 2
        side = -1 if k % 2 else 1
        at = (side * wing * 1.6, 40 + spread(rng, -0.3, 0.3), -wing * 1.4)
        children.append(shape_obj(f"Bird_{k}", "prism", at, (0.9, 0.1, 0.45), (0.15, 0.15, 0.2)))
    return obj(position=add(CITY_CENTRE, (-20, 0, 10)), children=children)


def make_rainbow():
    children = []
    for k, colour in enumerate(RAINBOW):
        d = 120 - 4 * k
        children.append(shape_obj(f"Band_{k}", "torus", (0, 0, 0), (d, 2, d), colour, rotation=(90, 0, 0)))
    return obj(position=(10, 0, 125), children=children)


def make_clouds(rng):
    children = []
    for k in range(6):
        turn = math.radians(60 * k + spread(rng, 0, 30))
        centre = (55 * math.sin(turn), spread(rng, 36, 46), 55 * math.cos(turn))
        puffs = [obj(f"Puff_{j}", position=(j * 2.6 - 3.9, spread(rng, -0.4, 0.6), spread(rng, -1, 1)),
                     components=[mesh("sphere", (4, 3, 4), (0.98, 0.98, 1.0), alpha=0.9)]) for j in range(4)]
        children.append(obj(f"Cloud_{k}", position=centre, children=puffs))
    return obj(position=CITY_CENTRE, children=children)


def make_confetti(rng):
    children = []
    for k in range(60):
        at = (spread(rng, -25, 25), spread(rng, 10, 30), spread(rng, -25, 25))
        spin = (spread(rng, 0, 360), spread(rng, 0, 360), spread(rng, 0, 360))
        children.append(shape_obj(f"Piece_{k}", "box", at, (0.3, 0.02, 0.2), RAINBOW[k % len(RAINBOW)],
                                  rotation=spin))
    return obj(position=CITY_CENTRE, children=children)


def make_fireworks(rng):
    children = []
    for b in range(3):
        centre = (spread(rng, -40, 40), spread(rng, 35, 50), spread(rng, -30, 50))
        colour = RAINBOW[(2 * b) % len(RAINBOW)]
        sparks = []
        count = 16
        for k in range(count):
            # points spread evenly over a sphere
            y = 1 - 2 * (k + 0.5) / count
            r = math.sqrt(1 - y * y)
            turn = k * 137.5
            at = (4 * r * math.cos(math.radians(turn)), 4 * y, 4 * r * math.sin(math.radians(turn)))
            sparks.append(shape_obj(f"Spark_{k}", "sphere", at, (0.35, 0.35, 0.35), colour))
        children.append(obj(f"Burst_{b}", position=centre, children=sparks))
    return obj(position=CITY_CENTRE, children=children)


def make_enviromentals():
    rng = random.Random(20240611)   # fixed: the same scene on every run
    effects = [make_balloons(rng), make_birds(rng), make_rainbow(), make_clouds(rng), make_confetti(rng),
               make_fireworks(rng)]
    return {f"Enviromental_{i}": e for i, e in enumerate(effects)}


# ---------------------------------------------------------------------------------------------
# Helpers the missions spawn: arrows, the cone statue, fly-over cameras, building cubes, rotors.


def arrow(name, position, turn_y, pitch=0):
    """A cone tip on a shaft, pointing along +Z after turning `turn_y` (and tilting `pitch`)."""
    red = (0.95, 0.2, 0.15)
    return obj(name, position=position, rotation=(pitch, turn_y, 0), children=[
        shape_obj("Tip", "cone", (0, 0, 0.6), (0.7, 0.8, 0.7), red, rotation=(90, 0, 0)),
        shape_obj("Shaft", "cylinder", (0, 0, -0.2), (0.25, 1.0, 0.25), red, rotation=(90, 0, 0)),
    ])


def make_help_arrows():
    gulot = obj(position=GULOT_PLACE, children=[
        arrow(f"Arrow_{k}", (4 * math.sin(math.radians(90 * k)), 2.5, 4 * math.cos(math.radians(90 * k))),
              90 * k + 180, 30) for k in range(4)])
    boat = obj(position=BOAT_PLACE, children=[
        arrow(f"Arrow_{k}", (2.5, 1.5, -1 + 2.5 * k), 0) for k in range(3)])
    return {"HelpArrowsGulot": gulot, "HelpArrowsBoat": boat}


def make_statue(clearance):
    cones = []
    y = 1.0
    for k in range(5):
        d = 2.4 - 0.4 * k
        h = 1.6 - 0.2 * k
        cones.append(shape_obj(f"Cone_{k}", "cone", (0, y + h / 2, 0), (d, h, d), RAINBOW[k]))
        y += h * 0.7
    clearance.add_round("the cone statue", STATUE_PLACE, 1.6)
    return obj(position=STATUE_PLACE, children=[
        shape_obj("Pedestal", "cylinder", (0, 0.5, 0), (3, 1, 3), (0.75, 0.75, 0.72)),
    ] + cones)


def make_zoom_cameras():
    return {
        "CameraZoomMission": obj(position=add(SHAPES_PLACE, (0, 6, -14)), rotation=(20, 0, 0),
                                 components=[camera(50, 1)]),
        "CameraZoomBowling": obj(position=add(BOWLING_PLACE, (0, 5, -20)), rotation=(12, 0, 0),
                                 components=[camera(50, 1)]),
    }


def make_building_cube_kinds():
    colours = [(0.9, 0.25, 0.25), (0.95, 0.55, 0.15), (0.95, 0.85, 0.2), (0.3, 0.75, 0.35),
               (0.2, 0.75, 0.8), (0.25, 0.45, 0.9), (0.6, 0.3, 0.8), (0.95, 0.95, 0.95)]
    # Cells are 2 units apart and levels 2 units high: a cube just under 2 leaves a visible seam.
    return {f"BuildingCube_{k}": obj(tag="BuildingCube", components=[mesh("box", (1.9, 1.9, 1.9), c)])
            for k, c in enumerate(colours)}


def make_rotors():
    templates = {}
    for k, spot in enumerate(PYRAMID_SPOTS):
        templates[f"PyramidRotor_{k}"] = obj(position=add(spot, (0, 3, 0)),
                                             components=[mesh("pyramid", (1, 1, 1), SHAPE_COLOURS[4])])
    for k, spot in enumerate(PRISM_SPOTS):
        templates[f"PrismRotor_{k}"] = obj(position=add(spot, (0, 3, 0)),
                                           components=[mesh("prism", (1, 1, 1), SHAPE_COLOURS[5])])
    return templates


# The touch controls' icons (drawn by tools/make_icons.py), by texture name.
TOUCH_ICONS = {
    "icon/touch_take": "touch_take", "icon/touch_erase": "touch_erase", "icon/touch_camera": "touch_camera",
    "icon/touch_pause": "touch_pause", "icon/touch_stick_base": "touch_stick_base",
    "icon/touch_stick_knob": "touch_stick_knob",
}


def make_touch_controls():
    # Zones in order: take, erase, camera, two inert zones, pause. The layout is the component's own.
    return obj(components=[{
        "type": "TouchControls",
        "zone_icons": ["icon/touch_take", "icon/touch_erase", "icon/touch_camera", None, None, "icon/touch_pause"],
        "stick_base": "icon/touch_stick_base", "stick_knob": "icon/touch_stick_knob",
    }])


def make_templates(clearance):
    templates = {"Player": make_player(), "Intro": make_intro(), "FootBallPlay": make_football(clearance),
                 "TouchControls": make_touch_controls()}
    templates.update(make_shape_missions(clearance))
    templates.update(make_action_missions(clearance))
    templates.update(make_descriptions())
    templates.update(make_completed())
    templates.update(make_enviromentals())
    templates.update(make_help_arrows())
    templates["ConusesStatue"] = make_statue(clearance)
    templates.update(make_zoom_cameras())
    templates.update(make_building_cube_kinds())
    templates.update(make_rotors())
    return templates


# ---------------------------------------------------------------------------------------------
# The world.

# Streets: name, centre (x, z), length along x, length along z.
STREETS = [
    ("Street_West", (-72, 15), STREET_WIDTH_M, 180),      # stops short of the lake
    ("Street_Centre", (-1, 15), STREET_WIDTH_M, 180),
    ("Street_East", (90, 20), STREET_WIDTH_M, 196),
    ("Street_South", (10, -70), 190, STREET_WIDTH_M),
    ("Street_Middle", (10, 3), 190, STREET_WIDTH_M),
    ("Street_North", (10, 63), 190, STREET_WIDTH_M),
    ("Street_Harbour", (10, 100), 190, STREET_WIDTH_M),
]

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

# The places where a movie may be watched, beside the streets.
MOVIES_PLACES = [(-64.0, 0.0, 30.0), (50.0, 0.0, 9.0), (83.0, 0.0, 80.0)]

# Colours of the ground.
GRASS = (0.45, 0.78, 0.34)
PARK_GRASS = (0.52, 0.84, 0.38)
ASPHALT = (0.4, 0.42, 0.48)
PAVEMENT = (0.9, 0.86, 0.78)
PAVEMENT_WIDTH_M = 1.6
WATER = (0.25, 0.62, 0.95)

# The little park, between the north and harbour streets: centre (x, z) and size (x, z).
PARK_CENTRE = (40.0, 81.5)
PARK_SIZE = (19.0, 21.0)


def spawn_points_off_streets():
    """The spawn points that stand on no street (the avatar would start on the grass)."""
    def on(point, street):
        _, (x, z), sx, sz = street
        return abs(point[0] - x) <= sx / 2 and abs(point[2] - z) <= sz / 2
    return [p for p in SPAWN_POINTS if not any(on(p, street) for street in STREETS)]


def make_ground():
    return [
        obj("Ground", position=(10, GROUND_TOP_Y - 0.5, 20),
            components=[mesh("box", (220, 1, 220), GRASS, shadows=False),
                        box_collider((220, 1, 220))]),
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
            for name, (x, z), sx, sz in STREETS]


def make_pavements():
    """Pale pavements along both sides of every street, just under the street's surface, so the
    streets draw over them where they cross."""
    top = (GROUND_TOP_Y + STREET_TOP_Y) / 2
    thickness = 0.004
    strips = []
    for name, (x, z), sx, sz in STREETS:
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


def nearest_street_side(centre, size_x, size_z):
    """The wall of a building that faces its nearest street: (axis 'x' or 'z', sign)."""
    x, z = centre
    best = None
    for _, (cx, cz), sx, sz in STREETS:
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


# ---------------------------------------------------------------------------------------------
# Trees, lamps, benches and flowers: where they may stand.


class FreeGround:
    """Rectangles kept free of street furniture: the streets, the buildings, the missions' places."""

    def __init__(self):
        self.zones = []   # (x0, x1, z0, z1)

    def keep(self, centre, size_x, size_z, margin=0.0):
        x, z = centre[0], centre[-1]
        self.zones.append((x - size_x / 2 - margin, x + size_x / 2 + margin,
                           z - size_z / 2 - margin, z + size_z / 2 + margin))

    def free(self, x, z, radius):
        if not (-98 < x < 118 and -88 < z < 128):
            return False
        for x0, x1, z0, z1 in self.zones:
            if x0 - radius < x < x1 + radius and z0 - radius < z < z1 + radius:
                return False
        return all(math.hypot(x - px, z - pz) >= SPAWN_CLEARANCE_M + radius + 1 for px, _, pz in SPAWN_POINTS)


def city_free_ground():
    ground = FreeGround()
    for _, (x, z), sx, sz in STREETS:
        ground.keep((x, z), sx, sz, PAVEMENT_WIDTH_M + 0.3)
    for (x, z), (sx, _, sz), *_ in BUILDINGS:
        ground.keep((x, z), sx, sz, 2.0)
    ground.keep(SHAPES_PLACE, 30, 24, 1.0)
    ground.keep(BOWLING_PLACE, 6, 32)
    ground.keep(add(GULOT_PLACE, (0, 0, -2)), 10, 14)
    ground.keep(add(FOOTBALL_PLACE, (-6, 0, 0)), 22, 16)
    ground.keep(add(BOAT_PLACE, (0, 0, 4)), 12, 18)
    ground.keep(add(RUN_START, (0, 0, RUN_LENGTH_M / 2)), 15, RUN_LENGTH_M + 6)
    ground.keep(BUILDING_CUBES_PLACE, 16, 16)
    ground.keep(STATUE_PLACE, 6, 6)
    ground.keep((-50, 117), 60, 14, 2.0)   # the lake
    for spot in MOVIES_PLACES + PYRAMID_SPOTS + PRISM_SPOTS:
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


def street_tree_spots(ground):
    """Every so often along both sides of each street, on the grass just past the pavement."""
    spots = []
    offset = STREET_WIDTH_M / 2 + PAVEMENT_WIDTH_M + 1.9
    step = 20.0
    for _, (x, z), sx, sz in STREETS:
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


def make_light_and_sky():
    """The sun, warm and a little brighter than the default, and a clear blue sky with soft haze."""
    sun = {"type": "Light", "color": [1.0, 0.95, 0.84], "intensity": 0.55, "shadows": True, "shadowStrength": 0.6}
    sky = {"type": "Environment", "skyColor": [0.28, 0.58, 0.96], "horizonColor": [0.78, 0.9, 1.0],
           "ambientSky": [0.64, 0.68, 0.76], "ambientGround": [0.56, 0.52, 0.44],
           "fogColor": [0.8, 0.9, 1.0], "fogDensity": 0.0032}
    return sun, obj("Sky", components=[sky])


def make_places(clearance):
    places = [
        obj("missionPlaceShapes3D", position=SHAPES_PLACE),
        obj("missionPlaceBowling", position=BOWLING_PLACE),
        obj("missionPlaceGulot", position=GULOT_PLACE),
        # Where the player stands to throw: the same spots as the games' own "ThrowPlace" children.
        obj("BowlingThrowPlace", position=add(BOWLING_PLACE, (0, 0, -24.0 / 2 - 1.5))),
        obj("GulotThrowPlace", position=add(GULOT_PLACE, (0, 0, -5))),
    ]
    for k, at in enumerate(MOVIES_PLACES):
        name = f"MoviesPlace_{k}"
        clearance.add_round(name, at, 1.0)
        places.append(obj(name, tag="moviesPlace", position=at, children=[
            shape_obj("Post", "cylinder", (0, 1.25, 0), (0.15, 2.5, 0.15), (0.25, 0.35, 0.55)),
            shape_obj("Screen", "box", (0, 3.2, 0), (3, 1.8, 0.15), (0.1, 0.1, 0.15)),
            shape_obj("Frame", "box", (0, 3.2, 0.02), (3.3, 2.1, 0.1), (0.98, 0.7, 0.2)),
        ]))
    return places


def make_world(clearance):
    sun_light, sky = make_light_and_sky()
    world = [
        obj("GameController", tag="GameController", components=[
            {"type": "GameController", "player_orig": "#Player", "intro": "#Intro", "FootBallPlay": "#FootBallPlay",
             **GAME_CONTROLLER_TEXTURES},
            audio("sound/unlock", spatial=False),
        ]),
        obj("Sun", position=(0, 80, 0), rotation=(50, 330, 0), components=[sun_light]),
    ]
    world += make_places(clearance)
    world += make_ground()
    world += make_streets()
    world += make_buildings(clearance)
    ground = city_free_ground()
    world.append(sky)
    world.append(make_pavements())
    world.append(make_park(clearance, ground))
    ground.keep(PARK_CENTRE, *PARK_SIZE)
    world += make_benches_and_flowers(clearance, ground)
    world.append(make_trees(clearance, ground))
    world.append(make_lamps(clearance, ground))
    return world


# ---------------------------------------------------------------------------------------------


def make_scene():
    clearance = Clearance()
    scene = {"assets": make_assets(), "templates": make_templates(clearance), "world": make_world(clearance)}
    return scene, clearance


def main(argv):
    out = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "assets/scenes/city.json"
    scene, clearance = make_scene()
    blocked = clearance.blocked_spawn_points()
    if blocked:
        for point, label, distance in blocked:
            print(f"make_city: spawn point {point} is {distance:.2f} m from {label}; "
                  f"expected at least {SPAWN_CLEARANCE_M} m", file=sys.stderr)
        return 1
    off_streets = spawn_points_off_streets()
    for point in off_streets:
        print(f"make_city: spawn point {point} stands on no street; expected one of {[s[0] for s in STREETS]}",
              file=sys.stderr)
    if off_streets:
        return 1
    out.parent.mkdir(parents=True, exist_ok=True)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print(f"make_city: wrote {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
