// The physics service seen from the game: the player's character sliding along walls, walking
// into bodies and through triggers, balls and boxes on moving and standing things, impulses,
// the spin cap, hinges with limits and motors, and bodies that leave with their objects. Every
// contact is checked on both sides with a probe that logs what each object heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/scene.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

/// What one object heard, as "<call>:<other's name>", into a log shared by the test.
class ContactLog final : public Component {
    ST_COMPONENT(ContactLog)
public:
    std::vector<std::string>* log = nullptr;
    std::vector<Collision> collisions;
    std::vector<std::string> other_tags;
    int stays = 0;

    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        other_tags.push_back(c.other.alive() ? c.other->tag() : "");
        note("collision", c.other.alive() ? c.other->name() : "(gone)");
    }
    void onTriggerEnter(SceneObject& other) override { note("triggerEnter", other.name()); }
    void onTriggerStay(SceneObject&) override { ++stays; }
    void onTriggerExit(SceneObject& other) override { note("triggerExit", other.name()); }

    void note(const std::string& call, const std::string& other) {
        if (log) log->push_back(object().name() + "." + call + ":" + other);
    }
};

/// Walks its object's character controller at a fixed velocity, in the update or late update.
class Walker final : public Component {
    ST_COMPONENT(Walker)
public:
    glm::vec3 velocity{0.0f};          // m/s
    glm::vec3 per_frame{0.0f};         // m per frame, for moves while paused
    bool in_late_update = false;
    std::vector<std::string>* log = nullptr;

    void update() override {
        if (!in_late_update) walk();
    }
    void lateUpdate() override {
        if (in_late_update) walk();
    }
    void onGUI() override {
        if (log) log->push_back("frame.gui");  // after the late update and its deliveries
    }

private:
    void walk() {
        const glm::vec3 step = velocity * delta_time() + per_frame;
        if (glm::length(step) == 0) return;
        if (log) log->push_back("walker.move");
        object().get<CharacterController>()->Move(step);
    }
};

/// Moves its object by the transform each frame: a lift, a moving obstacle.
class Mover final : public Component {
    ST_COMPONENT(Mover)
public:
    glm::vec3 velocity{0.0f};  // m/s
    void update() override { object().translate(velocity * delta_time(), Space::World); }
};

/// Collects what the player touches: destroys it in its collision call.
class Collector final : public Component {
    ST_COMPONENT(Collector)
public:
    void onCollisionEnter(const Collision& c) override {
        if (c.other.alive() && c.other->tag() == "collectable") scene().destroy(c.other);
    }
};

/// Notes "<call>@<physics step>" for its object's trigger enters and exits ("@frame" when heard
/// outside a physics step).
class TriggerSteps final : public Component {
    ST_COMPONENT(TriggerSteps)
public:
    std::vector<std::string> heard;
    void onTriggerEnter(SceneObject&) override { note("enter"); }
    void onTriggerExit(SceneObject&) override { note("exit"); }

private:
    void note(const std::string& call) {
        const Clock& clock = scene().clock();
        heard.push_back(call + "@" + (clock.in_physics_step() ? std::to_string(clock.physics_steps()) : "frame"));
    }
};

/// Puts its object at the given places in the physics steps given, before the step simulates.
class StepMover final : public Component {
    ST_COMPONENT(StepMover)
public:
    std::vector<std::pair<int64_t, glm::vec3>> moves;  // (step, position)
    void fixedUpdate() override {
        for (const auto& [step, position] : moves)
            if (step == scene().clock().physics_steps()) object().set_position(position);
    }
};

class PhysicsTest : public EngineFixture {
protected:
    SceneObject& box(const std::string& name, const glm::vec3& position, const glm::vec3& size, bool trigger = false) {
        SceneObject& o = scene().create(name);
        o.set_position(position);
        auto* c = o.add<Collider>();
        c->size = size;
        c->isTrigger = trigger;
        listen(o);
        return o;
    }
    SceneObject& ground() { return box("Ground", {0, -0.5f, 0}, {60, 1, 60}); }

    SceneObject& player(const glm::vec3& position) {
        SceneObject& o = scene().create("Player");
        o.set_tag("Player");
        o.set_position(position);
        o.add<CharacterController>();  // radius 0.5, height 2, feet at the origin
        listen(o);
        walker = o.add<Walker>();
        return o;
    }

    SceneObject& ball(const std::string& name, const glm::vec3& position, float radius, float mass) {
        SceneObject& o = scene().create(name);
        o.set_position(position);
        auto* c = o.add<Collider>();
        c->shape = "sphere";
        c->radius = radius;
        o.add<Rigidbody>()->mass = mass;
        listen(o);
        return o;
    }

    /// A floating 1 x 1 x 0.1 panel on a hinge at its -X edge, turning about `axis`.
    SceneObject& hinged_panel(const glm::vec3& position, const glm::vec3& size, const glm::vec3& anchor,
                              const glm::vec3& axis) {
        SceneObject& o = box("Panel", position, size);
        o.add<Rigidbody>();
        auto* h = o.add<HingeJoint>();
        h->anchor = anchor;
        h->axis = axis;
        return o;
    }

    /// A fresh engine, for one case of a table.
    void restart() {
        engine.reset();
        EngineConfig config;
        config.data_dir = data.path();
        engine = std::make_unique<Engine>(config);
        log.clear();
    }
    void listen(SceneObject& o) { o.add<ContactLog>()->log = &log; }
    int count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
    PhysicsWorld& physics() { return engine->physics(); }

    std::vector<std::string> log;
    Walker* walker = nullptr;
};

// --- the player's character -------------------------------------------------------------------

TEST_F(PhysicsTest, WalkingIntoAWallStopsThenSlidesAlongItWithOneCollisionOnEachSide) {
    ground();
    box("Wall", {0, 1, 3}, {10, 2, 0.4f});  // its face towards the player at z = 2.8
    SceneObject& p = player({0, 0, 0});
    walker->velocity = {0, 0, 2};
    run_seconds(2.5);
    // The capsule (radius 0.5) stops a skin short of the wall.
    EXPECT_NEAR(p.position().z, 2.8f - 0.5f - 0.01f, 0.02f);
    EXPECT_NEAR(p.position().x, 0.0f, 1e-3f);
    EXPECT_TRUE(p.get<CharacterController>()->isGrounded());

    walker->velocity = {1, 0, 2};  // at an angle: the part along the wall goes on
    run_seconds(1.0);
    EXPECT_NEAR(p.position().x, 1.0f, 0.05f);
    EXPECT_NEAR(p.position().z, 2.8f - 0.5f - 0.01f, 0.02f);
    EXPECT_NEAR(p.position().y, 0.01f, 0.01f);

    // Three seconds of pushing: one enter each, not one per frame.
    EXPECT_EQ(count("Player.collision:Wall"), 1);
    EXPECT_EQ(count("Wall.collision:Player"), 1);
    auto* player_log = p.get<ContactLog>();
    auto it = std::find_if(player_log->collisions.begin(), player_log->collisions.end(),
                           [](const Collision& c) { return c.other.alive() && c.other->name() == "Wall"; });
    ASSERT_NE(it, player_log->collisions.end());
    EXPECT_NEAR(it->normal.z, -1.0f, 0.05f) << "the normal points from the wall towards the player";
    EXPECT_NEAR(it->point.z, 2.8f, 0.05f);
}

TEST_F(PhysicsTest, WalkingIntoAHingedPanelIsACollisionWithThePlayerOnThePanel) {
    ground();
    SceneObject& panel = hinged_panel({0, 1, 3}, {1, 2, 0.1f}, {-0.5f, 0, 0}, {0, 1, 0});
    player({0, 0, 0});
    walker->velocity = {0, 0, 2};
    run_seconds(2.0);
    const auto* panel_log = panel.get<ContactLog>();
    ASSERT_EQ(std::count(panel_log->other_tags.begin(), panel_log->other_tags.end(), "Player"), 1);
    EXPECT_EQ(count("Player.collision:Panel"), 1);
}

TEST_F(PhysicsTest, WalkingThroughATriggerEntersAndLeavesOnBothSides) {
    ground();
    SceneObject& zone = box("Zone", {0, 1, 3}, {4, 2, 1}, true);
    SceneObject& p = player({0, 0, 0});
    walker->velocity = {0, 0, 3};
    run_seconds(1.0);  // inside by now (the capsule spans 2.5 .. 3.5 at z = 3)
    EXPECT_EQ(count("Player.triggerEnter:Zone"), 1);
    EXPECT_EQ(count("Zone.triggerEnter:Player"), 1);
    EXPECT_EQ(count("Player.triggerExit:Zone"), 0);
    run_seconds(1.5);
    EXPECT_GT(p.position().z, 6.0f) << "a trigger does not block";
    EXPECT_EQ(count("Player.triggerExit:Zone"), 1);
    EXPECT_EQ(count("Zone.triggerExit:Player"), 1);
    EXPECT_GT(zone.get<ContactLog>()->stays, 0);
    EXPECT_EQ(p.get<ContactLog>()->stays, zone.get<ContactLog>()->stays);
    EXPECT_EQ(count("Player.collision:Zone") + count("Zone.collision:Player"), 0);
}

TEST_F(PhysicsTest, ATriggerExitComesOnTheStepThePairCountsAsSeparated) {
    // A kinematic box sits in a trigger from the first step and is taken out at the start of
    // step 10; the last step that sees them overlap is 9. Three steps without an overlap
    // separate them: the exit is heard in step 12, on both sides. Back sooner, it never left.
    struct Case {
        const char* name;
        int64_t back_at;  // the step it is put back in the trigger; 0: never
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"leaves for good", 0, {"enter@1", "exit@12"}},
        {"back after two steps away", 12, {"enter@1"}},
        {"back after three steps away", 13, {"enter@1", "exit@12", "enter@13"}},
    };
    const glm::vec3 inside{0, 1, 0}, far_away{0, 1, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        SceneObject& zone = box("Zone", inside, {2, 2, 2}, true);
        SceneObject& visitor = box("Visitor", inside, {0.5f, 0.5f, 0.5f});
        visitor.add<Rigidbody>()->isKinematic = true;
        auto* mover = visitor.add<StepMover>();
        mover->moves = {{10, far_away}};
        if (c.back_at) mover->moves.push_back({c.back_at, inside});
        auto* zone_heard = zone.add<TriggerSteps>();
        auto* visitor_heard = visitor.add<TriggerSteps>();
        while (engine->clock().physics_steps() < 16) engine->frame();
        EXPECT_EQ(zone_heard->heard, c.heard);
        EXPECT_EQ(visitor_heard->heard, c.heard);
    }
}

TEST_F(PhysicsTest, ABallRollingIntoTheStandingPlayerCollidesOnBothSidesAndDoesNotPushHim) {
    ground();
    SceneObject& p = player({0, 0, 0});
    SceneObject& b = ball("Ball", {0, 0.3f, -4}, 0.3f, 0.5f);
    run_frames(2);
    b.get<Rigidbody>()->set_velocity({0, 0, 4});
    run_seconds(2.0);
    EXPECT_EQ(count("Ball.collision:Player"), 1);
    EXPECT_EQ(count("Player.collision:Ball"), 1);
    EXPECT_NEAR(p.position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.position().z, 0.0f, 1e-4f);
    EXPECT_LT(b.position().z, -0.7f) << "it stopped at the player, or bounced off";
    // Each side's normal points from the other towards it; the relative velocity is the other's
    // velocity seen from this one.
    const Collision& on_player = p.get<ContactLog>()->collisions.back();
    const Collision& on_ball = b.get<ContactLog>()->collisions.back();
    EXPECT_GT(on_player.normal.z, 0.5f);
    EXPECT_LT(on_ball.normal.z, -0.5f);
    EXPECT_GT(on_player.relative_velocity.z, 1.0f) << "the ball came at the player along +z";
    EXPECT_NEAR(on_ball.relative_velocity.z, -on_player.relative_velocity.z, 1e-4f);
}

TEST_F(PhysicsTest, APlayerSpawnedJustInsideTheGroundStartsOnItAndWalksOffAtOnce) {
    ground();
    SceneObject& p = player({0, -0.05f, 0});
    run_frames(1);
    EXPECT_GE(p.position().y, 0.0f);
    EXPECT_LT(p.position().y, 0.03f);
    EXPECT_TRUE(p.get<CharacterController>()->isGrounded());

    p.get<CharacterController>()->Move({0.1f, 0, 0});
    EXPECT_NEAR(p.position().x, 0.1f, 1e-4f) << "the very first move goes the whole way";
    walker->velocity = {2, 0, 0};
    run_seconds(0.5);
    EXPECT_NEAR(p.position().x, 1.1f, 0.05f);
    EXPECT_GE(p.position().y, 0.0f);
}

TEST_F(PhysicsTest, TheCharacterClimbsAStepAndFollowsTheGroundDown) {
    ground();
    box("Step", {0, 0.1f, 3}, {4, 0.2f, 2});  // 20 cm high, from z = 2 to 4
    SceneObject& p = player({0, 0, 0});
    walker->velocity = {0, 0, 2};
    run_seconds(1.5);  // on the step
    EXPECT_NEAR(p.position().y, 0.2f + 0.01f, 0.02f);
    run_seconds(1.5);  // off its far side
    EXPECT_GT(p.position().z, 5.0f);
    EXPECT_NEAR(p.position().y, 0.01f, 0.02f);
    EXPECT_TRUE(p.get<CharacterController>()->isGrounded());
}

TEST_F(PhysicsTest, ACharacterWithNothingUnderItFallsOntoTheGroundAndStandsThere) {
    // Walked off a ledge higher than a step, left in the air by what carried it, or over no ground
    // at all: it falls onto what lies below, under gravity, and stands; over nothing it stays.
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 walk;  // m/s
        bool ground;
        float lands_at;  // y of its feet in the end
    };
    const Case cases[] = {
        {"walked off a 1.5 m ledge", {0, 1.5f, 0}, {0, 0, 2}, true, 0.0f},
        {"standing still in the air", {0, 3, 6}, {0, 0, 0}, true, 0.0f},
        {"onto a low box below", {0, 2, -3}, {0, 0, 0}, true, 0.5f},
        {"over no ground at all", {0, 3, 6}, {0, 0, 0}, false, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        if (c.ground) {
            ground();
            box("Ledge", {0, 0.75f, 0}, {2, 1.5f, 2});
            box("LowBox", {0, 0.25f, -3}, {2, 0.5f, 2});
        }
        SceneObject& p = player(c.start);
        walker->velocity = c.walk;
        run_seconds(0.9);
        walker->velocity = {0, 0, 0};
        run_seconds(1.0);
        const float y = p.position().y;
        run_seconds(0.5);
        EXPECT_NEAR(p.position().y, c.lands_at, 0.03f);
        EXPECT_EQ(p.position().y, y) << "it stands still, no bouncing";
        EXPECT_EQ(p.get<CharacterController>()->isGrounded(), c.ground);
    }
    // Free fall: about g t^2 / 2 in the first 0.4 s, and nothing while the game is paused.
    restart();
    ground();
    SceneObject& p = player({0, 5, 0});
    run_seconds(0.4);
    EXPECT_NEAR(p.position().y, 5 - 9.81f * 0.4f * 0.4f / 2, 0.1f);
    EXPECT_FALSE(p.get<CharacterController>()->isGrounded());
    engine->clock().set_time_scale(0);
    const float paused_at = p.position().y;
    run_seconds(0.5);
    EXPECT_EQ(p.position().y, paused_at);
}

TEST_F(PhysicsTest, MoveCollisionsAreDeliveredRightAfterThePhaseThatMoved) {
    struct Case {
        const char* phase;
        bool late;
        bool paused;
    };
    for (Case c : {Case{"update", false, false}, {"late update", true, false}, {"late update, paused", true, true}}) {
        SCOPED_TRACE(c.phase);
        restart();
        ground();
        box("Wall", {0, 1, 1.2f}, {10, 2, 0.4f});  // its face at z = 1.0
        player({0, 0, 0});
        walker->in_late_update = c.late;
        walker->log = &log;
        run_frames(2);
        if (c.paused) engine->clock().set_time_scale(0);
        walker->per_frame = {0, 0, 0.05f};
        run_seconds(0.5);
        auto hit = std::find(log.begin(), log.end(), "Player.collision:Wall");
        ASSERT_NE(hit, log.end());
        ASSERT_GE(hit - log.begin(), 2);
        ASSERT_NE(hit + 1, log.end());
        EXPECT_EQ(*(hit - 2), "walker.move");
        EXPECT_EQ(*(hit - 1), "Wall.collision:Player") << "the older object hears first";
        EXPECT_EQ(*(hit + 1), "frame.gui");
    }
}

TEST_F(PhysicsTest, AComponentDestroyedByAnEarlierCallOfTheDeliveryHearsNothing) {
    ground();
    SceneObject& p = player({0, 0, 0});
    p.add<Collector>();  // the player is older: its calls come first
    SceneObject& shape = box("Shape", {0, 0.5f, 2}, {1, 1, 1});
    shape.set_tag("collectable");
    const SceneRef shape_ref = shape.ref();
    walker->velocity = {0, 0, 2};
    run_seconds(1.5);
    EXPECT_FALSE(shape_ref.alive());
    EXPECT_EQ(count("Player.collision:Shape"), 1);
    EXPECT_EQ(count("Shape.collision:Player"), 0);
    EXPECT_GT(p.position().z, 2.5f) << "once collected it no longer blocks";
}

// --- bodies -------------------------------------------------------------------------------------

TEST_F(PhysicsTest, ARestingBodyEntersOnceAndABounceIsANewEnter) {
    SceneObject& floor = ground();
    SceneObject& resting = ball("Resting", {-3, 0.52f, 0}, 0.5f, 1);
    SceneObject& bouncing = ball("Bouncing", {3, 3, 0}, 0.5f, 1);
    bouncing.get<Collider>()->bounciness = 0.9f;
    floor.get<Collider>()->bounciness = 0.9f;
    run_seconds(3.0);
    EXPECT_EQ(count("Resting.collision:Ground"), 1);
    EXPECT_EQ(count("Ground.collision:Resting"), 1);
    EXPECT_GE(count("Bouncing.collision:Ground"), 2) << "each landing after a flight is a new enter";
    EXPECT_EQ(count("Bouncing.collision:Ground"), count("Ground.collision:Bouncing"));
    EXPECT_NEAR(resting.position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, ATumblingBoxSettlingOnTheGroundEntersOnce) {
    ground();
    SceneObject& tumbler = box("Tumbler", {0, 1.2f, 0}, {1, 0.3f, 0.6f});
    tumbler.set_euler_angles({20, 0, 35});  // lands on a corner, rocks, and lies down
    tumbler.add<Rigidbody>();
    run_seconds(4.0);
    EXPECT_EQ(count("Tumbler.collision:Ground"), 1);
    EXPECT_EQ(count("Ground.collision:Tumbler"), 1);
    EXPECT_LT(tumbler.position().y, 0.4f) << "it came to rest on the ground";
}

TEST_F(PhysicsTest, ABoxRestingOnAPlatformMovedByItsTransformRidesAlong) {
    SceneObject& platform = box("Platform", {0, 0, 0}, {6, 0.2f, 6});
    SceneObject& cargo = box("Cargo", {0, 0.61f, 0}, {1, 1, 1});
    cargo.add<Rigidbody>();
    run_seconds(1.0);
    EXPECT_NEAR(cargo.position().y, 0.6f, 0.03f);
    platform.add<Mover>()->velocity = {1, 0, 0};
    run_seconds(2.0);
    EXPECT_GT(platform.position().x, 1.9f);
    EXPECT_NEAR(cargo.position().x, platform.position().x, 0.2f);
    EXPECT_NEAR(cargo.position().y, 0.6f, 0.05f);
    EXPECT_NEAR(cargo.get<Rigidbody>()->velocity().x, 1.0f, 0.1f);
    EXPECT_EQ(count("Cargo.collision:Platform"), 1);
}

TEST_F(PhysicsTest, AnImpulseChangesTheVelocityAtOnceByImpulseOverMass) {
    struct Case {
        float mass;
        glm::vec3 push;
        ForceMode mode;
        glm::vec3 velocity;
    };
    for (Case c : {Case{2, {4, 0, 0}, ForceMode::Impulse, {2, 0, 0}},
                   Case{0.5f, {0, 1, -1}, ForceMode::Impulse, {0, 2, -2}},
                   Case{3, {1, 0, 0}, ForceMode::VelocityChange, {1, 0, 0}}}) {
        SCOPED_TRACE(c.mass);
        SceneObject& o = ball("Free", {0, 10, 0}, 0.2f, c.mass);
        auto* rb = o.get<Rigidbody>();
        rb->useGravity = false;
        run_frames(1);
        rb->AddForce(c.push, c.mode);
        const glm::vec3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-4f);
        const glm::vec3 from = o.position();
        run_seconds(1.0);
        const glm::vec3 travelled = o.position() - from;
        EXPECT_NEAR(glm::length(travelled), glm::length(c.velocity) * 1.0f, 0.1f);
        scene().destroy(o);
    }
}

TEST_F(PhysicsTest, RepeatedImpulsesAtTheEdgeNeverSpinABodyPastItsMaximum) {
    SceneObject& o = box("Side", {0, 5, 0}, {1, 0.1f, 1});
    auto* rb = o.add<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0;
    rb->maxAngularVelocity = 3;
    run_frames(1);
    float fastest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        rb->AddForceAtPosition({0, 0, 0.5f}, o.position() + glm::vec3(0.5f, 0, 0), ForceMode::Impulse);
        fastest = std::max(fastest, glm::length(rb->angularVelocity()));
        run_frames(1);
        fastest = std::max(fastest, glm::length(rb->angularVelocity()));
    }
    EXPECT_LE(fastest, 3.0f + 1e-3f);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 3.0f, 0.01f) << "it does reach the cap";
    rb->set_angularVelocity({0, 100, 0});
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, DestroyingOrDeactivatingAnObjectTakesItsBodyOutOfTheWorld) {
    SceneObject& shelf = box("Shelf", {0, 0, 0}, {4, 0.2f, 4});
    SceneObject& b = ball("Ball", {0, 1, 0}, 0.5f, 1);
    run_seconds(2.5);  // long enough for the ball to fall asleep on the shelf
    EXPECT_TRUE(physics().has_body(shelf));
    EXPECT_EQ(physics().body_count(), 2u);
    EXPECT_NEAR(b.position().y, 0.6f, 0.03f) << "resting on the shelf";

    shelf.set_active(false);
    EXPECT_FALSE(physics().has_body(shelf));
    run_seconds(0.5);
    EXPECT_LT(b.position().y, 0.0f) << "with the shelf gone it falls";

    shelf.set_active(true);
    EXPECT_TRUE(physics().has_body(shelf));
    b.set_position({0, 1, 0});
    b.get<Rigidbody>()->set_velocity({0, 0, 0});
    run_seconds(1.0);
    EXPECT_NEAR(b.position().y, 0.6f, 0.03f) << "back, it holds the ball again";
    EXPECT_EQ(count("Ball.collision:Shelf"), 2) << "once before it left, once after it came back";

    scene().destroy(shelf);
    EXPECT_FALSE(physics().has_body(shelf));
    EXPECT_EQ(physics().body_count(), 1u);
    run_seconds(0.5);
    EXPECT_LT(b.position().y, 0.0f);
    scene().destroy(b);
    run_frames(1);
    EXPECT_EQ(physics().body_count(), 0u);
}

TEST_F(PhysicsTest, ChildrenMoveWithABodyAndAMovedParentCarriesAChildsCollider) {
    SceneObject& b = ball("Ball", {0, 3, 0}, 0.5f, 1);
    SceneObject& marker = scene().create("Marker", &b);
    marker.set_local_position({0, 1, 0});
    SceneObject& carrier = scene().create("Carrier");
    SceneObject& child_box = box("Held", {5, 0, 0}, {1, 1, 1});
    child_box.set_parent(&carrier);
    SceneObject& falling = ball("Falling", {7, 6, 0}, 0.3f, 1);
    run_seconds(0.5);
    EXPECT_LT(b.position().y, 2.0f);
    EXPECT_NEAR(marker.position().y, b.position().y + 1, 1e-4f);
    carrier.set_position({2, 0, 0});  // the held box now stands under the falling ball
    run_seconds(1.0);
    EXPECT_NEAR(falling.position().y, 0.8f, 0.05f);
    EXPECT_EQ(count("Falling.collision:Held"), 1);
}

// --- hinges -------------------------------------------------------------------------------------

TEST_F(PhysicsTest, AHingeStopsAtItsLimits) {
    struct Case {
        float push_z;  // at the free edge
        float stop_degrees;
    };
    for (Case c : {Case{-2, 45}, Case{2, -30}}) {
        SCOPED_TRACE(c.stop_degrees);
        // Hinged about Y at its -X edge: a positive turn about Y swings the +X edge towards -Z.
        SceneObject& panel = hinged_panel({0, 2, 0}, {1, 1, 0.1f}, {-0.5f, 0, 0}, {0, 1, 0});
        auto* hinge = panel.get<HingeJoint>();
        hinge->useLimits = true;
        hinge->minAngle = -30;
        hinge->maxAngle = 45;
        run_frames(2);
        panel.get<Rigidbody>()->AddForceAtPosition({0, 0, c.push_z}, panel.transform_point({0.5f, 0, 0}),
                                                   ForceMode::Impulse);
        run_seconds(1.5);
        EXPECT_NEAR(hinge->angle(), c.stop_degrees, 3.0f);
        const glm::vec3 hinge_point = panel.transform_point({-0.5f, 0, 0});
        EXPECT_NEAR(hinge_point.x, -0.5f, 0.02f) << "the hinge side stays put";
        EXPECT_NEAR(hinge_point.z, 0.0f, 0.02f);
        scene().destroy(panel);
        run_frames(1);
    }
}

TEST_F(PhysicsTest, AHingeMotorHoldsItsTargetAngleAgainstGravity) {
    // Hinged about X at its -Z edge, lying flat: gravity swings the free edge down.
    SceneObject& held = hinged_panel({0, 3, 0}, {1, 0.1f, 1}, {0, 0, -0.5f}, {1, 0, 0});
    auto* hinge = held.get<HingeJoint>();
    hinge->useMotor = true;
    hinge->useTargetAngle = true;
    hinge->targetAngle = -30;  // raised: a turn about +X by -30 lifts the +Z edge
    hinge->force = 50;
    SceneObject& loose = hinged_panel({5, 3, 0}, {1, 0.1f, 1}, {0, 0, -0.5f}, {1, 0, 0});
    loose.get<Rigidbody>()->angularDrag = 3;  // settles hanging instead of swinging on
    run_seconds(2.0);
    EXPECT_NEAR(hinge->angle(), -30.0f, 2.0f);
    run_seconds(1.0);
    EXPECT_NEAR(hinge->angle(), -30.0f, 2.0f) << "it holds, not just passes";
    EXPECT_GT(held.transform_point({0, 0, 0.5f}).y, 3.0f + 0.4f) << "the free edge is up";
    EXPECT_LT(loose.transform_point({0, 0, 0.5f}).y, 3.0f - 0.4f) << "without a motor it hangs down";

    hinge->useTargetAngle = false;
    hinge->targetVelocity = 90;  // degrees a second
    const float before = hinge->angle();
    run_seconds(0.25);
    EXPECT_NEAR(hinge->angle() - before, 22.5f, 3.0f);
}

}  // namespace
}  // namespace st::test
