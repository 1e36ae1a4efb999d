#include "missions/marbles/mission_gulot_controller.hpp"

#include <glm/geometric.hpp>

#include "input/player_controller_stick.hpp"
#include "missions/marbles/gula_mover.hpp"
#include "missions/marbles/gulot_game_over.hpp"
#include "platform/gui/gui.hpp"
#include "platform/random/random.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/text3d.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "player/missions.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"

namespace st {

void MissionGulotController::visit(FieldVisitor& v) {
    v.field("cameraGulotShooter", cameraGulotShooter);
    v.field("object_gulot_spawner", object_gulot_spawner);
    v.field("missionActionPlayerPlace", missionActionPlayerPlace);
    v.field("missionGulotTitle", missionGulotTitle);
    v.field("game_started", game_started);
    v.field("gula_biyach", gula_biyach);
    v.field("gulot_biyach", gulot_biyach);
    v.field("gameOverMessageButtonAppear", gameOverMessageButtonAppear);
    v.field("switchToShooterCamera", switchToShooterCamera);
    v.field("new_mission_gulot_goal_audio", new_mission_gulot_goal_audio);
    v.field("new_mission_gulot_won_audio", new_mission_gulot_won_audio);
    v.field("new_mission_gulot_goal_audio_iw", new_mission_gulot_goal_audio_iw);
    v.field("new_mission_gulot_won_audio_iw", new_mission_gulot_won_audio_iw);
    v.field("missionGulotTitleObject", missionGulotTitleObject);
    v.field("playerObject", playerObject);
    v.field("gula1", gula1);
    v.field("gula2", gula2);
    v.field("gula3", gula3);
    v.field("playerController", playerController);
    v.field("playerControllerStick", playerControllerStick);
    v.field("playerControllerAutopilotOneShot", playerControllerAutopilotOneShot);
    v.field("game_over_audio_played", game_over_audio_played);
    v.field("locale", locale);
    v.field("gameOverWonText", gameOverWonText);
    v.field("gameOverLostText", gameOverLostText);
    v.field("NewMissionGulotTitle_iw", NewMissionGulotTitle_iw);
    v.field("gameControllerObject", gameControllerObject);
    v.field("gameController", gameController);
    v.field("audioSource", audioSource);
    v.field("match_over", match_over);
    v.method("next_gula", this, &MissionGulotController::next_gula);
    v.method("SpawnGula", this, &MissionGulotController::SpawnGula);
}

void MissionGulotController::start() {
    locale = apply_locale_rule(scene(), language);
    find_game_shell(scene(), gameControllerObject, gameController);
    game_started = false;
    playerControllerAutopilotOneShot = false;
    gulot_biyach = 0;
    gameOverMessageButtonAppear = false;
    switchToShooterCamera = false;
    find_player();
    audioSource = object().get<AudioSource>();
}

void MissionGulotController::find_player() {
    SceneObject* player = scene().find_with_tag("Player");
    playerObject = SceneRef(player);
    playerController = player ? player->get<PlayerController>() : nullptr;
    playerControllerStick = player ? player->get<PlayerControllerStick>() : nullptr;
}

void MissionGulotController::play(const AudioClipRef& english, const AudioClipRef& hebrew) {
    if (AudioSource* source = audioSource.get()) source->play(locale == locale_hebrew ? hebrew : english);
}

GulotGameOver* MissionGulotController::lose_trigger() const { return object().get_in_children<GulotGameOver>(); }

// --- the match ---------------------------------------------------------------------------------

void MissionGulotController::set_up_match() {
    game_started = true;
    match_over = false;
    left_since_over_ = false;
    gameOverMessageButtonAppear = false;
    game_over_audio_played = false;
    if (GulotGameOver* trigger = lose_trigger()) trigger->rearm();
    destroy_gulot_biyach();
    if (gulot_biyach == 0) next_gula();
    spawn3();
    play(new_mission_gulot_goal_audio, new_mission_gulot_goal_audio_iw);
}

void MissionGulotController::spawn3() {
    scene().destroy(missionGulotTitleObject);
    missionGulotTitleObject = SceneRef(scene().spawn(missionGulotTitle, &object()));
    if (locale == locale_hebrew)
        if (SceneObject* title = missionGulotTitleObject.get())
            if (SceneObject* tagged = title->find_in_tree_with_tag("TitleMissionGulotText"))
                if (TextMesh* words = tagged->get_in_children<TextMesh>()) words->set_text(NewMissionGulotTitle_iw);
    SceneRef* slots[3] = {&gula1, &gula2, &gula3};
    for (int k = 0; k < 3; ++k) {
        const int c = scene().services().random->range(0, colour_count);
        scene().destroy(*slots[k]);
        *slots[k] = {};
        const size_t kind = static_cast<size_t>(c);
        if (kind >= object_gulot_spawner.size()) continue;
        SceneObject* target = scene().spawn(object_gulot_spawner[kind], target_places[k], glm::quat(1, 0, 0, 0), &object());
        *slots[k] = SceneRef(target);
        if (GulaMover* mover = target ? target->get<GulaMover>() : nullptr) mover->setColor(c);
    }
}

void MissionGulotController::destroy_gulot_biyach() {
    for (SceneRef& marble : gula_biyach) {
        scene().destroy(marble);
        marble = {};
    }
    gulot_biyach = 0;
}

void MissionGulotController::next_gula() {
    if (gameOverMessageButtonAppear || gulot_biyach >= static_cast<int>(gula_biyach.size())) return;
    const int c = scene().services().random->range(0, colour_count);
    if (gulot_biyach > 0 && marble_waiting_at_start()) return;  // a marble still waits there
    const size_t kind = static_cast<size_t>(c);
    SceneObject* marble = kind < object_gulot_spawner.size() ? scene().spawn(object_gulot_spawner[kind], &object()) : nullptr;
    gula_biyach[static_cast<size_t>(gulot_biyach)] = SceneRef(marble);
    if (GulaMover* mover = marble ? marble->get<GulaMover>() : nullptr) mover->setColor(c);
    ++gulot_biyach;
}

void MissionGulotController::SpawnGula() {
    if (gameOverMessageButtonAppear) return;
    start_routine(start_delayed_next_gula(static_cast<float>(next_marble_s)));
}

Routine MissionGulotController::start_delayed_next_gula(float seconds) {
    if (gulot_biyach >= static_cast<int>(gula_biyach.size())) co_return;
    co_await wait_seconds(seconds);
    next_gula();
}

SceneObject* MissionGulotController::marble_waiting_at_start() const {
    // The latest spawned first: that is the one a child expects to throw.
    const int count = std::min(gulot_biyach, static_cast<int>(gula_biyach.size()));
    for (int k = count - 1; k >= 0; --k)
        if (SceneObject* marble = gula_biyach[static_cast<size_t>(k)].get())
            if (glm::distance(marble->position(), start_point) < waiting_reach) return marble;
    return nullptr;
}

SceneObject* MissionGulotController::getGulaBiyach() const {
    // A marble that rolled back to the start waits there like a new one, and is thrown first:
    // it also keeps the next one from being spawned, so without this the child could not go on.
    if (SceneObject* waiting = marble_waiting_at_start()) return waiting;
    if (gulot_biyach <= 0 || gulot_biyach > static_cast<int>(gula_biyach.size())) return nullptr;
    return gula_biyach[static_cast<size_t>(gulot_biyach - 1)].get();
}

int MissionGulotController::gulotExists() const {
    int alive = 0;
    const int count = std::min(gulot_biyach, static_cast<int>(gula_biyach.size()));
    for (int k = 0; k < count; ++k)
        if (gula_biyach[static_cast<size_t>(k)].alive()) ++alive;
    for (const SceneRef* target : {&gula1, &gula2, &gula3})
        if (target->alive()) ++alive;
    return alive;
}

// --- each frame --------------------------------------------------------------------------------

void MissionGulotController::update() {
    locale = game_locale(gameController.get(), locale);
    if (!playerController.alive()) find_player();
    PlayerController* pc = playerController.get();
    SceneObject* spot = missionActionPlayerPlace.get();
    SceneObject* player = playerObject.get();
    if (!pc || !spot || !player) return;
    const float d = glm::distance(spot->position(), player->position());

    // A match that is over waits for a new visit: the child goes away and comes back.
    if (match_over) {
        if (d >= spot_near) left_since_over_ = true;
        else if (left_since_over_) game_started = false;
    }
    if (d < spot_near && !game_started) set_up_match();

    PlayerControllerStick* stick = playerControllerStick.get();
    if (d >= spot_reach) {
        switchToShooterCamera = false;
        pc->switchToShooterCamera = false;
        // A shooter camera left behind (the child was carried off) goes with the visit.
        if (pc->cameraGulotShooter.alive()) {
            pc->destroyCameraGulotShooter();
            pc->enableMainCamera();
        }
        // Only near its own spot: elsewhere the button belongs to whatever is there.
        if (d < spot_near && stick) {
            stick->enableTakeButton(false);
            stick->enableCameraButton(true);
        }
        return;
    }
    // The take action serves marbles only from the marbles mission on: before that a shooter
    // camera would leave the child aiming with nothing to throw.
    if (pc->current_action_mission < index_of(ActionMission::Marbles)) return;
    keep_the_turn_going(*pc);
    if (switchToShooterCamera) return;
    if (stick) {
        stick->enableTakeButton(true);
        stick->enableCameraButton(false);
    }
    switchToShooterCamera = true;
    pc->setCameraGulotShooter(cameraGulotShooter);
    pc->switchToShooterCamera = true;
}

void MissionGulotController::keep_the_turn_going(PlayerController& pc) {
    if (!game_started || gameOverMessageButtonAppear || match_over) return;
    if (time() < last_throw_s_ + next_marble_s + 0.5) return;  // the thrown marble is still in play
    if (marble_waiting_at_start()) return;
    if (gulot_biyach < static_cast<int>(gula_biyach.size())) {
        // The waiting marble was knocked away: the next one comes, as after a throw.
        last_throw_s_ = time();
        SpawnGula();
        return;
    }
    // No marble left, neither won nor lost: the match is over, and the child is walked out
    // (at the spot the avatar cannot walk, and the camera button is off).
    match_over = true;
    pc.autopilotGulot = true;
}

void MissionGulotController::fixedUpdate() {
    PlayerController* pc = playerController.get();
    if (gameOverMessageButtonAppear && !game_over_audio_played) {
        game_over_audio_played = true;
        play(new_mission_gulot_won_audio, new_mission_gulot_won_audio_iw);
    }
    if (!playerControllerAutopilotOneShot && pc) {
        playerControllerAutopilotOneShot = true;
        pc->autopilotGulot = true;
    }
}

void MissionGulotController::onTake(PlayerController& player) {
    if (player.missionActionPlayerPlace.size() < 2) return;
    const SceneObject* spot = player.missionActionPlayerPlace[1].get();
    if (!spot || glm::distance(player.object().position(), spot->position()) >= spot_reach) return;
    SceneObject* marble = getGulaBiyach();
    GulaMover* mover = marble ? marble->get<GulaMover>() : nullptr;
    if (!mover) return;
    mover->ThrowBall(player.cameraGulotShooter.get());
    last_throw_s_ = time();
    SpawnGula();
}

// --- the outcome on screen ---------------------------------------------------------------------

void MissionGulotController::show_outcome(Outcome outcome) {
    // A win is the last word of a match: a marble falling in afterwards does not replace it.
    if (outcome == Outcome::Lost && gameOverMessageButtonAppear) return;
    outcome_ = outcome;
    outcome_until_s_ = time() + outcome_shown_s;
}

MissionGulotController::Outcome MissionGulotController::outcome_shown() const {
    return time() < outcome_until_s_ ? outcome_ : Outcome::None;
}

namespace {
constexpr glm::vec4 outcome_plate{0.0f, 0.0f, 0.0f, 0.55f};
}  // namespace

void MissionGulotController::onGUI() {
    const Outcome shown = outcome_shown();
    if (shown == Outcome::None) return;
    const PlayerController* pc = playerController.get();
    const Camera* view = pc ? pc->getCameraMain() : nullptr;
    if (!view) return;  // a fly-over or the bowling shooter camera has the screen
    const std::vector<std::string>& texts = shown == Outcome::Won ? gameOverWonText : gameOverLostText;
    const size_t i = static_cast<size_t>(locale == locale_hebrew ? 1 : 0);
    if (i >= texts.size()) return;
    Gui& gui = *scene().services().gui;
    const glm::vec3 top_left = view->ViewportToScreenPoint({0.05f, 0.4f, 0});
    const glm::vec3 bottom_right = view->ViewportToScreenPoint({0.95f, 0.6f, 0});
    const GuiRect rect = GuiRect::from_corners(top_left.x, top_left.y, bottom_right.x, bottom_right.y);
    gui.skin().align = GuiAlign::MiddleCenter;
    gui.skin().font_size = static_cast<int>(40 * text_scale_for_width(static_cast<float>(view->pixelWidth())));
    // A dark plate fitted round the words, not a box across the whole band: the band reaches
    // under the menu's buttons and the stick.
    gui.skin().label_plate = outcome_plate;
    gui.set_content_color(shown == Outcome::Won ? glm::vec4(1.0f, 0.9f, 0.3f, 1.0f) : glm::vec4(1.0f));
    outcome_content_.text.assign(texts[i]);  // kept between passes: no new text each frame
    gui.label(rect, outcome_content_);
}

}  // namespace st
