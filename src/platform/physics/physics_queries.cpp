// The physics service's queries: a ray and a box against the solid colliders, for tools and tests
// that ask what stands where (a ray down finds the ground, a box finds what a place is inside).
#include <algorithm>

#include "platform/physics/bullet_world.hpp"
#include "platform/physics/physics_world.hpp"

namespace st {
namespace {

constexpr int solid_groups = GroupDynamic | GroupStatic | GroupKinematic | GroupCharacter;

bool is_solid(const btCollisionObject* object) {
    return object->getUserIndex() != PartTrigger && object->getUserPointer() != nullptr;
}

/// The nearest hit of a ray, skipping triggers.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
        if (!is_solid(result.m_collisionObject)) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
    }
};

/// Every solid object that reaches into the probe (touching at the surface does not count).
struct Overlaps : btCollisionWorld::ContactResultCallback {
    std::vector<SceneObject*> found;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() >= 0) return 0;
        for (const btCollisionObjectWrapper* w : {a, b}) {
            const btCollisionObject* o = w->getCollisionObject();
            if (!is_solid(o)) continue;
            SceneObject* object = static_cast<Body*>(o->getUserPointer())->object;
            if (object && std::find(found.begin(), found.end(), object) == found.end()) found.push_back(object);
        }
        return 0;
    }
};

}  // namespace

std::optional<PhysicsWorld::RayHit> PhysicsWorld::raycast(const glm::vec3& from, const glm::vec3& to) {
    Impl& w = *impl_;
    w.flush();
    w.world.updateAabbs();
    const btVector3 a = to_bt(from), b = to_bt(to);
    SolidRay ray(a, b);
    ray.m_collisionFilterGroup = GroupDynamic;
    ray.m_collisionFilterMask = solid_groups;
    w.world.rayTest(a, b, ray);
    if (!ray.hasHit()) return std::nullopt;
    RayHit hit;
    hit.object = static_cast<Body*>(ray.m_collisionObject->getUserPointer())->object;
    hit.point = to_glm(ray.m_hitPointWorld);
    hit.normal = to_glm(ray.m_hitNormalWorld.normalized());
    hit.distance = (b - a).length() * ray.m_closestHitFraction;
    return hit;
}

std::vector<SceneObject*> PhysicsWorld::overlap_box(const glm::vec3& centre, const glm::vec3& half_extents) {
    Impl& w = *impl_;
    w.flush();
    w.world.updateAabbs();
    btBoxShape shape(to_bt(half_extents));
    shape.setMargin(0);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(centre)));
    Overlaps overlaps;
    overlaps.m_collisionFilterGroup = GroupDynamic;
    overlaps.m_collisionFilterMask = solid_groups;
    w.world.contactTest(&probe, overlaps);
    return overlaps.found;
}

}  // namespace st
