/*
 * Runs the game shell: it shows an intro, spawns the player at a randomly picked point, then
 * restores the saved avatar, unlock count and locale. While there is a player, update() takes the
 * screen size from its camera and hands it the voice volume. An unlock or a changed setting is
 * written to the preference store at once. avatarReached and avatars_hidden_by_flash_ belong
 * together, as a flash moves an unlock from one to the other for a while. resetProgress() removes
 * the player, rewrites the stored progress and begins again with the intro.
 */
#include "shell/game_controller.hpp"

#include <algorithm>
#include <iterator>

#include "input/player_controller_stick.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/gui/gui_label.hpp"
#include "platform/random/random.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "platform/services/preference_store.hpp"
#include "platform/services/trace.hpp"
#include "player/player_controller.hpp"
#include "shell/locale_rule.hpp"
#include "shell/play_stats.hpp"
#include "shell/privacy_page.hpp"
#include "shell/saved_keys.hpp"

namespace st {

// Both references are overwritten whatever is found, so a caller is left with empty ones when no
// object has the tag, and with an empty `shell` when the object lacks the component.
void find_game_shell(const Scene& scene, SceneRef& shell_object, ComponentRef<GameController>& shell) {
    SceneObject* o = scene.find_with_tag("GameController");
    shell_object = SceneRef(o);
    shell = ComponentRef<GameController>(o ? o->get<GameController>() : nullptr);
}

float text_scale_for_width(float screen_width) { return gui_text_scale(screen_width); }

// avatars_hidden_by_flash_ is not listed, so a visitor that reads avatarReached during a flash
// sees the lowered count.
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
    v.field("privacyPolicyAddress", privacyPolicyAddress);
    v.field("privacyPolicyAddress_iw", privacyPolicyAddress_iw);
    v.field("privacyPolicyText", privacyPolicyText);
    v.field("gateTitle", gateTitle);
    v.field("gatePrivacyTitle", gatePrivacyTitle);
    v.field("gateCornerTitle", gateCornerTitle);
    v.field("gateQuestion", gateQuestion);
    v.field("gateQuestion_iw", gateQuestion_iw);
    v.field("gateAnswer", gateAnswer);
    v.field("closeText", closeText);
    v.field("cornerButtonText", cornerButtonText);
    v.field("cornerStatText", cornerStatText);
    v.field("cornerStatText_iw", cornerStatText_iw);
    v.field("cornerSettingText", cornerSettingText);
    v.field("cornerSettingText_iw", cornerSettingText_iw);
    v.field("onOffText", onOffText);
    v.field("onOffText_iw", onOffText_iw);
    v.field("resetQuestionText", resetQuestionText);
    v.field("resetYesNoText", resetYesNoText);
    v.field("resetYesNoText_iw", resetYesNoText_iw);
    v.field("helpMapText", helpMapText);
    v.field("helpMapText_iw", helpMapText_iw);
    v.field("gateAppear", gateAppear);
    v.field("cornerAppear", cornerAppear);
    v.field("resetQuestionAppear", resetQuestionAppear);
    v.field("captionsOn", captionsOn);
    v.field("voiceVolume", voiceVolume);
    v.method("showIntroAndGo", this, &GameController::showIntroAndGo);
    v.method("instantinateFootBallPlay", this, &GameController::instantinateFootBallPlay);
    v.method("setAvatar", this, &GameController::setAvatar);
    v.method("enableNextAvatar", this, &GameController::enableNextAvatar);
    v.method("flashAvatar", this, &GameController::flashAvatar);
    v.method("cancelGUIs", this, &GameController::cancelGUIs);
    v.method("set_voiceover", this, &GameController::set_voiceover);
    v.method("saveGameState", this, &GameController::saveGameState);
    v.method("loadGameState", this, &GameController::loadGameState);
    v.method("setCaptions", this, &GameController::setCaptions);
    v.method("setVoiceVolume", this, &GameController::setVoiceVolume);
    v.method("resetProgress", this, &GameController::resetProgress);
    v.method("openPrivacyPolicy", this, &GameController::openPrivacyPolicy);
}

void GameController::start() {
    set_voiceover();
    load_settings();
    start_routine(showIntroAndGo(7));
    audioSource = object().get<AudioSource>();
}

void GameController::update() {
    // Until a player exists, and after it is removed, the screen size keeps its last value, which
    // textScale() goes on using.
    if (PlayerController* pc = playerController.get()) {
        if (Camera* cam = pc->getCameraMain()) {
            pointMax = cam->ViewportToScreenPoint({1, 1, 0});
            screenWidth = pointMax.x;
            screenHeight = pointMax.y;
        }
        // The grown-ups' volume for every voice line the player speaks.
        if (AudioSource* voice = pc->voice_source()) voice->volume = static_cast<float>(voiceVolume) / 100.0f;
    }
    // Called every frame, so a replacement comes on the next update after the old object has gone.
    instantinateFootBallPlay();
}

// The order after the wait matters: the player must be spawned and stored before loadGameState(),
// because setAvatar() does nothing without one.
Routine GameController::showIntroAndGo(float duration) {
    SceneObject* shown = scene().spawn(intro, &object());
    // A reference is held across the wait instead of the raw pointer, which could dangle if the
    // intro were destroyed meanwhile.
    SceneRef intro_object(shown);
    if (shown) shown->set_active(true);
    co_await wait_seconds(duration);
    scene().destroy(intro_object);
    // The shortest list sets the number of points, so one index is valid in all three: lengths 4,
    // 4 and 3 give 3 points.
    const int spawn_points = static_cast<int>(
        std::min({player_initial_x.size(), player_initial_y.size(), player_initial_z.size()}));
    // With no point to stand on, no player is spawned and the saved state is not loaded.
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

// Gives -1 for an index outside the table. A negative entry in the table likewise means that the
// avatar has no extra piece.
int GameController::extra_child_of(int avatar_index) {
    if (avatar_index < 0 || avatar_index >= static_cast<int>(std::size(extra_piece_by_avatar))) return -1;
    return extra_piece_by_avatar[avatar_index];
}


// Only changes the looks: the `avatar` field, which saveGameState() writes, is left to the caller.
// An index without a texture, or a call without a player, changes nothing.
void GameController::setAvatar(int i) {
    SceneObject* body_owner = player.get();
    if (!body_owner || i < 0 || i >= static_cast<int>(avatarTexture.size())) return;
    const TextureRef& skin = avatarTexture[static_cast<size_t>(i)];
    auto dress = [&](SceneObject* child) {
        if (!child) return;
        if (MeshRenderer* r = child->get<MeshRenderer>()) r->set_texture(skin);
    };
    // The first child wears the skin of whichever avatar is chosen; the other pieces depend on the
    // table.
    dress(body_owner->child(0));
    const int extra = extra_child_of(i);
    const int* pieces = std::begin(extra_piece_by_avatar);
    for (const int* p = pieces; p != std::end(extra_piece_by_avatar); ++p) {
        const int index = *p;
        // std::find looks only at the entries before p, so a piece shared by several avatars is
        // handled once. If a table held -1, 5, 5, 7 and the extra piece were 7, then -1 is
        // skipped, 5 is hidden once, and 7 is dressed and shown.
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

// Unlocks one more avatar, saves and records it, and opens the avatar chooser so that the flash
// can be seen there. Once every name is unlocked it returns early, without sound or chooser.
void GameController::enableNextAvatar() {
    // The true count, also while a flash shows the newest avatar as locked.
    if (avatarReached + avatars_hidden_by_flash_ >= static_cast<int>(avatar_name.size())) return;
    avatarReached += 1;
    saveGameState();
    record_stat(scene(), stat_avatars_unlocked);
    avatarChooserAppear = true;
    levelChooserAppear = false;
    start_routine(flashAvatar(2));
    if (AudioSource* s = audioSource.get()) s->play();
}

// Shows the newest avatar as locked for `duration` seconds by moving one unlock into the hidden
// count and back. The sum of the two counts stays the same: 4 unlocked reads as 3 and 1 during the
// flash, then as 4 and 0. Flashes may overlap, since each moves just its own one.
Routine GameController::flashAvatar(float duration) {
    avatarReached -= 1;
    ++avatars_hidden_by_flash_;
    co_await wait_seconds(duration);
    --avatars_hidden_by_flash_;
    avatarReached += 1;
}

// Closes the level and avatar choosers only; the language chooser, the help map and the grown-ups'
// gate stay as they are.
void GameController::cancelGUIs() {
    levelChooserAppear = false;
    avatarChooserAppear = false;
}

std::string GameController::GetLanguage() const { return default_locale_language(scene()); }

void GameController::set_voiceover() { locale = apply_locale_rule(scene(), language); }

void GameController::saveGameState() {
    PreferenceStore& prefs = *scene().services().prefs;
    prefs.set(key_avatar, avatar);
    // Unlocks hidden by a running flash are added back, or a save made during one would lose them.
    prefs.set(key_avatar_reached, avatarReached + avatars_hidden_by_flash_);
    prefs.set(key_locale, locale);
}

void GameController::loadGameState() {
    const PreferenceStore& prefs = *scene().services().prefs;
    // A value out of its range (a damaged or hand-edited store) counts as absent.
    if (prefs.has(key_avatar)) {
        const int v = prefs.get(key_avatar);
        // An avatar is an index and must be below the number of names, while the unlock count
        // below may equal it: with 6 names, 0 to 5 against 0 to 6.
        if (v >= 0 && v < static_cast<int>(avatar_name.size())) avatar = v;
    }
    if (prefs.has(key_avatar_reached)) {
        const int v = prefs.get(key_avatar_reached);
        if (v >= 0 && v <= static_cast<int>(avatar_name.size())) avatarReached = v;
    }
    // Runs even when nothing was stored, so a newly spawned player is dressed in the current
    // avatar.
    setAvatar(avatar);
    // A valid stored locale takes the place of the one set_voiceover() chose at the start.
    if (prefs.has(key_locale) && valid_locale(prefs.get(key_locale))) locale = prefs.get(key_locale);
}

float GameController::textScale() const { return text_scale_for_width(screenWidth); }

void GameController::load_settings() {
    const PreferenceStore& prefs = *scene().services().prefs;
    captionsOn = prefs.get(setting_captions, 1) != 0;
    // A stored 250 is read as 100 and a stored -5 as 0, which keeps the volume that update() sets
    // between 0 and 1.
    voiceVolume = std::clamp(prefs.get(setting_voice_volume, 100), 0, 100);
}

void GameController::setCaptions(bool on) {
    captionsOn = on;
    scene().services().prefs->set(setting_captions, on ? 1 : 0);
}

// Stores the clamped value, not the one passed in. The voice itself follows at the next update()
// that finds a player.
void GameController::setVoiceVolume(int percent) {
    voiceVolume = std::clamp(percent, 0, 100);
    scene().services().prefs->set(setting_voice_volume, voiceVolume);
}

void GameController::remove_player() {
    if (PlayerController* pc = playerController.get()) {
        // The cleanup hands back what the player's routines held (cameras, unlocks) before it goes.
        pc->stop_queued_mission();
        pc->destroy_any_mission();
        pc->removeGames();
        // These objects are reached through the player's controller, so they are destroyed before
        // the player is.
        scene().destroy(pc->current_env);
        scene().destroy(pc->cameraBowlingShooter);
        scene().destroy(pc->cameraGulotShooter);
        if (PlayerControllerStick* stick = pc->playerControllerStick.get()) scene().destroy(stick->ctrl);
    }
    scene().destroy(player);
    // Cleared at once, so that update() and setAvatar() find no player until the next intro has
    // ended.
    player = {};
    playerController = {};
}

void GameController::resetProgress() {
    remove_player();
    // The flash of an unlock given just now, and an intro still running, end here.
    stop_all_routines();
    // This must follow the stop: a flash that still resumed would lower this count below zero and
    // add an unlock to the fresh progress.
    avatars_hidden_by_flash_ = 0;
    PreferenceStore& prefs = *scene().services().prefs;
    for (const FirstRunValue& value : progress_first_run) prefs.set(value.key, value.value);
    // The fields are cleared as well as the store, because a save before the next loadGameState()
    // would write the old progress back.
    avatar = 0;
    avatarReached = 0;
    levelChooserAppear = avatarChooserAppear = languageChooserAppear = controlHelpMapAppear = false;
    gate.close();
    gateAppear = cornerAppear = resetQuestionAppear = false;
    start_routine(showIntroAndGo(7));
}

void GameController::openPrivacyPolicy() {
    Device& device = *scene().services().device;
    // A locale other than English takes the Hebrew address if one is set and otherwise falls back
    // to the general one.
    const std::string& setting =
        locale != locale_english && !privacyPolicyAddress_iw.empty() ? privacyPolicyAddress_iw : privacyPolicyAddress;
    const std::string address = privacy_page_address(setting, device.local_pages_folder);
    if (address.empty()) {
        // Nothing is handed to the device: an empty address would open whatever it makes of one.
        if (Trace* trace = scene().tracing())
            trace->write({{"ev", "privacy"},
                          {"opened", false},
                          {"why", setting.empty() ? "no address is set" : "the game's assets folder is not known"}});
        return;
    }
    // The result goes only to the trace; the player is not told when the page fails to open.
    const bool opened = device.open_url(address);
    if (Trace* trace = scene().tracing()) trace->write({{"ev", "privacy"}, {"opened", opened}, {"url", address}});
}

}  // namespace st
