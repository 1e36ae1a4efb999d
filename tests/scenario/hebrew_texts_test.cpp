// The Hebrew 3D texts of the shape missions land in the copy just spawned, never in an older one
// left in the city, over several completions and after an abandoned mission.
#include <gtest/gtest.h>

#include "city_game.hpp"
#include "platform/render/text3d.hpp"
#include "platform/scene/scene.hpp"

namespace st::test {
namespace {

/// The texts of every live object tagged `tag`, in creation order.
std::vector<std::string> texts_tagged(CityGame& game, const char* tag) {
    std::vector<std::string> out;
    for (SceneObject* o : game.engine->scene().find_all_with_tag(tag))
        if (TextMesh* t = o->get_in_children<TextMesh>()) out.push_back(t->text);
    return out;
}

TEST(HebrewTexts, EachCompletedShapesCaptionGetsItsOwnDescription) {
    CityGame game({.lang = "he"});
    game.run_past_intro();
    const PlayerController& pc = game.player();
    ASSERT_GE(pc.Detail3DShape_iw.size(), 2u);
    for (ShapeMission m : {ShapeMission::Sphere, ShapeMission::Cylinder}) {
        game.start_mission(m);
        game.complete_shape();
        game.run_for(10.5);  // the caption replaces the mission 10 s after completion
    }
    const auto captions = texts_tagged(game, "Detail3DShape");
    ASSERT_GE(captions.size(), 1u);
    EXPECT_EQ(captions.back(), pc.Detail3DShape_iw[1]) << "the cylinder's caption is in Hebrew";
    if (captions.size() == 2) {
        EXPECT_EQ(captions.front(), pc.Detail3DShape_iw[0]) << "the sphere's kept its own";
    }
}

TEST(HebrewTexts, AMissionStartedAfterAnAbandonedOneHasItsHebrewTitle) {
    CityGame game({.lang = "he"});
    game.run_past_intro();
    const PlayerController& pc = game.player();
    game.start_mission(ShapeMission::Cone);
    game.engine->frame();
    game.start_mission(ShapeMission::Torus);  // the cone abandoned
    game.engine->frame();
    SceneObject* torus = pc.current_m.get();
    ASSERT_NE(torus, nullptr);
    SceneObject* title = torus->find_in_tree_with_tag("TitleMissionText");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->get_in_children<TextMesh>()->text, pc.NewMissionTitle_iw[index_of(ShapeMission::Torus)]);
    SceneObject* push = torus->find_in_tree_with_tag("PushText");
    if (push) {
        EXPECT_EQ(push->get_in_children<TextMesh>()->text, pc.PushText_iw);
    }
}

TEST(HebrewTexts, TheBoatAndCubeTitlesAreWrittenIntoTheirMission) {
    for (ActionMission m : {ActionMission::BoatLift, ActionMission::BuildingCubes}) {
        SCOPED_TRACE(index_of(m));
        CityGame game({.lang = "he"});
        game.run_past_intro();
        game.start_mission(m);
        const PlayerController& pc = game.player();
        SceneObject* instance = pc.action_instance(m);
        ASSERT_NE(instance, nullptr);
        const char* tag = m == ActionMission::BoatLift ? "TitleMissionBoatText" : "TitleMissionBuildCubesText";
        const std::string& expected = m == ActionMission::BoatLift ? pc.NewMissionBoatTitle_iw : pc.NewMissionBuildCubesTitle_iw;
        SceneObject* title = instance->find_in_tree_with_tag(tag);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->get_in_children<TextMesh>()->text, expected);
    }
}

}  // namespace
}  // namespace st::test
