#include "shell/game_controller.hpp"

#include <algorithm>
#include <iterator>

#include "platform/scene/engine_services.hpp"
#include "platform/gui/gui_label.hpp"
#include "platform/random/random.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/preference_store.hpp"
#include "player/player_controller.hpp"
#include "shell/locale_rule.hpp"
#include "shell/saved_keys.hpp"

namespace st {

void find_game_shell(const Scene& scene, SceneRef& shell_object, ComponentRef<GameController>& shell) {
    SceneObject* o = scene.find_with_tag("GameController");
    shell_object = SceneRef(o);
    shell = ComponentRef<GameController>(o ? o->get<GameController>() : nullptr);
}

float text_scale_for_width(float screen_width) { return gui_text_scale(screen_width); }

void GameController::visit(FieldVisitor& v) {
    v.field("player_orig", player_orig);
    v.field("intro", intro);
    v.field("levelChooserButton", levelChooserButton);
    v.field("levelButton", levelButton);
    v.field("levelDisabledButton", levelDisabledButton);
    v.field("levelImage", levelImage);
    v.field("levelImageP", levelImageP);
    v.field("avatarButton", avatarButton);
    v.field("avatarDisabledButton", avatarDisabledButton);
    v.field("avatarTexture", avatarTexture);
    v.field("languageChooserButton", languageChooserButton);
    v.field("helpControlsMapButtonIcon", helpControlsMapButtonIcon);
    v.field("helpControlsMapButton", helpControlsMapButton);
    v.field("helpControlsMapButton_iw", helpControlsMapButton_iw);
    v.field("FootBallPlay", FootBallPlay);
    v.field("player_initial_x", player_initial_x);
    v.field("player_initial_y", player_initial_y);
    v.field("player_initial_z", player_initial_z);
    v.field("player", player);
    v.field("playerController", playerController);
    v.field("levelChooserAppear", levelChooserAppear);
    v.field("avatarChooserAppear", avatarChooserAppear);
    v.field("languageChooserAppear", languageChooserAppear);
    v.field("controlHelpMapAppear", controlHelpMapAppear);
    v.field("privaciPolicyAppear", privaciPolicyAppear);
    v.field("mission_name", mission_name);
    v.field("mission_name_landscape", mission_name_landscape);
    v.field("mission_name_iw", mission_name_iw);
    v.field("mission_name_landscape_iw", mission_name_landscape_iw);
    v.field("screenWidth", screenWidth);
    v.field("screenHeight", screenHeight);
    v.field("pointMax", pointMax);
    v.field("avatar", avatar);
    v.field("avatarReached", avatarReached);
    v.field("avatar_name", avatar_name);
    v.field("avatar_name_iw", avatar_name_iw);
    v.field("audioSource", audioSource);
    v.field("footBallPlay", footBallPlay);
    v.field("locale", locale);
    v.field("languageText", languageText);
    v.method("showIntroAndGo", this, &GameController::showIntroAndGo);
    v.method("instantinateFootBallPlay", this, &GameController::instantinateFootBallPlay);
    v.method("setAvatar", this, &GameController::setAvatar);
    v.method("enableNextAvatar", this, &GameController::enableNextAvatar);
    v.method("flashAvatar", this, &GameController::flashAvatar);
    v.method("cancelGUIs", this, &GameController::cancelGUIs);
    v.method("set_voiceover", this, &GameController::set_voiceover);
    v.method("saveGameState", this, &GameController::saveGameState);
    v.method("loadGameState", this, &GameController::loadGameState);
}

void GameController::start() {
    set_voiceover();
    start_routine(showIntroAndGo(7));
    audioSource = object().get<AudioSource>();
}

void GameController::update() {
    if (PlayerController* pc = playerController.get()) {
        if (Camera* cam = pc->getCameraMain()) {
            pointMax = cam->ViewportToScreenPoint({1, 1, 0});
            screenWidth = pointMax.x;
            screenHeight = pointMax.y;
        }
    }
    instantinateFootBallPlay();
}

Routine GameController::showIntroAndGo(float duration) {
    SceneObject* shown = scene().spawn(intro, &object());
    SceneRef intro_object(shown);
    if (shown) shown->set_active(true);
    co_await wait_seconds(duration);
    scene().destroy(intro_object);
    const int spawn_points = static_cast<int>(
        std::min({player_initial_x.size(), player_initial_y.size(), player_initial_z.size()}));
    if (spawn_points == 0) co_return;
    const int r = scene().services().random->range(0, spawn_points);
    SceneObject* spawned = scene().spawn(
        player_orig, {player_initial_x[static_cast<size_t>(r)], player_initial_y[static_cast<size_t>(r)],
                      player_initial_z[static_cast<size_t>(r)]},
        glm::quat(1, 0, 0, 0), &object());
    player = SceneRef(spawned);
    if (!spawned) co_return;
    spawned->set_active(true);
    playerController = ComponentRef<PlayerController>(spawned->get<PlayerController>());
    loadGameState();
}

void GameController::instantinateFootBallPlay() {
    if (footBallPlay.alive()) return;
    footBallPlay = SceneRef(scene().spawn(FootBallPlay, &object()));
}

int GameController::extra_child_of(int avatar_index) {
    if (avatar_index < 0 || avatar_index >= static_cast<int>(std::size(extra_piece_by_avatar))) return -1;
    return extra_piece_by_avatar[avatar_index];
}


void GameController::setAvatar(int i) {
    SceneObject* body_owner = player.get();
    if (!body_owner || i < 0 || i >= static_cast<int>(avatarTexture.size())) return;
    const TextureRef& skin = avatarTexture[static_cast<size_t>(i)];
    auto dress = [&](SceneObject* child) {
        if (!child) return;
        if (MeshRenderer* r = child->get<MeshRenderer>()) r->set_texture(skin);
    };
    dress(body_owner->child(0));
    const int extra = extra_child_of(i);
    const int* pieces = std::begin(extra_piece_by_avatar);
    for (const int* p = pieces; p != std::end(extra_piece_by_avatar); ++p) {
        const int index = *p;
        if (index < 0 || std::find(pieces, p, index) != p) continue;  // none, or set already
        SceneObject* child = body_owner->child(index);
        if (!child) continue;
        if (index == extra) {
            dress(child);
            child->set_active(true);
        } else {
            child->set_active(false);
        }
    }
}

void GameController::enableNextAvatar() {
    // The true count, also while a flash shows the newest avatar as locked.
    if (avatarReached + avatars_hidden_by_flash_ >= static_cast<int>(avatar_name.size())) return;
    avatarReached += 1;
    saveGameState();
    avatarChooserAppear = true;
    levelChooserAppear = false;
    start_routine(flashAvatar(2));
    if (AudioSource* s = audioSource.get()) s->play();
}

Routine GameController::flashAvatar(float duration) {
    avatarReached -= 1;
    ++avatars_hidden_by_flash_;
    co_await wait_seconds(duration);
    --avatars_hidden_by_flash_;
    avatarReached += 1;
}

void GameController::cancelGUIs() {
    levelChooserAppear = false;
    avatarChooserAppear = false;
}

std::string GameController::GetLanguage() const { return default_locale_language(scene()); }

void GameController::set_voiceover() { locale = apply_locale_rule(scene(), language); }

void GameController::saveGameState() {
    PreferenceStore& prefs = *scene().services().prefs;
    prefs.set(key_avatar, avatar);
    prefs.set(key_avatar_reached, avatarReached + avatars_hidden_by_flash_);
    prefs.set(key_locale, locale);
}

void GameController::loadGameState() {
    const PreferenceStore& prefs = *scene().services().prefs;
    // A value out of its range (a damaged or hand-edited store) counts as absent.
    if (prefs.has(key_avatar)) {
        const int v = prefs.get(key_avatar);
        if (v >= 0 && v < static_cast<int>(avatar_name.size())) avatar = v;
    }
    if (prefs.has(key_avatar_reached)) {
        const int v = prefs.get(key_avatar_reached);
        if (v >= 0 && v <= static_cast<int>(avatar_name.size())) avatarReached = v;
    }
    setAvatar(avatar);
    if (prefs.has(key_locale) && valid_locale(prefs.get(key_locale))) locale = prefs.get(key_locale);
}

float GameController::textScale() const { return text_scale_for_width(screenWidth); }

}  // namespace st
