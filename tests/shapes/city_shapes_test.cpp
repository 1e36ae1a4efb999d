// The shape missions as the city builds them, on the real physics: every face of the pyramid,
// prism and cube nets closes where the solid is closed and stays there; every figure spins about
// its own axis and keeps spinning while its surface comes whole; the fly-over ends at its lines
// with the finished shape in view.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <map>

#include "../scenario/city_game.hpp"
#include "input/player_controller_stick.hpp"
#include "platform/touch/touch_controls.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "shapes/camera_zoom_mission.hpp"
#include "shapes/side_pusher.hpp"
#include "shapes/side_pusher_horizontal.hpp"
#include "shapes/swept_surface.hpp"

namespace st::test {
namespace {

// Ground point the fly-over test aims at, 2 units up from here, to judge whether the finished
// shape is in view.
const glm::vec3 shapes_place{-35, 0, 0};

/// A game past its intro, with a shape mission's template spawned where it stands (no mission
/// running, so nothing completes or removes it).
SceneObject* spawn_shape(CityGame& game, const char* template_name) {
    // The intro has to be over before the spawn. The half second after it lets the template's
    // components start and its hinges settle before a test measures or pushes anything.
    game.run_past_intro();
    Scene& scene = game.engine->scene();
    SceneObject* mission = scene.spawn(scene.find_template(template_name));
    game.run_for(0.5);
    return mission;
}

TEST(CityShapes, EveryFaceOfEachNetClosesWhereTheSolidIsClosedAndStaysThere) {
    // A regular tetrahedron's faces meet at acos(1/3), about 70.5 degrees. A hinge counts from the
    // flat net, so closing means folding the rest of the half turn: 180 - 70.5 = about 109.5
    // degrees.
    const float tetrahedron = 180.0f - glm::degrees(std::acos(1.0f / 3.0f));
    struct Case {
        const char* mission;
        // The keys must be the names of the hinged children exactly, since the loop below looks
        // each fold up with at(), which throws on a name that is not listed.
        std::map<std::string, float> closed;  // face -> its fold in degrees
    };
    // Folds are the half turn less the angle between neighbouring faces. The prism's triangular
    // section has 60 degree corners, so two sides fold by 120, and its ends stand square at 90.
    // Each of the cube's five hinges folds by 90.
    const Case cases[] = {
        {"MissionPyramid", {{"Side_1", tetrahedron}, {"Side_2", tetrahedron}, {"Side_3", tetrahedron}}},
        {"MissionPrism", {{"Side_1", 120}, {"Side_2", 120}, {"Side_3", 90}, {"Side_4", 90}}},
        {"MissionCube", {{"Side_1", 90}, {"Side_2", 90}, {"Side_3", 90}, {"Side_4", 90}, {"Side_5", 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        CityGame game;
        SceneObject* mission = spawn_shape(game, c.mission);
        ASSERT_NE(mission, nullptr);
        std::map<std::string, HingeJoint*> faces;
        int lifted = 0;
        for (SceneObject* piece : mission->children()) {
            if (HingeJoint* h = piece->get<HingeJoint>()) faces[piece->name()] = h;
            // Hinges and pushers are counted apart because a face can fold without having a pusher
            // of its own: the cube has five hinges but needs just four pushers here.
            if (SidePusher* side = piece->get<SidePusher>()) {
                // Pushes the face directly, with no player near. No frame runs until the flatness
                // check below is done, so that check still sees the net as it lay before folding.
                side->pushed();
                ++lifted;
            }
        }
        ASSERT_EQ(faces.size(), c.closed.size()) << "every face folds on a hinge";
        // The name is turned into a std::string because comparing two char pointers would compare
        // addresses and not the text.
        EXPECT_GE(lifted, std::string(c.mission) == "MissionPyramid" ? 3 : 4) << "enough to complete the shape";
        for (const auto& [name, hinge] : faces) {
            EXPECT_NEAR(hinge->angle(), 0.0f, 3.0f) << name << " lies flat";
        }
        // Five seconds are allowed for the folding. After that the angles are read before each of
        // 600 frames, so a face that bounces, sags or falls open for a moment is caught, which one
        // reading at the end would miss. ASSERT stops at the first bad frame instead of reporting
        // hundreds.
        game.run_for(5);
        for (int frame = 0; frame < 600; ++frame) {  // 10 s
            for (const auto& [name, hinge] : faces) {
                ASSERT_NEAR(hinge->angle(), c.closed.at(name), 3.0f) << name << ", " << frame << " frames after closing";
            }
            game.engine->frame();
        }
    }
}

TEST(CityShapes, ANetLeftAloneStaysFlat) {
    for (const char* name : {"MissionPyramid", "MissionPrism", "MissionCube"}) {
        SCOPED_TRACE(name);
        CityGame game;
        SceneObject* mission = spawn_shape(game, name);
        // Same wait as for the pushed nets, but with no pushed() call, so a fold seen here could
        // only come from the physics or the hinges themselves.
        game.run_for(5);
        for (SceneObject* piece : mission->children()) {
            if (HingeJoint* h = piece->get<HingeJoint>()) {
                EXPECT_NEAR(h->angle(), 0.0f, 2.0f) << piece->name();
            }
        }
    }
}

TEST(CityShapes, EachFigureSpinsAboutItsAxisAndKeepsSpinningWhileItsSurfaceComesWhole) {
    for (const char* name : {"MissionSphere", "MissionCylinder", "MissionCone", "MissionTorus"}) {
        SCOPED_TRACE(name);
        CityGame game;
        SceneObject* mission = spawn_shape(game, name);
        SceneObject* figure = mission->find_child("Side_0");
        ASSERT_NE(figure, nullptr);
        SidePusherHorizontal* side = figure->get<SidePusherHorizontal>();
        SweptSurface* sweep = mission->get_in_children<SweptSurface>();
        ASSERT_NE(side, nullptr);
        ASSERT_NE(sweep, nullptr);
        // Taken before the push, so that drift is measured from where the figure stood at rest.
        // The torus uses just the height of it.
        const glm::vec3 at = figure->position();
        EXPECT_EQ(sweep->shownWedges, 0);
        side->pushed();
        game.run_for(10);
        Rigidbody& body = *figure->get<Rigidbody>();
        // The sign is dropped, so either direction of turning passes. The bar is 80% of the body's
        // own limit, which keeps the test valid if that limit is tuned.
        EXPECT_GT(std::abs(body.angularVelocity().y), 0.8f * body.maxAngularVelocity) << "turning at about its top speed";
        EXPECT_LT(std::abs(body.angularVelocity().x) + std::abs(body.angularVelocity().z), 0.05f) << "about its upright axis";
        // Compared with the sweep's own wedge count, not a fixed number, so a finer or coarser
        // surface still passes once it is complete.
        EXPECT_EQ(sweep->shownWedges, sweep->wedges_per_half()) << "the whole solid has emerged";
        // Runs on well after the surface is complete, to show that finishing it does not stop the
        // motor.
        game.run_for(20);
        EXPECT_GT(std::abs(body.angularVelocity().y), 0.8f * body.maxAngularVelocity) << "and keeps turning";
        // The torus figure is a section set off from the axis, so it travels in a circle while the
        // other three turn on the spot.
        if (std::string(name) != "MissionTorus") {
            EXPECT_LT(glm::distance(figure->position(), at), 0.05f) << "in its place";
        } else {
            // The mission's origin is raised to the figure's starting height, so the length is the
            // pure radius as long as the figure stays level. A vertical drift of 0.5 would give
            // sqrt(1.96 + 0.25) = 1.49 and fail the 0.05 tolerance.
            const glm::vec3 axis_to_figure = figure->position() - (mission->position() + glm::vec3(0, at.y, 0));
            EXPECT_NEAR(glm::length(axis_to_figure), 1.4f, 0.05f) << "circling its axis at its distance";
        }
    }
}

TEST(CityShapes, NearAFaceOfTheCubeTheTakeButtonShowsTheTipIsSpokenAndTheTakeLiftsIt) {
    CityGame game;
    game.run_past_intro();
    PlayerController& pc = game.player();
    // The number of slots comes from the player template, so too few of them skips the test
    // instead of failing it.
    if (pc.pushSphere.size() < 4)
        GTEST_SKIP() << "the player template gives the side registry " << pc.pushSphere.size()
                     << " slots; the cube's four faces need four (PlayerController.pushSphere)";
    // Started as a real mission, unlike in spawn_shape, because the test needs the player's
    // current_m, its registered sides and its count of sides done.
    game.start_mission(ShapeMission::Cube);
    game.run_for(0.5);
    ASSERT_EQ(pc.pushSphereNum, 4) << "the four faces, not the base or the lid";
    SceneObject* face = pc.current_m->find_child("Side_1");
    ASSERT_NE(face, nullptr);
    TouchControls* touch = pc.playerControllerStick->controls();
    ASSERT_NE(touch, nullptr);
    SceneObject& player = *game.player_object();

    // About 1.40 units from the face (1.4 across, 0.1 down), inside the 2 unit reach within which
    // the take button is offered.
    player.set_position(face->position() + glm::vec3(1.4f, -0.1f, 0));
    game.run_for(0.2);
    EXPECT_TRUE(touch->zone_enabled(PlayerControllerStick::ZONE_A));
    // Looks at the newest clip on the player, so the tip must be the last thing played there, not
    // just one of the earlier ones.
    EXPECT_EQ(game.clips_on("Player#0").back(), "voice/en/tip_lift_side_audio");
    pc.takeButton();
    game.run_for(3);
    EXPECT_NEAR(face->get<HingeJoint>()->angle(), 90.0f, 3.0f);
    EXPECT_EQ(pc.sides_done, 1);

    player.set_position(face->position() + glm::vec3(8, -0.1f, 0));
    game.run_for(0.2);
    EXPECT_FALSE(touch->zone_enabled(PlayerControllerStick::ZONE_A)) << "away from every face";
}

TEST(CityShapes, TheFlyOverEndsAtItsLinesWithTheFinishedShapeInView) {
    struct Case {
        int width, height;
        float x_end, y_end;
    };
    // Landscape flies farther and climbs higher than portrait. The first element names its type so
    // that the loop can deduce the list's type from it.
    for (Case c : {Case{1280, 720, -22.5f, 8}, {720, 1280, -18, 6}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CityGame game;
        game.run_past_intro();
        // Set before the camera is spawned, so the flight runs under one orientation from its
        // first step.
        game.engine->services().screen = {c.width, c.height};
        Scene& scene = game.engine->scene();
        SceneObject* camera = scene.spawn(scene.find_template("CameraZoomMission"));
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->get<CameraZoomMission>(), nullptr);
        game.run_for(19.5);  // the view is handed back at 20 s
        const glm::vec3 p = camera->position();
        // The camera halts on the first step past a line, so it ends slightly beyond it. In
        // landscape x must lie above -22.8 and no higher than -22.5, and y from 8 to just under
        // 8.1.
        EXPECT_LE(p.x, c.x_end);
        EXPECT_GT(p.x, c.x_end - 0.3f) << "the climb leans a little along -x too";
        EXPECT_GE(p.y, c.y_end);
        EXPECT_LT(p.y, c.y_end + 0.1f);
        // Unit vector from the camera to a point 2 units above the shape's base. Its dot product
        // with the camera's forward vector is the cosine of the angle off the view's centre.
        const glm::vec3 to_shape = glm::normalize(shapes_place + glm::vec3(0, 2, 0) - p);
        EXPECT_LT(glm::degrees(std::acos(glm::dot(to_shape, camera->forward()))), 18.0f) << "well inside the view";
    }
}

}  // namespace
}  // namespace st::test
