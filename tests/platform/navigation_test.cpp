// The navigation service: the mesh built from a small yard of static colliders, agents walking it
// on the crowd, and the straight-line null form of a scene without a mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/navigation/nav_mesh_area.hpp"
#include "platform/navigation/nav_mesh_surface.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/scene.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

/// Sends its agent somewhere in its per-frame update and reads what the agent says in its late
/// update: the agents move between the two.
class DestinationProbe final : public Component {
    ST_COMPONENT(DestinationProbe)
public:
    glm::vec3 target{0.0f};
    bool sent = false, sent_this_frame = false;
    float remaining_in_late_update = -1;  // in the late update of the frame that sent it
    void update() override {
        if (!sent) sent = sent_this_frame = object().get<NavMeshAgent>()->SetDestination(target);
    }
    void lateUpdate() override {
        if (sent_this_frame) remaining_in_late_update = object().get<NavMeshAgent>()->remainingDistance();
        sent_this_frame = false;
    }
};

/// A 40 x 40 yard (x and z from -20 to 20, ground at y 0) with a wall 2 m thick across the middle,
/// from x = -20 to x = 12: going from south to north means going round its east end.
class NavigationYard : public EngineFixture {
protected:
    SceneObject& box(const std::string& name, const glm::vec3& centre, const glm::vec3& size) {
        SceneObject& o = scene().create(name);
        o.set_position(centre);
        Collider* c = o.add<Collider>();
        c->size = size;
        return o;
    }
    void build_yard(bool with_wall = true) {
        box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        if (with_wall) box("Wall", {-4, 1.5f, 0}, {32, 3, 2});
    }
    /// The surface that builds the mesh at its creation (in the next frame).
    NavMeshSurface& surface(int default_area = nav_area_walkable) {
        SceneObject& o = scene().create("NavMesh");
        NavMeshSurface* s = o.add<NavMeshSurface>();
        s->settings.defaultArea = default_area;
        return *s;
    }
    NavMeshAgent& agent(const std::string& name, const glm::vec3& at, float speed = 2.0f) {
        SceneObject& o = scene().create(name);
        o.set_position(at);
        NavMeshAgent* a = o.add<NavMeshAgent>();
        a->speed = speed;
        return *a;
    }
    Navigation& navigation() { return engine->navigation(); }
    /// Frames until the agent is within `m` of its destination (or `seconds` have passed).
    bool walk_until_near(NavMeshAgent& a, float m, double seconds) {
        const Microseconds end = engine->clock().unscaled_us() + seconds_to_us(seconds);
        while (engine->clock().unscaled_us() < end) {
            engine->frame();
            if (a.remainingDistance() < m) return true;
        }
        return false;
    }
};

TEST_F(NavigationYard, TheMeshIsBuiltFromTheStaticCollidersAndPathsGoRoundTheWall) {
    build_yard();
    surface();
    run_frames(1);
    ASSERT_TRUE(navigation().has_mesh());
    EXPECT_GT(navigation().last_build().polygons, 0);
    ASSERT_EQ(events_of("navmesh").size(), 1u);

    const glm::vec3 south(0, 0, -8), north(0, 0, 8);
    const std::optional<float> around = navigation().path_length(south, north);
    ASSERT_TRUE(around.has_value());
    // Straight through would be 16 m; round the wall's end at x = 12, about 2 x 14 m and across its end.
    EXPECT_GT(*around, 28.0f);
    EXPECT_LT(*around, 33.0f);
    // Its corners: from one end to the other, round the wall's end, as long as the length says.
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(navigation().find_path(south, north, corners));
    ASSERT_GE(corners.size(), 3u) << "not straight through the wall";
    EXPECT_LT(glm::distance(corners.front(), south), 0.5f);
    EXPECT_LT(glm::distance(corners.back(), north), 0.5f);
    float walked = 0;
    for (size_t i = 1; i < corners.size(); ++i) walked += glm::distance(corners[i], corners[i - 1]);
    EXPECT_NEAR(walked, *around, 1e-3f);
    bool rounds_the_end = false;
    for (const glm::vec3& c : corners) rounds_the_end |= c.x > 11.0f;
    EXPECT_TRUE(rounds_the_end);
    // The ground under the wall is no place to stand; the yard's open corner is.
    const std::optional<glm::vec3> on_wall = navigation().nearest_walkable({-4, 0, 0}, 0.2f);
    EXPECT_FALSE(on_wall.has_value()) << "the ground inside a collider is solid, not a room under a roof";
    EXPECT_TRUE(navigation().nearest_walkable({15, 0, 0}, 0.2f).has_value());
}

TEST_F(NavigationYard, MovingBodiesTriggersAndAgentsAreNotObstacles) {
    build_yard(false);
    box("Crate", {0, 1, 0}, {6, 2, 6}).add<Rigidbody>()->isKinematic = true;
    box("Zone", {0, 1, 5}, {6, 2, 4}).get<Collider>()->isTrigger = true;
    box("Walker", {5, 1, 0}, {2, 2, 2}).add<NavMeshAgent>();
    surface();
    run_frames(1);
    const std::optional<float> length = navigation().path_length({0, 0, -8}, {0, 0, 8});
    ASSERT_TRUE(length.has_value());
    EXPECT_NEAR(*length, 16.0f, 0.2f);
}

TEST_F(NavigationYard, AnAgentWalksItsPathToTheDestinationAndFacesTheWayItGoes) {
    build_yard();
    surface();
    NavMeshAgent& a = agent("Walker", {0, 0, -8});
    run_frames(1);
    ASSERT_TRUE(a.SetDestination({0, 0, 8}));
    ASSERT_TRUE(walk_until_near(a, 0.05f, 30));
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Planned);
    const glm::vec3 at = a.object().position();
    EXPECT_NEAR(at.x, 0, 0.1f);
    EXPECT_NEAR(at.z, 8, 0.1f);
    EXPECT_NEAR(at.y, 0, 0.2f);
    // On the way it turned to face the way it walked: at the end, west along the wall's north side.
    EXPECT_LT(a.object().forward().x, -0.5f);
    run_seconds(1);
    EXPECT_LT(glm::length(a.velocity()), 0.05f) << "it brakes to a stand at its destination";
}

TEST_F(NavigationYard, TheRemainingDistanceIsInfiniteUntilThePathIsPlanned) {
    build_yard();
    surface();
    NavMeshAgent& a = agent("Walker", {0, 0, -8});
    EXPECT_TRUE(std::isinf(a.remainingDistance())) << "no destination yet";
    run_frames(1);
    a.SetDestination({0, 0, 8});
    EXPECT_TRUE(a.pathPending());
    EXPECT_TRUE(std::isinf(a.remainingDistance())) << "set, but not planned before the agents' move";
    // Every frame from here on: either still planning and infinite, or planned and about the path's length.
    const float path = *navigation().path_length({0, 0, -8}, {0, 0, 8});
    bool planned = false;
    for (int frame = 0; frame < 10; ++frame) {
        engine->frame();
        if (a.pathPending()) {
            EXPECT_TRUE(std::isinf(a.remainingDistance()));
        } else if (!planned) {
            planned = true;
            EXPECT_NEAR(a.remainingDistance(), path, 1.0f);
        }
    }
    EXPECT_TRUE(planned);
}

TEST_F(NavigationYard, ADestinationSetInAnUpdateIsPlannedBeforeTheLateUpdateOfThatFrame) {
    build_yard(false);
    surface();
    NavMeshAgent& a = agent("Walker", {0, 0, -8});
    run_frames(1);
    DestinationProbe* probe = a.object().add<DestinationProbe>();
    probe->target = {0, 0, 8};
    run_frames(3);
    ASSERT_TRUE(probe->sent);
    EXPECT_NEAR(probe->remaining_in_late_update, 16.0f, 0.5f);
}

TEST_F(NavigationYard, AgentsWalkingHeadOnStepAsideForEachOther) {
    build_yard(false);
    surface();
    NavMeshAgent& a = agent("A", {0, 0, -8});
    NavMeshAgent& b = agent("B", {0, 0, 8});
    run_frames(1);
    a.SetDestination({0, 0, 8});
    b.SetDestination({0, 0, -8});
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 15; ++frame) {
        engine->frame();
        closest = std::min(closest, glm::length(a.object().position() - b.object().position()));
    }
    EXPECT_GT(closest, a.radius + b.radius - 0.1f) << "they passed through each other";
    EXPECT_LT(a.remainingDistance(), 0.3f);
    EXPECT_LT(b.remainingDistance(), 0.3f);
}

TEST_F(NavigationYard, AreaBoxesKeepAgentsOnTheirWalkways) {
    build_yard(false);
    // Walkable only on an L of paths: along the south edge, then up the east edge.
    SceneObject& paths = scene().create("Paths");
    SceneObject& south = scene().create("South", &paths);
    south.set_position({0, 0, -16});
    south.add<NavMeshArea>()->size = {36, 2, 3};
    SceneObject& east = scene().create("East", &paths);
    east.set_position({16, 0, 0});
    east.add<NavMeshArea>()->size = {3, 2, 35};
    surface(nav_area_not_walkable);
    run_frames(1);
    ASSERT_TRUE(navigation().has_mesh());
    EXPECT_FALSE(navigation().nearest_walkable({0, 0, 0}, 1.0f).has_value()) << "the lawn in the middle";
    const std::optional<float> length = navigation().path_length({-16, 0, -16}, {16, 0, 16});
    ASSERT_TRUE(length.has_value());
    EXPECT_GT(*length, 60.0f) << "the way round the L, not across";
}

TEST_F(NavigationYard, APlanOnlyAgentWalksWhileItsObjectStaysForTheGameToPlace) {
    build_yard(false);
    surface();
    NavMeshAgent& a = agent("Walker", {0, 0, -8});
    a.updatePosition = false;
    run_frames(1);
    a.SetDestination({0, 0, 8});
    run_seconds(2);
    EXPECT_NEAR(a.object().position().z, -8, 1e-4f);
    EXPECT_GT(a.nextPosition().z, -5.5f);
    EXPECT_GT(glm::length(a.velocity()), 1.5f);
}

TEST_F(NavigationYard, StoppingAndPausingHoldTheAgent) {
    build_yard(false);
    surface();
    NavMeshAgent& a = agent("Walker", {0, 0, -8});
    run_frames(1);
    a.SetDestination({0, 0, 8});
    run_seconds(1);
    a.isStopped = true;
    run_seconds(1);
    const float stopped_at = a.object().position().z;
    run_seconds(1);
    EXPECT_NEAR(a.object().position().z, stopped_at, 0.01f);
    EXPECT_TRUE(a.hasPath()) << "stopped, it keeps its path";
    a.isStopped = false;
    engine->clock().set_time_scale(0);
    run_seconds(1);
    EXPECT_NEAR(a.object().position().z, stopped_at, 0.01f) << "no game time, no walking";
    engine->clock().set_time_scale(1);
    ASSERT_TRUE(walk_until_near(a, 0.05f, 20));
    a.ResetPath();
    EXPECT_TRUE(std::isinf(a.remainingDistance()));
    EXPECT_FALSE(a.hasPath());
}

TEST_F(NavigationYard, ACrowdLargerThanItsFirstSizeKeepsEveryoneWalking) {
    build_yard(false);
    surface();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i)  // two rows of fifty, side by side
        agents.push_back(&agent("Walker" + std::to_string(i),
                                {-17.5f + 0.7f * static_cast<float>(i % 50), 0, i < 50 ? -15.0f : -13.5f}, 3));
    run_frames(1);
    for (NavMeshAgent* a : agents) a->SetDestination(a->object().position() + glm::vec3(0, 0, 12));
    run_seconds(10);
    int arrived = 0;
    for (NavMeshAgent* a : agents) arrived += a->remainingDistance() < 1.0f;
    EXPECT_GE(arrived, 95);
    scene().destroy(agents[0]->object());
    run_frames(1);
    EXPECT_EQ(navigation().agent_count(), 99u);
}

TEST_F(NavigationYard, GameCodeThatMovesAnAgentsObjectPutsTheAgentThere) {
    build_yard();
    surface();
    NavMeshAgent& a = agent("Walker", {0, 0, -8});
    run_frames(1);
    a.SetDestination({0, 0, -2});
    run_seconds(0.5);
    a.object().set_position({0, 0, 8});  // over the wall: the path from here is planned again
    ASSERT_TRUE(walk_until_near(a, 0.05f, 30));
    EXPECT_NEAR(a.object().position().z, -2, 0.1f);
    EXPECT_GT(a.object().position().x, 0) << "it came back round the wall's end";
}

TEST_F(NavigationYard, AnAgentThatCameBeforeTheMeshStartsWhereItStands) {
    build_yard(false);
    NavMeshAgent& early = agent("Early", {5, 0, -8});  // created, and joined, before the surface
    surface();
    NavMeshAgent& late = agent("Late", {-5, 0, -8});
    run_frames(1);
    early.SetDestination({5, 0, 8});
    late.SetDestination({-5, 0, 8});
    run_frames(2);
    EXPECT_NEAR(early.object().position().x, 5, 0.1f);
    EXPECT_NEAR(early.object().position().z, -8, 0.2f);
    EXPECT_NEAR(late.object().position().x, -5, 0.1f);
}

TEST_F(NavigationYard, WithoutAMeshAgentsWalkStraightLinesThroughEverything) {
    build_yard();  // colliders, but no surface: the null form
    NavMeshAgent& a = agent("Walker", {0, 0, -8}, 4.0f);
    run_frames(1);
    ASSERT_FALSE(navigation().has_mesh());
    a.SetDestination({0, 0, 8});
    EXPECT_TRUE(std::isinf(a.remainingDistance()));
    engine->frame();
    EXPECT_NEAR(a.remainingDistance(), 16.0f - 4.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(glm::length(a.velocity()), 4.0f, 1e-3f);
    EXPECT_EQ(a.steeringTarget(), glm::vec3(0, 0, 8));
    run_seconds(4);
    EXPECT_NEAR(a.object().position().z, 8, 1e-4f);
    EXPECT_EQ(a.remainingDistance(), 0.0f);
}

}  // namespace
}  // namespace st::test
