// The seven shape missions played to the end on the real city, the player driven only through its
// input as a child drives it: the arrow keys to turn and walk, the touch controls' take and camera
// zones, the take button. Walked from a start near the shapes place into the figure, or up to
// each face of a net and the take pressed there; then the whole aftermath on the clock: the
// praise, the finished model in the mission's place, the fly-over and its description, the
// autopilot's end. The cone's road from the boat lift to the torus; a stop-all in the middle of
// the aftermath; the finished solid's name and description in the game's language; a child
// walking straight across a net; one statue of cones however often the cycle comes round.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "../hud/hud_game.hpp"
#include "../scenario/city_game.hpp"
#include "input/player_controller_stick.hpp"
#include "platform/animation/animator.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/render/text3d.hpp"
#include "platform/scene/euler.hpp"
#include "platform/touch/touch_controls.hpp"
#include "shapes/shape_caption.hpp"
#include "shapes/side_pusher.hpp"
#include "shapes/side_pusher_horizontal.hpp"
#include "shell/locale_rule.hpp"

namespace st::test {
namespace {

constexpr double frame_s = 1.0 / 60;
constexpr float take_reach = 2.0f;  // the take action lifts a side nearer than this

std::string str(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

float ground_distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

/// The player at the keyboard and the touch screen. Every move is a key held or a zone pressed
/// for a frame at a time; nothing is set on the player but its start (the script's teleport).
class Driver {
public:
    explicit Driver(CityGame& game) : game_(game) {}

    SceneObject& body() { return *game_.player_object(); }
    PlayerController& pc() { return game_.player(); }
    Input& input() { return game_.engine->input(); }
    TouchControls& touch() {
        TouchControls* t = pc().playerControllerStick->controls();
        if (!t) throw std::runtime_error("no touch controls on the screen");
        return *t;
    }

    /// Stands the player at `at`, facing `yaw` degrees (0 along +Z), as the script's teleport.
    void place(const glm::vec3& at, float yaw) {
        body().set_position(at);
        body().set_rotation(yaw_rotation(yaw));
        game_.engine->frame();
    }

    /// Turns with Left and Right and walks with Up towards `target` until `done()`; false when
    /// `limit_s` passed first.
    bool walk_towards(const glm::vec3& target, const std::function<bool()>& done, double limit_s = 15) {
        const double until = game_.engine->clock().unscaled_s() + limit_s;
        bool arrived = false;
        while (game_.engine->clock().unscaled_s() < until) {
            if (done()) {
                arrived = true;
                break;
            }
            const glm::vec3 to = target - body().position();
            const glm::vec3 f = body().forward();
            const float error = signed_degrees(glm::degrees(std::atan2(to.x, to.z) - std::atan2(f.x, f.z)));
            input().set_key(Key::Right, error > 2);
            input().set_key(Key::Left, error < -2);
            input().set_key(Key::Up, std::abs(error) < 25);
            game_.engine->frame();
        }
        let_go();
        return arrived;
    }
    /// Walks until the player stands within `reach` of `target` on the ground.
    bool walk_to(const glm::vec3& target, float reach, double limit_s = 15) {
        return walk_towards(target, [&] { return ground_distance(body().position(), target) < reach; }, limit_s);
    }
    /// Walks round `centre` at `radius`, from where the player stands to the bearing of `to`, the
    /// shorter way, in steps of 30 degrees: never across what lies inside.
    bool walk_round(const glm::vec3& centre, float radius, const glm::vec3& to) {
        const glm::vec3 from = body().position() - centre;
        const float a0 = std::atan2(from.z, from.x);
        const float a1 = std::atan2(to.z - centre.z, to.x - centre.x);
        float turn = a1 - a0;
        while (turn > glm::pi<float>()) turn -= 2 * glm::pi<float>();
        while (turn < -glm::pi<float>()) turn += 2 * glm::pi<float>();
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(turn) / glm::radians(30.0f))));
        for (int k = 1; k <= steps; ++k) {
            const float a = a0 + turn * static_cast<float>(k) / static_cast<float>(steps);
            if (!walk_to(centre + radius * glm::vec3(std::cos(a), 0, std::sin(a)), 0.4f)) return false;
        }
        return true;
    }
    /// Takes the fingers off the keys, from the next frame on.
    void let_go() {
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) input().set_key(k, false);
    }
    /// A finger on the take button (it acts in every frame while pressed, the take action at most
    /// once a second) or the take key, up to the frame in which `done()`; lifted from the next frame.
    bool press_take_zone(const std::function<bool()>& done) {
        touch().script_zone(PlayerControllerStick::ZONE_A, true, false);
        const bool pressed = frames_until(done, 10);
        touch().script_zone(PlayerControllerStick::ZONE_A, false, true);
        return pressed;
    }
    bool press_take_key(const std::function<bool()>& done) {
        input().set_button(Button::Fire3, true, ButtonSource::Keyboard);
        const bool pressed = frames_until(done, 10);
        input().set_button(Button::Fire3, false, ButtonSource::Keyboard);
        return pressed;
    }
    bool frames_until(const std::function<bool()>& done, int frames) {
        for (int f = 0; f < frames && !done(); ++f) game_.engine->frame();
        return done();
    }
    void tap_camera_zone() {
        touch().script_zone(PlayerControllerStick::ZONE_CAMERA, true, true);
        game_.engine->frame();
        game_.engine->frame();
    }
    /// How far one second of the Up key carries the player, once turned (with the keys) towards
    /// +X, where nothing of the shapes place stands in the way.
    float walks_in_a_second() {
        for (int frame = 0; frame < 180; ++frame) {
            const glm::vec3 f = body().forward();
            const float error = signed_degrees(90.0f - glm::degrees(std::atan2(f.x, f.z)));
            if (std::abs(error) <= 2) break;
            input().set_key(Key::Right, error > 0);
            input().set_key(Key::Left, error < 0);
            game_.engine->frame();
        }
        let_go();
        const glm::vec3 from = body().position();
        input().set_key(Key::Up, true);
        game_.run_for(1);
        let_go();
        return ground_distance(from, body().position());
    }

private:
    CityGame& game_;
};

/// How a mission's sides are pushed or lifted.
enum class How { WalkIn, TakeZone, TakeKey };

struct MissionCase {
    ShapeMission mission;
    How how;
    int sides;  // pushed or lifted until the shape completes
};

const MissionCase mission_cases[] = {
    {ShapeMission::Sphere, How::WalkIn, 1},   {ShapeMission::Cylinder, How::WalkIn, 1},
    {ShapeMission::Cone, How::WalkIn, 1},     {ShapeMission::Torus, How::WalkIn, 1},
    {ShapeMission::Pyramid, How::TakeZone, 3}, {ShapeMission::Prism, How::TakeKey, 4},
    {ShapeMission::Cube, How::TakeZone, 4},
};

glm::vec3 place_of(PlayerController& pc) { return pc.missionPlaceShapes3D->position(); }

std::string clip(const std::string& name, int mission) { return "voice/en/" + name + "_" + std::to_string(mission); }

/// Game time of the first event of `kind` after `after` for which `match` holds, or -1.
double first_event(const CityGame& game, const std::string& kind, double after,
                   const std::function<bool(const TraceEvent&)>& match) {
    for (const TraceEvent& e : game.events_of(kind)) {
        const double t = e["t"].get<double>();
        if (t >= after && match(e)) return t;
    }
    return -1;
}

double clip_started(const CityGame& game, const std::string& clip_name, double after) {
    return first_event(game, "play", after, [&](const TraceEvent& e) { return e["source"] == "Player#0" && e["clip"] == clip_name; });
}

bool good_job_heard(const CityGame& game) {
    for (const std::string& c : game.clips_on("Player#0"))
        if (c.rfind("voice/en/good_job_audio_", 0) == 0) return true;
    return false;
}

/// The sides of the running mission that carry `Side`, in the mission's order.
template <class Side>
std::vector<Side*> sides_of(PlayerController& pc) {
    std::vector<Side*> out;
    if (SceneObject* m = pc.current_m.get())
        for (SceneObject* piece : m->children())
            if (Side* s = piece->get<Side>()) out.push_back(s);
    return out;
}

/// Where a child stands to lift `face`: on the ground just outside the net, within the take's
/// reach of the face's middle, straight out from the net's middle, or a little round from there
/// where another piece lies in the way (the cube's lid beyond its fourth side: a child standing on
/// it would be lifted with it).
glm::vec3 place_to_stand_by(PlayerController& pc, SidePusher& face) {
    const glm::vec3 centre = pc.current_m->position();
    const glm::vec3 at = face.object().position();
    const glm::vec3 outward = glm::normalize(glm::vec3(at.x - centre.x, 0, at.z - centre.z));
    const float off = take_reach - 0.2f;
    glm::vec3 stand = at + outward * off;
    for (SceneObject* piece : pc.current_m->children()) {
        if (piece == &face.object() || !piece->get<HingeJoint>() || piece->get<SidePusher>()) continue;
        if (ground_distance(piece->position(), stand) < 1.6f) {
            stand = at + glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)) * outward * off;
        }
    }
    return {stand.x, 0, stand.z};
}

/// Plays the running mission's sides as a child would, from a start near the shapes place, up to
/// the frame in which the last one needed is pushed or lifted. Checks on the way that nothing
/// completes too early.
void push_every_side(CityGame& game, Driver& driver, const MissionCase& c) {
    PlayerController& pc = game.player();
    const glm::vec3 place = pc.missionPlaceShapes3D->position();
    if (c.how == How::WalkIn) {
        const std::vector<SidePusherHorizontal*> figures = sides_of<SidePusherHorizontal>(pc);
        ASSERT_EQ(figures.size(), 1u);
        SidePusherHorizontal& figure = *figures[0];
        // In front of the figure, which faces -Z, on its line; the bench stands at 14 units.
        const glm::vec3 at = figure.object().position();
        driver.place({at.x, 0, place.z - 11}, 0);
        ASSERT_FALSE(figure.pushing);
        ASSERT_TRUE(driver.walk_towards({at.x, 0, at.z}, [&] { return figure.pushing; }, 6))
            << "walked into the figure";
        EXPECT_EQ(pc.sides_done, 1);
        EXPECT_TRUE(pc.autopilot) << "sent back to watch";
        return;
    }
    const std::vector<SidePusher*> faces = sides_of<SidePusher>(pc);
    ASSERT_GE(static_cast<int>(faces.size()), c.sides);
    const float radius = 6.5f;  // round the net, outside it, the cube's lid included
    driver.place(place + glm::vec3(0, 0, -radius), 0);
    for (int k = 0; k < c.sides; ++k) {
        SidePusher& face = *faces[static_cast<size_t>(k)];
        SCOPED_TRACE(face.object().name());
        const glm::vec3 at = face.object().position();
        const glm::vec3 stand = place_to_stand_by(pc, face);
        ASSERT_TRUE(driver.walk_round(place, radius, stand)) << "round the net";
        ASSERT_TRUE(driver.walk_to(stand, 0.15f)) << "up to the face";
        game.run_for(0.1);  // a physics step or more: the take button comes
        EXPECT_LT(glm::distance(driver.body().position(), at), take_reach)
            << "player at " << str(driver.body().position()) << ", face at " << str(at);
        EXPECT_TRUE(driver.touch().zone_enabled(PlayerControllerStick::ZONE_A)) << "the take button is offered";
        EXPECT_FALSE(face.pushing) << "standing by it, not on it";
        EXPECT_EQ(pc.sides_done, k);
        const auto lifted = [&] { return face.pushing; };
        ASSERT_TRUE(c.how == How::TakeZone ? driver.press_take_zone(lifted) : driver.press_take_key(lifted))
            << "the take lifted it";
        if (k + 1 < c.sides) {
            game.run_for(0.5);
            EXPECT_EQ(pc.sides_done, k + 1);
            EXPECT_FALSE(good_job_heard(game)) << "not complete before its count";
            const glm::vec3 out = glm::normalize(glm::vec3(stand.x - place.x, 0, stand.z - place.z));
            ASSERT_TRUE(driver.walk_to(place + out * radius, 0.4f)) << "back out";
        }
    }
    int tips = 0;
    for (const std::string& clip : game.clips_on("Player#0")) tips += clip == "voice/en/tip_lift_side_audio";
    EXPECT_EQ(tips, 1) << "the lift tip, once, at the first face";
}

TEST(ShapeMissions, EachMissionPlayedByTheChildCompletesAndShowsItsSolid) {
    for (const MissionCase& c : mission_cases) {
        const int m = index_of(c.mission);
        SCOPED_TRACE(testing::Message() << "mission " << m);
        CityGame game;
        game.run_past_intro();
        game.start_mission(c.mission);
        game.run_for(1);
        PlayerController& pc = game.player();
        Driver driver(game);
        ASSERT_TRUE(pc.current_m.alive());

        push_every_side(game, driver, c);
        if (testing::Test::HasFatalFailure()) continue;
        // The sides count in the frame they are pushed; the player sees the shape complete in the next.
        EXPECT_FALSE(good_job_heard(game));
        game.engine->frame();
        const double done = game.now();
        EXPECT_EQ(pc.sides_done, 0) << "complete";
        ASSERT_TRUE(good_job_heard(game)) << "praised at once";
        EXPECT_FLOAT_EQ(pc.startTimeNextMission, static_cast<float>(done + pc.mission_delay));

        game.run_until(done + 9.9);
        EXPECT_TRUE(pc.current_m.alive());
        EXPECT_TRUE(game.spawns_of("Completed_" + std::to_string(m)).empty());
        EXPECT_EQ(pc.autopilot, c.how == How::WalkIn) << "only a figure sends the player back";
        game.run_until(done + 10.1);
        EXPECT_FALSE(pc.current_m.alive()) << "the mission object goes";
        ASSERT_EQ(game.spawns_of("Completed_" + std::to_string(m)).size(), 1u) << "the finished model comes";
        EXPECT_NEAR(game.spawns_of("Completed_" + std::to_string(m))[0]["t"].get<double>(), done + 10, frame_s + 1e-6);
        EXPECT_EQ(game.spawns_of("Description_" + std::to_string(m)).size(), 1u);
        ASSERT_EQ(game.spawns_of("CameraZoomMission").size(), 1u);
        EXPECT_NEAR(game.spawns_of("CameraZoomMission")[0]["t"].get<double>(), done + 10, frame_s + 1e-6);
        EXPECT_TRUE(pc.fly_over_showing());
        EXPECT_EQ(pc.getCameraMain(), nullptr) << "the player's cameras are off";
        SceneRef solid(game.engine->scene().find("Completed_" + std::to_string(m)));
        ASSERT_TRUE(solid.alive());
        const glm::vec3 solid_from = solid->position();
        const glm::quat solid_turn = solid->rotation();
        EXPECT_LT(ground_distance(solid_from, place_of(pc)), 0.5f) << "where the mission stood";

        game.run_until(done + 29.9);
        ASSERT_TRUE(solid.alive());
        EXPECT_NEAR(solid->position().y - solid_from.y, 0.03f * 19.8f, 0.05f) << "rising slowly";
        EXPECT_LT(std::abs(glm::dot(solid->rotation(), solid_turn)), 0.999f) << "turning";
        EXPECT_TRUE(pc.fly_over_showing()) << "for 20 s";
        EXPECT_EQ(pc.autopilot, c.how == How::WalkIn);
        game.run_until(done + 30.1);
        EXPECT_FALSE(pc.fly_over_showing());
        EXPECT_NE(pc.getCameraMain(), nullptr) << "the player's camera is back";
        EXPECT_FALSE(pc.autopilot);
        EXPECT_FALSE(pc.playerControllerStick->autopilot);

        // The camera's own account of it: off when the fly-over came, on again 20 s later.
        const auto back_camera = [&](bool enabled) {
            return [&, enabled](const TraceEvent& e) { return e["name"] == "CameraBack" && e["enabled"] == enabled; };
        };
        EXPECT_NEAR(first_event(game, "camera", done, back_camera(false)), done + 10, frame_s + 1e-6);
        EXPECT_NEAR(first_event(game, "camera", done + 10.5, back_camera(true)), done + 30, frame_s + 1e-6);
        EXPECT_NEAR(first_event(game, "active", done + 10.5,
                                [](const TraceEvent& e) { return e["name"] == "CameraZoomMission" && e["value"] == false; }),
                    done + 30, frame_s + 1e-6);
        EXPECT_NEAR(clip_started(game, clip("shape_description_audio", m), done), done + 17, frame_s + 1e-6)
            << "7 s into the fly-over";

        const float walked = driver.walks_in_a_second();
        EXPECT_GT(walked, 4.0f) << "free to walk again";
    }
}

/// The cone of the game's opening pages: from the boat lift's end to the torus.
TEST(ShapeMissions, TheConesRoadFromTheBoatLiftToTheTorus) {
    HudGame game;
    game.run_past_intro();
    game.start_mission(ActionMission::BoatLift);
    PlayerController& pc = game.player();
    Driver driver(game);
    const glm::vec3 place = pc.missionPlaceShapes3D->position();
    driver.place(place + glm::vec3(15, 0, -25), -30);  // 29 units off, by the street
    const double boat_started = game.now();
    // The child taps the boat's message away (it opens the boat's map) and the map too.
    ASSERT_TRUE(pc.newActionMissionMessageButtonAppear);
    game.tap(0.5f, 0.5f);
    EXPECT_TRUE(pc.newMissionActionMapAppear);
    game.tap(0.5f, 0.5f);
    EXPECT_FALSE(pc.newMissionActionMapAppear);
    EXPECT_FALSE(pc.newActionMissionMessageButtonAppear);

    // 1. The boat lift's time is up: the cone, the new-mission voice and the message.
    game.run_until(boat_started + 400 + 0.1);
    ASSERT_EQ(game.spawns_of("MissionCone").size(), 1u);
    EXPECT_NEAR(game.spawns_of("MissionCone")[0]["t"].get<double>(), boat_started + 400, frame_s + 1e-6);
    EXPECT_EQ(pc.current_mission, 2);
    EXPECT_EQ(game.clips_on("Player#0").back(), "voice/en/new_mission_audio");
    EXPECT_TRUE(pc.newMissionMessageButtonAppear);
    EXPECT_TRUE(game.item_with_text("New mission!\n Go to the AUTO REPAIR backyard.")) << game.items().dump();

    // 2. Within 20 units the message goes and the title is spoken; the push tip 3 s later.
    const glm::vec3 in_front{place.x, 0, place.z - 9};
    ASSERT_TRUE(driver.walk_towards(in_front, [&] { return !pc.newMissionMessageButtonAppear; }))
        << "player at " << str(driver.body().position());
    const float arrived_at = glm::distance(driver.body().position(), place);
    EXPECT_LT(arrived_at, 20.0f);
    EXPECT_GT(arrived_at, 19.5f) << "as soon as the player is within 20 units";
    EXPECT_EQ(game.clips_on("Player#0").back(), "voice/en/new_mission_title_audio_2");
    const double title_at = game.now();
    ASSERT_TRUE(driver.walk_to(in_front, 0.3f));
    game.run_until(title_at + 3.1);
    EXPECT_NEAR(clip_started(game, "voice/en/tip_push_audio", title_at), title_at + 3, frame_s + 1e-6);

    // 3. The player walks into the triangle: counted, spinning, the player on autopilot, the
    // caption gone, the pushing animation on.
    SidePusherHorizontal* triangle = sides_of<SidePusherHorizontal>(pc).at(0);
    ASSERT_NE(game.engine->scene().find("PushText"), nullptr);
    bool pushing_animation = false;
    ASSERT_TRUE(driver.walk_towards(triangle->object().position(), [&] {
        pushing_animation |= driver.body().get<Animator>()->GetBool("Pushing_b");
        return triangle->pushing;
    }));
    EXPECT_TRUE(pushing_animation) << "in the push zone in front of it";
    EXPECT_EQ(pc.sides_done, 1);
    EXPECT_TRUE(pc.autopilot);
    EXPECT_TRUE(pc.playerControllerStick->autopilot);
    EXPECT_EQ(game.engine->scene().find("PushText"), nullptr);
    EXPECT_GE(game.clips_on("Side_0#0").size(), 1u) << "the triangle sounds";

    // 4. Complete in the next frame: the praise, the 200 s timer.
    EXPECT_FALSE(good_job_heard(game));
    game.engine->frame();
    const double done = game.now();
    EXPECT_EQ(pc.sides_done, 0);
    EXPECT_TRUE(good_job_heard(game));
    EXPECT_FLOAT_EQ(pc.startTimeNextMission, static_cast<float>(done + 200));

    // The autopilot backs the player out to 10 units and holds him there; the keys do nothing.
    driver.input().set_key(Key::Up, true);
    game.run_until(done + 5);
    driver.let_go();
    const float backed_to = glm::distance(driver.body().position(), place);
    EXPECT_GE(backed_to, 10.0f);
    EXPECT_LT(backed_to, 10.5f);

    // 5. Ten seconds on: caption, model, fly-over; the description 7 s into it.
    game.run_until(done + 10.1);
    EXPECT_FALSE(pc.current_m.alive());
    EXPECT_EQ(game.spawns_of("Description_2").size(), 1u);
    EXPECT_EQ(game.spawns_of("Completed_2").size(), 1u);
    EXPECT_TRUE(pc.fly_over_showing());
    game.run_until(done + 17.1);
    EXPECT_EQ(game.clips_on("Player#0").back(), "voice/en/shape_description_audio_2");

    // 6. Thirty seconds after completion the autopilot is cleared and the view is the player's.
    game.run_until(done + 29.9);
    EXPECT_TRUE(pc.autopilot);
    game.run_until(done + 30.1);
    EXPECT_FALSE(pc.autopilot);
    EXPECT_FALSE(pc.fly_over_showing());
    EXPECT_GT(driver.walks_in_a_second(), 4.0f);

    // 7. The race 200 s after completion, the statue of cones 200 s after the race starts.
    game.run_until(done + 200.1);
    ASSERT_EQ(game.spawns_of("MissionRun").size(), 1u);
    const double race_at = game.spawns_of("MissionRun")[0]["t"].get<double>();
    EXPECT_NEAR(race_at, done + 200, frame_s + 1e-6);
    EXPECT_EQ(pc.action_mission(), ActionMission::Race);
    EXPECT_EQ(clip_started(game, "voice/en/new_mission_run_audio", done) , race_at);
    game.run_until(race_at + 199.9);
    EXPECT_TRUE(game.spawns_of("ConusesStatue").empty());
    game.run_until(race_at + 200.1);
    ASSERT_EQ(game.spawns_of("ConusesStatue").size(), 1u);

    // 8. The race's own timer: the torus 600 s after the race began.
    game.run_until(race_at + 600.1);
    ASSERT_EQ(game.spawns_of("MissionTorus").size(), 1u);
    EXPECT_NEAR(game.spawns_of("MissionTorus")[0]["t"].get<double>(), race_at + 600, frame_s + 1e-6);
}

/// A finished sphere walked into, or a finished cube folded, up to its completion; returns the
/// game time of the completion.
double complete_by_hand(CityGame& game, Driver& driver, const MissionCase& c) {
    game.start_mission(c.mission);
    game.run_for(1);
    push_every_side(game, driver, c);
    game.engine->frame();
    return game.now();
}

TEST(ShapeMissions, AStopAllInTheAftermathGivesThePlayerBackHisLegsAndHisCameras) {
    struct Case {
        const char* name;
        MissionCase mission;
        double at;  // seconds after completion
    };
    const Case cases[] = {
        {"sphere, on autopilot before the fly-over", mission_cases[0], 5},
        {"sphere, during the fly-over", mission_cases[0], 15},
        {"sphere, the fly-over's last moment", mission_cases[0], 29.5},
        {"cube, during the fly-over", mission_cases[6], 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CityGame game;
        game.run_past_intro();
        Driver driver(game);
        PlayerController& pc = game.player();
        const double done = complete_by_hand(game, driver, c.mission);
        if (testing::Test::HasFatalFailure()) return;
        game.run_until(done + c.at);
        if (c.at > 10) {
            ASSERT_TRUE(pc.fly_over_showing());
            // The camera zone during the fly-over: the view stays the fly-over's.
            driver.tap_camera_zone();
            EXPECT_FALSE(pc.camFrontEnabled) << "the switch is ignored";
            EXPECT_TRUE(pc.fly_over_showing());
            EXPECT_EQ(pc.getCameraMain(), nullptr);
        }

        pc.stop_queued_mission();  // the level chooser, the video offer
        game.engine->frame();
        EXPECT_FALSE(pc.autopilot);
        EXPECT_FALSE(pc.fly_over_showing());
        EXPECT_EQ(game.engine->scene().find("CameraZoomMission"), nullptr) << "no fly-over camera left";
        Camera* main = pc.getCameraMain();
        ASSERT_NE(main, nullptr) << "the main camera is enabled and active";
        EXPECT_EQ(main, pc.cameraMain.get());
        EXPECT_EQ(main, pc.cameraBack.get());
        EXPECT_GT(driver.walks_in_a_second(), 4.0f) << "a key press moves the player";

        // The camera switch works again, both ways, and nothing left running takes the view later.
        driver.tap_camera_zone();
        EXPECT_TRUE(pc.camFrontEnabled);
        EXPECT_EQ(pc.getCameraMain(), pc.cameraFront.get());
        driver.tap_camera_zone();
        EXPECT_FALSE(pc.camFrontEnabled);
        EXPECT_EQ(pc.getCameraMain(), pc.cameraBack.get());
        game.run_until(done + 40);
        EXPECT_EQ(pc.getCameraMain(), pc.cameraBack.get());
        EXPECT_FALSE(pc.autopilot);
        EXPECT_EQ(game.spawns_of("CameraZoomMission").size(), c.at > 10 ? 1u : 0u) << "no fly-over comes late";
    }
}

TEST(ShapeMissions, TheFinishedSolidIsNamedAndDescribedInTheGamesLanguage) {
    for (const char* lang : {"en", "he"}) {
        SCOPED_TRACE(lang);
        CityGame game({.lang = lang});
        game.run_past_intro();
        game.start_mission(ShapeMission::Cone);
        game.run_for(1);
        game.complete_shape();
        game.run_for(10.1);
        PlayerController& pc = game.player();
        Scene& scene = game.engine->scene();
        ASSERT_TRUE(pc.fly_over_showing());
        SceneObject* caption = scene.find("Caption");
        SceneObject* description = scene.find_with_tag("Detail3DShape");
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(description, nullptr);
        const ShapeCaption* name = caption->get<ShapeCaption>();
        ASSERT_NE(name, nullptr);
        const std::string& shown_name = caption->get<TextMesh>()->text;
        const std::string& shown_description = description->get<TextMesh>()->text;
        const bool hebrew = std::string(lang) == "he";
        ASSERT_FALSE(name->text_iw.empty());
        EXPECT_EQ(shown_name == name->text_iw, hebrew) << shown_name;
        EXPECT_EQ(shown_description == pc.Detail3DShape_iw.at(2), hebrew) << shown_description;
        EXPECT_EQ(static_cast<unsigned char>(shown_name[0]) >= 0x80, hebrew) << "Hebrew letters, or English ones";

        // The name follows a change of language made in the menu meanwhile.
        game.shell().locale = hebrew ? locale_english : locale_hebrew;
        game.engine->frame();
        EXPECT_EQ(caption->get<TextMesh>()->text == name->text_iw, !hebrew);
    }
}

TEST(ShapeMissions, AChildWalkingStraightAcrossANetEndsUpOnTheGroundBeyondIt) {
    // Walking onto a face lifts it, with the child on it; the cube's lid rises with its side.
    // Wherever the faces carry him, walking on he comes down onto the ground again.
    for (ShapeMission m : {ShapeMission::Pyramid, ShapeMission::Prism, ShapeMission::Cube}) {
        SCOPED_TRACE(index_of(m));
        CityGame game;
        game.run_past_intro();
        game.start_mission(m);
        game.run_for(1);
        Driver driver(game);
        const glm::vec3 place = game.player().missionPlaceShapes3D->position();
        driver.place(place + glm::vec3(0, 0, -7), 0);
        const float ground = driver.body().position().y;
        float highest = ground;
        ASSERT_TRUE(driver.walk_towards(place + glm::vec3(0, 0, 14), [&] {
            highest = std::max(highest, driver.body().position().y);
            return driver.body().position().z > place.z + 12;
        })) << "across, at " << str(driver.body().position());
        int lifted = 0;
        for (SidePusher* face : sides_of<SidePusher>(game.player())) lifted += face->pushing;
        EXPECT_GE(lifted, 2) << "the faces walked onto lift";
        EXPECT_TRUE(driver.body().get<CharacterController>()->isGrounded());
        EXPECT_NEAR(driver.body().position().y, ground, 0.1f)
            << "on the ground 12 units past the net's middle, 7 past its last piece; carried up to "
            << highest - ground << " on the way";
    }
}

TEST(ShapeMissions, TheStatueOfConesStandsOnceHoweverOftenTheCycleComesRound) {
    CityGame game;
    game.run_past_intro();
    PlayerController& pc = game.player();
    game.start_mission(ShapeMission::Cone);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The cone, then the race; 200 s into the race the statue is due.
        ASSERT_EQ(pc.shape_mission(), ShapeMission::Cone);
        ASSERT_TRUE(pc.current_m.alive());
        game.run_for(1);
        game.complete_shape();
        game.run_for(200.1);
        ASSERT_EQ(pc.action_mission(), ActionMission::Race);
        game.run_for(200.1);
        EXPECT_EQ(game.spawns_of("ConusesStatue").size(), 1u);
        // Round the cycle to the cone again, every shape finished and every wait cut short by the
        // video offer.
        for (int step = 0; step < 16; ++step) {
            pc.showInterstitial();
            game.run_for(1);
            if (pc.shape_mission() == ShapeMission::Cone && pc.current_m.alive()) break;
            if (pc.current_m.alive()) game.complete_shape();
        }
    }
    EXPECT_EQ(game.spawns_of("MissionRun").size(), 2u) << "the race came twice";
    EXPECT_EQ(game.spawns_of("ConusesStatue").size(), 1u) << "one statue in the city";
}

}  // namespace
}  // namespace st::test
