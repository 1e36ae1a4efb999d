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


def hud_text_settings(texts):
    """The PlayerController settings of the HUD's texts, Hebrew in visual order."""
    settings = {field: [texts.en(text_id), texts.he(text_id)] for field, text_id in LOCALE_TABLES.items()}
    settings["missionActionMessage"] = [texts.en(text_id) for text_id in ACTION_MESSAGE_IDS]
    settings["missionActionMessage_iw"] = [texts.he(text_id) for text_id in ACTION_MESSAGE_IDS]
    return settings
