// Spawning templates: everything inside the copy is there at once, references inside the
// template point into the copy, references outside it stay, and creation waits for a phase.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"
#include "stderr_capture.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

/// Holds every kind of reference a template may carry.
class Linker final : public Component {
    ST_COMPONENT(Linker)
public:
    // In the fixture, `inside` points at a child of the template and must follow the copy, while
    // `outside` points at a world object and must stay as it is.
    SceneRef inside, outside;
    ComponentRef<Probe> probe_inside;
    std::vector<SceneRef> pins;
    TemplateRef again;
    int score = 0;
    std::string title;
    // Each member is offered by name and reference, the plain values beside the references, and
    // the copy test below checks them one by one.
    void visit(FieldVisitor& v) override {
        v.field("inside", inside);
        v.field("outside", outside);
        v.field("probe_inside", probe_inside);
        v.field("pins", pins);
        v.field("again", again);
        v.field("score", score);
        v.field("title", title);
    }
};

class TemplateTest : public EngineFixture {
protected:
    // Mission
    //   Lift (Probe)
    //   Pins
    //     Pin0, Pin1
    void SetUp() override {
        // The sign is created in the world rather than in the template, which makes it the target
        // for the outside reference.
        world_sign = &scene().create("Sign");
        SceneObject& root = scene().create_template("Mission");
        root.set_tag("missionBoat");
        // A position away from the origin lets a test tell "where the template stands" from a
        // default of zero.
        root.set_local_position({12, 0, -40});
        SceneObject& lift = scene().create_in_template("Lift", root);
        lift.set_local_position({0, 2, 0});
        lift_probe = lift.add<Probe>();
        SceneObject& pins = scene().create_in_template("Pins", root);
        pin0 = &scene().create_in_template("Pin0", pins);
        pin1 = &scene().create_in_template("Pin1", pins);
        // One pin is switched off so that the copy test can see the flag carried over.
        pin1->set_active(false);
        linker = root.add<Linker>();
        linker->inside = SceneRef(&lift);
        linker->outside = SceneRef(world_sign);
        linker->probe_inside = ComponentRef<Probe>(lift_probe);
        linker->pins = {SceneRef(pin0), SceneRef(pin1)};
        // The template refers to itself here. In a copy this must still mean the template, so that
        // a spawned object can spawn again.
        linker->again = scene().find_template("Mission");
        linker->score = 7;
        linker->title = "Boat";
        tpl = scene().find_template("Mission");
    }
    SceneObject* world_sign = nullptr;
    SceneObject *pin0 = nullptr, *pin1 = nullptr;
    Probe* lift_probe = nullptr;
    Linker* linker = nullptr;
    TemplateRef tpl;
};

// No frame runs between the spawn and the checks, so whatever is verified here must be done by
// spawn() itself.
TEST_F(TemplateTest, CopyIsCompleteAtOnceWithReferencesRepointed) {
    SceneObject* copy = scene().spawn(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->is_template());
    ASSERT_EQ(copy->child_count(), 2);
    SceneObject* lift = copy->child(0);
    SceneObject* pins = copy->child(1);
    ASSERT_EQ(pins->child_count(), 2);
    // The template's root has the same tag, so getting the copy back also shows that templates are
    // left out of tag lookups.
    EXPECT_EQ(scene().find_with_tag("missionBoat"), copy) << "findable in the step that spawned it";

    auto* l = copy->get<Linker>();
    ASSERT_NE(l, nullptr);
    // `lift` is the copy's own child, so a reference still aimed at the template's Lift would fail
    // here.
    EXPECT_EQ(l->inside.get(), lift);
    EXPECT_EQ(l->outside.get(), world_sign);
    EXPECT_EQ(l->probe_inside.get(), lift->get<Probe>());
    ASSERT_EQ(l->pins.size(), 2u);
    EXPECT_EQ(l->pins[0].get(), pins->child(0));
    EXPECT_EQ(l->pins[1].get(), pins->child(1));
    EXPECT_EQ(l->again, tpl);
    EXPECT_EQ(l->score, 7);
    EXPECT_EQ(l->title, "Boat");
    EXPECT_FALSE(pins->child(1)->active_self()) << "active flags are copied";

    // The template itself is untouched and still out of the world.
    EXPECT_EQ(linker->inside.get()->is_template(), true);
    EXPECT_FALSE(lift_probe->started());
}

TEST_F(TemplateTest, EachCopyIsIndependent) {
    SceneObject* a = scene().spawn(tpl);
    SceneObject* b = scene().spawn(tpl);
    EXPECT_NE(a->get<Linker>()->inside.get(), b->get<Linker>()->inside.get());
    a->get<Linker>()->score = 1;
    EXPECT_EQ(b->get<Linker>()->score, 7);
    scene().destroy(*a);
    // Destroying the first copy must not touch the second one's references. The tag count then
    // drops to 1 without a frame being run.
    EXPECT_TRUE(b->get<Linker>()->inside.alive());
    EXPECT_EQ(scene().find_all_with_tag("missionBoat").size(), 1u);
}

TEST_F(TemplateTest, SpawnWhereTheTemplateStandsOrAtAGivenPlace) {
    SceneObject* here = scene().spawn(tpl);
    EXPECT_EQ(here->position(), glm::vec3(12, 0, -40));
    // Lift sits 2 above a root at height 0, so its world height is 0 + 2 = 2.
    EXPECT_NEAR(here->child(0)->position().y, 2.0f, 1e-5f);

    SceneObject* there = scene().spawn(tpl, {-71.8f, -0.05f, 3.56f}, quat_from_euler({0, 90, 0}));
    EXPECT_NEAR(there->position().x, -71.8f, 1e-5f);
    // The angle has been through a quaternion and back, so it gets a wider tolerance than the
    // position.
    EXPECT_NEAR(there->euler_angles().y, 90.0f, 1e-3f);
    auto spawns = events_of("spawn");
    // Two spawns give two events, although each copy consists of five objects: the event stands
    // for the whole tree.
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[1]["name"], "Mission");
    EXPECT_EQ(spawns[1]["id"], there->id());
    EXPECT_NEAR(spawns[1]["pos"][0].get<double>(), -71.8, 1e-4);
    // The traced rotation is in degrees, and index 1 is the turn about y.
    EXPECT_NEAR(spawns[1]["rot"][1].get<double>(), 90.0, 1e-3);
}

TEST_F(TemplateTest, CreationOfTheCopysComponentsWaitsForTheNextPhase) {
    std::vector<std::string> log;
    SceneObject* copy = scene().spawn(tpl);
    Probe* probe = copy->child(0)->get<Probe>();
    // The log can be attached after spawning because start() has not run yet; it runs within the
    // next frame and must be the first call noted.
    probe->log = &log;
    EXPECT_FALSE(probe->started());
    run_frames(1);
    // This must be an ASSERT, since front() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "probe.start");
}

TEST_F(TemplateTest, AnInactiveTemplateSpawnsInactiveAndStartsWhenActivated) {
    std::vector<std::string> log;
    // The flag is set on the template's root, and the copy takes it over.
    tpl.root->set_active(false);
    SceneObject* copy = scene().spawn(tpl);
    EXPECT_FALSE(copy->active());
    Probe* probe = copy->child(0)->get<Probe>();
    probe->log = &log;
    // The copy exists, but tag lookup skips inactive objects.
    EXPECT_EQ(scene().find_with_tag("missionBoat"), nullptr);
    run_frames(2);
    // Two frames pass without a single call on the probe. Activation then lets start() come first,
    // as it does for a copy spawned active.
    EXPECT_TRUE(log.empty());
    copy->set_active(true);
    run_frames(1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "probe.start");
}

TEST_F(TemplateTest, AMissingTemplateSpawnsNothingAndIsSaidOncePerAskerAndTemplate) {
    SceneObject& asker = scene().create("Spawner");
    StderrCapture err;
    // Three rounds of two failing spawns make six calls, but only two messages are expected, one
    // for the unknown name and one for the unset reference.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scene().spawn(scene().find_template("NoSuchTemplate"), &asker), nullptr);
        EXPECT_EQ(scene().spawn(TemplateRef{}, {1, 2, 3}, glm::quat(1, 0, 0, 0), &asker), nullptr);
    }
    // Stderr is given back before the checks, and the text is kept to show in their failure
    // messages.
    const std::string said = err.finish();
    EXPECT_TRUE(events_of("spawn").empty());
    const auto logs = events_of("log");
    ASSERT_EQ(logs.size(), 2u) << said;
    EXPECT_NE(logs[0]["text"].get<std::string>().find("\"Spawner\""), std::string::npos) << logs[0];
    // The name reaches the message although nothing was found, so the failed lookup's result still
    // carries it.
    EXPECT_NE(logs[0]["text"].get<std::string>().find("\"NoSuchTemplate\", which is not loaded"), std::string::npos)
        << logs[0];
    EXPECT_NE(logs[1]["text"].get<std::string>().find("not set"), std::string::npos);
    // Stderr must agree with the trace: one line for each of the two messages.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}

}  // namespace
}  // namespace st::test
