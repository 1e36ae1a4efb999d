"""The game shell: the GameController object of the world (its textures, spawn points, menu
texts, the privacy page, the parental gate and the grown-ups' corner) and the intro it shows."""

from .assets import GAME_CONTROLLER_TEXTURES
from .catalogue import AVATARS, SHAPE_COLOURS, SHAPES
from .common import audio, camera, obj, shape_obj
from .places import SPAWN_POINTS
from .texts import shape_text_id, to_visual

# The privacy policy: one short page per language, shipped under assets/privacy/ and opened from
# there (an address without a scheme is a file of the game's assets folder).
PRIVACY_PAGES = {"en": "privacy/privacy_en.html", "he": "privacy/privacy_he.html"}

# The menu's pictures, rendered at build time by tools/menu_pictures from the finished solids, the
# player template and the touch controls' icons, into assets/textures/menu/. The skins
# (avatarTexture) and the unused level-chooser button are not among them.
MENU_PICTURE_FIELDS = ["levelButton", "levelDisabledButton", "levelImage", "levelImageP", "avatarButton",
                       "avatarDisabledButton", "languageChooserButton", "helpControlsMapButtonIcon",
                       "helpControlsMapButton", "helpControlsMapButton_iw"]
MENU_PICTURE_FOLDER = "textures/menu"

# The parental gate's sums: two numbers from two to nine written out in words, whose sum has two
# digits, so no single tap answers one.
GATE_NUMBERS = range(2, 10)
GATE_SUMS = [(a, b) for a in GATE_NUMBERS for b in GATE_NUMBERS if a + b >= 10]

# What the controls help map says, in the order of GameController.helpMapText.
HELP_MAP_TEXT_IDS = ["help.walk", "help.run", "help.take", "help.erase", "help.camera", "help.pause", "help.quit",
                     "help.title", "help.touch", "help.keyboard", "help.gamepad"]


def menu_texture_files():
    """The menu's pictures by texture name, each with its file under the assets folder:
    {"gui/level_button_0": "textures/menu/level_button_0.png", ...}."""
    files = {}
    for field in MENU_PICTURE_FIELDS:
        value = GAME_CONTROLLER_TEXTURES[field]
        for name in value if isinstance(value, list) else [value]:
            files[name] = f"{MENU_PICTURE_FOLDER}/{name.rsplit('/', 1)[-1]}.png"
    return files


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


def both(texts, text_id):
    """A two-entry table indexed by the locale: English, then Hebrew in visual order."""
    return [texts.en(text_id), texts.he(text_id)]


def lists(texts, field, ids):
    """An English list and its Hebrew twin ("<field>_iw")."""
    return {field: [texts.en(i) for i in ids], field + "_iw": [texts.he(i) for i in ids]}


def gate_settings(texts):
    """The gate's questions, each a sum written out in words, in both languages, and their sums.
    The Hebrew question is put together in reading order and then turned into visual order."""
    question_en = texts.en("menu.gate_question")
    question_he = to_visual(texts.he("menu.gate_question"))   # back to reading order
    english, hebrew, answers = [], [], []
    for a, b in GATE_SUMS:
        words_en = [texts.en(f"menu.number.{n}") for n in (a, b)]
        words_he = [to_visual(texts.he(f"menu.number.{n}")) for n in (a, b)]
        english.append(question_en.replace("{a}", words_en[0]).replace("{b}", words_en[1]))
        hebrew.append(to_visual(question_he.replace("{a}", words_he[0]).replace("{b}", words_he[1])))
        answers.append(a + b)
    return {
        "gateTitle": both(texts, "menu.gate_title"),
        "gatePrivacyTitle": both(texts, "menu.privacy_policy"),
        "gateCornerTitle": both(texts, "menu.grown_ups"),
        "gateQuestion": english, "gateQuestion_iw": hebrew, "gateAnswer": answers,
        "closeText": both(texts, "menu.close"),
    }


def corner_settings(texts):
    """The grown-ups' corner: its button on the help map, its rows and the reset's confirmation."""
    return {
        "cornerButtonText": both(texts, "menu.grown_ups"),
        **lists(texts, "cornerStatText", ["menu.stat.shapes_completed", "menu.stat.solids_built",
                                          "menu.stat.shapes_found", "menu.stat.avatars_unlocked"]),
        **lists(texts, "cornerSettingText", ["menu.setting.captions", "menu.setting.voice_volume",
                                             "menu.setting.reset_progress"]),
        **lists(texts, "onOffText", ["menu.on", "menu.off"]),
        "resetQuestionText": both(texts, "menu.reset_question"),
        **lists(texts, "resetYesNoText", ["menu.reset_yes", "menu.reset_no"]),
        **lists(texts, "helpMapText", HELP_MAP_TEXT_IDS),
    }


def privacy_settings(texts):
    # The button reads the same in both locales; the gate names the page in the player's language.
    return {"privacyPolicyAddress": PRIVACY_PAGES["en"], "privacyPolicyAddress_iw": PRIVACY_PAGES["he"],
            "privacyPolicyText": texts.en("menu.privacy_policy")}


def make_game_controller(texts):
    return obj("GameController", tag="GameController", components=[
        {"type": "GameController", "player_orig": "#Player", "intro": "#Intro", "FootBallPlay": "#FootBallPlay",
         **GAME_CONTROLLER_TEXTURES, **spawn_point_settings(), **menu_text_settings(texts),
         **privacy_settings(texts), **gate_settings(texts), **corner_settings(texts)},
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
