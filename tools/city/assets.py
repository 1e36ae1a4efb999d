"""The scene's assets: the voice lines and sounds (clips, with their lengths) and the textures the
game controller, the player and the touch controls name."""

import json

from .captions import caption, voice_lines
from .catalogue import ACTION_MISSIONS, AVATAR_COUNT, BUILD_CUBE_KINDS, FIND_COUNT, LEVEL_COUNT
from .common import REPO_ROOT, num, numbered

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

SOUNDS = [("sound/unlock", 1.6), ("sound/footsteps_walk", 2.0), ("sound/footsteps_run", 1.6),
          ("sound/side_hit", 0.5)]


def voice_clip_name(language, field, index=None):
    return f"voice/{language}/{field}" if index is None else f"voice/{language}/{field}_{index}"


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
    "mission_3d_shapes_build_map_portrait": "map/shapes_place_portrait",
    "mission_action_map": numbered("map/action_mission_", len(ACTION_MISSIONS)),
    "mission_action_map_portrait": [f"{name}_portrait" for name in numbered("map/action_mission_", len(ACTION_MISSIONS))],
    "mission_action_pyramid_map": numbered("map/pyramid_", FIND_COUNT),
    "mission_action_prism_map": numbered("map/prism_", FIND_COUNT),
    "mission_action_pyramid_map_portrait": [f"{name}_portrait" for name in numbered("map/pyramid_", FIND_COUNT)],
    "mission_action_prism_map_portrait": [f"{name}_portrait" for name in numbered("map/prism_", FIND_COUNT)],
    "find_map_pin": "icon/find_map_pin",
}

# The mission maps are pictures of the city seen from above, drawn by the game itself
# (tools/maps/make_maps.cpp, the CMake target st_maps) into these files.
def map_file(texture_name):
    return f"textures/maps/{texture_name.removeprefix('map/')}.jpg"


# The stand-in ad service's video for the game's placement: its length is the video's (the
# picture is the service's own; the clip has no sound).
AD_VIDEOS = [("ad/Android_Interstitial", 8.0)]

# The touch controls' icons (drawn by tools/make_icons.py), by texture name.
TOUCH_ICONS = {
    "icon/touch_take": "touch_take", "icon/touch_erase": "touch_erase", "icon/touch_camera": "touch_camera",
    "icon/touch_pause": "touch_pause", "icon/touch_stick_base": "touch_stick_base",
    "icon/touch_stick_knob": "touch_stick_knob",
}

# The real lengths of the voice lines and sounds, as tools/make_voices.sh rendered them (kept in
# the tree, so the scene needs no build to be made); the table above serves any line not there.
CLIP_LENGTHS_FILE = REPO_ROOT / "assets/voice/clip_lengths.json"


def rendered_lengths():
    try:
        return json.loads(CLIP_LENGTHS_FILE.read_text(encoding="utf-8"))
    except (OSError, ValueError):
        return {}


def make_assets():
    # The mini-games' own lines and sounds (imported here: the game modules build on these tables).
    from .missions.bowling import BOWLING_SOUNDS, BOWLING_VOICE_FIELDS
    from .missions.marbles import GULOT_SOUNDS, GULOT_VOICE_FIELDS
    from .missions.boat import BOAT_CLIPS
    from .missions.cubes import CUBES_CLIPS
    from .missions.race import RACE_CLIPS
    from .missions.find import FIND_SOUNDS
    from .shell import menu_texture_files
    from .hud import bar_picture_file
    clips = []
    rendered = rendered_lengths()
    lines = voice_lines()
    for field, seconds in VOICE_FIELDS + BOWLING_VOICE_FIELDS + GULOT_VOICE_FIELDS:
        for language, _ in LANGUAGES:
            factor = HEBREW_LENGTH_FACTOR if language == "he" else 1.0
            lengths = seconds if isinstance(seconds, list) else [seconds]
            for i, s in enumerate(lengths):
                index = i if isinstance(seconds, list) else None
                name = voice_clip_name(language, field, index)
                length = rendered.get(name, min(LONGEST_VOICE_S, round(s * factor, 1)))
                clip = {"name": name, "file": f"{name}.wav", "seconds": num(length)}
                words = caption(name, lines)
                if words:
                    clip["caption"] = words
                clips.append(clip)
    # The voice lines and sounds are rendered into the build's asset folder (tools/make_voices.sh).
    clips += [{"name": name, "file": f"{name}.wav", "seconds": num(rendered.get(name, s))} for name, s in SOUNDS + BOWLING_SOUNDS + GULOT_SOUNDS]
    clips += [{"name": name, "file": f"{name}.wav", "seconds": num(rendered.get(name, s))} for name, s in FIND_SOUNDS]
    # The boat, race and cube games' sounds and spoken tasks, named by clip.
    for name, s in (BOAT_CLIPS | RACE_CLIPS | CUBES_CLIPS).items():
        clip = {"name": name, "file": f"{name}.wav", "seconds": num(rendered.get(name, s))}
        words = caption(name, lines)
        if words:
            clip["caption"] = words
        clips.append(clip)
    from .city_life import city_life_clips  # the people's lines; city_life dresses them in the skins here
    clips += city_life_clips(rendered, lines)
    clips += [{"name": name, "seconds": num(s)} for name, s in AD_VIDEOS]

    textures = [{"name": name, "file": f"textures/icons/{file}.png"} for name, file in TOUCH_ICONS.items()]
    menu_files = menu_texture_files()
    for table in (GAME_CONTROLLER_TEXTURES, PLAYER_CONTROLLER_TEXTURES):
        for value in table.values():
            for name in value if isinstance(value, list) else [value]:
                if name in textures or any(isinstance(t, dict) and t["name"] == name for t in textures):
                    continue
                if name in menu_files:  # drawn by tools/menu_pictures
                    textures.append({"name": name, "file": menu_files[name]})
                elif bar_picture_file(name):  # drawn by tools/menu_pictures too
                    textures.append({"name": name, "file": bar_picture_file(name)})
                elif name.startswith("map/"):
                    textures.append({"name": name, "file": map_file(name)})
                elif name.startswith("skin/"):  # painted by tools/make_skins.py
                    textures.append({"name": name, "file": f"textures/skins/{name.removeprefix('skin/')}.png"})
                else:
                    textures.append(name)
    return {"clips": clips, "textures": textures}
