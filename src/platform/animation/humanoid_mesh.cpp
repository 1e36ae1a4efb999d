// The humanoid's body and its wardrobe, built from lathes and boxes in the rest pose (standing,
// arms down, facing +Z), each shape bound to the bone it moves with.
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/animation/humanoid_rig.hpp"
#include "platform/animation/skin_shapes.hpp"

namespace st {

namespace {

using B = HumanoidBone;

// Where the head's sphere sits, and its size: the face and the head-worn pieces follow it.
constexpr glm::vec3 head_center{0.0f, 1.53f, 0.0f};
constexpr float head_radius = 0.215f;
constexpr float head_depth = 0.96f;  // a little shallower front to back than wide

SkinUv region(SkinRegion r) { return SkinUv{skin_region(r)}.inset(skin_uv_margin(r)); }

/// A point on the head's region: u round the head (0.5 the front), v from the crown (0) down.
SkinUv head_point(float u, float v) {
    const glm::vec4 r = skin_region(SkinRegion::Head);
    return SkinUv::point({r.x + (r.z - r.x) * u, r.y + (r.w - r.y) * v});
}

class Builder {
public:
    Builder(SkinnedMeshData& mesh, const Skeleton& skeleton, int coarseness)
        : mesh_(mesh), skeleton_(skeleton), coarseness_(coarseness) {}

    glm::vec3 joint(B b) const { return skeleton_.bone(bone_index(b)).rest_position; }

    /// A rounded rod from joint `from` towards joint `to` (or `length` along that way).
    void limb(B bone, B to, float r0, float r1, SkinRegion r, float extra_length = 0.0f) {
        const glm::vec3 a = joint(bone), b = joint(to);
        Lathe l;
        l.origin = a;
        l.axis = glm::normalize(b - a);
        l.side = glm::normalize(glm::cross(l.axis, l.front));
        l.profile = rod_profile(glm::distance(a, b) + extra_length, r0, r1);
        l.sides = 10;
        l.uv = region(r);
        l.binding = {bone_index(bone)};
        add(l);
    }

    void ball(const glm::vec3& center, float radius, glm::vec3 scale, const SkinUv& uv, B bone, int rings = 6,
              int sides = 10) {
        Lathe l;
        l.origin = center;
        l.profile = sphere_profile(radius, rings);
        for (glm::vec2& p : l.profile) p.x *= scale.y;
        l.side_scale = scale.x;
        l.front_scale = scale.z;
        l.sides = sides;
        l.uv = uv;
        l.binding = {bone_index(bone)};
        add(l);
    }

    /// A lathe about the vertical through `origin`, its profile running downwards.
    Lathe upright(const glm::vec3& origin, std::vector<glm::vec2> profile, const SkinUv& uv, B bone) const {
        Lathe l;
        l.origin = origin;
        l.profile = std::move(profile);
        l.uv = uv;
        l.binding = {bone_index(bone)};
        return l;
    }

    /// A ring (a torus) of radius `radius` and thickness `tube` about `axis` through `center`.
    Lathe ring(const glm::vec3& center, const glm::vec3& axis, const glm::vec3& front, float radius, float tube,
               const SkinUv& uv, B bone) const {
        Lathe l;
        l.origin = center;
        l.axis = axis;
        l.front = front;
        l.side = glm::normalize(glm::cross(axis, front));
        for (int i = 0; i <= 8; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
            l.profile.push_back({tube * std::sin(a), radius + tube * std::cos(a)});
        }
        l.sides = 14;
        l.uv = uv;
        l.binding = {bone_index(bone)};
        return l;
    }

    /// A thin box between two points, `half_width` thick.
    void strut(const glm::vec3& a, const glm::vec3& b, float half_width, const SkinUv& uv, B bone) {
        const glm::vec3 d = b - a;
        const glm::quat turn(glm::vec3(0, 1, 0), glm::normalize(d));  // from +Y to d
        add_box(mesh_, (a + b) * 0.5f, {half_width, glm::length(d) * 0.5f, half_width}, turn, uv, bone_index(bone));
    }

    void box(const glm::vec3& center, const glm::vec3& half, const glm::quat& turn, const SkinUv& uv, B bone) {
        add_box(mesh_, center, half, turn, uv, bone_index(bone));
    }

    void add(const Lathe& l) {
        Lathe shape = l;
        for (int i = 0; i < coarseness_; ++i) shape = coarser(shape);
        add_lathe(mesh_, shape);
    }

private:
    SkinnedMeshData& mesh_;
    const Skeleton& skeleton_;
    int coarseness_;
};

/// The torso's outline from the shoulders (0) down to the waist, scaled out by `grow`.
std::vector<glm::vec2> torso_profile(float grow) {
    std::vector<glm::vec2> p = {{0.0f, 0.0f},   {0.015f, 0.10f}, {0.04f, 0.175f}, {0.08f, 0.195f}, {0.16f, 0.19f},
                                {0.26f, 0.165f}, {0.36f, 0.158f}, {0.42f, 0.15f}, {0.44f, 0.0f}};
    for (glm::vec2& q : p) q.y *= grow;
    return p;
}

void add_body(Builder& b) {
    // Head, with a round nose and ears; the eyes and mouth are painted on.
    b.ball(head_center, head_radius, {1.0f, 1.0f, head_depth}, region(SkinRegion::Head), B::Head, 8, 16);
    b.ball({0.0f, 1.505f, 0.205f}, 0.034f, {1.0f, 0.9f, 0.9f}, head_point(0.5f, 0.55f), B::Head, 4, 8);
    for (float x : {-1.0f, 1.0f})
        b.ball({0.208f * x, 1.51f, -0.01f}, 0.045f, {0.45f, 1.0f, 0.8f}, head_point(x < 0 ? 0.25f : 0.75f, 0.53f), B::Head, 4, 8);
    // Neck, torso (the chest blending into the spine towards the waist) and hips.
    {
        Lathe neck = b.upright({0.0f, 1.39f, 0.0f}, rod_profile(0.11f, 0.062f, 0.066f), region(SkinRegion::Neck), B::Neck);
        b.add(neck);
        Lathe torso = b.upright({0.0f, 1.34f, 0.0f}, torso_profile(1.0f), region(SkinRegion::Torso), B::Chest);
        torso.front_scale = 0.62f;
        torso.sides = 12;
        torso.binding = {bone_index(B::Chest), bone_index(B::Spine), 0.55f, 0.95f};
        b.add(torso);
        Lathe hips = b.upright({0.0f, 0.97f, 0.0f},
                               {{0.0f, 0.0f}, {0.01f, 0.148f}, {0.06f, 0.155f}, {0.14f, 0.157f}, {0.2f, 0.148f},
                                {0.215f, 0.10f}, {0.22f, 0.0f}},
                               region(SkinRegion::Hips), B::Hips);
        hips.front_scale = 0.66f;
        hips.sides = 12;
        b.add(hips);
    }
    for (int side = 0; side < 2; ++side) {
        const int o = side == 0 ? 0 : 3;
        const B upper_arm = B(bone_index(B::UpperArmL) + o), lower_arm = B(bone_index(B::LowerArmL) + o),
                hand = B(bone_index(B::HandL) + o);
        const B upper_leg = B(bone_index(B::UpperLegL) + o), lower_leg = B(bone_index(B::LowerLegL) + o),
                foot = B(bone_index(B::FootL) + o);
        b.limb(upper_arm, lower_arm, 0.076f, 0.066f, SkinRegion::UpperArm);
        b.limb(lower_arm, hand, 0.064f, 0.056f, SkinRegion::Forearm);
        const glm::vec3 wrist = b.joint(hand), elbow = b.joint(lower_arm);
        b.ball(wrist + glm::normalize(wrist - elbow) * 0.06f, 0.07f, {0.75f, 1.0f, 0.95f}, region(SkinRegion::Hand), hand);
        b.limb(upper_leg, lower_leg, 0.1f, 0.078f, SkinRegion::UpperLeg);
        b.limb(lower_leg, foot, 0.072f, 0.058f, SkinRegion::LowerLeg);
        // A shoe: a lathe from the heel forwards, its top up; the sole lies at the ground.
        Lathe shoe;
        const glm::vec3 ankle = b.joint(foot);
        shoe.origin = {ankle.x, 0.065f, -0.075f};
        shoe.axis = {0, 0, 1};
        shoe.front = {0, 1, 0};
        shoe.side = {-1, 0, 0};
        shoe.profile = {{0.0f, 0.0f},   {0.01f, 0.05f},  {0.04f, 0.068f}, {0.14f, 0.07f},
                        {0.21f, 0.06f}, {0.245f, 0.035f}, {0.255f, 0.0f}};
        shoe.side_scale = 0.85f;
        shoe.front_scale = 0.95f;
        shoe.sides = 10;
        shoe.uv = region(SkinRegion::Foot);
        shoe.binding = {bone_index(foot)};
        b.add(shoe);
    }
}

// --- the wardrobe ------------------------------------------------------------------------------

void add_helmet(Builder& b) {
    std::vector<glm::vec2> p;
    const float r = 0.242f;
    for (int i = 0; i <= 5; ++i) {
        const float a = 0.46f * glm::pi<float>() * static_cast<float>(i) / 5.0f;
        p.push_back({-r * std::cos(a), r * std::sin(a)});
    }
    p.push_back({-0.02f, r - 0.003f});
    p.push_back({-0.02f, 0.2f});
    Lathe l = b.upright(head_center, p, region(SkinRegion::Headwear), B::Head);
    l.front_scale = 0.97f;
    l.sides = 16;
    b.add(l);
}

void add_flat_cap(Builder& b) {
    const SkinUv uv = region(SkinRegion::Headwear);
    std::vector<glm::vec2> p;
    for (int i = 0; i <= 5; ++i) {
        const float a = glm::half_pi<float>() * static_cast<float>(i) / 5.0f;
        p.push_back({-0.235f * 0.62f * std::cos(a), 0.235f * std::sin(a)});
    }
    p.push_back({0.015f, 0.235f});
    p.push_back({0.015f, 0.0f});
    Lathe crown = b.upright({0.0f, 1.63f, 0.015f}, p, uv.part(0, 0, 1, 0.8f), B::Head);
    crown.sides = 14;
    b.add(crown);
    // The short peak over the brow, tipped down a little.
    b.box({0.0f, 1.625f, 0.245f}, {0.11f, 0.012f, 0.07f}, bone_turn(12.0f), uv.part(0, 0.8f, 1, 1), B::Head);
}

void add_brimmed_hat(Builder& b) {
    // The crown's top, its side down to the band, then the soft brim out and a little down, and
    // its underside back to the head.
    Lathe l = b.upright({0.0f, 1.64f, 0.0f},
                        {{-0.14f, 0.0f}, {-0.14f, 0.12f}, {-0.125f, 0.165f}, {0.0f, 0.18f}, {0.005f, 0.2f},
                         {0.04f, 0.33f}, {0.05f, 0.34f}, {0.055f, 0.33f}, {0.02f, 0.2f}, {0.02f, 0.17f}},
                        region(SkinRegion::Headwear), B::Head);
    l.sides = 16;
    b.add(l);
}

void add_campaign_hat(Builder& b) {
    // A tall crown pinched to a point, on a wide brim that stays flat.
    Lathe l = b.upright({0.0f, 1.645f, 0.0f},
                        {{-0.215f, 0.0f}, {-0.2f, 0.05f}, {-0.12f, 0.13f}, {-0.03f, 0.17f}, {0.0f, 0.18f},
                         {0.0f, 0.19f}, {0.0f, 0.36f}, {0.012f, 0.365f}, {0.012f, 0.19f}, {0.012f, 0.17f}},
                        region(SkinRegion::Headwear), B::Head);
    l.sides = 16;
    b.add(l);
}

void add_headband(Builder& b) {
    Lathe l = b.ring({0.0f, 1.60f, 0.0f}, {0, -1, 0}, {0, 0, 1}, 0.207f, 0.02f, region(SkinRegion::Headwear), B::Head);
    l.front_scale = head_depth;
    b.add(l);
}

void add_long_hair(Builder& b) {
    // A sheet round the back of the head down to the shoulders, in the colour of the hair painted
    // at the back of the head.
    std::vector<glm::vec2> p;
    const float r = 0.232f;
    for (int i = 0; i <= 4; ++i) {
        const float a = glm::pi<float>() * (0.06f + 0.44f * static_cast<float>(i) / 4.0f);
        p.push_back({-r * std::cos(a), r * std::sin(a)});
    }
    p.push_back({0.10f, 0.236f});
    p.push_back({0.22f, 0.226f});
    p.push_back({0.26f, 0.205f});
    Lathe l = b.upright(head_center + glm::vec3(0, 0, -0.005f), p, head_point(0.02f, 0.25f), B::Head);
    l.front_scale = 0.98f;
    l.from_deg = 95.0f;
    l.to_deg = 265.0f;
    l.sides = 10;
    l.two_sided = true;
    b.add(l);
}

void add_mask(Builder& b) {
    // A shell a little bigger than the head, wearing the head's own region: what the skin paints
    // there (a wrestler's mask, eye holes and all) is the mask.
    b.ball(head_center, head_radius * 1.035f, {1.0f, 1.0f, head_depth}, region(SkinRegion::Head), B::Head, 8, 16);
}

void add_glasses(Builder& b) {
    const SkinUv uv = region(SkinRegion::Eyewear);
    for (float x : {-1.0f, 1.0f}) {
        Lathe rim = b.ring({0.072f * x, 1.515f, 0.207f}, {0, 0, 1}, {0, 1, 0}, 0.048f, 0.008f, uv, B::Head);
        rim.sides = 12;
        b.add(rim);
        b.strut({0.118f * x, 1.522f, 0.196f}, {0.202f * x, 1.522f, 0.0f}, 0.006f, uv, B::Head);
    }
    b.box({0.0f, 1.522f, 0.212f}, {0.026f, 0.006f, 0.006f}, glm::quat(1, 0, 0, 0), uv, B::Head);
}

void add_jersey(Builder& b) {
    const SkinUv uv = region(SkinRegion::Bodywear);
    Lathe shirt = b.upright({0.0f, 1.35f, 0.0f}, torso_profile(1.07f), uv.part(0, 0, 1, 0.75f), B::Chest);
    shirt.front_scale = 0.64f;
    shirt.sides = 12;
    shirt.binding = {bone_index(B::Chest), bone_index(B::Spine), 0.55f, 0.95f};
    b.add(shirt);
    for (B arm : {B::UpperArmL, B::UpperArmR}) {
        const glm::vec3 shoulder = b.joint(arm), elbow = b.joint(B(bone_index(arm) + 1));
        Lathe sleeve;
        sleeve.origin = shoulder;
        sleeve.axis = glm::normalize(elbow - shoulder);
        sleeve.side = glm::normalize(glm::cross(sleeve.axis, sleeve.front));
        sleeve.profile = {{-0.086f, 0.0f}, {-0.064f, 0.064f}, {0.0f, 0.087f}, {0.12f, 0.083f}, {0.13f, 0.078f}};
        sleeve.sides = 10;
        sleeve.uv = uv.part(0, 0.75f, 1, 1);
        sleeve.binding = {bone_index(arm)};
        b.add(sleeve);
    }
    b.add(b.ring({0.0f, 1.335f, 0.0f}, {0, -1, 0}, {0, 0, 1}, 0.08f, 0.018f, uv.part(0, 0, 1, 0.1f), B::Chest));
}

void add_apron(Builder& b) {
    Lathe l = b.upright({0.0f, 1.27f, 0.0f}, {{0.0f, 0.16f}, {0.12f, 0.185f}, {0.35f, 0.18f}, {0.45f, 0.185f}, {0.70f, 0.205f}},
                        region(SkinRegion::Bodywear), B::Chest);
    l.front_scale = 0.70f;
    l.from_deg = -75.0f;
    l.to_deg = 75.0f;
    l.sides = 8;
    l.two_sided = true;
    l.binding = {bone_index(B::Chest), bone_index(B::Hips), 0.3f, 0.6f};
    b.add(l);
}

void add_cape(Builder& b) {
    Lathe l = b.upright({0.0f, 1.32f, 0.0f}, {{0.0f, 0.12f}, {0.05f, 0.21f}, {0.30f, 0.24f}, {0.60f, 0.28f}, {0.80f, 0.30f}},
                        region(SkinRegion::Bodywear), B::Chest);
    l.front_scale = 0.75f;
    l.from_deg = 112.0f;
    l.to_deg = 248.0f;
    l.sides = 8;
    l.two_sided = true;
    l.binding = {bone_index(B::Chest), bone_index(B::Hips), 0.35f, 0.8f};
    b.add(l);
}

void add_camera(Builder& b) {
    const SkinUv uv = region(SkinRegion::Prop);
    b.box({0.0f, 1.10f, 0.165f}, {0.07f, 0.045f, 0.03f}, glm::quat(1, 0, 0, 0), uv.part(0, 0, 0.5f, 1), B::Chest);
    Lathe lens;
    lens.origin = {0.0f, 1.10f, 0.195f};
    lens.axis = {0, 0, 1};
    lens.front = {0, 1, 0};
    lens.side = {-1, 0, 0};
    lens.profile = {{0.0f, 0.0f}, {0.0f, 0.03f}, {0.045f, 0.03f}, {0.045f, 0.0f}};
    lens.sides = 10;
    lens.uv = uv.part(0.5f, 0, 1, 0.5f);
    lens.binding = {bone_index(B::Chest)};
    b.add(lens);
    for (float x : {-1.0f, 1.0f})
        b.strut({0.06f * x, 1.14f, 0.15f}, {0.09f * x, 1.33f, 0.03f}, 0.008f, uv.part(0.5f, 0.5f, 1, 1), B::Chest);
}

void add_walking_stick(Builder& b) {
    const SkinUv uv = region(SkinRegion::Prop);
    const glm::vec3 top{0.25f, 0.86f, 0.02f}, foot{0.26f, 0.0f, 0.06f};
    Lathe stick;
    stick.origin = top;
    stick.axis = glm::normalize(foot - top);
    stick.side = glm::normalize(glm::cross(stick.axis, stick.front));
    stick.profile = rod_profile(glm::distance(top, foot), 0.016f, 0.014f);
    stick.sides = 8;
    stick.uv = uv;
    stick.binding = {bone_index(B::HandR)};
    b.add(stick);
    b.ball(top, 0.03f, {1, 1, 1}, uv, B::HandR, 4, 8);
}

}  // namespace

SkinnedMeshData make_humanoid_mesh(const Skeleton& skeleton, int coarseness) {
    SkinnedMeshData mesh;
    mesh.bone_count = skeleton.size();
    Builder b(mesh, skeleton, coarseness);
    struct Piece {
        const char* name;
        void (*build)(Builder&);
    };
    static constexpr Piece pieces[] = {
        {"body", add_body},           {"helmet", add_helmet},       {"flat_cap", add_flat_cap},
        {"brimmed_hat", add_brimmed_hat}, {"campaign_hat", add_campaign_hat}, {"headband", add_headband},
        {"long_hair", add_long_hair}, {"mask", add_mask},           {"glasses", add_glasses},
        {"jersey", add_jersey},       {"apron", add_apron},         {"cape", add_cape},
        {"camera", add_camera},       {"walking_stick", add_walking_stick},
    };
    for (const Piece& p : pieces) {
        mesh.begin_part(p.name);
        p.build(b);
    }
    return mesh;
}

}  // namespace st
