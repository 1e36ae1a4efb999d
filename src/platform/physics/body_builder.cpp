// Building an object's body from its physics components: the collider shapes, the kind of body,
// and the Rigidbody settings as Bullet wants them.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/physics/bullet_world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene_object.hpp"

namespace st {
namespace {

constexpr float smallest_extent_m = 0.005f;  // a shape is never thinner than this
constexpr float hull_margin_m = 0.01f;       // Bullet's default (0.04) would fatten small hulls
constexpr float slab_thickness_m = 0.1f;     // a plane collides as a slab below its surface
constexpr float flat_thickness_m = 0.02f;    // discs, rectangles and triangles
constexpr float sleep_speed = 0.1f;          // m/s and rad/s: slower than this for 2 s, a body rests
constexpr float pi = 3.14159265358979f;

// Negative sizes count by their magnitude: (-2, 0, 1) with 0.005 gives (2, 0.005, 1).
glm::vec3 at_least(const glm::vec3& v, float smallest) {
    return glm::max(glm::abs(v), glm::vec3(smallest));
}

void warn(const Collider& collider, const std::string& what) {
    std::cerr << "physics: object '" << collider.object().path() << "', Collider: " << what << "\n";
}

// Corners of a regular polygon of diameter 1 at height y. The start angle is half a side past -Z:
// for four sides the first corner is at -45 degrees and the last at -135, so the side between them
// faces -Z.
std::vector<glm::vec3> ngon(int sides, float y) {
    // A flat side towards -Z, as the renderer draws it.
    std::vector<glm::vec3> corners;
    for (int k = 0; k < sides; ++k) {
        const float a = -pi / 2 + pi / static_cast<float>(sides) + 2 * pi * static_cast<float>(k) / static_cast<float>(sides);
        corners.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a)});
    }
    return corners;
}

// Reads the count in a name such as "ngon_prism:6". The whole rest of the name must be a number
// from 3 to 64; "ngon_prism:", "ngon_prism:6x" and "ngon_prism:2" all give none, and mesh_part
// then falls back to a box.
std::optional<int> sides_after(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string digits(name.substr(prefix.size()));
    char* end = nullptr;
    const long sides = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || sides < 3 || sides > 64) return std::nullopt;
    return static_cast<int>(sides);
}

/// The corners of the renderer's angular primitives at unit size, for a convex hull.
std::optional<std::vector<glm::vec3>> hull_corners(std::string_view name) {
    using P = std::vector<glm::vec3>;
    auto with_tip = [](P base, glm::vec3 tip) {
        base.push_back(tip);
        return base;
    };
    // Adds the mirror image of each corner across y = 0, so a polygon at -0.5 becomes a prism from
    // -0.5 to 0.5.
    auto lifted = [](const P& base) {
        P both = base;
        for (glm::vec3 p : base) both.push_back({p.x, -p.y, p.z});
        return both;
    };
    // Each corner becomes two, half the thickness in front and behind. This is still at unit size:
    // mesh_part scales the depth along with the rest.
    auto thin = [](const P& outline) {  // an outline in the XY plane, given a little depth
        P both;
        for (glm::vec3 p : outline) {
            both.push_back({p.x, p.y, -flat_thickness_m / 2});
            both.push_back({p.x, p.y, flat_thickness_m / 2});
        }
        return both;
    };
    if (name == "pyramid") return with_tip({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}}, {0, 0.5f, 0});
    if (name == "cone") return with_tip(ngon(24, -0.5f), {0, 0.5f, 0});
    if (name == "prism")
        return P{{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0, 0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0, 0.5f, 0.5f}};
    if (auto sides = sides_after(name, "ngon_pyramid:")) return with_tip(ngon(*sides, -0.5f), {0, 0.5f, 0});
    if (auto sides = sides_after(name, "ngon_prism:")) return lifted(ngon(*sides, -0.5f));
    if (name == "torus") {  // the ring's outline: good enough to stand on and bump into
        // At unit size the ring is 0.3 high. A convex hull has no hole, so the middle of the ring
        // is solid too.
        P ring = ngon(24, -0.15f);
        return lifted(ring);
    }
    if (name == "rectangle") return thin({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    if (name == "triangle") return thin({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}});
    if (name == "disc") {
        P outline;
        for (int k = 0; k < 24; ++k) {
            const float a = 2 * pi * static_cast<float>(k) / 24;
            outline.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), 0});
        }
        return thin(outline);
    }
    return std::nullopt;
}

// Bullet takes half extents: a box of 2 by 1 by 4 is passed as 1, 0.5, 2 and has volume 8. The
// volume of a part serves as its weight when build places the centre of mass of several colliders.
ShapePart box_part(const glm::vec3& extents) {
    const glm::vec3 e = at_least(extents, smallest_extent_m);
    return {std::make_unique<btBoxShape>(to_bt(e * 0.5f)), glm::vec3(0.0f), e.x * e.y * e.z};
}

ShapePart sphere_part(float radius) {
    const float r = std::max(std::abs(radius), smallest_extent_m);
    return {std::make_unique<btSphereShape>(r), glm::vec3(0.0f), 4.0f / 3.0f * pi * r * r * r};
}

/// The axis a capsule or cylinder lies along: 0 X, 1 Y, 2 Z (anything else counts as Y).
int axis_of(int direction) { return direction == 0 || direction == 2 ? direction : 1; }

// The height is the full one, round ends included, while Bullet wants only the straight part
// between them: radius 0.5 and height 2 leave 1. A height below twice the radius leaves 0, which
// is a sphere.
ShapePart capsule_part(float radius, float height, int axis = 1) {
    const float r = std::max(std::abs(radius), smallest_extent_m);
    const float cylinder = std::max(0.0f, std::abs(height) - 2 * r);
    std::unique_ptr<btCollisionShape> shape;
    if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    else shape = std::make_unique<btCapsuleShape>(r, cylinder);
    return {std::move(shape), glm::vec3(0.0f), pi * r * r * (cylinder + 4.0f / 3.0f * r)};
}

/// A cylinder as a many-sided prism: Bullet's own cylinder gains spin from its rolling contacts
/// and rolls ever faster on level ground; a hull rests, rolls and stops as a real one does.
ShapePart cylinder_part(float radius, float height, int axis) {
    constexpr int sides = 48;
    const float r = std::max(std::abs(radius), smallest_extent_m);
    const float h = std::max(std::abs(height), smallest_extent_m);
    auto hull = std::make_unique<btConvexHullShape>();
    for (int k = 0; k < sides; ++k) {
        // Half a side turned, so a cylinder lying along X or Z rests on a flat side.
        const float a = 2 * pi * (static_cast<float>(k) + 0.5f) / sides;
        for (float end : {-h / 2, h / 2}) {
            glm::vec3 corner(0.0f);
            // The other two coordinates follow the axis in cyclic order, so one loop serves all
            // three directions: for axis 0 the end goes into x, the cosine into y and the sine
            // into z.
            corner[axis] = end;
            corner[(axis + 1) % 3] = r * std::cos(a);
            corner[(axis + 2) % 3] = r * std::sin(a);
            // The false puts off the recalculation of the bounds, which is done once after the
            // last point.
            hull->addPoint(to_bt(corner), false);
        }
    }
    hull->recalcLocalAabb();
    hull->setMargin(hull_margin_m);
    // The area of the 48-sided polygon itself, slightly under the circle's: 3.133 against 3.142
    // for radius 1.
    const float area = 0.5f * sides * r * r * std::sin(2 * pi / sides);
    return {std::move(hull), glm::vec3(0.0f), area * h};
}

/// A round collider's radius and length under the object's scale: the radius grows with the
/// larger of the two scales across its axis, the length with the scale along it.
std::pair<float, float> scaled_round(const Collider& collider, const glm::vec3& s, int axis) {
    // With scale (1, 2, 3) and the axis along Y, the radius grows by 3 and the length by 2. The
    // scales must already be positive; make_collider_shape passes their magnitudes.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    return {collider.radius * across, collider.height * s[axis]};
}

/// A "mesh" collider: the primitive it names, or its MeshRenderer's, at the renderer's size.
ShapePart mesh_part(const Collider& collider, const glm::vec3& scale) {
    const MeshRenderer* renderer = collider.object().get<MeshRenderer>();
    // The collider's own mesh name wins, then the renderer's, then a box. The size below is chosen
    // separately: a renderer's size is used whenever there is one, even if the collider names its
    // own mesh.
    std::string name = collider.mesh.empty() ? (renderer ? renderer->mesh : "box") : collider.mesh;
    const glm::vec3 extents = (renderer ? renderer->size : collider.size) * glm::abs(scale);
    if (name == "box" || name == "cube") return box_part(extents);
    // A sphere cannot be stretched, so uneven extents give one as wide as the largest of them: 1,
    // 2, 1 makes a radius of 1.
    if (name == "sphere") return sphere_part(std::max({extents.x, extents.y, extents.z}) / 2);
    if (name == "capsule") return capsule_part(std::max(extents.x, extents.z) / 2, extents.y);
    if (name == "cylinder") {
        const glm::vec3 e = at_least(extents, smallest_extent_m);
        return {std::make_unique<btCylinderShape>(to_bt(e * 0.5f)), glm::vec3(0.0f), pi * e.x * e.z / 4 * e.y};
    }
    if (name == "plane") {
        ShapePart slab = box_part({extents.x, slab_thickness_m, extents.z});
        // Lowers the slab by half its thickness so that its top face, not its middle, lies at the
        // height of the plane.
        slab.offset.y = -slab_thickness_m / 2;
        return slab;
    }
    if (auto corners = hull_corners(name)) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The bounds start inside out, so the first corner sets both.
        glm::vec3 low(1e9f), high(-1e9f);
        for (const glm::vec3& c : *corners) {
            // Corners lie within half a unit of the middle, so multiplying by the extents gives
            // metres: the tip of a cone 3 m high goes from 0.5 to 1.5.
            const glm::vec3 p = c * at_least(extents, smallest_extent_m);
            hull->addPoint(to_bt(p), false);
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        hull->recalcLocalAabb();
        hull->setMargin(hull_margin_m);
        const glm::vec3 span = high - low;
        // Half the bounding box is exact for the triangular prism and an estimate for the other
        // hulls. It only weighs this part against the object's other colliders; the mass comes
        // from the Rigidbody.
        return {std::move(hull), glm::vec3(0.0f), span.x * span.y * span.z / 2};
    }
    warn(collider, "mesh '" + name + "' is not a primitive the physics knows (box, plane, sphere, cylinder, cone, "
                                     "pyramid, prism, ngon_pyramid:N, ngon_prism:N, torus, disc, rectangle, triangle); "
                                     "it collides as a box of its size");
    return box_part(extents);
}

}  // namespace

// Bullet tests a pair only if each side's mask contains the other's group, so the table must stay
// symmetric: a group added to one row needs the matching entry in the other. An unknown group
// meets nothing.
int collision_mask_of(int group) {
    switch (group) {
        case GroupDynamic: return GroupDynamic | GroupStatic | GroupKinematic | GroupTrigger | GroupCharacter;
        case GroupStatic: return GroupDynamic | GroupCharacter;
        case GroupKinematic: return GroupDynamic | GroupTrigger | GroupCharacter;
        case GroupTrigger: return GroupDynamic | GroupKinematic | GroupCharacter;
        case GroupCharacter: return GroupDynamic | GroupStatic | GroupKinematic | GroupTrigger | GroupCharacter;
        default: return 0;
    }
}

namespace {

// The group follows the kind, except for a kinematic body without a Rigidbody, which stays in the
// static group.
int group_of(BodyKind kind, const Body& body) {
    switch (kind) {
        case BodyKind::Dynamic: return GroupDynamic;
        case BodyKind::Character: return GroupCharacter;
        case BodyKind::Kinematic: return body.rigidbody ? GroupKinematic : GroupStatic;  // moved colliders stay static to triggers
        case BodyKind::Static: return GroupStatic;
    }
    return GroupStatic;
}

// The values are clamped before they are compared or used. The mass must stay above zero, because
// Bullet takes a mass of 0 to mean an immovable body.
AppliedSettings settings_of(const Rigidbody& rb) {
    return {std::max(rb.mass, 1e-4f), std::max(rb.drag, 0.0f), std::max(rb.angularDrag, 0.0f),
            rb.useGravity, rb.isKinematic, rb.freezeRotation};
}

}  // namespace

// Makes the shape for one collider, solid or trigger. Sizes use the magnitude of the scale, since
// a shape cannot have a negative size. An unknown shape name is reported and becomes a box, so the
// object still collides.
ShapePart make_collider_shape(const Collider& collider, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    ShapePart part;
    if (collider.shape == "box") part = box_part(collider.size * s);
    else if (collider.shape == "sphere") part = sphere_part(collider.radius * std::max({s.x, s.y, s.z}));
    else if (collider.shape == "capsule" || collider.shape == "cylinder") {
        const int axis = axis_of(collider.direction);
        const auto [radius, length] = scaled_round(collider, s, axis);
        part = collider.shape == "capsule" ? capsule_part(radius, length, axis) : cylinder_part(radius, length, axis);
    } else if (collider.shape == "mesh") part = mesh_part(collider, scale);
    else {
        warn(collider, "shape '" + collider.shape + "' is not box, sphere, capsule, cylinder or mesh; it collides as a box of its size");
        part = box_part(collider.size * s);
    }
    // The centre keeps the sign of the scale, so a mirrored object has its collider on the
    // mirrored side: centre x 1 under scale -2 lands at -2. Adding, not assigning, keeps the
    // offset mesh_part gave a plane.
    part.offset += collider.center * scale;
    part.rotation = quat_from_euler(collider.rotation);
    return part;
}

// Turns the object's transform into that of its Bullet body, whose origin is the centre of mass.
// The offset is in the object's space, so it turns with the object before it is added.
btTransform Body::body_transform_for(const glm::vec3& position, const glm::quat& rotation) const {
    if (kind == BodyKind::Character)  // the capsule stays upright
        return btTransform(btQuaternion::getIdentity(), to_bt(position + body_offset));
    return btTransform(to_bt(rotation), to_bt(position + rotation * body_offset));
}

// Collects the object's live physics components, makes one solid body and a ghost for each
// trigger, and enters them in the Bullet world and in the maps. The two velocities are given to
// the new body only if it is dynamic.
void PhysicsWorld::Impl::build(SceneObject& object, const btVector3& keep_velocity, const btVector3& keep_spin) {
    std::vector<Collider*> solids, trigger_colliders;
    Rigidbody* rigidbody = nullptr;
    CharacterController* character = nullptr;
    for (const auto& c : object.components()) {
        if (!c->alive()) continue;
        if (auto* collider = dynamic_cast<Collider*>(c.get())) {
            if (collider->enabled()) (collider->isTrigger ? trigger_colliders : solids).push_back(collider);
        } else if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) {
            if (!rigidbody) rigidbody = rb;
        } else if (auto* cc = dynamic_cast<CharacterController*>(c.get())) {
            if (cc->enabled() && !character) character = cc;
        }
    }
    // A Rigidbody alone makes no body: it has no shape to collide or to take inertia from.
    if (solids.empty() && trigger_colliders.empty() && !character) return;

    auto owned = std::make_unique<Body>();
    Body& b = *owned;
    b.object = &object;
    b.ref = object.ref();
    b.serial = object.serial();
    b.rigidbody = rigidbody;
    b.character = character;
    const glm::vec3 scale = object.local_scale();
    const glm::vec3 position = object.position();
    const glm::quat rotation = object.rotation();
    // The transform the body is built from is also recorded as the last one seen, so the build
    // itself is not taken for a move by game code.
    b.synced_position = position;
    b.synced_rotation = rotation;

    btCollisionShape* shape = nullptr;
    float friction = 0.6f, bounciness = 0.0f;
    // A character takes precedence over solid colliders: its capsule is then the only solid shape,
    // though triggers are still made. The object's scale does not enter the capsule's size or
    // centre.
    if (character) {
        b.kind = BodyKind::Character;
        const float r = std::max(character->radius, 0.01f);
        b.shapes.push_back(capsule_part(r, std::max(character->height, 2 * r)).shape);
        b.body_offset = character->center;
        shape = b.shapes.back().get();
    } else if (!solids.empty()) {
        b.kind = rigidbody ? (rigidbody->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic) : BodyKind::Static;
        // A Bullet body has one friction and one bounciness, so the first solid collider decides
        // for all of them.
        friction = solids.front()->friction;
        bounciness = solids.front()->bounciness;
        std::vector<ShapePart> parts;
        for (Collider* c : solids) parts.push_back(make_collider_shape(*c, scale));
        // A lone shape turns exactly as its body does, so a collider with a turn of its own needs
        // a compound to hold that turn.
        const bool turned = std::any_of(parts.begin(), parts.end(), [](const ShapePart& p) {
            return p.rotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        });
        if (parts.size() == 1 && !turned) {
            // The centre of mass is the middle of the shape, where a hinge feels gravity's pull.
            b.body_offset = parts.front().offset;
            b.shapes.push_back(std::move(parts.front().shape));
        } else {
            // The centre of mass is the average of the offsets weighted by volume: volume 1 at x =
            // 0 and volume 3 at x = 2 give 6 / 4 = 1.5. The parts are then placed relative to it,
            // at -1.5 and 0.5.
            glm::vec3 weighted(0.0f);
            float volume = 0;
            for (const ShapePart& p : parts) {
                weighted += p.offset * p.volume;
                volume += p.volume;
            }
            b.body_offset = volume > 0 ? weighted / volume : glm::vec3(0.0f);
            auto compound = std::make_unique<btCompoundShape>();
            for (ShapePart& p : parts) {
                compound->addChildShape(btTransform(to_bt(p.rotation), to_bt(p.offset - b.body_offset)), p.shape.get());
                b.shapes.push_back(std::move(p.shape));
            }
            // The compound only points at its children, so the Body owns them as well. It must go
            // in last, because the last shape is the one given to the rigid body.
            b.shapes.push_back(std::move(compound));
        }
        shape = b.shapes.back().get();
    }

    if (shape) {
        // Built with mass 0 and no motion state; set_kind below gives a dynamic body its mass and
        // inertia through apply_settings.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape, btVector3(0, 0, 0));
        info.m_startWorldTransform = b.body_transform_for(position, rotation);
        info.m_friction = std::max(friction, 0.0f);
        info.m_restitution = std::clamp(bounciness, 0.0f, 1.0f);
        b.body = std::make_unique<btRigidBody>(info);
        // Lets body_from get back from a Bullet object to its Body. The Body sits on the heap, so
        // this pointer stays good when ownership moves into the map.
        b.body->setUserPointer(&b);
        b.body->setUserIndex(PartSolid);
        b.body->setSleepingThresholds(sleep_speed, sleep_speed);
        set_kind(b, b.kind);
        // Only after set_kind, which zeroes the velocities of the other kinds and leaves them at
        // rest.
        if (b.kind == BodyKind::Dynamic) {
            b.body->setLinearVelocity(keep_velocity);
            b.body->setAngularVelocity(keep_spin);
        }
    }

    for (Collider* c : trigger_colliders) {
        ShapePart part = make_collider_shape(*c, scale);
        TriggerPart t;
        t.offset = part.offset;
        t.rotation = part.rotation;
        t.shape = std::move(part.shape);
        t.ghost = std::make_unique<btGhostObject>();
        t.ghost->setCollisionShape(t.shape.get());
        // Overlaps are still found, but nothing is pushed back by the ghost.
        t.ghost->setCollisionFlags(t.ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        t.ghost->setUserPointer(&b);
        t.ghost->setUserIndex(PartTrigger);
        b.triggers.push_back(std::move(t));
    }
    // Placed before they are added, so that each ghost enters the broadphase with its bounds in
    // the right place.
    place_triggers(b, position, rotation);
    for (TriggerPart& t : b.triggers) world.addCollisionObject(t.ghost.get(), GroupTrigger, collision_mask_of(GroupTrigger));

    // A Body already stored under this serial is freed here, so its parts must have left the
    // Bullet world before build is called.
    bodies[b.serial] = std::move(owned);
    object.watch_transform(true);  // the scene tells which of these objects moved
}

// Makes the body static, kinematic, dynamic or character and puts it in the world, both for a new
// body and for a change of kind. It also keeps the stepped map in line, which holds every kind but
// static.
void PhysicsWorld::Impl::set_kind(Body& b, BodyKind kind) {
    btRigidBody& body = *b.body;
    // Group and mask are fixed when a body is added, so a change of kind needs removal first. A
    // new body has index -1 and skips this.
    if (body.getWorldArrayIndex() >= 0) world.removeRigidBody(&body);  // re-added in its new group
    b.kind = kind;
    if (kind == BodyKind::Static) stepped.erase(b.serial);
    else stepped[b.serial] = &b;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kind == BodyKind::Dynamic) {
        body.setCollisionFlags(flags);
        // Forced, because Bullet's ordinary setter does not change a body marked
        // DISABLE_DEACTIVATION.
        body.forceActivationState(ACTIVE_TAG);
        // Small fast bodies (marbles, the bowling ball) sweep between steps rather than tunnel.
        btVector3 low, high;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 span = high - low;
        const float thinnest = std::min({span.x(), span.y(), span.z()});
        // A body 0.2 m at its thinnest is swept once it moves over 0.1 m in a step, using a sphere
        // of radius 0.08 that fits inside it.
        body.setCcdMotionThreshold(thinnest * 0.5f);
        body.setCcdSweptSphereRadius(thinnest * 0.4f);
    } else {
        body.setMassProps(0, btVector3(0, 0, 0));  // sets the static flag again
        // Exactly one of the two flags is set again below. A character counts as kinematic for
        // Bullet: it pushes dynamic bodies but is not moved by them.
        flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (kind == BodyKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
        else flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // The character is moved between steps at any time; it never rests.
        if (kind == BodyKind::Character) body.forceActivationState(DISABLE_DEACTIVATION);
        else if (kind == BodyKind::Kinematic) {
            body.forceActivationState(ACTIVE_TAG);
            // The window starts afresh here, so the velocity estimate does not reach back to a
            // time when the simulation moved the body.
            b.recent.reset(body.getWorldTransform());
        }
        // Zero turns the sweep off.
        body.setCcdMotionThreshold(0);
    }
    body.updateInertiaTensor();
    const int group = group_of(kind, b);
    // The flags must be final by now: Bullet reads them while adding, to decide whether the body
    // belongs among those it simulates.
    world.addRigidBody(&body, group, collision_mask_of(group));
    if (kind == BodyKind::Dynamic) apply_settings(b, true);  // after adding: the world sets its gravity
}

// Brings the Bullet body in line with its Rigidbody. Unless `always` is set, unchanged settings
// return early, which spares the inertia calculation. Drag becomes Bullet damping: 0.5 gives
// 0.393, so after 2 s without other forces 0.368 of the speed is left.
void PhysicsWorld::Impl::apply_settings(Body& b, bool always) {
    if (!b.rigidbody || !b.body || b.kind == BodyKind::Character) return;
    const AppliedSettings wanted = settings_of(*b.rigidbody);
    if (!always && wanted == b.applied) return;
    // A switch of isKinematic goes through set_kind. For a body turned dynamic that calls back
    // here, but the kind then matches the setting, so it goes no deeper.
    if (wanted.is_kinematic != (b.kind == BodyKind::Kinematic) && b.kind != BodyKind::Static) {
        set_kind(b, wanted.is_kinematic ? BodyKind::Kinematic : BodyKind::Dynamic);  // applies the rest
        // Turning kinematic skips the rest of the settings, so only this one is recorded. They are
        // all given again when the body turns dynamic.
        b.applied.is_kinematic = wanted.is_kinematic;
        return;
    }
    if (b.kind != BodyKind::Dynamic) return;
    btRigidBody& body = *b.body;
    btVector3 inertia(0, 0, 0);
    body.getCollisionShape()->calculateLocalInertia(wanted.mass, inertia);
    body.setMassProps(wanted.mass, inertia);
    body.updateInertiaTensor();
    // Bullet scales the velocity by (1 - damping) each second: e^(-drag) gives e^(-drag·t).
    body.setDamping(1.0f - std::exp(-wanted.drag), 1.0f - std::exp(-wanted.angular_drag));
    // The flag matters beyond this call: without it, Bullet would give the body the world's
    // gravity whenever it is added or the world's gravity changes.
    if (wanted.use_gravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    const float turn = wanted.freeze_rotation ? 0.0f : 1.0f;
    body.setAngularFactor(btVector3(turn, turn, turn));
    // The zero factor only stops new impulses from turning the body, so spin it already has must
    // be taken away too.
    if (wanted.freeze_rotation) body.setAngularVelocity(btVector3(0, 0, 0));
    b.applied = wanted;
}

// Limits the spin to maxAngularVelocity without changing its axis: a spin of 20 under a cap of 10
// is halved. A negative cap counts as 0 and stops the spin.
void PhysicsWorld::Impl::clamp_spin(Body& b) {
    if (!b.rigidbody || !b.body || b.kind != BodyKind::Dynamic) return;
    const float cap = std::max(b.rigidbody->maxAngularVelocity, 0.0f);
    const btVector3 spin = b.body->getAngularVelocity();
    const float speed = spin.length();
    if (speed > cap) b.body->setAngularVelocity(speed > 0 ? spin * (cap / speed) : spin);
}

// Each ghost follows the object: its offset is turned by the object's rotation, and its own turn
// is applied first.
void PhysicsWorld::Impl::place_triggers(Body& b, const glm::vec3& position, const glm::quat& rotation) {
    for (TriggerPart& t : b.triggers) {
        t.ghost->setWorldTransform(btTransform(to_bt(rotation * t.rotation), to_bt(position + rotation * t.offset)));
        // A ghost not yet in the world has no broadphase entry to update. For one that is, this
        // keeps overlap tests from using its old place.
        if (t.ghost->getBroadphaseHandle()) world.updateSingleAabb(t.ghost.get());
    }
}

}  // namespace st
