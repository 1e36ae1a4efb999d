// A small headless scene for the shape pieces: a player (character, animator, three audio
// sources, PlayerController with a side registry of a chosen length, touch adapter) on a ground,
// and the two kinds of side built as the missions build them: a net face folding on a hinge at
// its edge, and a figure spinning on a hinge through it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../platform/test_support.hpp"
#include "input/player_controller_stick.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/contact.hpp"
#include "platform/scene/scene.hpp"
#include "platform/touch/touch_controls.hpp"
#include "player/player_controller.hpp"
#include "shapes/side_pusher.hpp"
#include "shapes/side_pusher_horizontal.hpp"

namespace st::test {

class ShapeScene : public EngineFixture {
protected:
    /// A fresh engine and scene, for the next case of a table.
    void restart() {
        engine.reset();
        events.clear();
        EngineConfig config;
        config.data_dir = data.path();
        engine = std::make_unique<Engine>(config);
        engine->trace().capture_to(&events);
        player_ = nullptr;
        stick_ = nullptr;
        player_object_ = nullptr;
    }
    /// Before the first frame: the player, standing at `at`, with `slots` side slots.
    SceneObject& add_player(const glm::vec3& at = {0, 0, 0}, int slots = 8) {
        SceneObject& o = scene().create("Player");
        o.set_tag("Player");
        o.set_position(at);
        o.add<CharacterController>();
        o.add<Animator>();
        for (int i = 0; i < 3; ++i) o.add<AudioSource>();
        player_ = o.add<PlayerController>();
        player_->pushSphere.assign(static_cast<size_t>(slots), SceneRef());
        player_->tip_lift_side_audio = clip("tip_lift");
        player_->tip_lift_side_audio_iw = clip("tip_lift_iw");
        player_->tip_push_audio = clip("tip_push");
        player_->tip_push_audio_iw = clip("tip_push_iw");
        stick_ = o.add<PlayerControllerStick>();
        SceneObject& controls = scene().create_template("TouchControls");
        controls.add<TouchControls>();
        stick_->ctrl_orig = TemplateRef{controls.ref(), "TouchControls"};
        player_object_ = &o;
        return o;
    }
    SceneObject& add_ground() {
        SceneObject& o = scene().create("Ground");
        o.set_position({0, -0.5f, 0});
        o.add<Collider>()->size = {80, 1, 80};
        return o;
    }

    /// A 2 x 2 net face lying flat with its inner edge on the hinge line x = `edge_x`, folding up
    /// about +Z towards +Y.
    SidePusher& add_net_face(const std::string& name, float edge_x, float force = 0.4f) {
        SceneObject& o = scene().create(name);
        o.set_position({edge_x + 1.0f, 0.05f, 0});
        o.add<Collider>()->size = {2, 0.05f, 2};
        auto* body = o.add<Rigidbody>();
        body->angularDrag = 2;
        body->maxAngularVelocity = 4;
        auto* hinge = o.add<HingeJoint>();
        hinge->anchor = {-1.0f, 0.025f, 0};
        hinge->axis = {0, 0, 1};
        hinge->useLimits = true;
        hinge->minAngle = 0;
        hinge->maxAngle = 90;
        o.add<AudioSource>();
        auto* side = o.add<SidePusher>();
        side->force = force;
        side->hit_audio = clip("hit_" + name);
        return *side;
    }

    /// A 3 x 3 upright figure facing +Z, on a vertical hinge through its middle, with a weight in
    /// its +X half so that a push at its centre of mass turns it.
    SidePusherHorizontal& add_figure(const std::string& name, const glm::vec3& at, float force = 0.05f) {
        SceneObject& o = scene().create(name);
        o.set_position(at);
        o.add<Collider>()->size = {3, 3, 0.05f};
        auto* weight = o.add<Collider>();
        weight->size = {1, 1.2f, 0.05f};
        weight->center = {0.75f, 0, 0};
        auto* body = o.add<Rigidbody>();
        body->useGravity = false;
        body->angularDrag = 0.5f;
        auto* hinge = o.add<HingeJoint>();
        hinge->axis = {0, 1, 0};
        o.add<AudioSource>();
        auto* side = o.add<SidePusherHorizontal>();
        side->force = force;
        side->hit_audio = clip("hit_" + name);
        return *side;
    }

    AudioClipRef clip(const std::string& name) {
        if (!scene().assets().clip(name).valid()) scene().assets().add_clip({name, "", 0.5});
        return scene().assets().clip(name);
    }
    /// How often a clip was started, on any source.
    int plays_of(const std::string& clip_name) const {
        int n = 0;
        for (const auto& e : events)
            if (e["ev"] == "play" && e["clip"] == clip_name) ++n;
        return n;
    }
    /// A collision call as the physics would deliver it, from `other`.
    template <class Side>
    static void touch(Side& side, SceneObject& other) {
        Collision c;
        c.other = SceneRef(&other);
        side.onCollisionEnter(c);
    }

    PlayerController& pc() { return *player_; }
    PlayerControllerStick& stick() { return *stick_; }
    SceneObject& player_object() { return *player_object_; }

    PlayerController* player_ = nullptr;
    PlayerControllerStick* stick_ = nullptr;
    SceneObject* player_object_ = nullptr;
};

}  // namespace st::test
