// PlayerController: its fields, its creation and its per-frame update.
#include "player/player_controller.hpp"

#include "input/player_controller_stick.hpp"
#include "platform/ads/ad_service.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/input/input.hpp"
#include "platform/random/random.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "platform/services/preference_store.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"
#include "shell/play_stats.hpp"
#include "shell/saved_keys.hpp"

namespace st {

// Hands the player's fields and callable methods to the visitor, each under its name as a string.
// The string is separate from the member, so renaming one without the other changes what the
// visitor sees. anim, playerControllerStick and audioSource are not listed, since start() fills
// them from the player's own object.
void PlayerController::visit(FieldVisitor& v) {
    v.field("mission", mission);
    v.field("missionAction", missionAction);
    // start() refills both instance lists with empty references, so whatever the visitor puts here
    // lasts only until then.
    v.field("missionObject", missionObject);
    v.field("missionActionObject", missionActionObject);
    v.field("description", description);
    v.field("object_completed_3d", object_completed_3d);
    v.field("enviromentals", enviromentals);
    v.field("helpArrowsGulot", helpArrowsGulot);
    v.field("helpArrowsBoat", helpArrowsBoat);
    v.field("helpArrowsGulotObject", helpArrowsGulotObject);
    v.field("helpArrowsBoatObject", helpArrowsBoatObject);
    v.field("missionActionPlayerPlace", missionActionPlayerPlace);
    v.field("conusesStatue", conusesStatue);
    v.field("cameraZoomMission", cameraZoomMission);
    v.field("cameraZoomBowling", cameraZoomBowling);
    v.field("BuildingCube", BuildingCube);
    v.field("pyramid_rotor", pyramid_rotor);
    v.field("prism_rotor", prism_rotor);
    v.field("current_mission", current_mission);
    v.field("current_action_mission", current_action_mission);
    v.field("levelAll", levelAll);
    v.field("reached_mission", reached_mission);
    v.field("sides_done", sides_done);
    v.field("pushSphere", pushSphere);
    v.field("pushSphereNum", pushSphereNum);
    v.field("current_m", current_m);
    v.field("current_env", current_env);
    // A value given here is replaced by 200 in start(), while effects_delay below keeps what it
    // was given.
    v.field("mission_delay", mission_delay);
    v.field("effects_delay", effects_delay);
    v.field("startTimeNextMission", startTimeNextMission);
    v.field("countDownSeconds", countDownSeconds);
    v.field("startTimeMission", startTimeMission);
    v.field("autopilot", autopilot);
    v.field("autopilotBowling", autopilotBowling);
    v.field("autopilotGulot", autopilotGulot);
    v.field("switchToShooterCamera", switchToShooterCamera);
    v.field("cameraBowlingShooter", cameraBowlingShooter);
    v.field("cameraGulotShooter", cameraGulotShooter);
    v.field("bowlingScore", bowlingScore);
    v.field("bowlingScoreShow", bowlingScoreShow);
    v.field("buildingCubesBarAppear", buildingCubesBarAppear);
    v.field("buildCubeSelected", buildCubeSelected);
    v.field("paused", paused);
    v.field("speed", speed);
    v.field("rotateSpeed", rotateSpeed);
    // cameraFront and cameraBack have to arrive this way, because start() only reads them.
    // cameraMain and camFrontEnabled are derived there, so their visited values do not survive it.
    v.field("cameraFront", cameraFront);
    v.field("cameraBack", cameraBack);
    v.field("cameraMain", cameraMain);
    v.field("camFrontEnabled", camFrontEnabled);
    v.field("take_time", take_time);
    v.field("missionPlaceShapes3D", missionPlaceShapes3D);
    v.field("missionPlaceBowling", missionPlaceBowling);
    v.field("missionPlaceGulot", missionPlaceGulot);
    v.field("moviesPlace", moviesPlace);
    v.field("screenWidth", screenWidth);
    v.field("screenHeight", screenHeight);
    v.field("newMissionMessageButtonAppear", newMissionMessageButtonAppear);
    v.field("newActionMissionMessageButtonAppear", newActionMissionMessageButtonAppear);
    v.field("watchMovieMessageButtonAppear", watchMovieMessageButtonAppear);
    v.field("watchMovieMessageButton2Appear", watchMovieMessageButton2Appear);
    v.field("newMissionMapAppear", newMissionMapAppear);
    v.field("newMissionActionMapAppear", newMissionActionMapAppear);
    v.field("missionTitleAudioPlayed", missionTitleAudioPlayed);
    v.field("tip_snapshot_of_place_audio_played", tip_snapshot_of_place_audio_played);
    v.field("tip_movie_watch_audio_played", tip_movie_watch_audio_played);
    v.field("tip_lift_side_audio_played", tip_lift_side_audio_played);
    v.field("bowlingStrikeOnce", bowlingStrikeOnce);
    v.field("collectedPyramidsBarAppear", collectedPyramidsBarAppear);
    v.field("collectedPrismasBarAppear", collectedPrismasBarAppear);
    v.field("collectedPyramidsDetailsAppear", collectedPyramidsDetailsAppear);
    v.field("collectedPrismasDetailsAppear", collectedPrismasDetailsAppear);
    v.field("newMissionActionPyramidMapAppear", newMissionActionPyramidMapAppear);
    v.field("newMissionActionPrismMapAppear", newMissionActionPrismMapAppear);
    v.field("pyramid_found", pyramid_found);
    v.field("prism_found", prism_found);
    v.field("selected_pyramid", selected_pyramid);
    v.field("selected_prism", selected_prism);
    v.field("map_number_pyramid", map_number_pyramid);
    v.field("map_number_prism", map_number_prism);
    v.field("start_delayed_dismiss_collectedPyramidsBarDone", start_delayed_dismiss_collectedPyramidsBarDone);
    v.field("start_delayed_dismiss_collectedPrismasBarDone", start_delayed_dismiss_collectedPrismasBarDone);
    v.field("pyramidIcon_0", pyramidIcon_0);
    v.field("pyramidIcon_1", pyramidIcon_1);
    v.field("prismIcon_0", prismIcon_0);
    v.field("prismIcon_1", prismIcon_1);
    v.field("buildCubeIcon_0", buildCubeIcon_0);
    v.field("buildCubeIcon_1", buildCubeIcon_1);
    v.field("mission_3d_shapes_build_map", mission_3d_shapes_build_map);
    v.field("mission_action_map", mission_action_map);
    v.field("mission_action_pyramid_map", mission_action_pyramid_map);
    v.field("mission_action_prism_map", mission_action_prism_map);
// Registers a voice line and its Hebrew twin in one go: ST_CLIP(intro_audio) becomes the fields
// "intro_audio" and "intro_audio_iw". The names come from the member itself, so the two cannot
// drift apart, but a member without an _iw partner will not compile here. It serves single clips
// and lists alike.
#define ST_CLIP(name) v.field(#name, name); v.field(#name "_iw", name##_iw)
    ST_CLIP(intro_audio);
    ST_CLIP(new_mission_audio);
    ST_CLIP(new_mission_bowling_audio);
    ST_CLIP(new_mission_gulot_audio);
    ST_CLIP(new_mission_pyramids_audio);
    ST_CLIP(new_mission_prismas_audio);
    ST_CLIP(new_mission_run_audio);
    ST_CLIP(new_mission_boat_audio);
    ST_CLIP(new_mission_building_cubes_audio);
    ST_CLIP(good_job_audio);
    ST_CLIP(new_mission_title_audio);
    ST_CLIP(tip_snapshot_of_place_audio);
    ST_CLIP(tip_movie_watch_audio);
    ST_CLIP(pyramidDetailAudio);
    ST_CLIP(prismDetailAudio);
    ST_CLIP(tip_push_audio);
    ST_CLIP(tip_lift_side_audio);
    ST_CLIP(shape_description_audio);
#undef ST_CLIP
    // These texts have no English member beside them, so ST_CLIP cannot register them.
    v.field("NewMissionTitle_iw", NewMissionTitle_iw);
    v.field("PushText_iw", PushText_iw);
    v.field("NewMissionBoatTitle_iw", NewMissionBoatTitle_iw);
    v.field("NewMissionBuildCubesTitle_iw", NewMissionBuildCubesTitle_iw);
    v.field("Detail3DShape_iw", Detail3DShape_iw);
    v.field("adUnitId", adUnitId);
    v.field("gameId", gameId);
    v.field("locale", locale);
    v.field("gameControllerObject", gameControllerObject);
    v.field("gameController", gameController);

    // Methods are bound to this instance by member pointer and looked up by string, so the
    // compiler checks that the member exists but not that a caller spells the name right.
    v.method("next_mission", this, &PlayerController::next_mission);
    v.method("destroy_any_mission", this, &PlayerController::destroy_any_mission);
    v.method("stop_queued_mission", this, &PlayerController::stop_queued_mission);
    v.method("restoreGames", this, &PlayerController::restoreGames);
    v.method("removeGames", this, &PlayerController::removeGames);
    v.method("start_chosen_level", this, &PlayerController::start_chosen_level);
    v.method("next_enviromental", this, &PlayerController::next_enviromental);
    v.method("saveGameState", this, &PlayerController::saveGameState);
    v.method("loadGameState", this, &PlayerController::loadGameState);
    v.method("set_voiceover", this, &PlayerController::set_voiceover);
    v.method("enableMainCamera", this, &PlayerController::enableMainCamera);
    v.method("delayed_camera_zoom", this, &PlayerController::delayed_camera_zoom);
    v.method("bowling_camera_zoom", this, &PlayerController::bowling_camera_zoom);
    v.method("switchCameraFrontBack", this, &PlayerController::switchCameraFrontBack);
    v.method("destroyCameraGulotShooter", this, &PlayerController::destroyCameraGulotShooter);
    v.method("set_walk_run_audio", this, &PlayerController::set_walk_run_audio);
    v.method("takeButton", this, &PlayerController::takeButton);
    v.method("cancelButton", this, &PlayerController::cancelButton);
    v.method("OnPointerClick", this, &PlayerController::OnPointerClick);
    v.method("delayed_stop_pushing", this, &PlayerController::delayed_stop_pushing);
    v.method("start_delayed_tip_push_audio", this, &PlayerController::start_delayed_tip_push_audio);

    // Mission HUD, pause, video offers and captions (src/hud/)
    v.field("NextMissionCountdownText", NextMissionCountdownText);
    v.field("NewMissionText", NewMissionText);
    v.field("BowlingScoreText", BowlingScoreText);
    v.field("PausedText", PausedText);
    v.field("showMovieMessage", showMovieMessage);
    v.field("noThanksShowMovieMessage", noThanksShowMovieMessage);
    v.field("missionActionMessage", missionActionMessage);
    v.field("missionActionMessage_iw", missionActionMessage_iw);
    v.field("mission_3d_shapes_build_map_portrait", mission_3d_shapes_build_map_portrait);
    v.field("mission_action_map_portrait", mission_action_map_portrait);
    v.method("setPaused", this, &PlayerController::setPaused);
    v.method("showInterstitial", this, &PlayerController::showInterstitial);
    v.method("start_delayed_enable_movie_message", this, &PlayerController::start_delayed_enable_movie_message);
    v.method("start_delayed_enable_next_avatar", this, &PlayerController::start_delayed_enable_next_avatar);
    // The bars add their own fields through the same visitor, so a new bar field belongs in that
    // method and not in the list above.
    visit_collection_bars(v);
}

// Brings the player to its state before the first mission. The order matters: progress is loaded
// before the reached games are tested, slots exist before instances go into them, cameraMain is
// set before the screen is measured, and the audio sources are gathered before the intro is
// spoken.
void PlayerController::start() {
    EngineServices& services = scene().services();
    // A: start-up, in this order.
    services.ads->initialize(gameId, false);
    // Has to come before the game_reached() tests below; with nothing stored, reached_mission
    // keeps the value it had, -1 by default.
    loadGameState();
    // Sets locale, which the intro line at the end of this method needs to choose between English
    // and Hebrew.
    set_voiceover();
    find_game_shell(scene(), gameControllerObject, gameController);
    // One empty slot per template, so an instance can be stored under the same index as its
    // mission. Doing this after the placing below would wipe the references to the games just
    // placed.
    missionActionObject.assign(missionAction.size(), SceneRef());
    missionObject.assign(mission.size(), SceneRef());
    // The games reached in an earlier run are back in the city, and the take action serves them.
    if (game_reached(bowling_reached_with, reached_mission) && !missionAction.empty()) {
        place_action_instance(ActionMission::Bowling);
        // From its default of -1 the index becomes 0 here, and 1 if the second game is placed too.
        // The second test is nested, so marbles are never put back without bowling.
        current_action_mission += 1;
        if (game_reached(marbles_reached_with, reached_mission) && missionAction.size() > 1) {
            place_action_instance(ActionMission::Marbles);
            current_action_mission += 1;
        }
    }
    // The back camera is the main one; the front camera waits, inactive.
    cameraMain = cameraBack;
    // Must agree with cameraMain, because switchCameraFrontBack() chooses by this flag alone. Were
    // it true while the back camera is main, the first switch would choose the back camera again
    // and the view would not change.
    camFrontEnabled = false;
    // Exactly one of the two may be active: getCameraMain() asks the back camera first and would
    // return it even if the front one were active as well.
    if (Camera* front = cameraFront.get()) front->object().set_active(false);
    if (Camera* back = cameraBack.get()) back->object().set_active(true);
    // Needs the cameraMain set above; it gives the screen size a value before the first update().
    measure_screen();
    anim = ComponentRef<Animator>(object().get<Animator>());
    // Also the wait that update() uses after each finished shape, so this one assignment sets both
    // the first delay and the later ones.
    mission_delay = 200;
    start_next_mission_timer(mission_delay);
    start_routine(start_delayed_next_enviromental(effects_delay));
    missionPlaceShapes3D = SceneRef(scene().find("missionPlaceShapes3D"));
    missionPlaceBowling = SceneRef(scene().find("missionPlaceBowling"));
    missionPlaceGulot = SceneRef(scene().find("missionPlaceGulot"));
    // Emptied first, so places that came through visit() are not listed twice beside the tagged
    // ones found now.
    moviesPlace.clear();
    for (SceneObject* place : scene().find_all_with_tag("moviesPlace")) moviesPlace.emplace_back(place);
    playerControllerStick = ComponentRef<PlayerControllerStick>(object().get<PlayerControllerStick>());
    // The index decides a source's role (0 voice, 1 walking, 2 running), and it follows the order
    // of the components on the object. Sources that are not alive are skipped, which moves later
    // ones down: if the first were skipped, the second would become the voice source.
    audioSource.clear();
    for (auto& c : object().components())
        if (auto* source = dynamic_cast<AudioSource*>(c.get()); source && source->alive()) audioSource.emplace_back(source);
    // Has to follow the loop above: with audioSource still empty, play_voice() finds no source and
    // the intro is silently dropped.
    play_voice(intro_audio, intro_audio_iw);
    services.device->set_keep_screen_awake(true);
}

void PlayerController::update() {
    // Refreshed before anything is spoken in this frame, so a praise line below already follows
    // the current language.
    locale = game_locale(gameController.get(), locale);
    if (scene().services().input->key_went_down(Key::Escape)) scene().services().device->quit();
    // Repeated every frame because cameraMain can change with a front/back switch and the view's
    // size can change while the game runs.
    measure_screen();
    if (shape_complete()) {
        record_shape_completed(scene(), shape_mission());
        // Makes this branch run once per shape. If the count stayed, the test would hold again in
        // the next frame, and the shape would be recorded and its removal started over and over.
        sides_done = 0;
        // Both waits count from this frame: the removal gets 10 s, the next mission mission_delay,
        // which is 200 s as start() sets it.
        start_routine(destroy_delayed_mission(10));
        start_next_mission_timer(mission_delay);
        // play_voice() copes with a missing source by itself; the check for an empty list is the
        // essential one, since there would be no clip to index.
        if (voice_source() && !good_job_audio.empty()) {
            // The result is used directly as an index, so the upper bound must be exclusive: with
            // 3 clips, r is 0, 1 or 2.
            const int r = scene().services().random->range(0, static_cast<int>(good_job_audio.size()));
            const size_t i = static_cast<size_t>(r);
            // The Hebrew list may be shorter than the English one. With 5 English and 3 Hebrew
            // clips, i = 4 passes the English clip for both languages instead of reading past the
            // end.
            play_voice(good_job_audio[i], i < good_job_audio_iw.size() ? good_job_audio_iw[i] : good_job_audio[i]);
        }
    }
}

// Viewport coordinates run from 0 to 1, so the point (1, 1) is the top right corner; for a view
// filling a 1920 by 1080 screen it gives 1920 and 1080. Without a main camera the last measured
// size stays.
void PlayerController::measure_screen() {
    if (Camera* main = cameraMain.get()) {
        const glm::vec3 corner = main->ViewportToScreenPoint({1, 1, 0});
        screenWidth = corner.x;
        screenHeight = corner.y;
    }
}

// Before the first mission current_mission is -1, so shape_completed_by() is also asked about a
// value that names no shape.
bool PlayerController::shape_complete() const { return shape_completed_by(shape_mission(), sides_done); }

// Null both when the object had no audio source and when the first one has since gone, so callers
// must test the result.
AudioSource* PlayerController::voice_source() const { return audioSource.empty() ? nullptr : audioSource[0].get(); }

// Any locale other than Hebrew gets the English clip. A caller without a translation can pass the
// same clip twice, as update() does.
void PlayerController::play_voice(const AudioClipRef& english, const AudioClipRef& hebrew) {
    if (AudioSource* source = voice_source()) source->play(locale == locale_hebrew ? hebrew : english);
}

// Of the whole cycle only this number is stored; start() works out from it which games to put
// back.
void PlayerController::saveGameState() { scene().services().prefs->set(key_level_reached, reached_mission); }

void PlayerController::loadGameState() {
    const PreferenceStore& prefs = *scene().services().prefs;
    // A value beyond the shape missions (a damaged or hand-edited store) counts as absent.
    if (prefs.has(key_level_reached)) {
        // -1 is accepted because it is a legitimate saved value: it is what saveGameState() writes
        // before any shape mission has started. The highest accepted value is mission_count - 1,
        // and a rejected one leaves reached_mission untouched.
        const int v = prefs.get(key_level_reached);
        if (v >= -1 && v < mission_count) reached_mission = v;
    }
}

// Asks the scene for the default language and reads neither locale nor the language field, so the
// answer may differ from the language now spoken.
std::string PlayerController::GetLanguage() const { return default_locale_language(scene()); }

// The result is a starting value: update() passes locale through game_locale() every frame and
// stores what comes back.
void PlayerController::set_voiceover() { locale = apply_locale_rule(scene(), language); }

}  // namespace st
