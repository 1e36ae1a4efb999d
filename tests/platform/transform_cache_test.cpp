// The world transforms the scene keeps between asks: after any sequence of moves, turns,
// scalings, re-parentings, destroys and spawns they equal the ones made afresh from the local
// transforms; and the moved list names the watched objects that moved, once each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/epsilon.hpp>
#include <random>

#include "platform/scene/scene.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

struct WorldTransform {
    glm::vec3 position;
    glm::quat rotation;
};

/// The world transform made from the parent chain with nothing kept: the rule the kept one must
/// follow (a parent's scale places its children but is not passed on).
WorldTransform made_afresh(const SceneObject& o) {
    // A root's local values are its world values, which ends the recursion.
    if (!o.parent()) return {o.local_position(), o.local_rotation()};
    const WorldTransform up = made_afresh(*o.parent());
    // The offset is stretched by the parent's own local scale, then turned and moved with the
    // parent. Under a parent scaled (3, 1, 1), a child at (1, 0, 0) sits 3 away, while that
    // child's own child at (0, 0, 2) stays 2 from it, since only the child's scale of 1 is applied
    // there.
    return {up.position + up.rotation * (o.local_position() * o.parent()->local_scale()),
            glm::normalize(up.rotation * o.local_rotation())};
}

// The tolerance is 1e-5 up to a size of 1 and grows with the value beyond it: at 20 it is 2e-4. A
// NaN on either side compares false, so it counts as a mismatch.
bool close(float a, float b) { return std::abs(a - b) <= 1e-5f * std::max(1.0f, std::abs(a)); }

::testing::AssertionResult same_as_afresh(const SceneObject& o) {
    const WorldTransform want = made_afresh(o);
    const glm::vec3 p = o.position();
    const glm::quat r = o.rotation();
    for (int i = 0; i < 3; ++i)
        if (!close(p[i], want.position[i]))
            return ::testing::AssertionFailure() << o.path() << " position[" << i << "] " << p[i] << " != " << want.position[i];
    // Components are compared one by one, so q and -q count as different although they are the
    // same turn. The kept rotation must come out with the same sign as the plain product down the
    // chain.
    for (int i = 0; i < 4; ++i)
        if (!close(r[i], want.rotation[i]))
            return ::testing::AssertionFailure() << o.path() << " rotation[" << i << "] " << r[i] << " != " << want.rotation[i];
    const glm::mat4 m = o.world_matrix();
    // The three components differ in size and sign, so a swapped or mirrored axis in the matrix
    // would show.
    const glm::vec3 corner(0.3f, -1.2f, 2.0f);
    const glm::vec3 by_matrix(m * glm::vec4(corner, 1.0f));
    const glm::vec3 by_point = o.transform_point(corner);
    for (int i = 0; i < 3; ++i)
        if (std::abs(by_matrix[i] - by_point[i]) > 1e-4f * std::max(1.0f, std::abs(by_point[i])))
            return ::testing::AssertionFailure() << o.path() << " world_matrix differs from transform_point";
    return ::testing::AssertionSuccess();
}

class TransformCache : public EngineFixture {
protected:
    // The fixed seed repeats the same edits on each run with one standard library. The
    // distributions may draw differently in another, so a failing edit number need not carry over.
    std::mt19937 rng{20240601};

    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); }
    // Answers 0 to n - 1. The range needs n to be at least 1, which is why pick tests for an empty
    // list first.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    glm::vec3 any_vec(float range) { return {uniform(-range, range), uniform(-range, range), uniform(-range, range)}; }
    glm::quat any_turn() { return glm::normalize(glm::quat(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1))); }
    // Sizes start at 0.3, not 0: a parent flattened to 0 on an axis would put its children in one
    // plane, and no local position could then meet a world position asked for off it.
    glm::vec3 any_scale() {
        glm::vec3 s(uniform(0.3f, 2.5f), uniform(0.3f, 2.5f), uniform(0.3f, 2.5f));
        if (below(8) == 0) s.x = -s.x;  // mirrored now and then
        return s;
    }

    /// The live objects, dropping the destroyed ones.
    std::vector<SceneObject*>& live() {
        // The dead must go before the pointers are collected. The answer is a member refilled on
        // each call, so calling live or pick while looping over it would upset the loop.
        std::erase_if(objects, [](const SceneRef& r) { return !r.alive(); });
        alive.clear();
        for (const SceneRef& r : objects) alive.push_back(r.get());
        return alive;
    }
    SceneObject* pick() {
        std::vector<SceneObject*>& all = live();
        return all.empty() ? nullptr : all[static_cast<size_t>(below(static_cast<int>(all.size())))];
    }
    SceneObject& make(SceneObject* parent) {
        // The running number gives each object its own name, which tells them apart in the path a
        // failure prints.
        SceneObject& o = scene().create("O" + std::to_string(made++), parent);
        o.set_local_position(any_vec(5));
        o.set_local_rotation(any_turn());
        if (below(3) == 0) o.set_local_scale(any_scale());
        objects.emplace_back(&o);
        return o;
    }

    // The references can tell when their object has died; the plain pointers in alive cannot, so
    // they are good only until the next destroy.
    std::vector<SceneRef> objects;
    std::vector<SceneObject*> alive;
    int made = 0;
};

TEST_F(TransformCache, KeptWorldTransformsEqualFreshOnesThroughRandomEdits) {
    TemplateRef tpl;
    {
        SceneObject& root = scene().create_template("Crate");
        SceneObject& lid = scene().create_in_template("Lid", root);
        lid.set_local_position({0, 1, 0});
        // The lid is turned so that the handle's place depends on a rotation above it as well as
        // on an offset.
        lid.set_local_rotation(glm::angleAxis(0.4f, glm::vec3(1, 0, 0)));
        scene().create_in_template("Handle", lid).set_local_position({0.2f, 0.1f, 0});
        tpl = scene().find_template("Crate");
    }
    for (int i = 0; i < 40; ++i) {
        // The first object has nothing to hang from. After it about three in four get a parent
        // drawn from those already made, which builds chains of varied depth.
        SceneObject* parent = i > 0 && below(4) != 0 ? pick() : nullptr;
        make(parent);
    }
    for (int step = 0; step < 6000; ++step) {
        SceneObject* o = pick();
        if (!o) o = &make(nullptr);
        switch (below(14)) {
            case 0: o->set_local_position(any_vec(5)); break;
            case 1: o->set_local_rotation(any_turn()); break;
            case 2: o->set_local_scale(any_scale()); break;
            // World setters have to be worked back through the parents into local values. The
            // check proves that the kept and local transforms agree afterwards, not that the
            // object landed where it was asked to.
            case 3: o->set_position(any_vec(20)); break;
            case 4: o->set_rotation(any_turn()); break;
            case 5: o->translate(any_vec(1), below(2) ? Space::Self : Space::World); break;
            case 6: o->rotate(any_vec(40), below(2) ? Space::Self : Space::World); break;
            case 7: o->set_euler_angles(any_vec(180)); break;
            case 8: o->set_local_euler_angles(any_vec(180)); break;
            // One in five is cut loose and three in four keep their world place. The pick can be
            // the object itself or one of its descendants, so set_parent must not let a loop form:
            // made_afresh would never return from it.
            case 9: o->set_parent(below(5) == 0 ? nullptr : pick(), below(4) != 0); break;
            case 10:
                // Destroying only above 20 live objects keeps enough of them for the other edits.
                if (live().size() > 20) scene().destroy(*o);
                break;
            case 11: make(o); break;
            case 12:
                if (SceneObject* copy = scene().spawn(tpl, any_vec(10), any_turn())) {
                    copy->set_parent(o, below(2) != 0);
                    objects.emplace_back(copy);
                    // The template is three levels deep, so children and grandchildren are
                    // recorded too and later edits can move or destroy the parts of a copy by
                    // themselves.
                    for (SceneObject* c : copy->children()) {
                        objects.emplace_back(c);
                        for (SceneObject* g : c->children()) objects.emplace_back(g);
                    }
                }
                break;
            case 13: run_frames(1); break;  // frees what was destroyed
        }
        // Ask about a few objects only, so others stay stale across several edits.
        for (int k = 0; k < 3; ++k) {
            if (SceneObject* asked = pick()) {
                ASSERT_TRUE(same_as_afresh(*asked)) << "at edit " << step;
            }
        }
        // A sweep over every live object finds a stale transform that the three random asks
        // missed, within 200 edits of its cause.
        if (step % 200 == 0) {
            for (SceneObject* each : live()) ASSERT_TRUE(same_as_afresh(*each)) << "at edit " << step;
        }
    }
    for (SceneObject* each : live()) EXPECT_TRUE(same_as_afresh(*each));
}

TEST_F(TransformCache, AChildFollowsItsParentsScaleAndReparentingKeepsTheWorldPlace) {
    SceneObject& parent = scene().create("Parent");
    SceneObject& child = scene().create("Child", &parent);
    SceneObject& grandchild = scene().create("Grandchild", &child);
    child.set_local_position({1, 0, 0});
    grandchild.set_local_position({0, 0, 2});
    // Exact equality works here because nothing is turned yet and the numbers are small and whole.
    EXPECT_EQ(grandchild.position(), glm::vec3(1, 0, 2));
    parent.set_local_scale({3, 1, 1});  // the child sits three times as far; its own children do not stretch
    EXPECT_EQ(child.position(), glm::vec3(3, 0, 0));
    EXPECT_EQ(grandchild.position(), glm::vec3(3, 0, 2));
    parent.rotate_yaw(90);
    // The grandchild was asked for just before the turn, so its kept transform has to be dropped
    // by a change two levels up.
    EXPECT_TRUE(same_as_afresh(grandchild));
    const glm::vec3 before = grandchild.position();
    grandchild.set_parent(nullptr);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(grandchild.position(), before, 1e-5f)));
    child.set_local_position({5, 5, 5});  // no longer its parent: it stays
    EXPECT_TRUE(glm::all(glm::epsilonEqual(grandchild.position(), before, 1e-5f)));
    grandchild.set_parent(&child, false);  // the local transform kept: it jumps with its new parent
    EXPECT_TRUE(same_as_afresh(grandchild));
}

TEST_F(TransformCache, TheMovedListNamesEachWatchedObjectThatMovedOnce) {
    SceneObject& root = scene().create("Root");
    SceneObject& arm = scene().create("Arm", &root);
    SceneObject& hand = scene().create("Hand", &arm);
    SceneObject& other = scene().create("Other");
    SceneObject& unwatched = scene().create("Unwatched", &root);
    hand.watch_transform(true);
    other.watch_transform(true);
    std::vector<SceneObject*> moved;

    // This first take also empties the list of whatever creating and watching may have left.
    scene().take_moved(moved);
    EXPECT_TRUE(moved.empty()) << "watching is not a move";

    root.translate({1, 0, 0});
    arm.rotate_yaw(30);
    root.rotate_yaw(10);
    unwatched.translate({0, 1, 0});
    scene().take_moved(moved);
    EXPECT_EQ(moved, std::vector<SceneObject*>{&hand}) << "moved three times from above, listed once";

    moved.clear();
    scene().take_moved(moved);
    EXPECT_TRUE(moved.empty());
    root.set_local_scale({2, 2, 2});  // stretches where the arm and the hand sit
    // Re-parenting keeps the world place by default, yet it counts as a move. The vectors are
    // compared in order, so the hand must come before the object re-parented after it.
    other.set_parent(&arm);
    scene().take_moved(moved);
    EXPECT_EQ(moved, (std::vector<SceneObject*>{&hand, &other}));

    moved.clear();
    hand.watch_transform(false);
    // The arm carries the other object along, so that one has moved when it is destroyed. The
    // destroy must come before the take, or it would rightly be listed.
    arm.translate({0, 0, 1});
    scene().destroy(other);
    scene().take_moved(moved);
    EXPECT_TRUE(moved.empty()) << "neither an object no longer watched nor a destroyed one";
}

}  // namespace
}  // namespace st::test
