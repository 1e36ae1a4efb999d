// The small pieces the mission scenes use: help arrows that show only near the player, and the
// well-done object that takes itself away.
#include <gtest/gtest.h>

#include "shape_fixture.hpp"
#include "shapes/help_mission.hpp"
#include "shapes/well_done_dismis.hpp"

namespace st::test {
namespace {

class MissionHelpers : public ShapeScene {};

TEST_F(MissionHelpers, HelpArrowsAreHiddenAtFirstAndEachShowsOnlyWithin25UnitsOfThePlayer) {
    add_player({0, 0, 0});
    SceneObject& arrows = scene().create("HelpArrows");
    // 24.9 and 25 stand on either side of the limit: an arrow at exactly 25 units stays hidden.
    const float distances[] = {10, 24.9f, 25, 40};
    std::vector<SceneObject*> arrow;
    for (float d : distances) {
        SceneObject& a = scene().create("Arrow", &arrows);
        a.set_position({d, 0, 0});
        arrow.push_back(&a);
    }
    // Added after the arrows are in place, because the component counts its children when it is
    // created and handles no later ones.
    arrows.add<HelpMission>();
    // Creation hides the arrows and a physics step brings back the near ones, so the hidden state
    // can be seen only before the first step.
    run_frames(1);  // created; no physics step yet
    for (SceneObject* a : arrow) EXPECT_FALSE(a->active_self()) << "all hidden at creation";
    run_seconds(0.1);
    const bool shown[] = {true, true, false, false};
    for (size_t i = 0; i < arrow.size(); ++i) EXPECT_EQ(arrow[i]->active_self(), shown[i]) << distances[i] << " units";

    // From x = 40 the arrows are 30, 15.1, 15 and 0 units away, so the first is now out of range
    // and the others are within it.
    player_object().set_position({40, 0, 0});  // walking along: the far ones come, the first goes
    run_seconds(0.1);
    const bool shown_later[] = {false, true, true, true};
    for (size_t i = 0; i < arrow.size(); ++i) EXPECT_EQ(arrow[i]->active_self(), shown_later[i]) << distances[i] << " units";
}

TEST_F(MissionHelpers, HelpArrowsCountTheirArrowsOnceAtCreation) {
    add_player({0, 0, 0});
    SceneObject& arrows = scene().create("HelpArrows");
    scene().create("Arrow", &arrows);
    arrows.add<HelpMission>();
    run_frames(1);
    // Stands as near the player as the first arrow but starts inactive, so it would be switched on
    // if the component treated it as one of its own.
    SceneObject& late = scene().create("LateArrow", &arrows);
    late.set_active(false);
    run_seconds(0.2);
    EXPECT_TRUE(arrows.child(0)->active_self());
    EXPECT_FALSE(late.active_self()) << "not one of its arrows";
    EXPECT_EQ(arrows.get<HelpMission>()->childCount, 1);
}

TEST_F(MissionHelpers, TheWellDoneObjectGoesTwentySecondsAfterItCame) {
    SceneObject& text = scene().create("WellDone");
    text.add<WellDoneDismis>();
    const SceneRef ref = text.ref();
    // Checked at 19.9 and 20.1 s, just before and just after it is due to go.
    run_seconds(19.9);
    EXPECT_TRUE(ref.alive());
    run_seconds(0.2);
    EXPECT_FALSE(ref.alive());
}

}  // namespace
}  // namespace st::test
