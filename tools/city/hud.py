"""The texts of the player's mission HUD (the pause, the bowling score, the new-mission messages,
the countdown and the video offers), as the PlayerController settings that hold them.

A two-entry table is indexed by the locale (English, then Hebrew); the action-mission messages are
an English list and a Hebrew list ("_iw"), indexed by the action mission."""

# The HUD's two-entry tables: setting -> screen-text id.
LOCALE_TABLES = {
    "NextMissionCountdownText": "hud.next_mission_countdown",
    "NewMissionText": "hud.new_mission",
    "BowlingScoreText": "hud.bowling_score",
    "PausedText": "hud.paused",
    "showMovieMessage": "hud.show_movie",
    "noThanksShowMovieMessage": "hud.no_thanks_show_movie",
}

# The action missions' messages, by action mission (the order of catalogue.ACTION_MISSIONS).
ACTION_MESSAGE_IDS = [f"hud.action_message.{name}" for name in
                      ("bowling", "marbles", "find_pyramids", "find_prisms", "race", "boat", "building_cubes")]


# The collection bars' names and detail texts of the hidden shapes, by kind (0 triangular ..
# 3 hexagonal): setting -> screen-text id group; the Hebrew list is the setting with "_iw".
FIND_TEXT_GROUPS = {
    "pyramid_name": "find.pyramid_name",
    "prism_name": "find.prism_name",
    "pyramid_detail": "find.pyramid_detail",
    "prism_detail": "find.prism_detail",
}
FIND_SHAPE_COUNT = 4

# The pictures of the bars and the palette, drawn by tools/menu_pictures with the menu's, by the
# last part of their texture names.
BAR_PICTURE_PREFIXES = ("icon/pyramid_", "icon/prism_", "icon/build_cube_", "icon/find_map_pin")
BAR_PICTURE_FOLDER = "textures/menu"


def bar_picture_file(texture_name):
    """The file of a bar's or the palette's picture, or None for another texture."""
    if texture_name.startswith(BAR_PICTURE_PREFIXES):
        return f"{BAR_PICTURE_FOLDER}/{texture_name.rsplit('/', 1)[-1]}.png"
    return None


def hud_text_settings(texts):
    """The PlayerController settings of the HUD's texts, Hebrew in visual order."""
    settings = {field: [texts.en(text_id), texts.he(text_id)] for field, text_id in LOCALE_TABLES.items()}
    settings["missionActionMessage"] = [texts.en(text_id) for text_id in ACTION_MESSAGE_IDS]
    settings["missionActionMessage_iw"] = [texts.he(text_id) for text_id in ACTION_MESSAGE_IDS]
    for field, group in FIND_TEXT_GROUPS.items():
        ids = [f"{group}.{i}" for i in range(FIND_SHAPE_COUNT)]
        settings[field] = [texts.en(text_id) for text_id in ids]
        settings[field + "_iw"] = [texts.he(text_id) for text_id in ids]
    return settings
