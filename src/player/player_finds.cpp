// The find missions' part of the player: the found flags of the hidden pyramids and prisms, and
// the end of a find mission 12 s after its fourth shape is found.
#include <algorithm>

#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"
#include "shell/play_stats.hpp"

namespace st {
namespace {

using P = PlayerController;

/// What tells the two find missions apart here.
struct FindMission {
    ActionMission mission;
    ShapeMission shape;  // the shape mission it follows, and runs beside until it ends
    std::vector<bool> P::*found;
    bool P::*ending;     // the end is under way
    bool P::*bar;        // the collection bar is shown
    Routine (P::*end)(float);
};

constexpr int find_count = 4;
constexpr float end_after_s = 12;

const FindMission pyramids{ActionMission::FindPyramids, ShapeMission::Pyramid, &P::pyramid_found,
                           &P::start_delayed_dismiss_collectedPyramidsBarDone, &P::collectedPyramidsBarAppear,
                           &P::start_delayed_dismiss_collectedPyramidsBar};
const FindMission prisms{ActionMission::FindPrisms, ShapeMission::Prism, &P::prism_found,
                         &P::start_delayed_dismiss_collectedPrismasBarDone, &P::collectedPrismasBarAppear,
                         &P::start_delayed_dismiss_collectedPrismasBar};

void set_found(P& pc, const FindMission& m, int i) {
    std::vector<bool>& found = pc.*m.found;
    if (i < 0 || i >= static_cast<int>(found.size()) || found[static_cast<size_t>(i)]) return;
    found[static_cast<size_t>(i)] = true;
    record_stat(pc.scene(), stat_shapes_found);
    if (std::count(found.begin(), found.begin() + std::min<size_t>(found.size(), find_count), true) == find_count)
        pc.start_routine((pc.*m.end)(end_after_s));
}

Routine end_find_mission(P& pc, const FindMission& m, float seconds) {
    if (pc.*m.ending) co_return;
    pc.*m.ending = true;
    // Earned now: a video ad or a level chosen during the wait (which stop this routine) still give it.
    pc.schedule_avatar_unlock(seconds);
    co_await wait_seconds(seconds);
    pc.*m.bar = false;
    const size_t slot = static_cast<size_t>(index_of(m.mission));
    if (slot < pc.missionActionObject.size()) pc.scene().destroy(pc.missionActionObject[slot]);
    // The find mission's own timer may have handed over to the next shape mission during the
    // wait: moving on again would skip that shape.
    if (pc.action_mission() == m.mission && pc.shape_mission() == m.shape) pc.next_mission();
}

}  // namespace

void PlayerController::setPyramidFound(int i) { set_found(*this, pyramids, i); }
void PlayerController::setPrismFound(int i) { set_found(*this, prisms, i); }

Routine PlayerController::start_delayed_dismiss_collectedPyramidsBar(float seconds) {
    return end_find_mission(*this, pyramids, seconds);
}

Routine PlayerController::start_delayed_dismiss_collectedPrismasBar(float seconds) {
    return end_find_mission(*this, prisms, seconds);
}

}  // namespace st
