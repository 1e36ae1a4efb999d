// The scene model: references that never dangle, destroy timing, the tag and name indexes,
// active flags and disabled components.
#include "platform/scene/scene.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace st::test {
namespace {

// Each test builds a small hierarchy through scene(), steps the engine with run_frames or
// run_seconds, and reads the outcome back through references, lookups, the Probe call log or the
// trace events from events_of. Start calls and freeing happen while frames run, so the place of a
// check before or after run_frames is part of what it proves.
class SceneTest : public EngineFixture {};

TEST_F(SceneTest, DestroyedObjectAndChildrenAreGoneAtOnceButFreedAtTheEndOfTheFrame) {
    std::vector<std::string> log;
    SceneObject& parent = scene().create("Parent");
    SceneObject& child = scene().create("Child", &parent);
    SceneObject& grandchild = scene().create("Grandchild", &child);
    auto* probe = grandchild.add<Probe>();
    probe->log = &log;
    ComponentRef<Probe> probe_ref(probe);
    SceneRef p(&parent), c(&child), g(&grandchild);
    // Lets the probe get its start call now, so that after the clear the log can hold only calls
    // made once the parent is destroyed.
    run_frames(1);
    log.clear();

    scene().destroy(parent);
    for (const SceneRef& r : {p, c, g}) {
        EXPECT_FALSE(r.alive());
        EXPECT_EQ(r.get(), nullptr);
    }
    EXPECT_FALSE(probe_ref.alive());
    EXPECT_EQ(scene().find("Child"), nullptr);
    // Still allocated until the end of the frame: code running now may touch it safely.
    EXPECT_EQ(grandchild.name(), "Grandchild");
    EXPECT_FALSE(probe->alive());

    // The raw references and the probe pointer must not be used after this, because these frames
    // free the objects. What follows reads only the log and the trace.
    run_frames(3);
    // The streamed message is evaluated only when the check fails, so log.front() is never called
    // on an empty log.
    EXPECT_TRUE(log.empty()) << "a destroyed component got a call: " << log.front();
    // Three objects went away but one event is expected: the trace names the root of the destroyed
    // subtree, not its descendants.
    ASSERT_EQ(events_of("destroy").size(), 1u);
    EXPECT_EQ(events_of("destroy")[0]["name"], "Parent");
}

TEST_F(SceneTest, ReferenceToAReusedSlotStaysDead) {
    SceneObject& first = scene().create("First");
    SceneRef old(&first);
    scene().destroy(first);
    run_frames(1);  // frees the slot
    // If this object takes the freed slot, a reference that compared only slots would come alive
    // again and point at the wrong object.
    SceneObject& second = scene().create("Second");
    EXPECT_FALSE(old.alive());
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_TRUE(SceneRef(&second).alive());
}

TEST_F(SceneTest, DestroyingAChildDetachesItFromItsParentAtOnce) {
    SceneObject& parent = scene().create("Parent");
    scene().create("A", &parent);
    SceneObject& b = scene().create("B", &parent);
    scene().create("C", &parent);
    scene().destroy(b);
    // No frame has run since the destroy, so the child list itself must have closed the gap: C
    // moves from index 2 to index 1. The ASSERT stops the test before child(1) is dereferenced on
    // a list that is too short.
    ASSERT_EQ(parent.child_count(), 2);
    EXPECT_EQ(parent.child(1)->name(), "C");
}

TEST_F(SceneTest, DestroyAfterADelayCountsGameTime) {
    SceneObject& o = scene().create("Explosion");
    SceneObject& under = scene().create("Smoke", &o);
    SceneRef ref(&o), child(&under);
    run_frames(1);
    scene().destroy_after(ref, 5.0);
    // The delay is 5.0 game seconds: 4.9 pass here, the pause adds none, and the last 0.2 brings
    // the total to 5.1.
    run_seconds(4.9);
    EXPECT_TRUE(ref.alive());
    engine->clock().set_time_scale(0);
    run_seconds(10);  // paused: game time stands still
    EXPECT_TRUE(ref.alive());
    engine->clock().set_time_scale(1);
    run_seconds(0.2);
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(child.alive());
}

TEST_F(SceneTest, TagIndexFollowsSpawnDestroyRetagAndActivity) {
    SceneObject& a = scene().create("A");
    SceneObject& b = scene().create("B");
    SceneObject& c = scene().create("C");
    c.set_tag("pin");
    a.set_tag("pin");
    b.set_tag("pin");
    // Creation order, whatever order the tags were set in.
    auto pins = scene().find_all_with_tag("pin");
    ASSERT_EQ(pins.size(), 3u);
    EXPECT_EQ(pins[0], &a);
    EXPECT_EQ(pins[1], &b);
    EXPECT_EQ(pins[2], &c);
    EXPECT_EQ(scene().find_with_tag("pin"), &a);

    // From here the active "pin" holders shrink step by step: b and c after this retag, c alone
    // once b is inactive, and none after c is destroyed. Reactivating b brings it back without
    // setting its tag again.
    a.set_tag("fallen");
    EXPECT_EQ(scene().find_with_tag("pin"), &b);
    EXPECT_EQ(scene().find_with_tag("fallen"), &a);
    b.set_active(false);
    EXPECT_EQ(scene().find_with_tag("pin"), &c) << "an inactive object is not found";
    scene().destroy(c);
    EXPECT_EQ(scene().find_with_tag("pin"), nullptr);
    b.set_active(true);
    EXPECT_EQ(scene().find_with_tag("pin"), &b);
    a.set_tag("pin");
    EXPECT_EQ(scene().find_with_tag("pin"), &a) << "a retagged object keeps its place in creation order";

    SceneObject& tpl = scene().create_template("Pin");
    tpl.set_tag("pin");
    // The two are a and b, since c was destroyed above. A template that leaked into the index
    // would make it three.
    EXPECT_EQ(scene().find_all_with_tag("pin").size(), 2u) << "templates are kept out of the world";
    SceneObject* spawned = scene().spawn(scene().find_template("Pin"));
    ASSERT_NE(spawned, nullptr);
    // The copy carries the template's tag and was created last, so it comes at the back of the
    // list.
    EXPECT_EQ(scene().find_all_with_tag("pin").back(), spawned);
}

TEST_F(SceneTest, FindByNameIsCreationOrderAndFollowsRenames) {
    SceneObject& first = scene().create("Bench");
    SceneObject& second = scene().create("Bench");
    EXPECT_EQ(scene().find("Bench"), &first);
    // Names need not be unique. The rename must take the first object out of the "Bench" entry, or
    // the lookup would still return it instead of the second.
    first.set_name("OldBench");
    EXPECT_EQ(scene().find("Bench"), &second);
    EXPECT_EQ(scene().find("OldBench"), &first);
}

TEST_F(SceneTest, InactiveObjectsAndEverythingUnderThemGetNoCalls) {
    std::vector<std::string> log;
    SceneObject& parent = scene().create("Parent");
    SceneObject& child = scene().create("Child", &parent);
    auto* probe = child.add<Probe>();
    probe->log = &log;
    // Switched off before the first frame, so the probe's start call is still owed. Only the
    // parent's flag changes; the child is inactive through its ancestor while its own flag stays
    // true.
    parent.set_active(false);
    run_frames(3);
    EXPECT_TRUE(log.empty()) << "creation waits until the object is first active";
    EXPECT_FALSE(child.active());
    EXPECT_TRUE(child.active_self());

    parent.set_active(true);
    run_frames(1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "probe.start");
    log.clear();
    parent.set_active(false);
    run_frames(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneTest, DisabledComponentsGetNoCallsAndStartWhenFirstEnabled) {
    std::vector<std::string> log;
    SceneObject& o = scene().create("O");
    auto* probe = o.add<Probe>();
    probe->log = &log;
    probe->set_enabled(false);
    run_frames(2);
    EXPECT_TRUE(log.empty());
    probe->set_enabled(true);
    run_frames(1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "probe.start");
    EXPECT_EQ(std::count(log.begin(), log.end(), "probe.start"), 1);
    // Off and on again between two frames: a start tied to every enabling, rather than to the
    // first, would raise the count to 2.
    probe->set_enabled(false);
    probe->set_enabled(true);
    run_frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "probe.start"), 1) << "creation runs once";
}

TEST_F(SceneTest, ActiveTraceEventsNameTheObjectAndItsOwnFlag) {
    SceneObject& o = scene().create("Intro");
    o.set_active(false);
    o.set_active(false);  // no change, no event
    o.set_active(true);
    // Three calls give two events, because the repeated false changes nothing. They come in call
    // order, each with the new flag as its value.
    auto active = events_of("active");
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]["name"], "Intro");
    EXPECT_EQ(active[0]["value"], false);
    EXPECT_EQ(active[1]["value"], true);
}

TEST_F(SceneTest, ChildrenFollowTheirParentsTransform) {
    SceneObject& parent = scene().create("Player");
    SceneObject& child = scene().create("Camera", &parent);
    child.set_local_position({0, 2, -5});
    parent.set_position({10, 0, 0});
    parent.set_euler_angles({0, 90, 0});  // facing +X: the child's -Z offset points to -X
    // The yaw turns the local offset (0, 2, -5) into (-5, 2, 0), and adding the parent's (10, 0,
    // 0) gives (5, 2, 0).
    const glm::vec3 p = child.position();
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_NEAR(child.euler_angles().y, 90.0f, 1e-3f);

    parent.translate({0, 0, 1}, Space::Self);  // forward is +X now
    EXPECT_NEAR(parent.position().x, 11.0f, 1e-4f);
    parent.translate({0, 0, 1}, Space::World);
    EXPECT_NEAR(parent.position().z, 1.0f, 1e-4f);

    // The parent now stands at (11, 0, 1) with a yaw of 90, so the setter has to undo both its
    // translation and its turn. The local position comes out as (1, 0, -11).
    child.set_position({0, 0, 0});  // world position through a turned parent
    EXPECT_NEAR(glm::length(child.position()), 0.0f, 1e-4f);
    child.set_parent(nullptr);
    EXPECT_NEAR(glm::length(child.position()), 0.0f, 1e-4f) << "unparenting keeps the world position";
}

TEST_F(SceneTest, RotateInWorldAndLocalAxes) {
    SceneObject& o = scene().create("O");
    o.set_euler_angles({0, 90, 0});
    o.rotate({10, 0, 0}, Space::Self);  // pitch about its own right axis (world -Z... after the yaw, +X turns to -Z)
    // The same 10 degrees about the world X axis would leave the pitch at 0 here and show up as
    // roll, so this tells the two spaces apart.
    EXPECT_NEAR(o.euler_angles().x, 10.0f, 1e-3f);
    EXPECT_NEAR(o.euler_angles().y, 90.0f, 1e-3f);
    // Turns about the world's up axis: 90 - 30 = 60 and the pitch stays 10. About the object's own
    // tilted up axis the pitch would drop to about 8.7.
    o.rotate_yaw(-30);
    EXPECT_NEAR(o.euler_angles().y, 60.0f, 1e-3f);
    EXPECT_NEAR(o.euler_angles().x, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace st::test
