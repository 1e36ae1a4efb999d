// The mission cycle: shape missions and action missions alternate, every wait a multiple of
// `mission_delay`; a completed shape is replaced by its finished model; ambient effects come and
// go. At most one next-mission timer is ever pending: each next_mission() cancels it, so a
// mission that ends early leaves no stale timer to cut the next one short.
#include <algorithm>
#include <initializer_list>

#include "input/player_controller_stick.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/random/random.hpp"
#include "platform/render/text3d.hpp"
#include "platform/scene/field_access.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"

namespace st {

/// How a shape mission hands over to its action mission: one row per shape mission, in order.
struct PlayerController::HandOver {
    ShapeMission shape;                           // current_mission
    std::initializer_list<ActionMission> after;   // the current_action_mission values the row applies to
    ActionMission action;                         // the action mission started
    bool clears_sides_registry;                   // pushSphereNum = 0 (not for the boat and the cubes)
    std::initializer_list<ActionMission> emptied; // instances taken out of the city first
    bool marbles_arrows, boat_arrows;             // help-arrow instances destroyed
    // Hidden clears both bar flags and Unchanged leaves them alone. The two Shown values also
    // clear the found flags of their own mission, so a new round starts from none found.
    enum Bars { Hidden, Unchanged, PyramidsShown, PrismsShown } bars;
    // The clips, arrows and titles are pointers to members, so the constant table can name fields
    // and the hand-over reads them from the player it runs on.
    AudioClipRef PlayerController::*clip;
    AudioClipRef PlayerController::*clip_iw;
    float timer_delays;                           // x mission_delay; 0: no timer
    bool counts_down;                             // countDownSeconds = the timer
    bool saves_first_reach;                       // a first run's first hand-over saves level 0
    // What the action mission brings along.
    TemplateRef PlayerController::*arrows;        // help arrows spawned with it, or none
    SceneRef PlayerController::*arrows_object;
    const char* hebrew_title_tag;                 // its 3D title, written in Hebrew in locale 1
    std::string PlayerController::*hebrew_title;
    bool statue_later;                            // the statue of cones follows after mission_delay
};

namespace {

using A = ActionMission;
using S = ShapeMission;
using P = PlayerController;
using H = PlayerController::HandOver;

// Bowling, marbles and the building cubes are left out on purpose of this list: a new shape
// mission clears these four and lets the other three stand.
constexpr std::initializer_list<A> finds_race_boat = {A::FindPyramids, A::FindPrisms, A::Race, A::BoatLift};

// A row applies when both the shape and the last action mission match. No row lists its own action
// in `after`, and the cycle depends on that: Sphere with None starts Bowling, then Sphere with
// Bowling matches nothing and the next shape, Cylinder, begins. A row that listed its own action
// would start the same action mission again and again.
const H hand_overs[] = {
    {S::Sphere, {A::None}, A::Bowling, true, finds_race_boat, true, true, H::Hidden, &P::new_mission_bowling_audio,
     &P::new_mission_bowling_audio_iw, 1.5f, false, true, nullptr, nullptr, nullptr, nullptr, false},
    {S::Cylinder, {A::Bowling, A::Marbles}, A::BoatLift, false, {A::FindPyramids, A::FindPrisms, A::Race}, true, false,
     H::Unchanged, &P::new_mission_boat_audio, &P::new_mission_boat_audio_iw, 2, true, false, &P::helpArrowsBoat,
     &P::helpArrowsBoatObject, "TitleMissionBoatText", &P::NewMissionBoatTitle_iw, false},
    {S::Cone, {A::Marbles, A::BoatLift}, A::Race, true, {A::FindPyramids, A::FindPrisms, A::BoatLift}, true, true,
     H::Hidden, &P::new_mission_run_audio, &P::new_mission_run_audio_iw, 3, false, false, nullptr, nullptr, nullptr,
     nullptr, true},
    {S::Torus, {A::Race, A::BoatLift}, A::Marbles, true, finds_race_boat, false, true, H::Hidden,
     &P::new_mission_gulot_audio, &P::new_mission_gulot_audio_iw, 3, false, false, &P::helpArrowsGulot,
     &P::helpArrowsGulotObject, nullptr, nullptr, false},
    {S::Pyramid, {A::Race, A::Marbles}, A::FindPyramids, true, finds_race_boat, true, true, H::PyramidsShown,
     &P::new_mission_pyramids_audio, &P::new_mission_pyramids_audio_iw, 5, true, false, nullptr, nullptr, nullptr,
     nullptr, false},
    {S::Prism, {A::FindPyramids}, A::FindPrisms, true, finds_race_boat, true, true, H::PrismsShown,
     &P::new_mission_prismas_audio, &P::new_mission_prismas_audio_iw, 7, true, false, nullptr, nullptr, nullptr,
     nullptr, false},
    {S::Cube, {A::FindPrisms}, A::BuildingCubes, false, finds_race_boat, true, true, H::Unchanged,
     &P::new_mission_building_cubes_audio, &P::new_mission_building_cubes_audio_iw, 0, false, false, nullptr, nullptr,
     "TitleMissionBuildCubesText", &P::NewMissionBuildCubesTitle_iw, false},
};

/// The action mission that comes before each shape mission in the cycle (the level chooser's
/// start): whatever the hand-over row of the shape before it starts, bowling before the sphere.
constexpr A action_before_shape[shape_mission_count] = {A::Bowling, A::Bowling, A::BoatLift, A::Race,
                                                        A::Marbles, A::FindPyramids, A::FindPrisms};

}  // namespace

// Replaces the pending timer and notes the scene time at which it falls due: called at 100 s with
// 90, startTimeNextMission becomes 190.
void PlayerController::start_next_mission_timer(float seconds) {
    stop_routine(next_mission_timer_);
    // The handle must be kept, because next_mission() can cancel only the timer stored here.
    next_mission_timer_ = start_routine(start_delayed_next_mission(seconds));
    startTimeNextMission = static_cast<float>(time()) + seconds;
}

// The call comes last because next_mission() begins by stopping this very routine; a statement
// added after it could not be relied on to run.
Routine PlayerController::start_delayed_next_mission(float seconds) {
    co_await wait_seconds(seconds);
    next_mission();
}

// The single step of the cycle, shared by the timer, the end of a find mission and the level
// chooser. It ends the current mission, then starts either the action mission of the current shape
// or the next shape.
void PlayerController::next_mission() {
    stop_routine(next_mission_timer_);  // the pending timer, or this very one calling us
    next_mission_timer_ = {};
    // Set to now as a default. A hand-over with a timer overwrites it with a time ahead; a shape
    // mission, which starts no timer, leaves it.
    startTimeNextMission = static_cast<float>(time());
    buildingCubesBarAppear = false;
    close_detail_views();  // a detail view's text and model belong to the mission that ends
    // Runs from 0 to 11 and wraps: 10 becomes 11, and 11 becomes 0.
    levelAll = levelAll > 10 ? 0 : levelAll + 1;
    missionTitleAudioPlayed = false;
    for (const HandOver& h : hand_overs) {
        if (h.shape == shape_mission() && std::find(h.after.begin(), h.after.end(), action_mission()) != h.after.end()) {
            hand_over_to_action_mission(h);
            return;
        }
    }
    // Reached when the action mission of the current shape has already run, or when the level
    // chooser has set up such a pair.
    start_next_shape_mission();
}

// Gives null for a slot beyond the vector, so callers must test the result or pass it to something
// that accepts null, as set_tagged_text() does.
SceneObject* PlayerController::action_instance(ActionMission m) const {
    const size_t slot = static_cast<size_t>(index_of(m));
    return slot < missionActionObject.size() ? missionActionObject[slot].get() : nullptr;
}

void PlayerController::destroy_action_instance(ActionMission m) {
    const size_t slot = static_cast<size_t>(index_of(m));
    if (slot < missionActionObject.size()) scene().destroy(missionActionObject[slot]);
}

// Keeps at most one living instance per action mission. An occupied slot is left as it is, which
// lets bowling and marbles stay in the city from cycle to cycle; a slot without a template spawns
// nothing.
void PlayerController::place_action_instance(ActionMission m) {
    const size_t slot = static_cast<size_t>(index_of(m));
    if (slot < missionActionObject.size() && !missionActionObject[slot].alive() && slot < missionAction.size())
        missionActionObject[slot] = SceneRef(scene().spawn(missionAction[slot], &object()));
}

// A null root, a missing tag or a tagged object without a TextMesh leaves the text as it was, so
// callers can pass the result of a lookup or spawn unchecked.
void PlayerController::set_tagged_text(SceneObject* root, const char* tag, const std::string& text) {
    SceneObject* tagged = root ? root->find_in_tree_with_tag(tag) : nullptr;
    if (!tagged) return;
    if (TextMesh* t = tagged->get_in_children<TextMesh>()) t->set_text(text);
}

void PlayerController::hand_over_to_action_mission(const HandOver& h) {
    // Recording the new action is what makes the following next_mission() find no row and move on
    // to the next shape.
    current_action_mission = index_of(h.action);
    // Below 0 means that not even level 0 has been recorded, so the save here happens once and not
    // in each cycle.
    if (h.saves_first_reach && reached_mission < 0) {
        reached_mission = 0;
        saveGameState();
    }
    // With the count at zero, fixedUpdate() returns early and stops setting the take button.
    if (h.clears_sides_registry) pushSphereNum = 0;
    // Must come before place_action_instance(), which keeps a living instance. The two find rows
    // list their own mission here, so that leftovers of the last round do not stand in for a new
    // set.
    for (ActionMission m : h.emptied) destroy_action_instance(m);
    if (h.marbles_arrows) scene().destroy(helpArrowsGulotObject);
    if (h.boat_arrows) scene().destroy(helpArrowsBoatObject);
    switch (h.bars) {
        case HandOver::Hidden:
            collectedPyramidsBarAppear = false;
            collectedPrismasBarAppear = false;
            break;
        case HandOver::PyramidsShown:
            // set_found() ignores a shape whose flag is already true, so without this reset the
            // finds of a second cycle would not count.
            std::fill(pyramid_found.begin(), pyramid_found.end(), false);
            // end_find_mission() returns at once while this flag is true; left set, it would keep
            // a later round from ending on its fourth find.
            start_delayed_dismiss_collectedPyramidsBarDone = false;
            break;
        case HandOver::PrismsShown:
            std::fill(prism_found.begin(), prism_found.end(), false);
            start_delayed_dismiss_collectedPrismasBarDone = false;
            break;
        case HandOver::Unchanged: break;
    }
    play_voice(this->*h.clip, this->*h.clip_iw);
    if (h.bars == HandOver::PyramidsShown) collectedPyramidsBarAppear = true;
    if (h.bars == HandOver::PrismsShown) collectedPrismasBarAppear = true;
    newMissionMessageButtonAppear = false;
    newActionMissionMessageButtonAppear = true;
    place_action_instance(h.action);
    if (h.timer_delays > 0) {
        // With a mission_delay of 60, bowling's 1.5 gives 90 s. The 0 of the building cubes starts
        // no timer, so that mission lasts until something else calls next_mission().
        const float seconds = h.timer_delays * mission_delay;
        start_next_mission_timer(seconds);
        if (h.counts_down) countDownSeconds = seconds;
        if (h.bars == HandOver::PyramidsShown || h.bars == HandOver::PrismsShown) startTimeMission = static_cast<float>(time());
    }
    // A row that spawns arrows does not destroy its own kind above. The shape mission before it
    // has already done so, and overwriting the reference loses no living arrows.
    if (h.arrows) this->*h.arrows_object = SceneRef(scene().spawn(this->*h.arrows, &object()));
    // Has to follow place_action_instance(), since the title is looked up inside the instance
    // placed there.
    if (h.hebrew_title_tag && locale == locale_hebrew)
        set_tagged_text(action_instance(h.action), h.hebrew_title_tag, this->*h.hebrew_title);
    // Its handle is not kept, so next_mission() does not cancel it; stop_queued_mission() does.
    // The race lasts three delays and the statue comes after one.
    if (h.statue_later) start_routine(start_delayed_instantinate_Conuses_Statue(mission_delay));
}

void PlayerController::start_next_shape_mission() {
    current_mission += 1;
    // Past the last shape the cycle starts over, and the action index goes back to 0 so that the
    // sphere's row, which expects no earlier action, can match again.
    if (current_mission >= static_cast<int>(mission.size())) {
        current_mission = 0;
        current_action_mission = 0;
    }
    // Progress is raised and never lowered here: replaying level 2 after reaching level 5 leaves 5
    // and saves nothing.
    if (reached_mission < current_mission) {
        reached_mission = current_mission;
        saveGameState();
    }
    // fixedUpdate() reads just the first pushSphereNum entries, so zero drops the old shape's
    // sides without touching the list itself.
    pushSphereNum = 0;
    // A shape left unfinished (an ad, the level chooser) must not complete the new one at once.
    sides_done = 0;
    for (ActionMission m : finds_race_boat) destroy_action_instance(m);
    scene().destroy(helpArrowsGulotObject);
    scene().destroy(helpArrowsBoatObject);
    collectedPyramidsBarAppear = false;
    collectedPrismasBarAppear = false;
    play_voice(new_mission_audio, new_mission_audio_iw);
    newMissionMessageButtonAppear = true;
    const size_t index = static_cast<size_t>(current_mission);
    // After the wrap above, the index can be out of range only when the mission list is empty;
    // then nothing is spawned.
    if (index < mission.size()) {
        current_m = SceneRef(scene().spawn(mission[index], &object()));
        // Both references name the same object: destroy_delayed_mission() removes it through
        // current_m, destroy_any_mission() through this list.
        if (index < missionObject.size()) missionObject[index] = current_m;
    }
    if (locale == locale_hebrew) {
        if (index < NewMissionTitle_iw.size()) set_tagged_text(current_m.get(), "TitleMissionText", NewMissionTitle_iw[index]);
        set_tagged_text(current_m.get(), "PushText", PushText_iw);
    }
}

// Clears shapes and action missions whatever the current state. Bowling and marbles are not
// touched; removeGames() takes those away.
void PlayerController::destroy_any_mission() {
    for (SceneRef& m : missionObject) scene().destroy(m);
    for (ActionMission m : finds_race_boat) destroy_action_instance(m);
    destroy_action_instance(ActionMission::BuildingCubes);
    scene().destroy(helpArrowsGulotObject);
    scene().destroy(helpArrowsBoatObject);
}

// Stopping the routines cuts them off in mid-wait, so the cleanup must follow to do what their
// remaining steps would have done.
void PlayerController::stop_queued_mission() {
    stop_all_routines();
    next_mission_timer_ = {};
    cleanup_after_stop_all();
}

// Undoes the state that stopped routines leave behind, such as the autopilot that
// destroy_delayed_mission() would have released. Call it only after the routines have been
// stopped.
void PlayerController::cleanup_after_stop_all() {
    autopilot = false;
    if (PlayerControllerStick* stick = playerControllerStick.get()) stick->autopilot = false;
    scene().destroy(fly_over_camera_);
    scene().destroy(bowling_zoom_camera_);
    if (fly_over_handed_from_.alive()) give_view_back_from_fly_over();
    main_camera_on();
    close_detail_views();
    // Each count stands for an unlock whose routine was stopped before paying out: with two
    // pending, enableNextAvatar() is called twice, now. The count also falls when there is no
    // shell.
    for (; pending_avatar_unlocks_ > 0; --pending_avatar_unlocks_)
        if (GameController* shell = gameController.get()) shell->enableNextAvatar();
}

void PlayerController::schedule_avatar_unlock(float seconds) {
    // Counted before the wait begins, so a stop at any moment of the wait still finds the unlock
    // owed.
    ++pending_avatar_unlocks_;
    start_routine(delayed_avatar_unlock(seconds));
}

Routine PlayerController::delayed_avatar_unlock(float seconds) {
    co_await wait_seconds(seconds);
    if (pending_avatar_unlocks_ <= 0) co_return;  // given already by a stop-all
    --pending_avatar_unlocks_;
    if (GameController* shell = gameController.get()) shell->enableNextAvatar();
}

// Steps back to just before the chosen shape and lets next_mission() do the rest. For j = 3 it
// sets shape 2, the cone, with Race as the last action; no row matches that pair, so shape 3
// starts. An index out of range leaves the running mission alone.
void PlayerController::start_chosen_level(int j) {
    if (j < 0 || j >= shape_mission_count) return;
    // Comes before the destroying and the new indexes, so that no waiting routine of the old level
    // wakes up in the new one.
    stop_queued_mission();
    destroy_any_mission();
    current_mission = j - 1;
    current_action_mission = index_of(action_before_shape[j]);
    next_mission();
}

void PlayerController::restoreGames() {
    if (game_reached(bowling_reached_with, reached_mission)) place_action_instance(ActionMission::Bowling);
    if (game_reached(marbles_reached_with, reached_mission)) place_action_instance(ActionMission::Marbles);
}

// When bowling has not been reached, this returns before the marbles test too.
void PlayerController::removeGames() {
    if (!game_reached(bowling_reached_with, reached_mission)) return;
    if (SceneObject* bowling = action_instance(ActionMission::Bowling)) {
        // The bowling game takes its pin robot away itself; without one, nothing to ask.
        if (Component* controller = bowling->find_component("MissionBowlingController"))
            call_method(*controller, "destroyKeglesRobot", {});
        // Last, because the controller asked above belongs to this object.
        scene().destroy(*bowling);
    }
    if (game_reached(marbles_reached_with, reached_mission)) destroy_action_instance(ActionMission::Marbles);
}

// Swaps the finished shape for its caption and model after the wait, then holds the player 20 s
// more. If the shape is already gone the swap is skipped, but the autopilot is still released at
// the end.
Routine PlayerController::destroy_delayed_mission(float seconds) {
    co_await wait_seconds(seconds);
    if (SceneObject* done = current_m.get()) {
        scene().destroy(*done);
        const size_t m = static_cast<size_t>(current_mission);
        SceneObject* caption = m < description.size() ? scene().spawn(description[m], &object()) : nullptr;
        if (locale == locale_hebrew && m < Detail3DShape_iw.size()) set_tagged_text(caption, "Detail3DShape", Detail3DShape_iw[m]);
        if (m < object_completed_3d.size()) scene().spawn(object_completed_3d[m], &object());
        start_routine(delayed_camera_zoom(20));
        // Counted from the swap, so the description is spoken 7 s into the 20 s view.
        start_routine(start_delayed_shape_description_audio(7));
    }
    co_await wait_seconds(20);
    autopilot = false;
    if (PlayerControllerStick* stick = playerControllerStick.get()) stick->autopilot = false;
}

Routine PlayerController::start_delayed_next_enviromental(float seconds) {
    co_await wait_seconds(seconds);
    next_enviromental();
}

// Each call schedules the next one, so a single call keeps the effects going; a second call from
// elsewhere would start a second chain beside it.
void PlayerController::next_enviromental() {
    start_routine(start_delayed_next_enviromental(effects_delay));
    const int r = scene().services().random->range(0, 10);
    scene().destroy(current_env);
    current_env = {};
    // Draws 0 to 5 pick an effect and higher ones leave the city without. With four effects, 3
    // spawns the last and 4 spawns none.
    if (r <= 5 && static_cast<size_t>(r) < enviromentals.size())
        current_env = SceneRef(scene().spawn(enviromentals[static_cast<size_t>(r)], &object()));
}

Routine PlayerController::start_delayed_shape_description_audio(float duration) {
    co_await wait_seconds(duration);
    // Read after the wait, so the clip is that of the shape current when the voice starts.
    const size_t m = static_cast<size_t>(current_mission);
    if (m < shape_description_audio.size())
        play_voice(shape_description_audio[m], m < shape_description_audio_iw.size() ? shape_description_audio_iw[m]
                                                                                     : shape_description_audio[m]);
}

Routine PlayerController::start_delayed_instantinate_Conuses_Statue(float duration) {
    co_await wait_seconds(duration);
    // One statue stands in the city: every cycle passes here again, and statues would pile up.
    if (!conuses_statue_.alive()) conuses_statue_ = SceneRef(scene().spawn(conusesStatue, &object()));
}

}  // namespace st
