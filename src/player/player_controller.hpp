// The player's component and the spine of the game: it decides which mission runs, spawns each
// mission from its template, sees when a shape is complete, replaces it by the finished model,
// waits, starts the next mission and saves how far the player has come. The mini-games and the
// shape pieces report to it through its public fields and operations.
//
// One class, one file per concern: player_controller.cpp (fields, creation, per-frame update),
// player_sequencer.cpp (the mission cycle), player_cameras.cpp (the front, back and fly-over
// cameras), player_locomotion.cpp (keyboard walking, the retreats, footsteps), player_actions.cpp
// (the take and erase actions, and the cube-building cells they share).
#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/ads/ad_service.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio.hpp"
#include "platform/gui/gui.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/component.hpp"
#include "platform/services/system_language.hpp"
#include "player/missions.hpp"

namespace st {

class GameController;
class PlayerControllerStick;

class PlayerController final : public Component {
    ST_COMPONENT(PlayerController)
public:
    static constexpr int mission_count = shape_mission_count;

    // Missions, by the indexes of ShapeMission and ActionMission (player/missions.hpp).
    std::vector<TemplateRef> mission, missionAction;
    std::vector<SceneRef> missionObject, missionActionObject;  // the instance spawned for each index
    std::vector<TemplateRef> description, object_completed_3d;  // caption and finished model per shape
    std::vector<TemplateRef> enviromentals;                     // ambient effects (at least six)
    TemplateRef helpArrowsGulot, helpArrowsBoat;
    SceneRef helpArrowsGulotObject, helpArrowsBoatObject;
    std::vector<SceneRef> missionActionPlayerPlace;  // throwing spots of bowling (0) and marbles (1)
    TemplateRef conusesStatue;
    TemplateRef cameraZoomMission, cameraZoomBowling;
    std::vector<TemplateRef> BuildingCube;
    std::vector<TemplateRef> pyramid_rotor, prism_rotor;

    // The cycle.
    int current_mission = -1;         // the shape mission that runs or ran last
    int current_action_mission = -1;  // the action mission that runs or ran last
    int levelAll = -1;                // moves on by one with every next_mission, 0..11
    int reached_mission = -1;         // the highest shape mission started; saved
    int sides_done = 0;               // sides of the current shape pushed so far
    std::vector<SceneRef> pushSphere; // the current shape's sides, as they register
    int pushSphereNum = 0;
    SceneRef current_m;               // the last shape-mission instance spawned
    SceneRef current_env;             // the ambient effect shown now
    float mission_delay = 200;        // seconds; every wait between missions is a multiple
    float effects_delay = 60;         // seconds between ambient effects
    float startTimeNextMission = 0;   // game time the next mission is due (the HUD counts down)
    float countDownSeconds = 0, startTimeMission = 0;  // a timed find mission

    // Locks and modes other parts set.
    bool autopilot = false;           // controls locked while a finished shape is shown
    bool autopilotBowling = false, autopilotGulot = false;
    bool switchToShooterCamera = false;
    SceneRef cameraBowlingShooter, cameraGulotShooter;
    int bowlingScore = 0;
    bool bowlingScoreShow = false;
    bool buildingCubesBarAppear = false;
    int buildCubeSelected = 0;
    bool paused = false;

    // Walking and cameras.
    float speed = 0.1f;          // units per frame
    float rotateSpeed = 2.0f;    // degrees per frame
    ComponentRef<Camera> cameraFront, cameraBack, cameraMain;
    bool camFrontEnabled = false;
    ComponentRef<Animator> anim;
    ComponentRef<PlayerControllerStick> playerControllerStick;
    std::vector<ComponentRef<AudioSource>> audioSource;  // 0 voice lines; 1 walking, 2 running loops
    float take_time = 0;

    // Places.
    SceneRef missionPlaceShapes3D, missionPlaceBowling, missionPlaceGulot;
    std::vector<SceneRef> moviesPlace;
    float screenWidth = 0, screenHeight = 0;

    // The HUD's and the bars' state.
    bool newMissionMessageButtonAppear = false, newActionMissionMessageButtonAppear = false;
    bool watchMovieMessageButtonAppear = true, watchMovieMessageButton2Appear = false;
    bool newMissionMapAppear = false, newMissionActionMapAppear = false;
    bool missionTitleAudioPlayed = false, tip_snapshot_of_place_audio_played = false, tip_movie_watch_audio_played = false;
    bool tip_lift_side_audio_played = false;
    bool bowlingStrikeOnce = false;
    bool collectedPyramidsBarAppear = false, collectedPrismasBarAppear = false;
    bool collectedPyramidsDetailsAppear = false, collectedPrismasDetailsAppear = false;
    bool newMissionActionPyramidMapAppear = false, newMissionActionPrismMapAppear = false;
    std::vector<bool> pyramid_found{false, false, false, false}, prism_found{false, false, false, false};
    int selected_pyramid = 0, selected_prism = 0, map_number_pyramid = 0, map_number_prism = 0;
    bool start_delayed_dismiss_collectedPyramidsBarDone = false, start_delayed_dismiss_collectedPrismasBarDone = false;
    std::vector<TextureRef> pyramidIcon_0, pyramidIcon_1, prismIcon_0, prismIcon_1, buildCubeIcon_0, buildCubeIcon_1;
    TextureRef mission_3d_shapes_build_map;
    std::vector<TextureRef> mission_action_map, mission_action_pyramid_map, mission_action_prism_map;

    // Voice lines, each with its Hebrew twin.
    AudioClipRef intro_audio, intro_audio_iw;
    AudioClipRef new_mission_audio, new_mission_audio_iw;
    AudioClipRef new_mission_bowling_audio, new_mission_bowling_audio_iw;
    AudioClipRef new_mission_gulot_audio, new_mission_gulot_audio_iw;
    AudioClipRef new_mission_pyramids_audio, new_mission_pyramids_audio_iw;
    AudioClipRef new_mission_prismas_audio, new_mission_prismas_audio_iw;
    AudioClipRef new_mission_run_audio, new_mission_run_audio_iw;
    AudioClipRef new_mission_boat_audio, new_mission_boat_audio_iw;
    AudioClipRef new_mission_building_cubes_audio, new_mission_building_cubes_audio_iw;
    std::vector<AudioClipRef> good_job_audio, good_job_audio_iw;
    std::vector<AudioClipRef> new_mission_title_audio, new_mission_title_audio_iw;  // by shape mission
    AudioClipRef tip_snapshot_of_place_audio, tip_snapshot_of_place_audio_iw;
    AudioClipRef tip_movie_watch_audio, tip_movie_watch_audio_iw;
    std::vector<AudioClipRef> pyramidDetailAudio, pyramidDetailAudio_iw, prismDetailAudio, prismDetailAudio_iw;
    AudioClipRef tip_push_audio, tip_push_audio_iw;
    AudioClipRef tip_lift_side_audio, tip_lift_side_audio_iw;
    std::vector<AudioClipRef> shape_description_audio, shape_description_audio_iw;  // by shape mission

    // Hebrew 3D texts, in visual order, set by the scene from assets/texts/screen_texts.json.
    std::vector<std::string> NewMissionTitle_iw;  // by shape mission
    std::string PushText_iw;
    std::string NewMissionBoatTitle_iw;
    std::string NewMissionBuildCubesTitle_iw;
    std::vector<std::string> Detail3DShape_iw;  // by shape mission

    // The ad service.
    std::string adUnitId = "Android_Interstitial";
    std::string gameId = "shapetown-local";

    // The game shell and the locale.
    int locale = 0;
    SystemLanguage language = SystemLanguage::Unknown;
    SceneRef gameControllerObject;
    ComponentRef<GameController> gameController;

    void visit(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    // The sequencer.
    struct HandOver;  // a row of the hand-over from a shape mission to its action mission
    void next_mission();
    void destroy_any_mission();
    /// Stops every routine of the player (a video offer accepted, a level chosen), then puts
    /// back what they would have: the autopilot off, the main camera on, the fly-over and zoom
    /// cameras gone, the detail views closed, pending avatar unlocks given.
    void stop_queued_mission();
    /// Unlocks the next avatar `seconds` from now; a stop-all meanwhile gives it at once.
    void schedule_avatar_unlock(float seconds);
    /// The fly-over of a finished shape has the view now.
    bool fly_over_showing() const;
    void restoreGames();
    void removeGames();
    /// Starts shape mission j at once (the level chooser's contract).
    void start_chosen_level(int j);
    Routine start_delayed_next_mission(float seconds);
    Routine destroy_delayed_mission(float seconds);
    Routine start_delayed_next_enviromental(float seconds);
    void next_enviromental();
    void saveGameState();
    void loadGameState();
    std::string GetLanguage() const;
    void set_voiceover();

    // Cameras.
    Camera* getCameraMain() const;
    void enableMainCamera();
    void switchCameraFrontBack();
    void setCameraBowlingShooter(const TemplateRef& camera);
    void setCameraGulotShooter(const TemplateRef& camera);
    void destroyCameraGulotShooter();
    Routine delayed_camera_zoom(float duration);
    Routine bowling_camera_zoom(float duration);

    // Walking.
    /// Makes the walking loop (0.15), the running loop (above 0.15) or neither (0) audible.
    void set_walk_run_audio(float curSpeed);
    /// Moves the avatar by a displacement in world axes; the move slides along colliders.
    void move_avatar(const glm::vec3& displacement);

    // The take and erase actions.
    void takeButton();
    void cancelButton();
    void OnPointerClick();

    // The find missions (player_finds.cpp).
    /// Marks hidden pyramid (prism) i found; the fourth found starts the end of the mission.
    void setPyramidFound(int i);
    void setPrismFound(int i);
    /// The end of a find mission, once per mission: after `seconds` the bar goes, the mission is
    /// taken away, the next avatar unlocked, and the next mission started if the find mission
    /// is still the one running (its own timer may have moved the cycle on meanwhile).
    Routine start_delayed_dismiss_collectedPyramidsBar(float seconds);
    Routine start_delayed_dismiss_collectedPrismasBar(float seconds);

    // What follows a finished shape.
    Routine start_delayed_shape_description_audio(float duration);
    Routine start_delayed_instantinate_Conuses_Statue(float duration);

    /// Plays `english` or its Hebrew twin on audio source 0, cutting off the line before; skipped
    /// when source 0 is gone.
    void play_voice(const AudioClipRef& english, const AudioClipRef& hebrew);
    AudioSource* voice_source() const;
    /// Whether the completion test holds for the running shape mission.
    bool shape_complete() const;
    /// The running (or last) shape mission and action mission, by name.
    ShapeMission shape_mission() const { return static_cast<ShapeMission>(current_mission); }
    ActionMission action_mission() const { return static_cast<ActionMission>(current_action_mission); }
    /// The instance of an action mission now in the city, or nullptr.
    SceneObject* action_instance(ActionMission m) const;

    // Shape building (player_shapes.cpp)
    /// Entering a push zone starts the pushing animation; leaving any trigger ends it 0.2 s later.
    void onTriggerEnter(SceneObject& other) override;
    void onTriggerExit(SceneObject& other) override;
    /// In the pyramid, prism and cube missions: offers the take button near a side, and speaks
    /// the lift tip the first time.
    void fixedUpdate() override;
    Routine delayed_stop_pushing(float duration);
    Routine start_delayed_tip_push_audio(float duration);

    // Mission HUD, pause, video offers and captions (src/hud/)
    // The HUD's texts, set by the scene from assets/texts/screen_texts.json: two-entry tables by
    // locale (English, then Hebrew in visual order), and the action missions' messages by index.
    std::vector<std::string> NextMissionCountdownText, NewMissionText, BowlingScoreText, PausedText;
    std::vector<std::string> showMovieMessage, noThanksShowMovieMessage;
    std::vector<std::string> missionActionMessage, missionActionMessage_iw;
    // The maps as drawn for a portrait screen (the landscape ones serve where these are missing).
    TextureRef mission_3d_shapes_build_map_portrait;
    std::vector<TextureRef> mission_action_map_portrait;

    /// The HUD: the ad service's calls, then the pause, the bowling score, the new-mission
    /// messages, the maps, the video offers, the bars' place, the countdown, and the caption of
    /// the voice line playing (src/hud/player_hud.cpp).
    void onGUI() override;
    void setPaused(bool p) { paused = p; }
    bool getPaused() const { return paused; }
    /// The GUI's text scale for `screenWidth`.
    float textScale() const;
    /// A shape mission's instance is in the city.
    bool isBackYardMissionActive() const;
    /// The offer routine: waits, then the movie-place offer may show again and its tip replay. A
    /// stop-all meanwhile does not lose it: the HUD applies it when it falls due.
    Routine start_delayed_enable_movie_message(float seconds);
    /// Unlocks the next avatar `seconds` from now (schedule_avatar_unlock: a stop-all gives it at once).
    void start_delayed_enable_next_avatar(float seconds);
    /// Shows the video ad and moves the cycle on by one mission at once, whatever the ad does.
    void showInterstitial();
    /// The collection bars, detail views, find maps and cube palette, drawn between the
    /// movie-place offer and the countdown (src/hud/collection_bars.cpp).
    void draw_collection_bars(Gui& gui);
    /// Voice lines show their captions (the preference "SETTING_captions" is not 0).
    bool captions_shown() const;

    // The collection bars, detail views, find maps and cube palette (src/hud/collection_bars.cpp).
    // Names and details of the hidden shapes by kind (0 triangular .. 3 hexagonal), English and
    // Hebrew in visual order; the find maps as drawn for a portrait screen; the pin a find map
    // shows where the shape lies now.
    std::vector<std::string> pyramid_name, pyramid_name_iw, pyramid_detail, pyramid_detail_iw;
    std::vector<std::string> prism_name, prism_name_iw, prism_detail, prism_detail_iw;
    std::vector<TextureRef> mission_action_pyramid_map_portrait, mission_action_prism_map_portrait;
    TextureRef find_map_pin;
    void visit_collection_bars(FieldVisitor& v);
    /// Choosing shape i on its bar (its icon or its name): a found one opens its detail view for
    /// 15 s, one not found yet opens its find map.
    void choose_pyramid(int i);
    void choose_prism(int i);
    /// The detail views' end: the view closes, its turning model goes, and the bar comes back
    /// while the find mission is still on.
    Routine start_delayed_enable_pyramids_bar(float seconds);
    Routine start_delayed_enable_prismas_bar(float seconds);
    /// Closes both detail views at once and removes the turning model (a stop-all, the next mission).
    void close_detail_views();
    struct FindKind;  // the pyramids' or the prisms' fields, for the code both bars share

private:
    struct HudView;
    SceneRef detail_model_;       // the turning model of the open detail view
    RoutineId detail_close_;      // the routine that closes it
    SceneRef find_map_shape_;     // the hidden shape the open find map points at
    glm::vec3 find_map_ground_{0.0f};  // the city's ground as the maps frame it: centre x, z, half side
    void draw_find_bar(Gui& gui, const HudView& view, const FindKind& kind);
    void draw_find_map(Gui& gui, const HudView& view, const FindKind& kind);
    void draw_cube_palette(Gui& gui, const HudView& view);
    void choose_shape(const FindKind& kind, int i);
    Routine enable_bar_after(const FindKind& kind, float seconds);
    void close_detail_view(const FindKind& kind);
    void point_find_map_at(const FindKind& kind, int i);

public:

private:
    /// The ad service's load and show listener: the game relies on nothing it reports.
    struct AdCallbacks final : AdLoadListener, AdShowListener {
        void OnAdLoaded(const std::string&) override {}
        void OnAdFailedToLoad(const std::string&, int, const std::string&) override {}
        void OnShowFailure(const std::string&, int, const std::string&) override {}
        void OnShowStart(const std::string&) override {}
        void OnShowClick(const std::string&) override {}
        void OnShowComplete(const std::string&, AdShowCompletion) override {}
    };
    /// The main camera's view in pixels and the text scale, for one GUI pass.
    struct HudView {
        float width, height, scale;
        GuiRect rect(float left, float top, float right, float bottom) const {
            return GuiRect::from_corners(left * width, top * height, right * width, bottom * height);
        }
    };
    AdCallbacks adCallbacks_;
    GuiContent guiContent;            // shared by every control the HUD draws; keeps its text's storage
    bool movie_offer_pending_ = false;
    double movie_offer_due_s_ = 0;    // game time the pending offer routine falls due
    std::vector<GuiRect> caption_obstacles_;  // what the caption must not cover; capacity kept
    std::string wrapped_text_;        // a long text broken to its rectangle, while its font is fitted
    bool find_bar_in_countdowns_place() const;  // a find bar or detail view: no countdown under it
    const std::string& hud_text(const std::vector<std::string>& table) const;
    GuiContent& text_content(const std::string& text);
    void set_hud_font(Gui& gui, const HudView& view, int base, const std::string& text, const GuiRect& rect);
    void enable_movie_message();
    void play_mission_title();
    void draw_bowling_score(Gui& gui, const HudView& view);
    void draw_mission_message(Gui& gui, const HudView& view);
    void draw_mission_maps(Gui& gui, const HudView& view);
    /// One map as an image button; true when tapped (the map closes).
    bool draw_map(Gui& gui, const HudView& view, const TextureRef& landscape, const TextureRef& portrait);
    void draw_movie_place_offer(Gui& gui, const HudView& view);
    void draw_countdown(Gui& gui, const HudView& view);
    void draw_countdown_offer(Gui& gui, const HudView& view);
    /// The tip that comes with a video offer, once until the offer routine clears its guard.
    void offer_tip();
    void draw_caption(Gui& gui);

public:
private:
    bool shooter_camera_set() const;
    /// Hands the view to another camera (fly-over, shooter): the main camera's object inactive,
    /// then the camera disabled; and back, in the reverse order.
    void main_camera_off();
    void main_camera_on();
    /// One keyboard step of turning: the shooter camera within its yaw limits, or the avatar.
    void turn(bool left, float avatar_degrees);
    /// Backs away from `place` until `distance` away; true while still retreating.
    bool retreat(const SceneRef& place, float distance, float speed_factor);
    void set_speed_parameter(float value);
    void start_next_mission_timer(float seconds);
    void hand_over_to_action_mission(const HandOver& h);
    void start_next_shape_mission();
    void destroy_action_instance(ActionMission m);
    /// Spawns the action mission's template into its slot unless an instance is there already.
    void place_action_instance(ActionMission m);
    /// Writes a Hebrew text into the 3D text tagged `tag` inside `root`, the instance just spawned
    /// (never an older copy elsewhere in the city); nothing without a root.
    void set_tagged_text(SceneObject* root, const char* tag, const std::string& text);
    void measure_screen();

    RoutineId next_mission_timer_;  // at most one pending: each next_mission() cancels it
    SceneRef fly_over_camera_;                 // the finished shape's fly-over, while it lives
    ComponentRef<Camera> fly_over_handed_from_; // the camera it took the view from
    SceneRef bowling_zoom_camera_;             // the bowling throw's zoom, while it lives
    SceneRef conuses_statue_;                  // the statue of cones, once it stands
    int pending_avatar_unlocks_ = 0;           // unlocks waiting in routines, given at once by a stop-all
    void give_view_back_from_fly_over();
    /// Puts back what the routines cut off by a stop-all would have put back.
    void cleanup_after_stop_all();
    Routine delayed_avatar_unlock(float seconds);
};

}  // namespace st
