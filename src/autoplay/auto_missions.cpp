// How the self-playing player plays each mission: walks into the flat figures, lifts the faces of
// the nets from outside them, bowls, throws marbles at the target of their colour, finds the
// hidden solids, runs the race through its checkpoints, raises the boat lift and builds a tower.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <vector>
#include <glm/gtc/quaternion.hpp>

#include "autoplay/auto_player.hpp"
#include "input/player_controller_stick.hpp"
#include "missions/boat/mission_boat_controller.hpp"
#include "missions/bowling/bowling_ball_controller.hpp"
#include "missions/cubes/mission_building_cubes_controller.hpp"
#include "missions/find/hidden_shape.hpp"
#include "missions/marbles/gula_mover.hpp"
#include "missions/marbles/mission_gulot_controller.hpp"
#include "missions/race/mission_run_controller.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "platform/touch/touch_controls.hpp"
#include "player/player_controller.hpp"
#include "player/shooter_yaw_limits.hpp"
#include "shapes/side_pusher.hpp"
#include "shapes/side_pusher_horizontal.hpp"

namespace st {

namespace {

constexpr float net_ring = 6.5f;        // round a net, outside it, the cube's lid included
constexpr float take_reach = 2.0f;      // a face is lifted by a take nearer than this
constexpr float figure_approach = 11;   // in front of a flat figure, on its line
constexpr float bowling_straight = 90;  // down the alley
// From the marbles spot: the yaws that reach each target's place (the throw curves downhill).
constexpr float marbles_aim[3] = {91, 100, 123};
constexpr float find_take_within = 4.6f;  // the take collects a hidden solid within 5 units (its middle may stand 2 m up)

glm::vec3 flat(const glm::vec3& v) { return {v.x, 0, v.z}; }

constexpr float local_reach_m = 22.0f;  // within this, a route on the ground round what is in the way

/// A route over the ground from `from` to `to` round every solid collider, on a grid of 1 m cells
/// (a breadth-first search over the cells a child's capsule fits in), as its turning points in
/// order, without `to` itself; empty where there is none or no physics.
std::vector<glm::vec3> local_route(PhysicsWorld* physics, const SceneObject& me, const glm::vec3& from, const glm::vec3& to) {
    std::vector<glm::vec3> route;
    if (!physics) return route;
    constexpr float cell = 1.0f;
    constexpr float margin = 10.0f;
    const glm::vec2 lo{std::min(from.x, to.x) - margin, std::min(from.z, to.z) - margin};
    const int w = static_cast<int>(std::ceil((std::max(from.x, to.x) + margin - lo.x) / cell)) + 1;
    const int h = static_cast<int>(std::ceil((std::max(from.z, to.z) + margin - lo.y) / cell)) + 1;
    auto centre = [&](int i, int j) { return glm::vec3{lo.x + static_cast<float>(i) * cell, 0, lo.y + static_cast<float>(j) * cell}; };
    auto cell_of = [&](const glm::vec3& p) {
        return glm::ivec2{std::clamp(static_cast<int>(std::lround((p.x - lo.x) / cell)), 0, w - 1),
                          std::clamp(static_cast<int>(std::lround((p.z - lo.y) / cell)), 0, h - 1)};
    };
    auto free_at = [&](int i, int j) {
        const glm::vec3 c = centre(i, j);
        for (const SceneObject* o : physics->overlap_box({c.x, 0.9f, c.z}, {0.4f, 0.75f, 0.4f}))
            if (o != &me) return false;
        return true;
    };
    const glm::ivec2 start = cell_of(from), goal = cell_of(to);
    std::vector<int> came(static_cast<size_t>(w * h), -1);
    std::vector<signed char> known(static_cast<size_t>(w * h), 0);  // 0 unknown, 1 free, 2 blocked
    auto index = [w](glm::ivec2 c) { return c.y * w + c.x; };
    std::vector<glm::ivec2> queue{start};
    came[static_cast<size_t>(index(start))] = index(start);
    for (size_t q = 0; q < queue.size(); ++q) {
        const glm::ivec2 c = queue[q];
        if (c == goal) break;
        for (const glm::ivec2 d : {glm::ivec2{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const glm::ivec2 n = c + d;
            if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h) continue;
            const size_t k = static_cast<size_t>(index(n));
            if (came[k] >= 0) continue;
            if (known[k] == 0) known[k] = (n == goal || free_at(n.x, n.y)) ? 1 : 2;
            if (known[k] == 2) continue;
            came[k] = index(c);
            queue.push_back(n);
        }
    }
    if (came[static_cast<size_t>(index(goal))] < 0) return route;
    for (int k = came[static_cast<size_t>(index(goal))]; k != index(start); k = came[static_cast<size_t>(k)])
        route.push_back(centre(k % w, k / w));
    std::reverse(route.begin(), route.end());
    return route;
}

/// Where to stand to take a hidden solid: a hiding place is screened on the sides a street corner
/// sees it from, so a walk straight at it may end against the screen. The first of sixteen points
/// round it, 2.5 m out, with a clear line to it at knee, waist and shoulder height and room to
/// stand; the shape's own place when none is.
glm::vec3 open_side_of(PhysicsWorld* physics, const SceneObject& shape) {
    const glm::vec3 at = flat(shape.position());
    if (!physics) return at;
    for (int k = 0; k < 16; ++k) {
        const float a = static_cast<float>(k) * 0.3926991f;  // 22.5 degrees
        const glm::vec3 out{std::sin(a), 0, std::cos(a)};
        const glm::vec3 stand = at + out * 2.5f;
        bool open = physics->overlap_box({stand.x, 0.9f, stand.z}, {0.4f, 0.8f, 0.4f}).empty();
        for (float height : {0.3f, 0.9f, 1.5f}) {
            if (!open) break;
            const auto hit = physics->raycast({stand.x, height, stand.z}, {at.x, height, at.z});
            open = !hit || hit->object == &shape || hit->object->parent() == &shape;
        }
        if (open) return stand;
    }
    return at;
}

}  // namespace

// --- shape missions -----------------------------------------------------------------------------

void AutoPlayer::play_shape(PlayerController& pc, int mission) {
    SceneObject* m = pc.current_m.get();
    int pushed = 0;
    SceneObject* figure = nullptr;
    for (SceneObject* piece : m->children()) {
        if (const SidePusherHorizontal* f = piece->get<SidePusherHorizontal>()) {
            figure = piece;
            pushed += f->pushing;
        }
        if (const SidePusher* s = piece->get<SidePusher>()) pushed += s->pushing;
    }
    if (pushed >= sides_to_complete(static_cast<ShapeMission>(mission))) {
        walker_.let_go(*touch_);
        waiting_ = true;  // the solid is being finished: the fly-over comes
        return;
    }
    if (figure) play_figure(pc, *figure);
    else play_net(pc);
}

void AutoPlayer::play_figure(PlayerController& pc, SceneObject& figure) {
    // The figure faces -z: walked into from in front, on its line.
    const glm::vec3 at = figure.position();
    const glm::vec3 approach{at.x, 0, pc.missionPlaceShapes3D->position().z - figure_approach};
    if (face_ < 0) {
        if (walk_to(approach, 0.6f)) face_ = 0;
        return;
    }
    if (ground_distance(me_->position(), approach) > figure_approach + 3) {
        face_ = -1;  // pushed off the line: back to the start of it
        return;
    }
    walk_to(flat(at), 0.05f, true, 0.6f);
}

void AutoPlayer::play_net(PlayerController& pc) {
    SceneObject* m = pc.current_m.get();
    const glm::vec3 centre = flat(m->position());
    SidePusher* face = nullptr;
    for (SceneObject* piece : m->children())
        if (SidePusher* s = piece->get<SidePusher>(); s && !s->pushing) {
            face = s;
            break;
        }
    if (!face) return;
    // Where a child stands to lift it: just outside the net, within reach of the face's middle,
    // straight out from the net's middle, or a little round where another piece lies there.
    const glm::vec3 at = face->object().position();
    const glm::vec3 outward = glm::normalize(glm::vec3(at.x - centre.x, 0, at.z - centre.z));
    const float off = take_reach - 0.2f;
    glm::vec3 stand = flat(at + outward * off);
    for (SceneObject* piece : m->children()) {
        if (piece == &face->object() || !piece->get<HingeJoint>() || piece->get<SidePusher>()) continue;
        if (ground_distance(piece->position(), stand) < 1.6f)
            stand = flat(at + glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)) * outward * off);
    }

    const glm::vec3 here = me_->position();
    if (ground_distance(here, stand) < 0.2f) {
        walker_.let_go(*touch_);
        if (now_ >= next_take_s_ && touch_->zone_enabled(PlayerControllerStick::ZONE_A)) {
            // The finger on the take button, or the take key, by turns.
            if (random_.range(0, 2) == 0) press_take_zone();
            else press_take_key();
        }
        return;
    }
    const float d = ground_distance(here, centre);
    const float mine = std::atan2(here.z - centre.z, here.x - centre.x);
    const float theirs = std::atan2(stand.z - centre.z, stand.x - centre.x);
    float turn = theirs - mine;
    while (turn > glm::pi<float>()) turn -= 2 * glm::pi<float>();
    while (turn < -glm::pi<float>()) turn += 2 * glm::pi<float>();
    auto ring_at = [&](float a) { return centre + net_ring * glm::vec3(std::cos(a), 0, std::sin(a)); };
    if (d > net_ring + 2) {
        walk_to(ring_at(theirs), 0.6f);  // from afar, to the ring by the face
    } else if (std::abs(turn) > glm::radians(25.0f)) {
        // Round the net, never across it: out to the ring first, then along it in steps.
        if (d < net_ring - 0.8f) walk_to(ring_at(mine), 0.4f, true, 0.6f);
        else walk_to(ring_at(mine + std::clamp(turn, -glm::radians(30.0f), glm::radians(30.0f))), 0.4f, true, 0.6f);
    } else {
        walk_to(stand, 0.15f, true, 0.5f);
    }
}

// --- action missions ----------------------------------------------------------------------------

void AutoPlayer::play_action(PlayerController& pc, int mission) {
    switch (static_cast<ActionMission>(mission)) {
        case ActionMission::Bowling: play_bowling(pc); break;
        case ActionMission::Marbles: play_marbles(pc); break;
        case ActionMission::FindPyramids: play_find(pc, "pyramid"); break;
        case ActionMission::FindPrisms: play_find(pc, "prism"); break;
        case ActionMission::Race: play_race(pc); break;
        case ActionMission::BoatLift: play_boat(pc); break;
        case ActionMission::BuildingCubes: play_cubes(pc); break;
        default: waiting_ = true; break;
    }
}

bool AutoPlayer::aim_shooter(SceneObject& camera, float yaw) {
    const float error = signed_angle(yaw - camera.euler_angles().y);
    if (std::abs(error) < 1.0f) {
        walker_.let_go(*touch_);
        return true;
    }
    // Sideways on the stick turns the shooter camera; too little tilt to walk.
    touch_->script_stick(std::clamp(error * 10.0f, -90.0f, 90.0f), 0.2f);
    return false;
}

void AutoPlayer::play_bowling(PlayerController& pc) {
    SceneObject* spot = scene_.find("BowlingThrowPlace");
    if (!spot) return;
    if (SceneObject* camera = pc.cameraBowlingShooter.get()) {
        if (!aim_shooter(*camera, bowling_straight)) return;
        if (scene_.find_with_tag(BowlingBallController::ball_tag) && now_ >= next_take_s_) {
            press_take_zone();
            ++actions_made_;
            next_take_s_ = now_ + 3;
        }
        return;
    }
    walk_to(flat(spot->position()), 0.8f);
}

void AutoPlayer::play_marbles(PlayerController& pc) {
    SceneObject* spot = scene_.find("GulotThrowPlace");
    SceneObject* game_object = scene_.find_with_tag("missionGulot");
    MissionGulotController* game = game_object ? game_object->get<MissionGulotController>() : nullptr;
    if (!spot || !game) return;
    // A throw under way: seen to leave the start, it counts.
    if (SceneObject* marble = thrown_.get(); marble && now_ >= throw_checked_s_) {
        if (glm::distance(marble->position(), MissionGulotController::start_point) > MissionGulotController::waiting_reach) {
            round_.action_done[static_cast<size_t>(index_of(ActionMission::Marbles))] = true;
            ++actions_made_;
        }
        thrown_ = {};
    }
    if (SceneObject* camera = pc.cameraGulotShooter.get()) {
        SceneObject* waiting = game->getGulaBiyach();
        if (!waiting || thrown_.alive() ||
            glm::distance(waiting->position(), MissionGulotController::start_point) > MissionGulotController::waiting_reach) {
            walker_.let_go(*touch_);
            return;  // the next marble comes 3.5 s after a throw
        }
        // The target of the waiting marble's colour, or any.
        const GulaMover* mover = waiting->get<GulaMover>();
        SceneObject* targets[3] = {game->gula1.get(), game->gula2.get(), game->gula3.get()};
        SceneObject* target = nullptr;
        for (SceneObject* t : targets)
            if (t && (!target || (mover && t->get<GulaMover>() && t->get<GulaMover>()->gulaColor == mover->gulaColor))) target = t;
        if (!target) return;
        int nearest = 0;
        for (int k = 1; k < 3; ++k)
            if (glm::distance(target->position(), MissionGulotController::target_places[k]) <
                glm::distance(target->position(), MissionGulotController::target_places[nearest]))
                nearest = k;
        if (!aim_shooter(*camera, marbles_aim[nearest])) return;
        if (now_ >= next_take_s_) {
            press_take_key();
            thrown_ = SceneRef(waiting);
            throw_checked_s_ = now_ + 1.5;
        }
        return;
    }
    walk_to(flat(spot->position()), 0.8f);
}

void AutoPlayer::play_find(PlayerController&, const char* tag) {
    SceneObject* nearest = nullptr;
    for (SceneObject* o : scene_.find_all_with_tag(tag)) {
        const HiddenShape* shape = o->get<HiddenShape>();
        if (!shape || shape->destroyOnGo || !o->active()) continue;
        if (!nearest || ground_distance(o->position(), me_->position()) < ground_distance(nearest->position(), me_->position()))
            nearest = o;
    }
    if (!nearest) {
        walker_.let_go(*touch_);
        waiting_ = true;  // the last one found: the mission ends by itself
        return;
    }
    const bool near = glm::distance(nearest->position(), me_->position()) < find_take_within;
    if (near && now_ >= next_take_s_) {
        walker_.let_go(*touch_);
        press_take_zone();
        ++actions_made_;
        return;
    }
    if (near) {
        walker_.let_go(*touch_);
        return;
    }
    if (find_target_.get() != nearest) {
        find_target_ = SceneRef(nearest);
        find_stand_ = open_side_of(scene_.services().physics, *nearest);
        find_route_.clear();
    }
    // Far off, along the streets; near, round what stands in the way on the ground (a hiding place
    // lies off the pavements, where the navigation mesh does not reach).
    if (ground_distance(find_stand_, me_->position()) > local_reach_m) {
        walk_to(find_stand_, 0.8f);
        return;
    }
    if (find_route_.empty()) {
        find_route_ = local_route(scene_.services().physics, *me_, me_->position(), find_stand_);
        find_route_.push_back(find_stand_);
        std::reverse(find_route_.begin(), find_route_.end());  // the next point last
    }
    while (find_route_.size() > 1 && ground_distance(find_route_.back(), me_->position()) < 0.7f) find_route_.pop_back();
    walk_to(find_route_.back(), 0.5f, true);
}

void AutoPlayer::play_race(PlayerController& pc) {
    SceneObject* root = pc.action_instance(ActionMission::Race);
    MissionRunController* race = root ? root->get<MissionRunController>() : nullptr;
    if (!race || !race->startObject.alive() || !race->finishObject.alive()) return;
    if (race->startedOnce && !race->running) {
        waiting_ = true;  // lost: it cannot be run again
        walker_.let_go(*touch_);
        return;
    }
    if (!race->running) {
        walk_to(flat(race->startObject->position()), 3.0f);
        return;
    }
    for (int k = 0; k < MissionRunController::checkpoint_count; ++k) {
        if (race->checkPoint[static_cast<size_t>(k)]) continue;
        if (SceneObject* checkpoint = root->child(k)) walk_to(flat(checkpoint->position()), 6.0f);
        return;
    }
    walk_to(flat(race->finishObject->position()), 3.0f);
}

void AutoPlayer::play_boat(PlayerController& pc) {
    SceneObject* root = pc.action_instance(ActionMission::BoatLift);
    MissionBoatController* boat = root ? root->get<MissionBoatController>() : nullptr;
    if (!boat || !boat->ButtonUp.alive()) return;
    const glm::vec3 stand = flat(boat->ButtonUp->position() + glm::vec3(0, 0, -1.5f));
    if (!walk_to(stand, 0.4f)) return;
    const SceneObject* lift = boat->Construction.get();
    if (lift && lift->position().y >= boat->y_endUp - 0.05f) {
        waiting_ = true;  // up: the boat floats on to the canal's end
        return;
    }
    if (now_ >= next_take_s_ && boat->player_near_buttons()) press_take_zone();
}

void AutoPlayer::play_cubes(PlayerController& pc) {
    SceneObject* root = pc.action_instance(ActionMission::BuildingCubes);
    MissionBuildingCubesController* site = root ? root->get<MissionBuildingCubesController>() : nullptr;
    if (!site || !site->MissionCenter.alive()) return;
    if (!walk_to(flat(site->MissionCenter->position()), 2.5f)) return;
    // One column: every cube goes on the one before, a tower.
    if (now_ >= next_take_s_ && site->in_play()) {
        press_take_key();
        ++actions_made_;
        next_take_s_ = now_ + 1.3;
    }
}

}  // namespace st
