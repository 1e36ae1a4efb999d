/*
 * A marble entering the trigger ends the turn at once and raises gameOverMessageButtonAppear; the
 * speech and the walk-out follow in fixedUpdate(), which acts on that flag. Two further flags hold
 * each of these to once per match. They stay set until rearm(), which MissionGulotController calls
 * while setting up a match, so later marbles in the same match still end the turn but are not
 * spoken about again.
 */
#include "missions/marbles/gulot_game_over.hpp"

#include "input/player_controller_stick.hpp"
#include "missions/marbles/gula_mover.hpp"
#include "missions/marbles/mission_gulot_controller.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"

namespace st {

void GulotGameOver::visit(FieldVisitor& v) {
    v.field("missionActionPlayerPlace", missionActionPlayerPlace);
    v.field("mission_action_gulot_lost", mission_action_gulot_lost);
    v.field("mission_action_gulot_lost_iw", mission_action_gulot_lost_iw);
    v.field("playerObject", playerObject);
    v.field("playerController", playerController);
    v.field("playerControllerStick", playerControllerStick);
    v.field("gameOverMessageButtonAppear", gameOverMessageButtonAppear);
    v.field("missionGulot", missionGulot);
    v.field("gulotController", gulotController);
    v.field("playerControllerAutopilotOneShot", playerControllerAutopilotOneShot);
    v.field("game_over_audio_played", game_over_audio_played);
    v.field("locale", locale);
    v.field("gameControllerObject", gameControllerObject);
    v.field("gameController", gameController);
    v.field("audioSource", audioSource);
    v.method("rearm", this, &GulotGameOver::rearm);
}

void GulotGameOver::start() {
    locale = apply_locale_rule(scene(), language);
    find_game_shell(scene(), gameControllerObject, gameController);
    SceneObject* player = scene().find_with_tag("Player");
    playerObject = SceneRef(player);
    playerController = player ? player->get<PlayerController>() : nullptr;
    playerControllerStick = player ? player->get<PlayerControllerStick>() : nullptr;
    SceneObject* game = scene().find_with_tag("missionGulot");
    missionGulot = SceneRef(game);
    gulotController = game ? game->get<MissionGulotController>() : nullptr;
    audioSource = object().get<AudioSource>();
    playerControllerAutopilotOneShot = false;
}

void GulotGameOver::update() {
    locale = game_locale(gameController.get(), locale);
    // The player's object and both of its components are looked up together, so the three
    // references cannot come to point at different players.
    if (!playerController.alive()) {
        SceneObject* player = scene().find_with_tag("Player");
        playerObject = SceneRef(player);
        playerController = player ? player->get<PlayerController>() : nullptr;
        playerControllerStick = player ? player->get<PlayerControllerStick>() : nullptr;
    }
}

// Other objects, the player included, may enter without losing anything: the marble tag decides.
void GulotGameOver::onTriggerEnter(SceneObject& other) {
    if (other.tag() != GulaMover::marble_tag) return;
    if (PlayerController* pc = playerController.get()) {
        pc->destroyCameraGulotShooter();
        // Cleared for each lost marble; only the first loss of a match has fixedUpdate() set it
        // again.
        pc->autopilotGulot = false;
        pc->enableMainCamera();
    }
    // This is the trigger's own flag and means a loss. The controller's field of the same name is
    // set by a win, and there it stops new marbles.
    gameOverMessageButtonAppear = true;
    // The sea takes the marble: lying on the sea floor it would count as alive for ever, and no
    // pair could ever be the last one.
    scene().destroy_after(other.ref(), sink_s);
    if (MissionGulotController* game = gulotController.get()) game->show_outcome(MissionGulotController::Outcome::Lost);
}

void GulotGameOver::fixedUpdate() {
    if (!gameOverMessageButtonAppear) return;
    PlayerController* pc = playerController.get();
    // The flag is set even when there is no AudioSource, so a silent loss is not tried again at
    // each physics step.
    if (!game_over_audio_played) {
        game_over_audio_played = true;
        if (AudioSource* source = audioSource.get())
            source->play(locale == locale_hebrew ? mission_action_gulot_lost_iw : mission_action_gulot_lost);
        if (pc) pc->takeButton();
    }
    // The walk-out has a flag of its own because it needs the player: if none is found yet, it
    // waits for a later step, while the speech goes ahead.
    if (!playerControllerAutopilotOneShot && pc) {
        playerControllerAutopilotOneShot = true;
        pc->autopilotGulot = true;
    }
}

// All three go back together. If only the first were cleared, the next loss would raise it again
// but be neither spoken nor walked out of.
void GulotGameOver::rearm() {
    gameOverMessageButtonAppear = false;
    game_over_audio_played = false;
    playerControllerAutopilotOneShot = false;
}

}  // namespace st
