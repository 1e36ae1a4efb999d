// The stick's "Speed_f": while the stick is held its value drives the avatar's animation, so in a
// frame where it is held but moves nothing (tilted too little to walk, turning in place, or a
// shooter camera taking the turns) the value must be 0, not the last walking value, or the avatar
// would walk on the spot.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "../player/street_game.hpp"
#include "input/player_controller_stick.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/humanoid_rig.hpp"
#include "platform/scene/euler.hpp"
#include "platform/touch/touch_controls.hpp"

namespace st::test {
namespace {

class StickSpeed : public ::testing::Test {
protected:
    void SetUp() override {
        game.run_until(7.2);  // the controls come with the adapter's first update
        player = game.player_object();
        ASSERT_NE(player, nullptr);
        pc = &game.player();
        anim = player->get<Animator>();
        ASSERT_NE(anim, nullptr);
        touch = player->get<PlayerControllerStick>()->controls();
        ASSERT_NE(touch, nullptr);
        player->set_position({-3.76f, -0.05f, 2.68f});
        player->set_rotation(yaw_rotation(0));
    }
    glm::vec3 frame_move() {
        const glm::vec3 before = player->position();
        game.engine->frame();
        return player->position() - before;
    }
    glm::quat left_thigh() const { return anim->bone_rotation(bone_index(HumanoidBone::UpperLegL)); }

    StreetGame game;
    SceneObject* player = nullptr;
    PlayerController* pc = nullptr;
    Animator* anim = nullptr;
    TouchControls* touch = nullptr;
};

TEST_F(StickSpeed, AHeldStickThatMovesNothingReadsZero) {
    struct Case {
        float angle, tilt;
        float speed;  // "Speed_f" after the frame, and as the animation sampled it
        bool moves;
    };
    // In order, the stick held throughout: each case starts from the value the one before left.
    const Case cases[] = {
        {0, 0.5f, 0.75f * 0.5f, true},     // walking
        {0, 0.25f, 0, false},              // too little tilt to walk: it only turns (by 0)
        {0, 0.1f, 0, false},               // below 0.2: nothing at all
        {0, 0.5f, 0.75f * 0.5f, true},     // walking again
        {90, 0.3f, 0, false},              // turning in place
        {90, 0.31f, 0.75f * 0.31f, true},  // just enough to walk while turning
        {-60, 0.2f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << ", tilt " << c.tilt);
        touch->script_stick(c.angle, c.tilt);
        const glm::vec3 moved = frame_move();
        EXPECT_EQ(glm::length(moved) > 1e-6f, c.moves);
        EXPECT_FLOAT_EQ(anim->GetFloat("Speed_f"), c.speed);
        EXPECT_FLOAT_EQ(anim->sampled_float("Speed_f"), c.speed);
    }
}

TEST_F(StickSpeed, TheLegsStandWhileTheStickHoldsTheAvatarStill) {
    touch->script_stick(0, 0.5f);
    for (int i = 0; i < 20; ++i) game.engine->frame();
    touch->script_stick(0, 0.25f);
    game.engine->frame();
    const glm::quat standing = left_thigh();
    for (int i = 0; i < 30; ++i) {
        game.engine->frame();
        EXPECT_LT(glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(left_thigh(), standing))))), 1e-3f)
            << "frame " << i;
    }
}

TEST_F(StickSpeed, WithTheBowlingCameraTheStickTurnsItAndTheAvatarStands) {
    touch->script_stick(0, 0.5f);
    game.engine->frame();
    pc->setCameraBowlingShooter(pc->cameraZoomBowling);
    touch->script_stick(60, 1);
    const glm::vec3 moved = frame_move();
    EXPECT_LT(glm::length(moved), 1e-6f);
    EXPECT_EQ(anim->GetFloat("Speed_f"), 0.0f);
}

}  // namespace
}  // namespace st::test
