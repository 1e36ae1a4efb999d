"""The player template (its PlayerController settings, the avatar's pieces, the front and back
cameras) and the touch controls it spawns."""

from .assets import AVATAR_SKINS, LANGUAGES, PLAYER_CONTROLLER_TEXTURES, VOICE_FIELDS, voice_clip_name
from .catalogue import ACTION_MISSIONS, BUILD_CUBE_KINDS, ENVIROMENTAL_COUNT, FIND_COUNT, SHAPES
from .characters import HEAD_CENTER, bone_anchor, humanoid_animator, skinned_piece
from .common import audio, camera, obj
from .hud import hud_text_settings
from .shapes import board_text
from .texts import shape_text_id

# The avatar's pieces, by child index: GameController dresses child 0 (the body) and the extra
# pieces (which start hidden) with the chosen avatar's skin, and shows only that avatar's extra
# piece. Every piece is the rig's own (characters.py), bent by the avatar's bones; the others are
# empty objects kept on bones. Name, then the rig's parts it shows, or the bone it follows.
AVATAR_PIECES = [
    ("Body", ["body"]),
    ("BikerHelmet", ["helmet"]),                 # 7 Biker
    ("GrandpaHat", ["flat_cap", "walking_stick"]),  # 8 Grandpa: a cap and a stick
    ("Head", "head"),
    ("HandLeft", "hand_l"),
    ("HandRight", "hand_r"),
    ("FootballerShirt", ["jersey"]),             # 1 Footballer
    ("FootLeft", "foot_l"),
    ("FootRight", "foot_r"),
    ("HippieHair", ["long_hair", "headband"]),   # 6 Hippie
    ("LuchadorMask", ["mask", "cape"]),          # 9 Luchador
    # 4 Nerd and 5 Mountie share this piece: each skin shows its own half (the Nerd's the glasses,
    # the Mountie's the hat) and leaves the other transparent, which cuts it away.
    ("GlassesAndHat", ["glasses", "campaign_hat"]),
    ("Chest", "chest"),
    ("Hips", "hips"),
    ("ShopkeeperApron", ["apron"]),              # 2 Shopkeeper
    ("TouristCamera", ["camera", "brimmed_hat"]),  # 3 Tourist: a camera and a sun hat
]


def avatar_pieces():
    """The avatar's children 0 to 15, as AVATAR_PIECES says."""
    children = []
    for index, (name, what) in enumerate(AVATAR_PIECES):
        if isinstance(what, str):
            position = HEAD_CENTER if what == "head" else None
            children.append(bone_anchor(name, what, position))
        else:
            children.append(skinned_piece(name, what, AVATAR_SKINS[0], active=None if index == 0 else False))
    return children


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
        "Detail3DShape_iw": [board_text(texts.he(shape_text_id("shape_description", shape)), True) for shape in SHAPES],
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
    controller.update(hud_text_settings(texts))

    components = [
        controller,
        {"type": "PlayerControllerStick", "ctrl_orig": "#TouchControls"},
        # A child-sized capsule: its feet at the object's origin.
        {"type": "CharacterController", "radius": 0.35, "height": 1.7, "center": [0, 0.85, 0], "stepOffset": 0.3},
        audio(None, spatial=False),                                          # 0: voice lines
        audio("sound/footsteps_walk", loop=True, play_on_awake=True, mute=True),  # 1: walking
        audio("sound/footsteps_run", loop=True, play_on_awake=True, mute=True),   # 2: running
        humanoid_animator(),
    ]
    children = avatar_pieces()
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
