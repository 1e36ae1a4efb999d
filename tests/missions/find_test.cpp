// The find missions on the real city: the hidden pyramids and prisms take their places, the
// child collects each by the take action or by bumping into it, the burst, the hit sound and the
// praise follow, and the fourth find ends the mission 12 s later with one avatar unlocked and the
// next shape mission started. Only the child collects, once; nothing is left behind by a mission
// that ends; the mission's own timer firing during the 12 s does not skip a shape mission. And
// the eight solids' meshes have the faces, edges and corners their spoken details say.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <glm/geometric.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "../scenario/city_game.hpp"
#include "city/foot_ball_controller.hpp"
#include "input/player_controller_stick.hpp"
#include "missions/find/find_prism_and_collect.hpp"
#include "missions/find/find_shape_and_collect.hpp"
#include "missions/find/mission_find_3d_pyramides_title.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/primitives.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/contact.hpp"
#include "platform/scene/scene.hpp"

namespace st::test {
namespace {

// One row of the parameterised tests. The last two fields are pointers to members of
// PlayerController, so one test body reads either kind's list and bar through `player.*field`,
// without branching on the mission.
struct FindCase {
    const char* name;
    ActionMission mission;
    const char* tag;
    ShapeMission next_shape;      // started 12 s after the fourth find
    double removal_s;             // the shape goes no sooner than this
    std::vector<bool> PlayerController::*found;
    bool PlayerController::*bar;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages; without it the parameter would be shown as raw bytes.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

const FindCase pyramids{"pyramids", ActionMission::FindPyramids, "pyramid", ShapeMission::Prism, 2.5,
                        &PlayerController::pyramid_found, &PlayerController::collectedPyramidsBarAppear};
const FindCase prisms{"prisms", ActionMission::FindPrisms, "prism", ShapeMission::Cube, 3.0,
                      &PlayerController::prism_found, &PlayerController::collectedPrismasBarAppear};

// Each TEST_P below runs once for the pyramids and once for the prisms, with a fresh city each
// time, so found lists, bursts and avatars never carry over from one test to the next.
class FindMission : public ::testing::TestWithParam<FindCase> {
protected:
    // GoogleTest builds the fixture without arguments, so the seed needs its default; being fixed,
    // it gives each run the same city options.
    explicit FindMission(uint64_t seed = 1) : game(CityOptions{.seed = seed}) {}

    // The delay has to be set before the mission starts, because the mission's own time is a
    // multiple of it: 5 times for pyramids, 7 for prisms. The default 200 gives 1000 s or 1400 s,
    // so the timer stays out of the way of tests that are not about it. The assertions end this
    // helper only, which is why it returns void.
    void start(float mission_delay = 200) {
        game.run_past_intro();
        game.player().mission_delay = mission_delay;
        game.start_mission(GetParam().mission);
        game.run_for(0.1);
        ASSERT_EQ(game.player().action_mission(), GetParam().mission);
        ASSERT_EQ(shapes().size(), 4u);
    }
    Scene& scene() { return game.engine->scene(); }
    SceneObject& player() { return *game.player_object(); }
    std::vector<SceneObject*> shapes() { return scene().find_all_with_tag(GetParam().tag); }
    // Null in, null out, and null as well for an object without the component; callers that
    // dereference the result at once rely on the shape still being in the city.
    HiddenShape* hidden(SceneObject* o) { return o ? o->get<HiddenShape>() : nullptr; }
    /// The shape of type `type` still in the city, or nullptr.
    SceneObject* shape_of_type(int type) {
        // Collected shapes keep their tag until they are removed, so this can still return one
        // that is already out of sight.
        for (SceneObject* o : shapes())
            if (hidden(o) && hidden(o)->shapeType == type) return o;
        return nullptr;
    }
    // A reference to the player's own list, not a copy: asking again after an action shows what
    // that action changed.
    std::vector<bool>& found() { return game.player().*GetParam().found; }
    /// Stands the player on the ground `distance` east of the shape's middle, facing it.
    /// The player `distance` from the shape on its open side (a hiding place is screened on the
    /// others), facing it: the first of east, west, north, south from where the line to the shape
    /// meets nothing but the shape.
    void stand_beside(SceneObject& shape, float distance) {
        const glm::vec3 at = shape.position();
        PhysicsWorld& physics = *game.engine->scene().services().physics;
        struct Side {
            glm::vec3 towards;
            float yaw;
        };
        // Each yaw turns the player back towards the shape. Yaw 0 looks along +z, so the stand on
        // the -z side uses 0, while the stand on the +x side uses 270 to look along -x.
        const Side sides[] = {{{1, 0, 0}, 270}, {{-1, 0, 0}, 90}, {{0, 0, 1}, 180}, {{0, 0, -1}, 0}};
        // East is the fallback: when no side passes the checks, the loop leaves this choice as it
        // is.
        Side chosen = sides[0];
        for (const Side& side : sides) {
            // Level lines at the knees, the waist and the shoulders of a child walking up to it,
            // down its middle and along both its sides.
            bool open = true;
            const glm::vec3 across{side.towards.z, 0, -side.towards.x};
            for (float height : {0.3f, 0.9f, 1.5f})
                for (float off : {-0.45f, 0.0f, 0.45f}) {
                    // Nine parallel lines, three heights by three offsets. Both ends get the same
                    // sideways shift, and the heights are world heights, whatever the height of
                    // the shape's own middle.
                    const glm::vec3 from = at + side.towards * distance + across * off, to = at + across * off;
                    const auto hit = physics.raycast({from.x, height, from.z}, {to.x, height, to.z});
                    // The lines run to the shape's middle, so meeting the shape itself is
                    // expected. A hit on a direct child of it counts as the shape too; one blocked
                    // line is enough to reject the side.
                    open = open && (!hit || hit->object == &shape || hit->object->parent() == &shape);
                }
            // And room to stand there.
            const glm::vec3 stand = at + side.towards * distance;
            open = open && physics.overlap_box({stand.x, 0.9f, stand.z}, {0.4f, 0.8f, 0.4f}).empty();
            if (open) {
                chosen = side;
                break;
            }
        }
        const glm::vec3 stand = at + chosen.towards * distance;
        player().set_position({stand.x, -0.05f, stand.z});
        player().set_euler_angles({0, chosen.yaw, 0});
        // Reversed, since `towards` points from the shape to the player. The bumping test walks
        // along this direction, so it must be set on each call, along with the position.
        approach_ = -chosen.towards;
    }
    glm::vec3 approach_{-1, 0, 0};  // the way from the player's stand to the shape
    /// One take there: the rate limit's second has passed before the player goes.
    void take_beside(SceneObject& shape, float distance) {
        game.run_for(1.05);
        stand_beside(shape, distance);
        // One frame runs between the move and the take, so the game has updated once with the
        // player in the new place and facing the new way.
        game.engine->frame();
        game.player().takeButton();
    }
    std::vector<std::string> clips_of(const SceneObject& shape) { return game.clips_on(shape.name() + "#0"); }
    // Matches on part of the name, so the tests do not depend on which of the praise clips was
    // picked.
    bool praise(const std::string& clip) { return clip.find("good_job_audio_") != std::string::npos; }

    CityGame game;
};

// The place is looked up in the shape's own tables, with its type as the row and the four places
// as columns. The loop accepts whichever column was chosen, within a thousandth of a unit.
TEST_P(FindMission, EachShapeStandsAtOneOfItsOwnFourPlacesWithItsArrowsAndTheTitleGoesAfterAMinute) {
    start();
    for (SceneObject* o : shapes()) {
        HiddenShape* shape = hidden(o);
        ASSERT_NE(shape, nullptr);
        const size_t type = static_cast<size_t>(shape->shapeType);
        bool at_a_place = false;
        for (size_t column = 0; column < 4; ++column)
            at_a_place |= glm::distance(o->position(), glm::vec3(shape->shape_initial_x[type][column],
                                                                 shape->shape_initial_y[type][column],
                                                                 shape->shape_initial_z[type][column])) < 1e-3f;
        EXPECT_TRUE(at_a_place) << o->name();
        ASSERT_TRUE(shape->helpFindArrows.alive()) << o->name();
        EXPECT_EQ(shape->helpFindArrows->parent(), o) << "the arrows follow their shape to its place";
    }
    SceneObject* mission = game.player().action_instance(GetParam().mission);
    ASSERT_NE(mission, nullptr);
    ASSERT_NE(mission->get_in_children<Mission_Find_3D_Pyramides_Title>(), nullptr);
    // start() has already run 0.1 s, so the first look comes at about 59.6 s and the second at
    // about 60.6 s, one on each side of the minute.
    game.run_for(59.5);
    EXPECT_NE(mission->get_in_children<Mission_Find_3D_Pyramides_Title>(), nullptr);
    game.run_for(1.0);
    EXPECT_EQ(mission->get_in_children<Mission_Find_3D_Pyramides_Title>(), nullptr) << "gone after 60 s";
}

// Follows each shape through its whole course: refused from too far, taken, praised, removed.
// Checks that come straight after the take, with no frame between, prove effects that happen
// inside the call itself; later ones step the clock to just before and just after each deadline.
TEST_P(FindMission, TakingEachShapeInTurnCollectsItAndTheFourthEndsTheMissionTwelveSecondsLater) {
    start();
    const int avatars = game.shell().avatarReached;
    double fourth_at = 0;
    for (int type = 0; type < 4; ++type) {
        SceneObject* shape = shape_of_type(type);
        ASSERT_NE(shape, nullptr);
        SCOPED_TRACE(shape->name());
        game.run_for(1.05);
        // Measured from the shape's middle, 5.2 is just beyond the reach of 5. The wait before it
        // matters: without it the rate limit could refuse the take and the distance would go
        // untested.
        stand_beside(*shape, 5.2f);
        game.engine->frame();
        game.player().takeButton();
        EXPECT_FALSE(found()[static_cast<size_t>(type)]) << "5 units or more from the shape: nothing";

        // Looked up before the take, while the star is certainly still in place; prisms have none,
        // so the later check on it is skipped for them.
        SceneObject* star = shape->find_child("Star");
        EXPECT_EQ(star != nullptr, GetParam().mission == ActionMission::FindPyramids) << "a star over each pyramid";
        take_beside(*shape, 3.0f);
        // Overwritten on each turn, so after the loop it holds the moment of the fourth find, from
        // which the 12 s are counted.
        fourth_at = game.now();
        if (star) {
            EXPECT_FALSE(star->active()) << "the star goes out of sight with its pyramid";
        }
        EXPECT_FALSE(player().get<PlayerControllerStick>()->TakeButtonEnabled) << "the button goes with the shape";
        EXPECT_TRUE(found()[static_cast<size_t>(type)]);
        EXPECT_EQ(std::count(found().begin(), found().end(), true), type + 1);
        EXPECT_EQ(game.spawns_of("FindExplosion").size(), static_cast<size_t>(type + 1));
        EXPECT_FALSE(hidden(shape)->helpFindArrows.alive()) << "the arrows go at once";
        EXPECT_FALSE(shape->get<MeshRenderer>()->enabled()) << "out of sight at once";
        EXPECT_FALSE(shape->get<Collider>()->enabled()) << "and out of reach";
        ASSERT_EQ(clips_of(*shape), std::vector<std::string>{"sound/find_hit"});

        // 0.9 s and then 0.2 s look at 0.9 s and 1.1 s after the take, either side of the second
        // the praise waits.
        game.run_for(0.9);
        EXPECT_EQ(clips_of(*shape).size(), 1u) << "the praise waits a second";
        game.run_for(0.2);
        const std::vector<std::string> clips = clips_of(*shape);
        ASSERT_EQ(clips.size(), 2u);
        EXPECT_TRUE(praise(clips[1])) << clips[1];
        const double praise_s = scene().assets().clip(clips[1])->length_s;
        // Time left from the one-second mark, where the praise begins: the shape stays until both
        // its minimum time and the praise are over. With a minimum of 2.5 s and a praise of 2 s,
        // this is max(1.5, 2) = 2, so removal falls 3 s after the take.
        const double left_s = std::max(GetParam().removal_s - 1.0, praise_s);
        const SceneRef shape_ref(shape);  // the shape itself is freed once it is removed
        // The clock already stands 1.1 s after the take, so this stops 0.1 s before the removal is
        // due; the 0.4 s further on then carries it past. In the example above that means looks at
        // 2.9 s and 3.3 s.
        game.run_for(left_s - 0.2);
        EXPECT_TRUE(shape_ref.alive()) << "kept until the praise is over";
        if (type == 3) break;
        game.run_for(0.4);
        EXPECT_FALSE(shape_ref.alive());
    }
    PlayerController& pc = game.player();
    EXPECT_TRUE(pc.*GetParam().bar);
    EXPECT_EQ(pc.action_mission(), GetParam().mission);
    EXPECT_EQ(game.shell().avatarReached, avatars);
    // Runs to a fixed moment, 11.9 s after the fourth find, however long the praise clips turned
    // out to be; the 0.2 s that follows crosses the 12 s mark.
    game.run_for(fourth_at + 11.9 - game.now());
    EXPECT_NE(pc.action_instance(GetParam().mission), nullptr) << "not yet";
    // The shape mission must still be the one before `next_shape`: Pyramid when Prism comes next,
    // Prism when Cube does.
    EXPECT_EQ(pc.shape_mission(), GetParam().next_shape == ShapeMission::Prism ? ShapeMission::Pyramid : ShapeMission::Prism);
    game.run_for(0.2);
    EXPECT_FALSE(pc.*GetParam().bar);
    EXPECT_EQ(pc.action_instance(GetParam().mission), nullptr) << "the mission is taken away";
    EXPECT_TRUE(shapes().empty());
    EXPECT_EQ(pc.shape_mission(), GetParam().next_shape) << "the next shape mission started";
    game.run_for(10);  // past the new avatar's flash in the chooser
    EXPECT_EQ(game.shell().avatarReached, avatars + 1) << "one avatar, once";
}

// Collects without the take action: the player is walked into each shape through move_avatar, so
// the contact has to come from the running game. The burst count grows over the loop, so each turn
// expects one more than the last.
TEST_P(FindMission, BumpingIntoEachShapeCollectsIt) {
    start();
    for (int type = 0; type < 4; ++type) {
        SceneObject* shape = shape_of_type(type);
        ASSERT_NE(shape, nullptr);
        SCOPED_TRACE(shape->name());
        const float reach = shape->get<MeshRenderer>()->size.x / 2;
        // Half the shape's width plus 1.5 leaves the player clear of its surface at the start, so
        // the find can only come from the walk.
        stand_beside(*shape, reach + 1.5f);
        // The limit of 40 frames turns a shape that never reacts into a failed expectation instead
        // of an endless loop.
        for (int k = 0; k < 40 && !found()[static_cast<size_t>(type)]; ++k) {
            game.player().move_avatar(approach_ * 0.1f);
            game.engine->frame();
        }
        EXPECT_TRUE(found()[static_cast<size_t>(type)]);
        EXPECT_EQ(game.spawns_of("FindExplosion").size(), static_cast<size_t>(type + 1));
        // Walking on into where it was: it is out of the way, and nothing happens again.
        for (int k = 0; k < 20; ++k) {
            game.player().move_avatar(approach_ * 0.1f);
            game.engine->frame();
        }
        EXPECT_EQ(game.spawns_of("FindExplosion").size(), static_cast<size_t>(type + 1));
    }
}

TEST_P(FindMission, ACollectedShapeIgnoresAnotherTakeOrTouch) {
    start();
    SceneObject* shape = shape_of_type(1);
    ASSERT_NE(shape, nullptr);
    take_beside(*shape, 3.0f);
    ASSERT_TRUE(found()[1]);
    // This comes a little over a second after the first take, well inside the 2.5 s or 3 s for
    // which a collected shape is kept.
    take_beside(*shape, 3.0f);  // still there, unseen, while the praise plays
    ASSERT_TRUE(shape->alive());
    Collision touch;
    touch.other = player().ref();
    // The handlers are called by hand because the collected shape's collider is off and real
    // contact would no longer reach them. With collect() itself, all the ways in are tried on a
    // shape already taken.
    hidden(shape)->onCollisionEnter(touch);
    hidden(shape)->onTriggerEnter(player());
    hidden(shape)->collect();
    // Now about 1.55 s after the first take: late enough for the praise to have started, early
    // enough for the shape, whose name is read next, to exist still.
    game.run_for(0.5);
    EXPECT_EQ(game.spawns_of("FindExplosion").size(), 1u) << "one burst";
    const std::vector<std::string> clips = clips_of(*shape);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "sound/find_hit"), 1) << "one hit sound";
    EXPECT_EQ(std::count_if(clips.begin(), clips.end(), [&](const std::string& c) { return praise(c); }), 1);
    EXPECT_EQ(std::count(found().begin(), found().end(), true), 1);
}

// collect() is called directly, with no frame between the calls of a pair, so the second find must
// not overwrite or lose the first.
TEST_P(FindMission, TwoShapesCollectedInOneFrameCountBothAndTheEndComesOnce) {
    start();
    const int avatars = game.shell().avatarReached;
    hidden(shape_of_type(0))->collect();
    hidden(shape_of_type(2))->collect();
    EXPECT_TRUE(found()[0]);
    EXPECT_TRUE(found()[2]);
    game.engine->frame();
    EXPECT_EQ(game.spawns_of("FindExplosion").size(), 2u);
    hidden(shape_of_type(1))->collect();
    hidden(shape_of_type(3))->collect();
    game.player().setPyramidFound(1);  // a repeated find of either kind starts nothing new
    game.player().setPrismFound(1);
    game.run_for(12.1);
    EXPECT_EQ(game.player().shape_mission(), GetParam().next_shape);
    // A second wait of the same length: had the repeated finds scheduled another ending, it would
    // fall due in this time and move the shape mission on again.
    game.run_for(12.1);
    EXPECT_EQ(game.player().shape_mission(), GetParam().next_shape) << "moved on once";
    EXPECT_EQ(game.shell().avatarReached, avatars + 1);
}

// Tries the contact handlers by hand first and then real contact, since either path could collect
// the shape for the wrong object.
TEST_P(FindMission, TheFootballOrAPedestrianTouchingAShapeLeavesItThere) {
    start();
    SceneObject* shape = shape_of_type(0);
    ASSERT_NE(shape, nullptr);
    // Whatever else touches it, by collision or trigger.
    SceneObject* pedestrian = scene().find("Pedestrian_0");
    ASSERT_NE(pedestrian, nullptr);
    Collision bump;
    bump.other = pedestrian->ref();
    hidden(shape)->onCollisionEnter(bump);
    hidden(shape)->onTriggerEnter(*pedestrian);
    // Puts the pedestrian right inside the shape and lets the game run, so whatever contact the
    // physics reports is covered as well.
    pedestrian->set_position(shape->position());
    game.run_for(0.5);
    EXPECT_FALSE(hidden(shape)->destroyOnGo);

    if (GetParam().mission == ActionMission::FindPyramids) {  // downtown, on the city's ground
        SceneObject* ball = scene().find("Ball");
        ASSERT_NE(ball, nullptr);
        ASSERT_NE(ball->get<FootBallController>(), nullptr) << "the football";
        Rigidbody* body = ball->get<Rigidbody>();
        ASSERT_NE(body, nullptr);
        const float reach = shape->get<MeshRenderer>()->size.x / 2;
        // The ball starts one unit clear of the shape's east face and is pushed west, straight at
        // it. Ending east of the middle therefore means that it did not pass through.
        ball->set_position({shape->position().x + reach + 1.0f, 0.3f, shape->position().z});
        body->AddForce({-2.0f, 0, 0}, ForceMode::Impulse);
        game.run_for(2.0);
        EXPECT_GT(ball->position().x, shape->position().x) << "the ball bounced off the shape";
        EXPECT_FALSE(hidden(shape)->destroyOnGo) << "the ball does not collect it";
    }
    EXPECT_FALSE(found()[0]);
    EXPECT_EQ(game.spawns_of("FindExplosion").size(), 0u);
}

// Ends the mission while a find is still under way, the moment when the shape, its burst and its
// pending praise all exist and have to be cleared together.
TEST_P(FindMission, AMissionThatTimesOutLeavesNoShapeArrowOrBurstBehind) {
    start(4);  // the find mission's time is 5 or 7 times this
    SceneObject* shape = shape_of_type(2);
    const float time_s = 4 * (GetParam().mission == ActionMission::FindPyramids ? 5 : 7);
    // For pyramids the time is 4 * 5 = 20 s. With start()'s 0.1 s this reaches about 17.6 s, the
    // wait in take_beside brings the find to about 18.7 s, and the 2 s after it end at about 20.7
    // s. Time thus runs out some 1.3 s after the find, before the shape's own removal at 2.5 s or
    // later.
    game.run_for(time_s - 2.5);
    take_beside(*shape, 3.0f);  // a burst just before the time is up
    ASSERT_TRUE(found()[2]);
    ASSERT_NE(scene().find("FindExplosion"), nullptr);
    game.run_for(2.0);
    EXPECT_EQ(game.player().shape_mission(), GetParam().next_shape) << "the time ran out";
    EXPECT_TRUE(shapes().empty());
    EXPECT_EQ(scene().find("FindExplosion"), nullptr);
    for (int k = 0; k < 4; ++k) {
        const std::string label = GetParam().mission == ActionMission::FindPyramids ? "Pyramid" : "Prism";
        EXPECT_EQ(scene().find("HelpArrows_" + label + "_" + std::to_string(k)), nullptr);
    }
    EXPECT_EQ(scene().find("StarDodecahedra_0"), nullptr);
}

// Two endings overlap here. For pyramids the finds come at about 14.1 s, so their ending is due at
// about 26.1 s, while the mission's timer fires at 20 s. The two waits of 7 s stop at about 21.1 s
// and 28.1 s, after the one and then after the other.
TEST_P(FindMission, TheMissionsTimerFiringDuringTheTwelveSecondsSkipsNoShapeMission) {
    start(4);
    const int avatars = game.shell().avatarReached;
    const float time_s = 4 * (GetParam().mission == ActionMission::FindPyramids ? 5 : 7);
    game.run_for(time_s - 6);
    for (int type = 0; type < 4; ++type) hidden(shape_of_type(type))->collect();
    game.run_for(7);  // the mission's time is up: the next shape mission starts
    ASSERT_EQ(game.player().shape_mission(), GetParam().next_shape);
    game.run_for(7);  // the end of the find mission falls due
    EXPECT_EQ(game.player().shape_mission(), GetParam().next_shape) << "that shape mission is not skipped";
    EXPECT_EQ(game.player().action_mission(), GetParam().mission) << "no action mission started early";
    game.run_for(10);
    EXPECT_EQ(game.shell().avatarReached, avatars + 1) << "the avatar is given all the same";
}

// The lambda turns each case's name into the test's suffix, as in
// Finds/FindMission.BumpingIntoEachShapeCollectsIt/pyramids; GoogleTest needs these to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Finds, FindMission, ::testing::Values(pyramids, prisms),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// --- the solids ----------------------------------------------------------------------------------

struct SolidCounts {
    int faces = 0, edges = 0, vertices = 0;
};

/// Faces as groups of coplanar triangles, edges as the pairs of corners where two faces meet,
/// corners as the distinct positions.
SolidCounts count_solid(const MeshData& mesh) {
    // Rounds to a ten-thousandth of a unit. A mesh may repeat a corner once for each face that
    // uses it, and tiny differences between the copies must not make them separate corners.
    auto key = [](const glm::vec3& p) {
        return std::tuple<long, long, long>(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    };
    std::map<std::tuple<long, long, long>, int> corners;
    // The map's size serves as the next number. A repeated position leaves both the map and its
    // size alone, so numbers run from 0 without gaps and the first one given is kept.
    for (const MeshVertex& v : mesh.vertices) corners.emplace(key(v.position), static_cast<int>(corners.size()));
    std::vector<std::pair<glm::vec3, float>> planes;
    std::map<std::pair<int, int>, std::set<int>> faces_at_edge;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[t]].position, b = mesh.vertices[mesh.indices[t + 1]].position,
                        c = mesh.vertices[mesh.indices[t + 2]].position;
        // The direction follows the order of the triangle's corners, so the two opposite ends of a
        // prism give opposite normals and are not mistaken for one face.
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const float d = glm::dot(n, a);
        int face = -1;
        // Triangles belong to one face when both the normal and the distance from the origin
        // agree; the normal alone would merge parallel faces that look the same way at different
        // depths.
        for (size_t f = 0; f < planes.size(); ++f)
            if (glm::dot(planes[f].first, n) > 0.9999f && std::abs(planes[f].second - d) < 1e-4f) face = static_cast<int>(f);
        if (face < 0) {
            face = static_cast<int>(planes.size());
            planes.push_back({n, d});
        }
        const int ids[3] = {corners[key(a)], corners[key(b)], corners[key(c)]};
        for (int e = 0; e < 3; ++e) {
            const int p = ids[e], q = ids[(e + 1) % 3];
            // Smaller number first, so an edge walked in opposite directions by its two triangles
            // gets a single entry. The set keeps each face once: the diagonal of a square base
            // split into two triangles lists one face only.
            faces_at_edge[{std::min(p, q), std::max(p, q)}].insert(face);
        }
    }
    SolidCounts counts{static_cast<int>(planes.size()), 0, static_cast<int>(corners.size())};
    for (const auto& [edge, faces] : faces_at_edge) {
        EXPECT_LE(faces.size(), 2u) << "an edge between two faces only";
        // Leaves out lines inside a flat face. A square pyramid keeps 4 edges round the base and 4
        // up to the tip, 8 in all, and the base's diagonal is not counted.
        if (faces.size() == 2) ++counts.edges;
    }
    return counts;
}

// A file that cannot be opened reads as empty input, for which the parser throws; GoogleTest then
// reports the exception as a failure of the test.
nlohmann::json read_json(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Ties three sources together: the scene says which mesh each type uses, the mesh is built and
// counted, and the spoken lines must give the same numbers. A change to a mesh or to a line in
// either language has to keep the others in step.
TEST(FindSolids, EachSolidHasTheFacesEdgesAndCornersItsDetailsSayInBothLanguages) {
    const nlohmann::json lines = read_json(std::filesystem::path(ST_ASSET_DIR) / "voice/lines.json");
    const nlohmann::json scene = read_json(std::filesystem::path(ST_ASSET_DIR) / "scenes/city.json");
    // Indexed by shape type, so the order must match the type numbers in the scene.
    const char* names[] = {"triangular", "square", "pentagonal", "hexagonal"};
    // Both patterns capture faces, edges and vertices in that order; the comparisons below depend
    // on groups 1, 2 and 3 meaning the same in each language.
    const std::regex english_counts(R"(It has (\d+) faces, (\d+) edges and (\d+) vertices\.)");
    const std::regex hebrew_counts("יש לה (\\d+) פאות, (\\d+) מקצועות ו-(\\d+) קודקודים");
    struct Kind {
        const char* mission;
        const char* type_field;
        const char* detail;
        const char* solid;
    };
    for (const Kind& kind : {Kind{"MissionFindPyramids", "pyramidType", "pyramidDetailAudio", "pyramid"},
                             Kind{"MissionFindPrisms", "prismType", "prismDetailAudio", "prism"}}) {
        std::map<int, std::string> mesh_of_type;
        for (const nlohmann::json& child : scene["templates"][kind.mission]["children"]) {
            if (!child.contains("components")) continue;
            // Stays -1 for a child with components but no type field, which is then left out. Type
            // and mesh may sit in different components in either order, so the pair is stored only
            // after all of them have been read.
            int type = -1;
            std::string mesh;
            for (const nlohmann::json& c : child["components"]) {
                if (c.contains(kind.type_field)) type = c[kind.type_field].get<int>();
                if (c["type"] == "MeshRenderer") mesh = c["mesh"].get<std::string>();
            }
            if (type >= 0) mesh_of_type[type] = mesh;
        }
        // Two children with the same type would share one entry, so a size of 4 also shows that no
        // type is used twice.
        ASSERT_EQ(mesh_of_type.size(), 4u) << kind.mission;
        for (int type = 0; type < 4; ++type) {
            SCOPED_TRACE(std::string(kind.solid) + " " + std::to_string(type));
            const std::optional<MeshData> mesh = make_primitive(mesh_of_type[type]);
            ASSERT_TRUE(mesh.has_value()) << mesh_of_type[type];
            const SolidCounts counts = count_solid(*mesh);
            // Gives keys such as voice/en/pyramidDetailAudio_0, with the same field name under
            // both languages.
            const std::string field = std::string(kind.detail) + "_" + std::to_string(type);
            // Kept as a named string because the match results point into the text they were found
            // in, and so must not outlive it.
            const std::string english = lines["voice/en/" + field]["text"];
            const std::string hebrew = lines["voice/he/" + field]["text"];
            EXPECT_NE(english.find(std::string("is a ") + names[type] + " " + kind.solid), std::string::npos) << english;
            std::smatch m;
            ASSERT_TRUE(std::regex_search(english, m, english_counts)) << english;
            EXPECT_EQ(std::stoi(m[1]), counts.faces) << english;
            EXPECT_EQ(std::stoi(m[2]), counts.edges) << english;
            EXPECT_EQ(std::stoi(m[3]), counts.vertices) << english;
            // Reuses `m`, so the English numbers are gone from here on; they have to be compared
            // before this search.
            ASSERT_TRUE(std::regex_search(hebrew, m, hebrew_counts)) << hebrew;
            EXPECT_EQ(std::stoi(m[1]), counts.faces);
            EXPECT_EQ(std::stoi(m[2]), counts.edges);
            EXPECT_EQ(std::stoi(m[3]), counts.vertices);
        }
    }
}

}  // namespace
}  // namespace st::test
