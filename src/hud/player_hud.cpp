// PlayerController's GUI pass: the mission HUD. In this order: the ad service's calls, then (with
// a main camera) the pause text alone while paused, else the bowling score, the new-mission
// message, the mission maps, the movie-place offer, the collection bars' place, the countdown
// and its video offer; last, the caption of the voice line playing on the player's source 0.
//
// Every rectangle is given as (left, top, right, bottom) fractions of the main camera's view,
// counted from the top left. Every voice line and routine started here is guarded by a flag
// this pass sets first, so a pass run twice in a frame starts each once.
#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "hud/countdown_text.hpp"
#include "hud/hud_fonts.hpp"
#include "hud/hud_look.hpp"
#include "platform/gui/gui_free_place.hpp"
#include "platform/gui/gui_label.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/preference_store.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"
#include "shell/saved_keys.hpp"

namespace st {
namespace {

constexpr float shape_place_reach = 20;  // units from "missionPlaceShapes3D": the player has arrived
constexpr float movie_place_reach = 10;  // units from a movie place: the offer shows
constexpr float offer_tip_repeat_s = 10;
constexpr float push_tip_after_s = 3;
constexpr float strike_unlock_after_s = 3;
constexpr int last_shape_with_push_tip = 3;  // the sphere, cylinder, cone and torus are pushed

// Base font sizes, before the text scale.
constexpr int pause_font = 50, score_caption_font = 35, score_font = 60, message_font = 25;
constexpr int countdown_caption_font = 7, countdown_font = 26, countdown_offer_font = 15;
constexpr float smallest_caption = 0.5f;  // of its full size, when it is made smaller to find room

// The bowling score from 10 pins down is a strike; the words are the same in both languages.
constexpr int strike_score = 10;
const std::string strike_text = "!!! Strike !!!";

bool is_portrait(const PlayerController& pc) { return pc.screenWidth < pc.screenHeight; }

/// A button's look: its colour, rounded by its height, raised, with rimmed white text.
void button_look(Gui& gui, const glm::vec4& colour, const GuiRect& rect) {
    gui.skin().button_background = colour;
    gui.skin().corner_radius = rect.h * hud_look::button_rounding;
    gui.skin().button_depth = rect.h * hud_look::button_depth;
    gui.skin().text_shadow = hud_look::text_rim;
}

/// A label's look: on a dark plate, no rim needed, nothing raised.
void label_look(Gui& gui) {
    gui.skin().label_plate = hud_look::label_plate;
    gui.skin().text_shadow = glm::vec4(0.0f);
    gui.skin().button_depth = 0;
}

}  // namespace

float PlayerController::textScale() const { return gui_text_scale(screenWidth); }

bool PlayerController::isBackYardMissionActive() const {
    for (const SceneRef& m : missionObject)
        if (m.alive()) return true;
    return false;
}

bool PlayerController::captions_shown() const {
    const PreferenceStore* prefs = scene().services().prefs;
    return !prefs || prefs->get(setting_captions, 1) != 0;  // on unless turned off
}

void PlayerController::start_delayed_enable_next_avatar(float seconds) { schedule_avatar_unlock(seconds); }

Routine PlayerController::start_delayed_enable_movie_message(float seconds) {
    movie_offer_pending_ = true;
    movie_offer_due_s_ = time() + seconds;
    co_await wait_seconds(seconds);
    enable_movie_message();
}

void PlayerController::enable_movie_message() {
    movie_offer_pending_ = false;
    watchMovieMessageButtonAppear = true;
    tip_movie_watch_audio_played = false;
}

const std::string& PlayerController::hud_text(const std::vector<std::string>& table) const {
    static const std::string none;
    const size_t i = static_cast<size_t>(locale);
    if (i < table.size()) return table[i];
    return table.empty() ? none : table[0];
}

GuiContent& PlayerController::text_content(const std::string& text) {
    guiContent.text.assign(text);  // into the storage it already has
    guiContent.image = {};
    return guiContent;
}

void PlayerController::set_hud_font(Gui& gui, const HudView& view, int base, const std::string& text,
                                    const GuiRect& rect) {
    // A text that may show past its sides (clip_text off) is fitted to the height alone.
    const float width = gui.skin().clip_text ? rect.w : std::numeric_limits<float>::infinity();
    const float face_h = rect.h - gui.skin().button_depth;
    gui.skin().font_size = fitted_font_size(hud_font_size(view.scale, base), text_shape(text), width, face_h);
}

void PlayerController::onGUI() {
    EngineServices& services = scene().services();
    // Every pass asks the ad service to load and to initialise, whatever else happens in it.
    if (AdService* ads = services.ads) {
        ads->load(adUnitId, &adCallbacks_, SceneRef(&object()));
        ads->initialize(gameId, false);
    }
    Gui* gui = services.gui;
    if (!gui) return;
    // A grown-ups' dialog of the game shell (the parental gate, the corner) covers the screen:
    // nothing of the mission may lie over it or take its taps.
    if (const GameController* shell = gameController.get(); shell && shell->dialogAppear()) return;
    // The offer routine's effect, when a stop-all cut the routine off before it fell due.
    if (movie_offer_pending_ && time() >= movie_offer_due_s_) enable_movie_message();

    const Camera* main = getCameraMain();
    if (!main) {  // a fly-over or a shooter camera has the view: only the caption of what is said
        if (!paused) draw_caption(*gui);
        return;
    }
    const glm::vec3 corner = main->ViewportToScreenPoint({1, 1, 0});
    const HudView view{corner.x, corner.y, textScale()};
    gui->set_content_color(hud_look::white);
    label_look(*gui);

    if (paused) {
        const GuiRect rect = view.rect(0.05f, 0.4f, 0.95f, 0.6f);
        const std::string& text = hud_text(PausedText);
        set_hud_font(*gui, view, pause_font, text, rect);
        gui->label(rect, text_content(text));
        return;
    }
    draw_bowling_score(*gui, view);
    draw_mission_message(*gui, view);
    draw_mission_maps(*gui, view);
    draw_movie_place_offer(*gui, view);
    draw_collection_bars(*gui);
    draw_countdown(*gui, view);
    draw_countdown_offer(*gui, view);
    draw_caption(*gui);
}

void PlayerController::draw_bowling_score(Gui& gui, const HudView& view) {
    if (!bowlingScoreShow) return;
    label_look(gui);
    // Above the next mission's countdown, and between the stick and the take button: the score
    // and its caption stand in the middle band that the find bars use in other missions.
    if (bowlingScore < strike_score) {
        const GuiRect rect = view.rect(0.2f, 0.6f, 0.8f, 0.68f);
        const std::string& text = hud_text(BowlingScoreText);
        set_hud_font(gui, view, score_caption_font, text, rect);
        gui.label(rect, text_content(text));
    }
    const GuiRect rect = view.rect(0.2f, 0.68f, 0.8f, 0.84f);
    if (bowlingScore < strike_score) {
        char digits[16];
        guiContent.text.assign(digits, std::to_chars(digits, digits + sizeof digits, bowlingScore).ptr);
        guiContent.image = {};
    } else {
        text_content(strike_text);
        // One avatar for the first strike in the life of the player.
        if (!bowlingStrikeOnce) {
            bowlingStrikeOnce = true;
            start_delayed_enable_next_avatar(strike_unlock_after_s);
        }
    }
    set_hud_font(gui, view, score_font, guiContent.text, rect);
    gui.label(rect, guiContent);
}

void PlayerController::play_mission_title() {
    missionTitleAudioPlayed = true;
    if (!voice_source()) return;
    const size_t m = static_cast<size_t>(current_mission);
    if (m < new_mission_title_audio.size())
        play_voice(new_mission_title_audio[m],
                   m < new_mission_title_audio_iw.size() ? new_mission_title_audio_iw[m] : new_mission_title_audio[m]);
    if (current_mission <= last_shape_with_push_tip) start_routine(start_delayed_tip_push_audio(push_tip_after_s));
}

void PlayerController::draw_mission_message(Gui& gui, const HudView& view) {
    const GuiRect rect = view.rect(0.05f, 0.4f, 0.95f, 0.6f);
    button_look(gui, hud_look::message_button, rect);
    gui.skin().font_size = hud_font_size(view.scale, message_font);
    if (newActionMissionMessageButtonAppear) {
        // The action mission's message comes first; the shape mission's waits behind it.
        const std::vector<std::string>& messages = locale == 0 ? missionActionMessage : missionActionMessage_iw;
        const size_t a = static_cast<size_t>(current_action_mission);
        const std::string& text = a < messages.size() ? messages[a] : hud_text(messages);
        set_hud_font(gui, view, message_font, text, rect);
        if (gui.button(rect, text_content(text))) {
            newMissionActionMapAppear = true;
            newActionMissionMessageButtonAppear = false;
        }
        return;
    }
    const SceneObject* place = missionPlaceShapes3D.get();
    const float d = place ? glm::distance(object().position(), place->position()) : std::numeric_limits<float>::infinity();
    if (newMissionMessageButtonAppear && d > shape_place_reach) {
        const std::string& text = hud_text(NewMissionText);
        set_hud_font(gui, view, message_font, text, rect);
        if (gui.button(rect, text_content(text))) {
            newMissionMapAppear = true;
            newMissionMessageButtonAppear = false;
        }
    } else if (newMissionMessageButtonAppear) {
        newMissionMessageButtonAppear = false;  // arrived: the message has done its job
        if (!missionTitleAudioPlayed) play_mission_title();
    } else if (d < shape_place_reach && isBackYardMissionActive() && current_mission >= 0 && !missionTitleAudioPlayed) {
        play_mission_title();
    }
}

bool PlayerController::draw_map(Gui& gui, const HudView& view, const TextureRef& landscape, const TextureRef& portrait) {
    if (!tip_snapshot_of_place_audio_played) {
        tip_snapshot_of_place_audio_played = true;
        play_voice(tip_snapshot_of_place_audio, tip_snapshot_of_place_audio_iw);
    }
    const GuiRect rect = view.rect(0.0f, 0.1f, 1.0f, 0.9f);
    gui.skin().button_background = hud_look::map_card;
    gui.skin().corner_radius = hud_look::map_rounding * std::min(view.width, view.height);
    gui.skin().button_depth = 0;
    guiContent.text.clear();
    guiContent.image = is_portrait(*this) && portrait ? portrait : landscape;
    const bool tapped = gui.button(rect, guiContent);
    guiContent.image = {};  // the shared content carries no picture into the next control
    if (tapped) tip_snapshot_of_place_audio_played = false;  // the next map opened speaks its tip again
    return tapped;
}

void PlayerController::draw_mission_maps(Gui& gui, const HudView& view) {
    if (newMissionMapAppear && draw_map(gui, view, mission_3d_shapes_build_map, mission_3d_shapes_build_map_portrait))
        newMissionMapAppear = false;
    if (newMissionActionMapAppear) {
        const size_t a = static_cast<size_t>(current_action_mission);
        const TextureRef landscape = a < mission_action_map.size() ? mission_action_map[a] : TextureRef();
        const TextureRef portrait = a < mission_action_map_portrait.size() ? mission_action_map_portrait[a] : TextureRef();
        if (draw_map(gui, view, landscape, portrait)) newMissionActionMapAppear = false;
    }
}

void PlayerController::offer_tip() {
    if (tip_movie_watch_audio_played) return;
    tip_movie_watch_audio_played = true;
    start_routine(start_delayed_enable_movie_message(offer_tip_repeat_s));
    play_voice(tip_movie_watch_audio, tip_movie_watch_audio_iw);
}

void PlayerController::draw_movie_place_offer(Gui& gui, const HudView& view) {
    if (newMissionMessageButtonAppear || !watchMovieMessageButtonAppear) return;
    const GuiRect rect = view.rect(0.2f, 0.4f, 0.8f, 0.6f);
    const std::string& text = hud_text(showMovieMessage);
    for (const SceneRef& ref : moviesPlace) {
        const SceneObject* place = ref.get();
        if (!place || glm::distance(object().position(), place->position()) >= movie_place_reach) continue;
        offer_tip();
        button_look(gui, hud_look::offer_button, rect);
        set_hud_font(gui, view, message_font, text, rect);
        if (gui.button(rect, text_content(text))) {
            watchMovieMessageButtonAppear = false;
            showInterstitial();
            return;
        }
    }
}

bool PlayerController::find_bar_in_countdowns_place() const {
    return collectedPyramidsBarAppear || collectedPrismasBarAppear || collectedPyramidsDetailsAppear ||
           collectedPrismasDetailsAppear;
}

void PlayerController::draw_countdown(Gui& gui, const HudView& view) {
    // A find mission's bar shows the same time, counted by the same timer, in its own place, and
    // its names and detail text take the bottom middle: the countdown gives way to them.
    if (find_bar_in_countdowns_place()) return;
    const float left = std::max(startTimeNextMission - static_cast<float>(time()), 0.0f);
    label_look(gui);
    const GuiRect caption_rect = view.rect(0.45f, 0.85f, 0.55f, 0.89f);
    const std::string& caption = hud_text(NextMissionCountdownText);
    set_hud_font(gui, view, countdown_caption_font, caption, caption_rect);
    gui.label(caption_rect, text_content(caption));

    const GuiRect rect = view.rect(0.45f, 0.89f, 0.55f, 0.95f);
    text_content(countdown_text(left));
    // Its size is the rule's even where the digits come out a little wider than the rectangle:
    // they show whole rather than cut.
    gui.skin().clip_text = false;
    if (!countdown_is_button(left, autopilot, levelAll)) {
        set_hud_font(gui, view, countdown_font, guiContent.text, rect);
        gui.label(rect, guiContent);
        gui.skin().clip_text = true;
        return;
    }
    button_look(gui, hud_look::countdown_button, rect);
    set_hud_font(gui, view, countdown_font, guiContent.text, rect);
    gui.set_content_color(countdown_flashes_red(time()) ? hud_look::flash_red : hud_look::white);
    if (gui.button(rect, guiContent)) watchMovieMessageButton2Appear = true;
    gui.set_content_color(hud_look::white);
    gui.skin().clip_text = true;
}

void PlayerController::draw_countdown_offer(Gui& gui, const HudView& view) {
    if (newMissionMessageButtonAppear || !watchMovieMessageButton2Appear) return;
    offer_tip();
    const GuiRect accept = view.rect(0.1f, 0.4f, 0.5f, 0.6f), decline = view.rect(0.5f, 0.4f, 0.9f, 0.6f);
    const std::string& yes = hud_text(showMovieMessage);
    const std::string& no = hud_text(noThanksShowMovieMessage);
    button_look(gui, hud_look::offer_button, accept);
    set_hud_font(gui, view, countdown_offer_font, yes, accept);
    if (gui.button(accept, text_content(yes))) {
        watchMovieMessageButton2Appear = false;
        showInterstitial();
    }
    button_look(gui, hud_look::decline_button, decline);
    set_hud_font(gui, view, countdown_offer_font, no, decline);
    if (gui.button(decline, text_content(no))) watchMovieMessageButton2Appear = false;
}

void PlayerController::draw_caption(Gui& gui) {
    const AudioSource* voice = voice_source();
    if (!voice || !voice->clip || voice->clip->caption.empty() || !voice->isPlaying() || !captions_shown()) return;
    const std::string& words = voice->clip->caption;
    const Screen& screen = scene().services().screen;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);

    // The strip sits as low as it can at the bottom centre without covering anything a child
    // might tap or read: what this frame drew so far, and the buttons and boxes of the frame
    // before (the touch controls draw after the player).
    caption_obstacles_.clear();
    for (const GuiItem& item : gui.draw_list().items)
        if (item.kind != GuiItem::Kind::Label) caption_obstacles_.push_back({item.x, item.y, item.w, item.h});
    for (const GuiItem& item : gui.drawn_this_frame()) caption_obstacles_.push_back({item.x, item.y, item.w, item.h});
    // Where a map leaves only a narrow band free, the words get smaller to fit it.
    const float margin = 0.008f * std::min(w, h);
    const int full_size = caption_block(words, gui_text_scale(w)).font_size;
    std::optional<GuiRect> place;
    CaptionBlock block;
    for (int size = full_size; !place && size >= full_size * smallest_caption; size = size * 5 / 6) {
        block = caption_block_at(words, size);
        place = lowest_free_place(std::min(block.width, w - 2 * margin), block.height, w * 0.5f, margin, h - margin,
                                  caption_obstacles_, margin);
    }
    if (!place) return;  // no room today: better no caption than a hidden button
    gui.skin().label_plate = hud_look::caption_plate;
    gui.skin().text_shadow = glm::vec4(0.0f);
    gui.skin().font_size = block.font_size;
    gui.set_content_color(hud_look::white);
    gui.label(*place, text_content(words));
}

}  // namespace st
