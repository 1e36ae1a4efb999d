"""The game shell: the GameController object of the world (its textures, spawn points and menu
texts) and the intro it shows."""

from .assets import GAME_CONTROLLER_TEXTURES
from .catalogue import AVATARS, SHAPE_COLOURS, SHAPES
from .common import audio, camera, obj, shape_obj
from .places import SPAWN_POINTS
from .texts import shape_text_id


def spawn_point_settings():
    """The spawn points as the shell keeps them: one list of floats per axis."""
    return {f"player_initial_{axis}": [float(point[k]) for point in SPAWN_POINTS] for k, axis in enumerate("xyz")}


def menu_text_settings(texts):
    """The menu's texts: the level chooser's mission names (portrait and landscape), the avatar
    names, each as an English list and its Hebrew twin, and the language chooser's rows."""
    settings = {}
    for field, group in (("mission_name", "mission_name"), ("mission_name_landscape", "mission_name_landscape")):
        ids = [shape_text_id(group, shape) for shape in SHAPES]
        settings[field] = [texts.en(i) for i in ids]
        settings[field + "_iw"] = [texts.he(i) for i in ids]
    ids = [f"avatar_name.{avatar}" for avatar in AVATARS]
    settings["avatar_name"] = [texts.en(i) for i in ids]
    settings["avatar_name_iw"] = [texts.he(i) for i in ids]
    # One row per locale, each language named in its own words: "English", then the Hebrew name.
    settings["languageText"] = [texts.en("language_name"), texts.he("language_name")]
    return settings


def make_game_controller(texts):
    return obj("GameController", tag="GameController", components=[
        {"type": "GameController", "player_orig": "#Player", "intro": "#Intro", "FootBallPlay": "#FootBallPlay",
         **GAME_CONTROLLER_TEXTURES, **spawn_point_settings(), **menu_text_settings(texts)},
        audio("sound/unlock", spatial=False),
    ])


def make_intro(texts):
    title_at = (10.0, 20.0, -95.0)
    decorations = [
        shape_obj("IntroSphere", "sphere", (-9, 0, 0), (2.5, 2.5, 2.5), SHAPE_COLOURS[0]),
        shape_obj("IntroCone", "cone", (-5.5, -0.5, 0), (2.2, 3, 2.2), SHAPE_COLOURS[2]),
        shape_obj("IntroCube", "box", (5.5, -0.5, 0), (2, 2, 2), SHAPE_COLOURS[6], rotation=(0, 30, 0)),
        shape_obj("IntroTorus", "torus", (9, 0, 0), (2.8, 0.8, 2.8), SHAPE_COLOURS[3], rotation=(70, 0, 0)),
    ]
    # The game's name on the screen in both languages at once.
    titles = [
        {"type": "GuiLabel", "text": texts.en("intro_title"), "rect": [0.1, 0.06, 0.9, 0.2], "font_size": 44,
         "color": [1, 0.95, 0.6]},
        {"type": "GuiLabel", "text": texts.he("intro_title"), "rect": [0.1, 0.2, 0.9, 0.3], "font_size": 36,
         "color": [1, 1, 1]},
    ]
    return obj(position=title_at, components=titles,
               children=[obj("IntroCamera", position=(0, 1, -22), rotation=(2, 0, 0), components=[camera(55, 2)])]
               + decorations)
