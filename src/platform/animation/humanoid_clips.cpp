// The humanoid's clips, made in code: each turns the bones by sines of its phase. Angles follow
// the rig's conventions (skeleton.hpp): a leg or arm swings forwards with a negative pitch, a knee
// bends with a positive one, an arm lifts outwards with a roll away from the body (negative on the
// left, positive on the right).
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/animation/humanoid_rig.hpp"

namespace st {

namespace {

using B = HumanoidBone;

BonePose& at(Pose& p, B b) { return p.bones[static_cast<size_t>(bone_index(b))]; }
void turn(Pose& p, B b, float pitch, float yaw = 0.0f, float roll = 0.0f) { at(p, b).rotation = bone_turn(pitch, yaw, roll); }
float pos(float x) { return std::max(x, 0.0f); }
float angle_of(float phase) { return glm::two_pi<float>() * phase; }

/// Legs that keep the sole flat: the foot takes back `flat` of the thigh's and knee's pitch.
void leg(Pose& p, B upper, float thigh, float knee, float flat) {
    turn(p, upper, thigh);
    turn(p, B(bone_index(upper) + 1), knee);
    turn(p, B(bone_index(upper) + 2), -flat * (thigh + knee));
}

void idle(float phase, Pose& p) {
    const float a = angle_of(phase), s = std::sin(a);
    turn(p, B::Chest, 1.5f * s);
    turn(p, B::UpperArmL, 2.0f * std::sin(a + 1.0f), 0, -(4.0f + 1.5f * s));
    turn(p, B::UpperArmR, 2.0f * std::sin(a + 1.0f), 0, 4.0f + 1.5f * s);
    turn(p, B::LowerArmL, -8.0f);
    turn(p, B::LowerArmR, -8.0f);
    turn(p, B::Head, 2.0f * std::sin(2.0f * a), 6.0f * s);
}

void walk(float phase, Pose& p) {
    const float a = angle_of(phase), s = std::sin(a), c = std::cos(a);
    // The left leg swings forwards while sin rises past 0 (its knee bent most then), the right
    // half a cycle later; each arm swings with the opposite leg.
    leg(p, B::UpperLegL, -24.0f * s, 5.0f + 40.0f * pos(c), 0.6f);
    leg(p, B::UpperLegR, 24.0f * s, 5.0f + 40.0f * pos(-c), 0.6f);
    at(p, B::Hips).shift = {0.0f, -0.015f + 0.015f * std::cos(2.0f * a), 0.0f};
    turn(p, B::Hips, 0.0f, 6.0f * s);
    turn(p, B::Chest, 3.0f, -9.0f * s);
    turn(p, B::UpperArmL, 22.0f * s, 0, -5.0f);
    turn(p, B::UpperArmR, -22.0f * s, 0, 5.0f);
    turn(p, B::LowerArmL, -12.0f - 14.0f * pos(-s));
    turn(p, B::LowerArmR, -12.0f - 14.0f * pos(s));
    turn(p, B::Head, 0.0f, 3.0f * s);
}

void run(float phase, Pose& p) {
    const float a = angle_of(phase), s = std::sin(a), c = std::cos(a);
    leg(p, B::UpperLegL, -10.0f - 40.0f * s, 20.0f + 70.0f * pos(c), 0.4f);
    leg(p, B::UpperLegR, -10.0f + 40.0f * s, 20.0f + 70.0f * pos(-c), 0.4f);
    at(p, B::Hips).shift = {0.0f, -0.035f - 0.025f * std::cos(2.0f * a), 0.0f};
    turn(p, B::Hips, 0.0f, 8.0f * s);
    turn(p, B::Spine, 4.0f);
    turn(p, B::Chest, 12.0f, -12.0f * s);
    turn(p, B::UpperArmL, 45.0f * s, 0, -8.0f);
    turn(p, B::UpperArmR, -45.0f * s, 0, 8.0f);
    turn(p, B::LowerArmL, -85.0f + 10.0f * s);
    turn(p, B::LowerArmR, -85.0f - 10.0f * s);
    turn(p, B::Head, -12.0f, 4.0f * s);
}

void push(float phase, Pose& p) {
    // Leaning into it, both arms straight out, palms forwards, pushing in slow heaves.
    const float s = std::sin(angle_of(phase));
    turn(p, B::Spine, 8.0f);
    turn(p, B::Chest, 14.0f + 2.0f * s);
    turn(p, B::UpperArmL, -75.0f, 0, 8.0f);
    turn(p, B::UpperArmR, -75.0f, 0, -8.0f);
    turn(p, B::LowerArmL, -15.0f - 5.0f * s);
    turn(p, B::LowerArmR, -15.0f - 5.0f * s);
    turn(p, B::HandL, -60.0f);
    turn(p, B::HandR, -60.0f);
    turn(p, B::Head, -14.0f);
}

void wave(float phase, Pose& p) {
    // The right arm up beside the head, the forearm swinging from the elbow, the head tipped kindly.
    const float a = angle_of(phase);
    turn(p, B::UpperArmR, -20.0f, 0, 115.0f);
    turn(p, B::LowerArmR, 0.0f, 0, 45.0f + 25.0f * std::sin(a));
    turn(p, B::HandR, 0.0f, 0, 15.0f * std::sin(a + 0.5f));
    turn(p, B::Chest, 0.0f, 0, -3.0f);
    turn(p, B::Head, 0.0f, 0, 6.0f);
}

void sit(float phase, Pose& p) {
    // Thighs level and shins down, the hips lowered so that the heels touch the ground: the
    // thighs' underside is then about 0.37 above the character's origin (a bench's seat).
    const float a = angle_of(phase);
    at(p, B::Hips).shift = {0.0f, -0.36f, 0.0f};
    leg(p, B::UpperLegL, -88.0f, 86.0f, 1.0f);
    leg(p, B::UpperLegR, -88.0f, 86.0f, 1.0f);
    turn(p, B::Spine, -4.0f);
    turn(p, B::Chest, 2.0f + 1.0f * std::sin(8.0f * a));
    turn(p, B::UpperArmL, -10.0f, 0, -6.0f);  // the hands resting on the thighs
    turn(p, B::UpperArmR, -10.0f, 0, 6.0f);
    turn(p, B::LowerArmL, -55.0f);
    turn(p, B::LowerArmR, -55.0f);
    turn(p, B::Head, 3.0f * std::sin(3.0f * a), 12.0f * std::sin(a));
}

void dance(float phase, Pose& p) {
    // Two bounces a cycle on bending knees, hips swaying, both arms up over the head.
    const float a = angle_of(phase), s = std::sin(a);
    const float bounce = 0.5f - 0.5f * std::cos(2.0f * a);
    at(p, B::Hips).shift = {0.0f, -0.05f * bounce, 0.0f};
    turn(p, B::Hips, 0.0f, 10.0f * s, 8.0f * s);
    leg(p, B::UpperLegL, -18.0f * bounce, 36.0f * bounce, 1.0f);
    leg(p, B::UpperLegR, -18.0f * bounce, 36.0f * bounce, 1.0f);
    turn(p, B::Chest, 0.0f, -6.0f * s, -10.0f * s);
    turn(p, B::UpperArmL, 0.0f, 0, -(120.0f + 25.0f * s));
    turn(p, B::UpperArmR, 0.0f, 0, 120.0f - 25.0f * s);
    turn(p, B::LowerArmL, 0.0f, 0, 40.0f);
    turn(p, B::LowerArmR, 0.0f, 0, -40.0f);
    turn(p, B::Head, 5.0f * bounce, 0, -8.0f * s);
}

void hands_on_hips(float phase, Pose& p) {
    const float s = std::sin(angle_of(phase));
    turn(p, B::UpperArmL, 12.0f, 0, -48.0f);
    turn(p, B::LowerArmL, 0.0f, 0, 100.0f);
    turn(p, B::HandL, 0.0f, 0, 10.0f);
    turn(p, B::UpperArmR, 12.0f, 0, 48.0f);
    turn(p, B::LowerArmR, 0.0f, 0, -100.0f);
    turn(p, B::HandR, 0.0f, 0, -10.0f);
    turn(p, B::Chest, -3.0f);
    turn(p, B::Head, 0.0f, 0, 4.0f * s);
}

void cross_arms(float phase, Pose& p) {
    const float s = std::sin(angle_of(phase));
    turn(p, B::UpperArmL, -25.0f, 0, 12.0f);
    turn(p, B::LowerArmL, -100.0f, 75.0f);
    turn(p, B::UpperArmR, -25.0f, 0, -12.0f);
    turn(p, B::LowerArmR, -90.0f, -75.0f);
    turn(p, B::Chest, -2.0f);
    turn(p, B::Head, 2.0f * s, 5.0f * s);
}

void check_time(float phase, Pose& p) {
    // The left wrist brought up before the chest, the head bent to look at it.
    const float s = std::sin(angle_of(phase));
    turn(p, B::UpperArmL, -45.0f, 0, -10.0f);
    turn(p, B::LowerArmL, -85.0f, 55.0f);
    turn(p, B::HandL, 0.0f, 0, -20.0f);
    turn(p, B::Chest, 3.0f, -5.0f);
    turn(p, B::Head, 22.0f + 2.0f * s, -18.0f);
}

void wipe_mouth(float phase, Pose& p) {
    // The back of the right hand wiped across the mouth, to and fro.
    const float s = std::sin(angle_of(phase));
    turn(p, B::UpperArmR, -55.0f, 0, -15.0f);
    turn(p, B::LowerArmR, -110.0f, -50.0f + 15.0f * s);
    turn(p, B::HandR, -10.0f);
    turn(p, B::Head, -5.0f, 5.0f * s);
}

std::vector<float> mask(std::initializer_list<std::pair<B, float>> bones) {
    std::vector<float> m(static_cast<size_t>(humanoid_bone_count), 0.0f);
    for (auto [b, w] : bones) m[static_cast<size_t>(bone_index(b))] = w;
    return m;
}

std::vector<float> whole() { return std::vector<float>(static_cast<size_t>(humanoid_bone_count), 1.0f); }

}  // namespace

std::vector<Clip> make_humanoid_clips(const Skeleton& skeleton) {
    (void)skeleton;  // the clips address the bones by HumanoidBone, in the skeleton's order
    const std::initializer_list<std::pair<B, float>> arms = {{B::UpperArmL, 1.0f}, {B::LowerArmL, 1.0f}, {B::HandL, 1.0f},
                                                             {B::UpperArmR, 1.0f}, {B::LowerArmR, 1.0f}, {B::HandR, 1.0f}};
    auto with = [&](std::initializer_list<std::pair<B, float>> base, std::initializer_list<std::pair<B, float>> more) {
        std::vector<float> m = mask(base);
        for (auto [b, w] : more) m[static_cast<size_t>(bone_index(b))] = w;
        return m;
    };
    std::vector<Clip> clips;
    clips.push_back({"idle", 0.25f, idle, whole()});
    clips.push_back({"walk", 1.4f, walk, whole()});
    clips.push_back({"run", 2.3f, run, whole()});
    clips.push_back({"push", 0.8f, push, with(arms, {{B::Spine, 1}, {B::Chest, 1}, {B::Neck, 1}, {B::Head, 1}})});
    clips.push_back({"wave", 1.6f, wave,
                     mask({{B::UpperArmR, 1}, {B::LowerArmR, 1}, {B::HandR, 1}, {B::Chest, 0.4f}, {B::Head, 0.6f}})});
    clips.push_back({"sit", 0.08f, sit, whole(), true});
    clips.push_back({"dance", 1.0f, dance, whole(), true});
    clips.push_back({"hands_on_hips", 0.5f, hands_on_hips, with(arms, {{B::Chest, 0.5f}, {B::Head, 0.5f}})});
    clips.push_back({"cross_arms", 0.4f, cross_arms, with(arms, {{B::Chest, 0.5f}, {B::Head, 0.5f}})});
    clips.push_back({"check_time", 0.5f, check_time,
                     mask({{B::UpperArmL, 1}, {B::LowerArmL, 1}, {B::HandL, 1}, {B::Chest, 0.3f}, {B::Head, 1}})});
    clips.push_back({"wipe_mouth", 2.0f, wipe_mouth,
                     mask({{B::UpperArmR, 1}, {B::LowerArmR, 1}, {B::HandR, 1}, {B::Head, 0.8f}})});
    return clips;
}

}  // namespace st
