// The animator on the humanoid rig: the rig's mesh and its wardrobe bound to the right bones and
// regions, the blend on the speed and the layers over it, the look-at in the IK pass, things kept
// on bones, root motion; and on the avatar itself, the legs that walk and stand, and a clip for
// every parameter the game sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <set>

#include "../player/street_game.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/bone_attachment.hpp"
#include "platform/animation/humanoid_rig.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/skinned_mesh.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

using B = HumanoidBone;

float degrees_between(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::clamp(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 0.0f, 1.0f)));
}

/// The yaw of a bone's forward (+Z) in the character's space, degrees, positive to the right.
float yaw_of(const glm::quat& rotation) {
    const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// --- the rig itself ----------------------------------------------------------------------------

TEST(HumanoidRig, EveryPartIsBoundToTheBonesItMovesWith) {
    const Rig& rig = humanoid_rig();
    const SkinnedMeshData& mesh = *rig.mesh;
    auto bones = [](std::initializer_list<B> list) {
        std::set<int> s;
        for (B b : list) s.insert(bone_index(b));
        return s;
    };
    struct Case {
        const char* part;
        std::set<int> bones;
    };
    const Case cases[] = {
        {"helmet", bones({B::Head})},        {"flat_cap", bones({B::Head})},
        {"brimmed_hat", bones({B::Head})},   {"campaign_hat", bones({B::Head})},
        {"headband", bones({B::Head})},      {"long_hair", bones({B::Head})},
        {"mask", bones({B::Head})},          {"glasses", bones({B::Head})},
        {"jersey", bones({B::Chest, B::Spine, B::UpperArmL, B::UpperArmR})},
        {"apron", bones({B::Chest, B::Hips})}, {"cape", bones({B::Chest, B::Hips})},
        {"camera", bones({B::Chest})},       {"walking_stick", bones({B::HandR})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        const int p = mesh.find_part(c.part);
        ASSERT_GE(p, 0);
        const SkinPart& part = mesh.parts[static_cast<size_t>(p)];
        ASSERT_GT(part.index_count, 0u);
        std::set<int> used;
        for (uint32_t i = part.first_index; i < part.first_index + part.index_count; ++i) {
            const SkinnedVertex& v = mesh.vertices[mesh.indices[i]];
            EXPECT_NEAR(v.weights[0] + v.weights[1] + v.weights[2] + v.weights[3], 1.0f, 1e-5f);
            for (int k = 0; k < 4; ++k)
                if (v.weights[k] > 0.0f) used.insert(v.bones[k]);
        }
        for (int b : used) EXPECT_TRUE(c.bones.count(b)) << "bound to " << rig.skeleton.bone(b).name;
    }
    // The body moves with every bone of the rig.
    const SkinPart& body = mesh.parts[static_cast<size_t>(mesh.find_part("body"))];
    std::set<int> used;
    for (uint32_t i = body.first_index; i < body.first_index + body.index_count; ++i)
        for (int k = 0; k < 4; ++k)
            if (mesh.vertices[mesh.indices[i]].weights[k] > 0.0f) used.insert(mesh.vertices[mesh.indices[i]].bones[k]);
    EXPECT_EQ(used.size(), static_cast<size_t>(humanoid_bone_count));
}

// The renderer bends a vertex by two bones: the rig's meshes lean on no more, at every
// coarseness, and a vertex that does keeps its two heaviest, their weights adding up to 1.
TEST(HumanoidRig, ItsVerticesLeanOnTwoBonesAtMostAsTheRendererBendsThem) {
    for (const SkinnedMeshData* mesh = humanoid_rig().mesh.get(); mesh; mesh = mesh->coarse.get())
        EXPECT_TRUE(std::none_of(mesh->vertices.begin(), mesh->vertices.end(), uses_more_than_two_bones));

    struct Case {
        const char* what;
        uint8_t bones[4];
        float weights[4];
        uint8_t kept_bones[2];
        float kept_weights[2];
    };
    const Case cases[] = {
        {"two bones stay as they are", {3, 7, 0, 0}, {0.25f, 0.75f, 0, 0}, {7, 3}, {0.75f, 0.25f}},
        {"four keep the heaviest two", {1, 2, 3, 4}, {0.1f, 0.4f, 0.2f, 0.3f}, {2, 4}, {0.4f / 0.7f, 0.3f / 0.7f}},
        {"one bone keeps all its weight", {5, 0, 0, 0}, {1, 0, 0, 0}, {5, 0}, {1, 0}},
        {"no weight at all takes the first bone whole", {6, 2, 0, 0}, {0, 0, 0, 0}, {6, 2}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinnedVertex v;
        std::copy(c.bones, c.bones + 4, v.bones);
        std::copy(c.weights, c.weights + 4, v.weights);
        const SkinnedVertex kept = with_two_heaviest_bones(v);
        EXPECT_FALSE(uses_more_than_two_bones(kept));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(kept.bones[i], c.kept_bones[i]);
            EXPECT_NEAR(kept.weights[i], c.kept_weights[i], 1e-6f);
        }
    }
}

TEST(HumanoidRig, ItsCoarseMeshesHaveTheSamePartsInFewerTriangles) {
    const SkinnedMeshData& full = *humanoid_rig().mesh;
    ASSERT_TRUE(full.coarse);
    ASSERT_TRUE(full.coarse->coarse);
    EXPECT_FALSE(full.coarse->coarse->coarse);
    EXPECT_LT(full.coarse->coarse->indices.size(), full.coarse->indices.size() * 3 / 4);
    const SkinnedMeshData& coarse = *full.coarse;
    EXPECT_EQ(coarse.bone_count, full.bone_count);
    ASSERT_EQ(coarse.parts.size(), full.parts.size()) << "a part mask means the same parts in both";
    EXPECT_LT(coarse.indices.size(), full.indices.size() * 2 / 5);
    for (size_t p = 0; p < full.parts.size(); ++p) {
        SCOPED_TRACE(full.parts[p].name);
        EXPECT_EQ(coarse.parts[p].name, full.parts[p].name);
        EXPECT_GT(coarse.parts[p].index_count, 0u);
        EXPECT_LE(coarse.parts[p].index_count, full.parts[p].index_count);
        // Where each part is: the coarse one stays within the full one's box (a coarse lathe
        // cuts its corners, it never swells).
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (uint32_t i = full.parts[p].first_index; i < full.parts[p].first_index + full.parts[p].index_count; ++i) {
            lo = glm::min(lo, full.vertices[full.indices[i]].position);
            hi = glm::max(hi, full.vertices[full.indices[i]].position);
        }
        for (uint32_t i = coarse.parts[p].first_index; i < coarse.parts[p].first_index + coarse.parts[p].index_count; ++i) {
            const SkinnedVertex& v = coarse.vertices[coarse.indices[i]];
            ASSERT_TRUE(glm::all(glm::greaterThanEqual(v.position, lo - 0.01f)) && glm::all(glm::lessThanEqual(v.position, hi + 0.01f)))
                << "index " << i;
            EXPECT_NEAR(v.weights[0] + v.weights[1] + v.weights[2] + v.weights[3], 1.0f, 1e-5f);
        }
    }
}

TEST(HumanoidRig, EveryPartTakesItsColoursFromItsOwnRegion) {
    // The skin painter (tools/make_skins.py) paints each region for the pieces that use it; a
    // piece reaching into another region would wear its colours.
    const SkinnedMeshData& mesh = *humanoid_rig().mesh;
    using R = SkinRegion;
    struct Case {
        const char* part;
        std::vector<R> regions;
    };
    const std::vector<R> body_regions = {R::Head, R::Torso, R::UpperArm, R::Forearm, R::Hand, R::Neck,
                                         R::Hips, R::UpperLeg, R::LowerLeg, R::Foot};
    const Case cases[] = {
        {"body", body_regions},          {"helmet", {R::Headwear}},  {"flat_cap", {R::Headwear}},
        {"brimmed_hat", {R::Headwear}},  {"campaign_hat", {R::Headwear}}, {"headband", {R::Headwear}},
        {"long_hair", {R::Head}},        {"mask", {R::Head}},        {"glasses", {R::Eyewear}},
        {"jersey", {R::Bodywear}},       {"apron", {R::Bodywear}},   {"cape", {R::Bodywear}},
        {"camera", {R::Prop}},           {"walking_stick", {R::Prop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        const SkinPart& part = mesh.parts[static_cast<size_t>(mesh.find_part(c.part))];
        for (uint32_t i = part.first_index; i < part.first_index + part.index_count; ++i) {
            const glm::vec2 uv = mesh.vertices[mesh.indices[i]].uv;
            const bool inside = std::any_of(c.regions.begin(), c.regions.end(), [&](R r) {
                const glm::vec4 rect = skin_region(r);
                const float m = skin_uv_margin(r) / 512.0f - 1e-5f;
                return uv.x >= rect.x + m && uv.x <= rect.z - m && uv.y >= rect.y + m && uv.y <= rect.w - m;
            });
            ASSERT_TRUE(inside) << "uv " << uv.x << "," << uv.y;
        }
    }
}

TEST(HumanoidRig, APersonStandsOnTheGroundFacingForwards) {
    const Rig& rig = humanoid_rig();
    const SkinnedMeshData& mesh = *rig.mesh;
    const SkinPart& body = mesh.parts[static_cast<size_t>(mesh.find_part("body"))];
    glm::vec3 lo(1e9f), hi(-1e9f), nose(0, 0, -1e9f);
    for (uint32_t i = body.first_index; i < body.first_index + body.index_count; ++i) {
        const glm::vec3 p = mesh.vertices[mesh.indices[i]].position;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        if (p.z > nose.z) nose = p;
    }
    EXPECT_NEAR(lo.y, 0.0f, 0.01f) << "the soles on the ground";
    EXPECT_GT(hi.y, 1.7f);
    EXPECT_LT(hi.y, 1.8f) << "the height of the player's capsule";
    EXPECT_GT(nose.y, 1.3f) << "the furthest point forwards is on the face (the nose), not a foot";
    EXPECT_LE(rig.skeleton.size(), max_skin_bones);
}

// --- the animator, on a person made here -------------------------------------------------------

/// Sets a look-at in every IK pass while `on`.
class LookAtProbe final : public Component {
    ST_COMPONENT(LookAtProbe)
public:
    bool on = true;
    glm::vec3 target{0.0f};
    float clamp = 0.5f;
    void onAnimatorIK(int) override {
        if (!on) return;
        if (Animator* a = object().get<Animator>()) {
            a->SetLookAtWeight(1.0f, 0.2f, 0.5f, 0.7f, clamp);
            a->SetLookAtPosition(target);
        }
    }
};

class AnimatorPose : public EngineFixture {
protected:
    void SetUp() override {
        person = &scene().create("Person");
        animator = person->add<Animator>();
        animator->controller = "humanoid";
        animator->blendParameter = "Speed_f";
        animator->blendClips = {"idle", "walk", "run"};
        animator->blendThresholds = {0.0f, 1.0f, 3.5f};
        animator->layerParameters = {"Wave_b", "Sitting_b"};
        animator->layerClips = {"wave", "sit"};
        body = &scene().create("Body");
        body->set_parent(person);
        MeshRenderer* r = body->add<MeshRenderer>();
        r->mesh = "skinned";
        skin = body->add<SkinnedMesh>();
        held = &scene().create("Held");
        held->set_parent(person);
        held->set_local_position({0.25f, 0.70f, 0.05f});  // in the right hand, at rest
        held->add<BoneAttachment>()->bone = "hand_r";
        probe = person->add<LookAtProbe>();
        probe->on = false;
        run_frames(1);
    }
    int bone(B b) const { return bone_index(b); }
    float head_yaw() const { return yaw_of(animator->bone_rotation(bone(B::Head))); }

    SceneObject* person = nullptr;
    SceneObject* body = nullptr;
    SceneObject* held = nullptr;
    Animator* animator = nullptr;
    SkinnedMesh* skin = nullptr;
    LookAtProbe* probe = nullptr;
};

TEST_F(AnimatorPose, TheBlendMixesTheTwoClipsAroundTheSpeed) {
    struct Case {
        float speed, idle, walk, run;
    };
    const Case cases[] = {
        {0.0f, 1, 0, 0}, {-1.0f, 1, 0, 0}, {0.5f, 0.5f, 0.5f, 0}, {1.0f, 0, 1, 0}, {2.25f, 0, 0.5f, 0.5f}, {9.0f, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        animator->SetFloat("Speed_f", c.speed);
        run_frames(1);
        EXPECT_NEAR(animator->clip_weight("idle"), c.idle, 1e-5f);
        EXPECT_NEAR(animator->clip_weight("walk"), c.walk, 1e-5f);
        EXPECT_NEAR(animator->clip_weight("run"), c.run, 1e-5f);
    }
}

TEST_F(AnimatorPose, ALayerFadesInAndOutOverItsFadeTimeAndStandsStillWhilePaused) {
    animator->SetBool("Wave_b", true);
    run_frames(6);  // 0.1 s of a 0.2 s fade
    EXPECT_NEAR(animator->clip_weight("wave"), 0.5f, 1e-4f);
    engine->clock().set_time_scale(0);
    run_frames(10);
    EXPECT_NEAR(animator->clip_weight("wave"), 0.5f, 1e-4f) << "no game time, no fade";
    const glm::quat paused_arm = animator->bone_local_rotation(bone(B::LowerArmR));
    run_frames(3);
    EXPECT_LT(degrees_between(animator->bone_local_rotation(bone(B::LowerArmR)), paused_arm), 1e-3f) << "nor any motion";
    engine->clock().set_time_scale(1);
    run_frames(6);
    EXPECT_NEAR(animator->clip_weight("wave"), 1.0f, 1e-4f);
    animator->SetBool("Wave_b", false);
    run_frames(12);
    EXPECT_NEAR(animator->clip_weight("wave"), 0.0f, 1e-4f);
}

TEST_F(AnimatorPose, TheLookAtTurnsTheHeadForTheFramesItIsSet) {
    struct Case {
        glm::vec3 target;
        float clamp;
        float yaw_min, yaw_max;  // the head's, degrees
    };
    // Weights 0.2 (chest) and 0.5 (head): the head turns 0.7 of the way, within the clamp.
    const Case cases[] = {
        {{10, 1.5f, 0}, 0.5f, 0.7f * 90 - 8, 0.7f * 90 + 8},      // straight to the right
        {{-10, 1.5f, 10}, 0.5f, -0.7f * 45 - 8, -0.7f * 45 + 8},  // half left
        {{0, 1.5f, -10}, 0.5f, -0.7f * 90 - 8, 0.7f * 90 + 8},    // behind: no further than half round
        {{10, 1.5f, 0}, 1.0f, -8, 8},                              // clamped all the way: no turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.z << " clamp " << c.clamp);
        probe->on = true;
        probe->target = c.target;
        probe->clamp = c.clamp;
        run_frames(1);
        EXPECT_GE(head_yaw(), c.yaw_min);
        EXPECT_LE(head_yaw(), c.yaw_max);
        EXPECT_LE(std::abs(head_yaw()), 0.7f * 90 + 8);
    }
    probe->on = false;
    run_frames(1);
    EXPECT_LT(std::abs(head_yaw()), 8.0f) << "no look-at set in this IK pass: the head is the clip's again";
}

TEST_F(AnimatorPose, TheLookAtFollowsTheCharactersOwnTurn) {
    // Turned to face +X, a target straight ahead of it needs no turn of the head.
    person->set_rotation(yaw_rotation(90));
    probe->on = true;
    probe->target = {20, 1.5f, 0};
    run_frames(1);
    EXPECT_LT(std::abs(head_yaw()), 8.0f);
}

TEST_F(AnimatorPose, AThingKeptOnABoneGoesWithIt) {
    const glm::vec3 at_rest = held->position();
    animator->SetBool("Wave_b", true);
    run_seconds(0.5);
    const int hand = bone(B::HandR);
    const glm::vec3 expected = animator->bone_position(hand) +
                               animator->bone_rotation(hand) * (glm::vec3(0.25f, 0.70f, 0.05f) - humanoid_rig().skeleton.bone(hand).rest_position);
    EXPECT_LT(glm::distance(held->local_position(), expected), 1e-4f);
    EXPECT_GT(held->position().y, at_rest.y + 0.6f) << "the hand is up, waving";
}

TEST_F(AnimatorPose, RootMotionCarriesTheBodyAtTheSpeedExceptWhileSitting) {
    person->set_rotation(yaw_rotation(90));
    animator->SetFloat("Speed_f", 1.2f);
    run_frames(1);
    EXPECT_LT(glm::distance(animator->deltaPosition(), glm::vec3(1.2f / 60.0f, 0, 0)), 1e-5f);
    EXPECT_LT(glm::distance(animator->rootPosition(), person->position() + animator->deltaPosition()), 1e-6f);
    animator->SetBool("Sitting_b", true);
    run_seconds(0.3);
    EXPECT_LT(glm::length(animator->deltaPosition()), 1e-7f);
}

TEST_F(AnimatorPose, ThePiecesShareTheCharactersPoseAndWearWhatTheyName) {
    EXPECT_EQ(skin->palette(), animator->palette());
    EXPECT_EQ(skin->mesh(), humanoid_rig().mesh);
    EXPECT_EQ(skin->part_mask(), uint64_t{1} << humanoid_rig().mesh->find_part("body"));
    // The palette bends a vertex bound to a bone as the bone moves: the right hand's joint goes
    // where the pose puts it.
    animator->SetBool("Wave_b", true);
    run_seconds(0.5);
    const int hand = bone(B::HandR);
    EXPECT_LT(glm::distance(animator->palette()->apply(hand, humanoid_rig().skeleton.bone(hand).rest_position),
                            animator->bone_position(hand)), 1e-4f);
}

TEST_F(AnimatorPose, AnExtraPieceStaysOnItsBone) {
    // The helmet, bent by the palette, keeps its place on the head as the head turns and the
    // body walks; the walking stick keeps to the hand.
    const SkinnedMeshData& mesh = *humanoid_rig().mesh;
    auto centre_of = [&](const char* name) {
        const SkinPart& part = mesh.parts[static_cast<size_t>(mesh.find_part(name))];
        glm::vec3 sum(0.0f);
        for (uint32_t i = part.first_index; i < part.first_index + part.index_count; ++i)
            sum += skin_position(mesh.vertices[mesh.indices[i]], *animator->palette());
        return sum / static_cast<float>(part.index_count);
    };
    struct Case {
        const char* part;
        B bone;
    };
    for (Case c : {Case{"helmet", B::Head}, Case{"walking_stick", B::HandR}, Case{"camera", B::Chest}}) {
        SCOPED_TRACE(c.part);
        probe->on = false;
        animator->SetFloat("Speed_f", 0.0f);
        run_frames(2);
        const glm::vec3 rest_offset = glm::inverse(animator->bone_rotation(bone(c.bone))) *
                                      (centre_of(c.part) - animator->bone_position(bone(c.bone)));
        const glm::vec3 rest_centre = centre_of(c.part);
        probe->on = true;
        probe->target = {-10, 1.5f, 3};
        animator->SetFloat("Speed_f", 3.0f);
        run_frames(17);
        const glm::vec3 offset = glm::inverse(animator->bone_rotation(bone(c.bone))) *
                                 (centre_of(c.part) - animator->bone_position(bone(c.bone)));
        EXPECT_LT(glm::distance(offset, rest_offset), 1e-3f) << "rigid on its bone";
        EXPECT_GT(glm::distance(centre_of(c.part), rest_centre), 0.02f) << "and moved with it";
    }
}

// --- the avatar ----------------------------------------------------------------------------------

/// The city's own player on the street, standing where nothing is in its way.
class AvatarAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        game.run_past_intro();
        player = game.player_object();
        ASSERT_NE(player, nullptr);
        anim = player->get<Animator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(anim->rig(), nullptr) << "the avatar is posed by a rig";
        player->set_position({-3.76f, -0.05f, 2.68f});
    }
    std::vector<glm::quat> legs() const {
        std::vector<glm::quat> out;
        for (B b : {B::UpperLegL, B::LowerLegL, B::FootL, B::UpperLegR, B::LowerLegR, B::FootR})
            out.push_back(anim->bone_rotation(bone_index(b)));
        return out;
    }
    /// How far the legs turned over `frames` frames, the most of any leg bone, in degrees.
    float legs_swing(int frames, const std::function<void()>& each_frame = {}) {
        std::vector<glm::quat> first;
        float most = 0.0f;
        for (int i = 0; i < frames; ++i) {
            if (each_frame) each_frame();
            game.engine->frame();
            const std::vector<glm::quat> now = legs();
            if (first.empty()) first = now;
            for (size_t k = 0; k < now.size(); ++k) most = std::max(most, degrees_between(now[k], first[k]));
        }
        return most;
    }
    Input& input() { return game.engine->input(); }

    StreetGame game;
    SceneObject* player = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AvatarAnimation, TheLegsMoveAboveTheWalkThresholdAndStandStillAtZero) {
    // From the keyboard, as a child walks: the up arrow walks ("Speed_f" = speed), with Shift it
    // runs (4 x speed); let go, the avatar stands.
    input().set_key(Key::Up, true);
    EXPECT_GT(legs_swing(45), 15.0f) << "walking";
    input().set_key(Key::LeftShift, true);
    EXPECT_GT(legs_swing(45), 15.0f) << "running";
    input().set_key(Key::LeftShift, false);
    input().set_key(Key::Up, false);
    game.engine->frame();  // the keyboard writes its 0 in the late update, after this frame's pose
    game.engine->frame();
    EXPECT_EQ(anim->sampled_float("Speed_f"), 0.0f);
    EXPECT_LT(legs_swing(60), 1e-3f) << "standing";

    // And by value: above the blend's first threshold the legs walk, at 0 they stand.
    struct Case {
        float speed;
        bool legs_move;
    };
    for (Case c : {Case{0.0f, false}, Case{0.05f, true}, Case{0.1f, true}, Case{0.4f, true}, Case{0.75f, true}}) {
        SCOPED_TRACE(c.speed);
        // The keyboard writes its 0 after the animation has sampled the value set before the frame.
        const float swing = legs_swing(60, [&] { anim->SetFloat("Speed_f", c.speed); });
        if (c.legs_move) EXPECT_GT(swing, 10.0f);
        else EXPECT_LT(swing, 1e-3f);
    }
}

TEST_F(AvatarAnimation, EveryParameterTheGameSetsPlaysAClip) {
    // The parameters the player, the walkers, the talkers and the sitters set; for each, the
    // clip it plays and bones that clip turns well away from standing (the most of them, so a
    // walk is caught at any point of its stride).
    struct Case {
        const char* parameter;
        float value;  // floats; bools are set true
        const char* clip;
        std::vector<B> bones;
    };
    const std::vector<B> legs = {B::UpperLegL, B::LowerLegL, B::UpperLegR, B::LowerLegR};
    const Case cases[] = {
        {"Speed_f", 0.1f, "walk", legs},          {"Speed_f", 0.5f, "run", legs},
        {"Pushing_b", 1, "push", {B::UpperArmR}}, {"Wave_b", 1, "wave", {B::UpperArmR}},
        {"Sitting_b", 1, "sit", {B::UpperLegL}},  {"Dance_b", 1, "dance", {B::UpperArmL}},
        {"Hands_On_Hips_b", 1, "hands_on_hips", {B::LowerArmL}}, {"Cross_Arms_b", 1, "cross_arms", {B::LowerArmL}},
        {"Check_Time_b", 1, "check_time", {B::LowerArmL}},       {"Wipe_Mouth_b", 1, "wipe_mouth", {B::LowerArmR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        const bool is_float = std::string(c.parameter).ends_with("_f");
        auto hold = [&](bool on) {
            if (is_float) anim->SetFloat(c.parameter, on ? c.value : 0.0f);
            else anim->SetBool(c.parameter, on);
        };
        auto turned_from = [&](const std::vector<glm::quat>& standing) {
            float most = 0.0f;
            for (size_t k = 0; k < c.bones.size(); ++k)
                most = std::max(most, degrees_between(anim->bone_rotation(bone_index(c.bones[k])), standing[k]));
            return most;
        };
        hold(false);
        game.run_for(0.5);
        std::vector<glm::quat> standing;
        for (B b : c.bones) standing.push_back(anim->bone_rotation(bone_index(b)));
        EXPECT_EQ(anim->clip_weight(c.clip), 0.0f);
        for (int i = 0; i < 30; ++i) {
            hold(true);  // the keyboard puts "Speed_f" back to 0 after each sample
            game.engine->frame();
        }
        EXPECT_NEAR(anim->clip_weight(c.clip), 1.0f, 1e-5f);
        EXPECT_GT(turned_from(standing), 20.0f);
        hold(false);
        game.run_for(0.5);
        EXPECT_EQ(anim->clip_weight(c.clip), 0.0f) << "gone again";
        EXPECT_LT(turned_from(standing), 6.0f);
    }
}

}  // namespace
}  // namespace st::test
