// The self-playing player's frame: what it sees of the cycle, the input it makes, and what it does
// between missions. The missions' own play is in auto_missions.cpp.
#include "autoplay/auto_player.hpp"

#include <glm/geometric.hpp>

#include "input/player_controller_stick.hpp"
#include "menu/menu_layout.hpp"
#include "missions/boat/mission_boat_controller.hpp"
#include "missions/cubes/mission_building_cubes_controller.hpp"
#include "missions/race/mission_run_controller.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "platform/touch/touch_controls.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"

namespace st {

namespace {

constexpr const char* shape_names[] = {"sphere", "cylinder", "cone", "torus", "pyramid", "prism", "cube"};
constexpr const char* action_names[] = {"bowling", "marbles", "pyramids", "prisms", "race", "boat", "cubes"};
constexpr double tap_pace_s = 0.7;        // between two taps of one errand
constexpr float movie_offer_near = 12.0f; // a tap in the middle of the screen might take its offer here
constexpr int cube_tower = 4;             // the cubes of the small tower
constexpr int look_only = 98;             // a menu errand's row: the panel opened and closed again

}  // namespace

int AutoPlayRound::started_count() const {
    int n = 0;
    for (bool d : shape_started) n += d;
    for (bool d : action_started) n += d;
    return n;
}

int AutoPlayRound::done_count() const {
    int n = 0;
    for (bool d : shape_done) n += d;
    for (bool d : action_done) n += d;
    return n;
}

std::string AutoPlayRound::missing() const {
    std::string out;
    for (size_t i = 0; i < shape_done.size(); ++i)
        if (shape_started[i] && !shape_done[i]) out += std::string(out.empty() ? "" : " ") + shape_names[i];
    for (size_t i = 0; i < action_done.size(); ++i)
        if (action_started[i] && !action_done[i]) out += std::string(out.empty() ? "" : " ") + action_names[i];
    return out;
}

AutoPlayer::AutoPlayer(Scene& scene, uint64_t seed) : scene_(scene), random_(seed ^ 0xA070A1A7ull) {}

// --- input --------------------------------------------------------------------------------------

void AutoPlayer::tap(float fx, float fy) {
    const Screen& screen = scene_.services().screen;
    Input& input = *scene_.services().input;
    const float x = fx * static_cast<float>(screen.width), y = fy * static_cast<float>(screen.height);
    input.push_pointer({PointerEvent::Type::Down, 0, x, y});
    input.push_pointer({PointerEvent::Type::Up, 0, x, y});
    next_tap_s_ = now_ + tap_pace_s;
}

void AutoPlayer::press_take_zone() {
    touch_->script_zone(PlayerControllerStick::ZONE_A, true, false);
    take_zone_held_ = true;
    next_take_s_ = now_ + 1.1;
}

void AutoPlayer::press_take_key() {
    scene_.services().input->set_button(Button::Fire3, true, ButtonSource::Keyboard);
    take_key_held_ = true;
    next_take_s_ = now_ + 1.1;
}

void AutoPlayer::tap_zone(int zone) {
    touch_->script_zone(zone, true, true);
    zone_tapped_ = zone;
}

void AutoPlayer::release_held() {
    if (take_zone_held_ && touch_) touch_->script_zone(PlayerControllerStick::ZONE_A, false, true);
    if (take_key_held_) scene_.services().input->set_button(Button::Fire3, false, ButtonSource::Keyboard);
    take_zone_held_ = take_key_held_ = false;
    zone_tapped_ = -1;
}

bool AutoPlayer::walk_to(const glm::vec3& goal, float reach, bool straight, float top_tilt) {
    return walker_.walk_to(*touch_, *me_, goal, reach, straight, scene_.services().navigation, random_, now_, top_tilt);
}

// --- the frame ----------------------------------------------------------------------------------

void AutoPlayer::feed() {
    now_ = scene_.clock().unscaled_s();
    release_held();
    SceneObject* shell_object = scene_.find_with_tag("GameController");
    shell_ = shell_object ? shell_object->get<GameController>() : nullptr;
    me_ = scene_.find_with_tag("Player");
    PlayerController* pc = me_ ? me_->get<PlayerController>() : nullptr;
    PlayerControllerStick* stick = me_ ? me_->get<PlayerControllerStick>() : nullptr;
    touch_ = stick ? stick->controls() : nullptr;
    waiting_ = true;
    if (!pc || !touch_) return;  // the intro
    if (last_player_.get() != me_) {
        last_player_ = SceneRef(me_);
        walker_.reset();
    }
    observe(*pc);

    // Paused by the bot: the pause zone again when the time is up; paused by anything else: at once.
    if (pc->paused) {
        walker_.let_go(*touch_);
        if (unpause_at_s_ < 0 || now_ >= unpause_at_s_) {
            tap_zone(PlayerControllerStick::ZONE_PAUSE);
            unpause_at_s_ = -1;
        }
        return;
    }
    if (pc->autopilot || pc->autopilotBowling || pc->autopilotGulot) {
        walker_.let_go(*touch_);
        return;
    }
    // The new-mission messages and their maps, tapped away as a child does (not where a tap in
    // the middle of the screen could take the video offer of a movie place).
    if (messages_up(*pc) && menu_step_ == 0 && now_ >= next_tap_s_ && !near_movie_place(*pc)) {
        tap(0.5f, 0.5f);
        next_tap_s_ = now_ + 1.5;
    }

    bool busy = false;
    if (pc->cameraGulotShooter.alive() || pc->cameraBowlingShooter.alive()) {
        // At a throwing spot the avatar does not walk: the way out is to throw (the marbles'
        // last marble, or a bowl, walks the child out), whatever mission runs now.
        busy = true;
        if (pc->cameraGulotShooter.alive()) play_marbles(*pc);
        else play_bowling(*pc);
    } else if (phase_ == Phase::Shape && pc->current_m.alive() && !round_.shape_done[static_cast<size_t>(shape_)]) {
        busy = true;
        play_shape(*pc, shape_);
    } else if (phase_ == Phase::Action && action_ >= 0 && !round_.action_done[static_cast<size_t>(action_)]) {
        busy = true;
        play_action(*pc, action_);
    }
    waiting_ = !busy;
    if (!busy) {
        pastimes(*pc);
    }
}

void AutoPlayer::observe(PlayerController& pc) {
    const bool new_shape_object = pc.current_m.alive() && pc.current_m.get() != shape_object_.get();
    if (pc.levelAll != level_all_ || new_shape_object) {
        const bool shape_started = pc.current_mission != shape_ || new_shape_object;
        phase_ = shape_started ? Phase::Shape : Phase::Action;
        if (shape_started && pc.current_mission == 0) {
            if (round_open_) {
                ++rounds_finished_;
                if (on_round_end) on_round_end(round_);
            }
            round_ = {};
            round_open_ = true;
        }
        shape_ = pc.current_mission;
        action_ = pc.current_action_mission;
        level_all_ = pc.levelAll;
        shape_object_ = pc.current_m;
        if (phase_ == Phase::Shape && shape_ >= 0 && shape_ < 7) round_.shape_started[static_cast<size_t>(shape_)] = true;
        if (phase_ == Phase::Action && action_ >= 0 && action_ < 7) round_.action_started[static_cast<size_t>(action_)] = true;
        face_ = -1;
        race_leg_ = -1;
        offer_taken_ = offer_open_ = false;
        thrown_ = {};
        menu_step_ = 0;
        mission_started_s_ = now_;
        walker_.reset();
        if (on_mission_event) on_mission_event();
    }
    note_goals(pc);
}

void AutoPlayer::note_goals(PlayerController& pc) {
    if (phase_ == Phase::Shape && shape_ >= 0 && pc.fly_over_showing() && pc.current_mission == shape_)
        round_.shape_done[static_cast<size_t>(shape_)] = true;
    if (phase_ != Phase::Action || action_ < 0) return;
    bool& done = round_.action_done[static_cast<size_t>(action_)];
    SceneObject* instance = pc.action_instance(static_cast<ActionMission>(action_));
    switch (static_cast<ActionMission>(action_)) {
        case ActionMission::Bowling: done = done || pc.bowlingScoreShow; break;
        case ActionMission::Marbles: break;  // a throw seen to leave the start (auto_missions.cpp)
        case ActionMission::FindPyramids:
        case ActionMission::FindPrisms: {
            const std::vector<bool>& found = action_ == index_of(ActionMission::FindPyramids) ? pc.pyramid_found : pc.prism_found;
            bool all = !found.empty();
            for (bool f : found) all = all && f;
            done = done || all;
            break;
        }
        case ActionMission::Race:
            if (const MissionRunController* race = instance ? instance->get<MissionRunController>() : nullptr) {
                bool all = true;
                for (bool c : race->checkPoint) all = all && c;
                done = done || (race->startedOnce && !race->running && all && race->clock_text() != "00:00");
            }
            break;
        case ActionMission::BoatLift:
            if (const MissionBoatController* boat = instance ? instance->get<MissionBoatController>() : nullptr)
                done = done || !boat->running;
            break;
        case ActionMission::BuildingCubes:
            if (const MissionBuildingCubesController* cubes = instance ? instance->get<MissionBuildingCubesController>() : nullptr)
                done = done || cubes->cube_count() >= cube_tower;
            break;
        default: break;
    }
}

bool AutoPlayer::messages_up(const PlayerController& pc) const {
    return pc.newMissionMessageButtonAppear || pc.newActionMissionMessageButtonAppear || pc.newMissionMapAppear ||
           pc.newMissionActionMapAppear;
}

bool AutoPlayer::menu_usable(const PlayerController& pc) const {
    return shell_ && shell_->playerController.alive() && !shell_->dialogAppear() && !pc.paused && !pc.autopilot &&
           !pc.autopilotBowling && !pc.autopilotGulot && pc.getCameraMain() != nullptr && !messages_up(pc);
}

bool AutoPlayer::near_movie_place(const PlayerController& pc) const {
    for (const SceneRef& place : pc.moviesPlace)
        if (const SceneObject* p = place.get())
            if (glm::distance(p->position(), me_->position()) < movie_offer_near) return true;
    return false;
}

// --- between missions ---------------------------------------------------------------------------

void AutoPlayer::pastimes(PlayerController& pc) {
    walker_.let_go(*touch_);
    const bool portrait = scene_.services().screen.portrait();
    auto tap_rect = [&](const ScreenFractions& r) { tap((r.left + r.right) / 2, (r.top + r.bottom) / 2); };

    // A menu errand under way: its next tap.
    if (menu_step_ != 0) {
        if (!menu_usable(pc)) {
            menu_step_ = 0;
            return;
        }
        if (now_ < next_tap_s_) return;
        const auto panel = static_cast<MenuPanel>(menu_choice_ / 100);
        const int row = menu_choice_ % 100;
        if (menu_step_ == 1) {
            tap_rect(toggle_rect(panel, portrait));
            menu_step_ = 2;
        } else {
            if (row == look_only) tap_rect(toggle_rect(panel, portrait));  // closed again
            else if (panel == MenuPanel::Avatar) tap_rect(avatar_rect(row, static_cast<int>(shell_->avatar_name.size()), portrait));
            else tap_rect(chooser_row_rect(row, portrait));
            menu_step_ = 0;
        }
        return;
    }
    // The avatar chooser opened by an unlock: a new avatar is tried on.
    if (shell_ && shell_->avatarChooserAppear && menu_usable(pc) && now_ >= next_tap_s_) {
        const int n = static_cast<int>(shell_->avatar_name.size());
        const int top = std::min(shell_->avatarReached, n - 1);
        if (n > 0) tap_rect(avatar_rect(random_.range(0, top + 1), n, portrait));
        return;
    }
    // The countdown's video offer, open: taken.
    if (offer_open_) {
        if (!pc.watchMovieMessageButton2Appear) {
            offer_open_ = false;
        } else if (now_ >= next_tap_s_) {
            tap(0.3f, 0.5f);
            offer_open_ = false;
        }
        return;
    }
    const bool action_done = phase_ == Phase::Action && action_ >= 0 && round_.action_done[static_cast<size_t>(action_)];
    // Cube building never ends by itself: after a look at the tower, the first level again.
    if (action_done && action_ == index_of(ActionMission::BuildingCubes) && now_ - mission_started_s_ > 20 &&
        menu_usable(pc) && now_ >= next_tap_s_) {
        menu_step_ = 1;
        menu_choice_ = static_cast<int>(MenuPanel::Level) * 100 + 0;
        return;
    }
    // A goal reached and the mission's time not up: now and then the video offer moves on (not
    // in the race's first 200 s: the statue of cones comes then).
    const bool statue_due = action_ == index_of(ActionMission::Race) && now_ - mission_started_s_ < 205;
    if (action_done && !offer_taken_ && !statue_due && action_ != index_of(ActionMission::BuildingCubes) && now_ >= next_tap_s_ &&
        now_ - mission_started_s_ > 10) {
        offer_taken_ = true;  // decided once a mission
        const bool countdown_is_a_button = pc.levelAll % 2 != 0 && pc.startTimeNextMission > scene_.clock().now_s() + 2;
        if (countdown_is_a_button && !pc.newMissionMessageButtonAppear && random_.range(0, 2) == 0) {
            tap(0.5f, 0.92f);
            offer_open_ = true;
            return;
        }
    }
    if (now_ < next_pastime_s_) return;
    next_pastime_s_ = now_ + random_.range(12.0f, 35.0f);
    switch (random_.range(0, 6)) {
        case 0:  // a pause of a few seconds
            tap_zone(PlayerControllerStick::ZONE_PAUSE);
            unpause_at_s_ = now_ + random_.range(1.5f, 4.0f);
            break;
        case 1:
            if (shell_ && menu_usable(pc)) {
                const int n = static_cast<int>(shell_->avatar_name.size());
                const int top = std::min(shell_->avatarReached, n - 1);
                menu_step_ = 1;
                menu_choice_ = static_cast<int>(MenuPanel::Avatar) * 100 + random_.range(0, top + 1);
            }
            break;
        case 2:
            if (shell_ && menu_usable(pc)) {
                menu_step_ = 1;
                menu_choice_ = static_cast<int>(MenuPanel::Language) * 100 + random_.range(0, 2);
            }
            break;
        case 3:  // the level chooser looked at and closed
            if (shell_ && menu_usable(pc)) {
                menu_step_ = 1;
                menu_choice_ = static_cast<int>(MenuPanel::Level) * 100 + look_only;
            }
            break;
        case 4:  // the front camera, and back
            tap_zone(PlayerControllerStick::ZONE_CAMERA);
            next_pastime_s_ = now_ + 3;
            break;
        default: break;  // nothing: a child stands and looks
    }
}

}  // namespace st
