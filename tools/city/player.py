"""The player template (its PlayerController settings, the avatar's pieces, the front and back
cameras) and the touch controls it spawns."""

from .assets import AVATAR_SKINS, LANGUAGES, PLAYER_CONTROLLER_TEXTURES, VOICE_FIELDS, voice_clip_name
from .catalogue import ACTION_MISSIONS, BUILD_CUBE_KINDS, ENVIROMENTAL_COUNT, FIND_COUNT, SHAPES
from .common import audio, camera, mesh, obj
from .texts import shape_text_id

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


def hebrew_text_settings(texts):
    """The Hebrew texts the player puts over the English 3D texts of the missions it spawns."""
    return {
        "NewMissionTitle_iw": [texts.he(shape_text_id("mission_title", shape)) for shape in SHAPES],
        "PushText_iw": texts.he("push_text"),
        "NewMissionBoatTitle_iw": texts.he("boat_title"),
        "NewMissionBuildCubesTitle_iw": texts.he("build_cubes_title"),
        "Detail3DShape_iw": [texts.he(shape_text_id("shape_description", shape)) for shape in SHAPES],
    }


def make_player(texts):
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
    controller["pushSphere"] = [None] * 6  # slots for the current shape's sides (a cube net has five)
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
    controller.update(hebrew_text_settings(texts))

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


def make_touch_controls():
    # Zones in order: take, erase, camera, two inert zones, pause. The layout is the component's own.
    return obj(components=[{
        "type": "TouchControls",
        "zone_icons": ["icon/touch_take", "icon/touch_erase", "icon/touch_camera", None, None, "icon/touch_pause"],
        "stick_base": "icon/touch_stick_base", "stick_knob": "icon/touch_stick_knob",
    }])
