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
#include "shell/locale_rule.hpp"

namespace st {
namespace {

/// How a shape mission hands over to its action mission.
struct HandOver {
    int shape;                          // current_mission
    std::initializer_list<int> after;   // the current_action_mission values the row applies to
    int action;                         // the action mission started
    bool clears_sides_registry;         // pushSphereNum = 0
    std::initializer_list<int> emptied; // action slots destroyed
    bool marbles_arrows, boat_arrows;   // help-arrow instances destroyed
    enum Bars { Hidden, Unchanged, PyramidsShown, PrismsShown } bars;
    AudioClipRef PlayerController::*clip;
    AudioClipRef PlayerController::*clip_iw;
    float timer_delays;                 // × mission_delay; 0: no timer
    bool counts_down;                   // countDownSeconds = the timer
};

const HandOver hand_overs[] = {
    {0, {-1}, 0, true, {2, 3, 4, 5}, true, true, HandOver::Hidden, &PlayerController::new_mission_bowling_audio,
     &PlayerController::new_mission_bowling_audio_iw, 1.5f, false},
    {1, {0, 1}, 5, false, {2, 3, 4}, true, false, HandOver::Unchanged, &PlayerController::new_mission_boat_audio,
     &PlayerController::new_mission_boat_audio_iw, 2, true},
    {2, {1, 5}, 4, true, {2, 3, 5}, true, true, HandOver::Hidden, &PlayerController::new_mission_run_audio,
     &PlayerController::new_mission_run_audio_iw, 3, false},
    {3, {4, 5}, 1, true, {2, 3, 4, 5}, false, true, HandOver::Hidden, &PlayerController::new_mission_gulot_audio,
     &PlayerController::new_mission_gulot_audio_iw, 3, false},
    {4, {4, 1}, 2, true, {2, 3, 4, 5}, true, true, HandOver::PyramidsShown, &PlayerController::new_mission_pyramids_audio,
     &PlayerController::new_mission_pyramids_audio_iw, 5, true},
    {5, {2}, 3, true, {2, 3, 4, 5}, true, true, HandOver::PrismsShown, &PlayerController::new_mission_prismas_audio,
     &PlayerController::new_mission_prismas_audio_iw, 7, true},
    {6, {3}, 6, false, {2, 3, 4, 5}, true, true, HandOver::Unchanged, &PlayerController::new_mission_building_cubes_audio,
     &PlayerController::new_mission_building_cubes_audio_iw, 0, false},
};

/// The action mission that comes before shape mission j in the cycle (the level chooser's start).
constexpr int action_before_shape[PlayerController::mission_count] = {0, 0, 5, 4, 1, 2, 3};

}  // namespace

void PlayerController::start_next_mission_timer(float seconds) {
    stop_routine(next_mission_timer_);
    next_mission_timer_ = start_routine(start_delayed_next_mission(seconds));
    startTimeNextMission = static_cast<float>(time()) + seconds;
}

Routine PlayerController::start_delayed_next_mission(float seconds) {
    co_await wait_seconds(seconds);
    next_mission();
}

void PlayerController::next_mission() {
    stop_routine(next_mission_timer_);  // the pending timer, or this very one calling us
    next_mission_timer_ = {};
    startTimeNextMission = static_cast<float>(time());
    buildingCubesBarAppear = false;
    levelAll = levelAll > 10 ? 0 : levelAll + 1;
    missionTitleAudioPlayed = false;
    for (int row = 0; row < mission_count; ++row) {
        const HandOver& h = hand_overs[row];
        if (h.shape == current_mission &&
            std::find(h.after.begin(), h.after.end(), current_action_mission) != h.after.end()) {
            hand_over_to_action_mission(row);
            return;
        }
    }
    start_next_shape_mission();
}

void PlayerController::destroy_action_slot(int index) {
    if (index >= 0 && index < static_cast<int>(missionActionObject.size()))
        scene().destroy(missionActionObject[static_cast<size_t>(index)]);
}

void PlayerController::set_tagged_text(const char* tag, const std::string& text) {
    if (SceneObject* o = scene().find_with_tag(tag))
        if (TextMesh* t = o->get_in_children<TextMesh>()) t->set_text(text);
}

void PlayerController::hand_over_to_action_mission(int row) {
    const HandOver& h = hand_overs[row];
    current_action_mission = h.action;
    if (row == 0 && reached_mission < 0) {
        reached_mission = 0;
        saveGameState();
    }
    if (h.clears_sides_registry) pushSphereNum = 0;
    for (int slot : h.emptied) destroy_action_slot(slot);
    if (h.marbles_arrows) scene().destroy(helpArrowsGulotObject);
    if (h.boat_arrows) scene().destroy(helpArrowsBoatObject);
    switch (h.bars) {
        case HandOver::Hidden:
            collectedPyramidsBarAppear = false;
            collectedPrismasBarAppear = false;
            break;
        case HandOver::PyramidsShown:
            std::fill(pyramid_found.begin(), pyramid_found.end(), false);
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
    const size_t slot = static_cast<size_t>(h.action);
    if (slot < missionActionObject.size() && !missionActionObject[slot].alive() && slot < missionAction.size())
        missionActionObject[slot] = SceneRef(scene().spawn(missionAction[slot]));
    if (h.timer_delays > 0) {
        const float seconds = h.timer_delays * mission_delay;
        start_next_mission_timer(seconds);
        if (h.counts_down) countDownSeconds = seconds;
        if (h.bars == HandOver::PyramidsShown || h.bars == HandOver::PrismsShown) startTimeMission = static_cast<float>(time());
    }
    switch (row) {
        case 1:
            helpArrowsBoatObject = SceneRef(scene().spawn(helpArrowsBoat));
            if (locale == locale_hebrew) set_tagged_text("TitleMissionBoatText", NewMissionBoatTitle_iw);
            break;
        case 2: start_routine(start_delayed_instantinate_Conuses_Statue(mission_delay)); break;
        case 3: helpArrowsGulotObject = SceneRef(scene().spawn(helpArrowsGulot)); break;
        case 6:
            if (locale == locale_hebrew) set_tagged_text("TitleMissionBuildCubesText", NewMissionBuildCubesTitle_iw);
            break;
        default: break;
    }
}

void PlayerController::start_next_shape_mission() {
    current_mission += 1;
    if (current_mission >= static_cast<int>(mission.size())) {
        current_mission = 0;
        current_action_mission = 0;
    }
    if (reached_mission < current_mission) {
        reached_mission = current_mission;
        saveGameState();
    }
    pushSphereNum = 0;
    // A shape left unfinished (an ad, the level chooser) must not complete the new one at once.
    sides_done = 0;
    for (int slot : {2, 3, 4, 5}) destroy_action_slot(slot);
    scene().destroy(helpArrowsGulotObject);
    scene().destroy(helpArrowsBoatObject);
    collectedPyramidsBarAppear = false;
    collectedPrismasBarAppear = false;
    play_voice(new_mission_audio, new_mission_audio_iw);
    newMissionMessageButtonAppear = true;
    const size_t index = static_cast<size_t>(current_mission);
    if (index < mission.size()) {
        current_m = SceneRef(scene().spawn(mission[index]));
        if (index < missionObject.size()) missionObject[index] = current_m;
    }
    if (locale == locale_hebrew) {
        if (index < NewMissionTitle_iw.size()) set_tagged_text("TitleMissionText", NewMissionTitle_iw[index]);
        set_tagged_text("PushText", PushText_iw);
    }
}

void PlayerController::destroy_any_mission() {
    for (SceneRef& m : missionObject) scene().destroy(m);
    for (int slot : {2, 3, 4, 5, 6}) destroy_action_slot(slot);
    scene().destroy(helpArrowsGulotObject);
    scene().destroy(helpArrowsBoatObject);
}

void PlayerController::stop_queued_mission() {
    stop_all_routines();
    next_mission_timer_ = {};
}

void PlayerController::start_chosen_level(int j) {
    if (j < 0 || j >= mission_count) return;
    stop_queued_mission();
    destroy_any_mission();
    current_mission = j - 1;
    current_action_mission = action_before_shape[j];
    next_mission();
}

void PlayerController::restoreGames() {
    if (reached_mission >= 0 && !missionAction.empty() && !missionActionObject.empty())
        missionActionObject[0] = SceneRef(scene().spawn(missionAction[0]));
    if (reached_mission > 2 && missionAction.size() > 1 && missionActionObject.size() > 1)
        missionActionObject[1] = SceneRef(scene().spawn(missionAction[1]));
}

void PlayerController::removeGames() {
    if (reached_mission >= 0 && !missionActionObject.empty()) {
        if (SceneObject* bowling = missionActionObject[0].get()) {
            // The bowling game takes its pin robot away itself; without one, nothing to ask.
            if (Component* controller = bowling->find_component("MissionBowlingController"))
                call_method(*controller, "destroyKeglesRobot", {});
            scene().destroy(*bowling);
        }
    }
    if (reached_mission > 2 && missionActionObject.size() > 1) scene().destroy(missionActionObject[1]);
}

Routine PlayerController::destroy_delayed_mission(float seconds) {
    co_await wait_seconds(seconds);
    if (SceneObject* done = current_m.get()) {
        scene().destroy(*done);
        const size_t m = static_cast<size_t>(current_mission);
        if (m < description.size()) scene().spawn(description[m]);
        if (locale == locale_hebrew && m < Detail3DShape_iw.size()) set_tagged_text("Detail3DShape", Detail3DShape_iw[m]);
        if (m < object_completed_3d.size()) scene().spawn(object_completed_3d[m]);
        start_routine(delayed_camera_zoom(20));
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

void PlayerController::next_enviromental() {
    start_routine(start_delayed_next_enviromental(effects_delay));
    const int r = scene().services().random->range(0, 10);
    scene().destroy(current_env);
    current_env = {};
    if (r <= 5 && static_cast<size_t>(r) < enviromentals.size())
        current_env = SceneRef(scene().spawn(enviromentals[static_cast<size_t>(r)]));
}

Routine PlayerController::start_delayed_shape_description_audio(float duration) {
    co_await wait_seconds(duration);
    const size_t m = static_cast<size_t>(current_mission);
    if (m < shape_description_audio.size())
        play_voice(shape_description_audio[m], m < shape_description_audio_iw.size() ? shape_description_audio_iw[m]
                                                                                     : shape_description_audio[m]);
}

Routine PlayerController::start_delayed_instantinate_Conuses_Statue(float duration) {
    co_await wait_seconds(duration);
    scene().spawn(conusesStatue);
}

}  // namespace st
