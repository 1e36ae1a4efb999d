#include "platform/navigation/nav_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/navigation/nav_mesh_area.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"

namespace st {
namespace {

/// The full extents of a collider's shape in its object's axes, before the object's scale: the
/// box around it (a round shape stands in the mesh as the box it fits in).
glm::vec3 collider_extents(const Collider& c) {
    if (c.shape == "box") return c.size;
    if (c.shape == "sphere") return glm::vec3(2 * c.radius);
    if (c.shape == "capsule" || c.shape == "cylinder") {
        glm::vec3 e(2 * c.radius);
        e[std::clamp(c.direction, 0, 2)] = c.shape == "capsule" ? std::max(c.height, 2 * c.radius) : c.height;
        return e;
    }
    if (c.shape == "mesh") {
        const MeshRenderer* renderer = c.object().get<MeshRenderer>();
        return renderer ? renderer->size : c.size;
    }
    return c.size;
}

/// A collider that never moves by itself: no Rigidbody, no trigger, not the character, not a
/// walker's own body (agents avoid each other in the crowd, not through the mesh).
bool is_static_obstacle(const SceneObject& o, const Collider& c) {
    return !c.isTrigger && c.enabled() && !o.get<Rigidbody>() && !o.get<CharacterController>() && !o.get<NavMeshAgent>();
}

}  // namespace

NavAreaBox::NavAreaBox(const glm::vec3& c, const glm::vec3& h, float yaw_degrees, int a)
    : center(c), half_size(h), area(a), cos_yaw(std::cos(glm::radians(yaw_degrees))), sin_yaw(std::sin(glm::radians(yaw_degrees))) {
    const glm::vec2 reach(std::abs(cos_yaw) * h.x + std::abs(sin_yaw) * h.z, std::abs(sin_yaw) * h.x + std::abs(cos_yaw) * h.z);
    reach_min = glm::vec2(c.x, c.z) - reach;
    reach_max = glm::vec2(c.x, c.z) + reach;
}

bool NavAreaBox::contains(const glm::vec3& point) const {
    if (point.x < reach_min.x || point.x > reach_max.x || point.z < reach_min.y || point.z > reach_max.y) return false;
    const glm::vec3 d = point - center;
    // Into the box's own axes: undo the turn about the vertical (a positive yaw turns +Z to +X).
    const float x = d.x * cos_yaw - d.z * sin_yaw;
    const float z = d.x * sin_yaw + d.z * cos_yaw;
    return std::abs(x) <= half_size.x && std::abs(d.y) <= half_size.y && std::abs(z) <= half_size.z;
}

bool NavSolidBox::vertical_span(float x, float z, float& bottom, float& top, glm::vec3& top_normal) const {
    // The line (x, t, z): along each of the box's axes its slab bounds t, unless the axis lies flat.
    const glm::vec3 from(x - center.x, -center.y, z - center.z);
    float enter = -1e30f, leave = 1e30f;
    for (int i = 0; i < 3; ++i) {
        const float offset = glm::dot(axes[i], from);
        const float rise = axes[i].y;
        if (std::abs(rise) < 1e-6f) {
            if (std::abs(offset) > half_size[i]) return false;
            continue;
        }
        float a = (-half_size[i] - offset) / rise, b = (half_size[i] - offset) / rise;
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        if (b < leave) {
            leave = b;
            top_normal = axes[i] * (rise > 0 ? 1.0f : -1.0f);
        }
    }
    if (enter > leave) return false;
    bottom = enter;
    top = leave;
    return true;
}

glm::vec3 NavSolidBox::reach() const {
    return glm::abs(axes[0]) * half_size.x + glm::abs(axes[1]) * half_size.y + glm::abs(axes[2]) * half_size.z;
}

void NavGeometry::add_box(const NavSolidBox& box) {
    const glm::vec3 r = box.reach();
    if (solids.empty()) {
        bounds_min = box.center - r;
        bounds_max = box.center + r;
    }
    bounds_min = glm::min(bounds_min, box.center - r);
    bounds_max = glm::max(bounds_max, box.center + r);
    solids.push_back(box);
}

NavGeometry gather_nav_geometry(const Scene& scene) {
    NavGeometry geometry;
    for (SceneObject* o : scene.live_objects()) {
        if (!o->active()) continue;
        const glm::quat turn = o->rotation();
        const glm::vec3 scale = o->local_scale();
        for (const auto& component : o->components()) {
            if (!component->alive()) continue;
            if (const auto* c = dynamic_cast<const Collider*>(component.get())) {
                if (!is_static_obstacle(*o, *c)) continue;
                NavSolidBox box;
                box.center = o->position() + turn * (c->center * scale);
                box.half_size = glm::max(collider_extents(*c) * glm::abs(scale) * 0.5f, glm::vec3(0.005f));
                for (int i = 0; i < 3; ++i) box.axes[i] = glm::normalize(turn * glm::vec3(i == 0, i == 1, i == 2));
                geometry.add_box(box);
            } else if (const auto* a = dynamic_cast<const NavMeshArea*>(component.get())) {
                if (!a->enabled()) continue;
                const glm::vec3 forward = turn * glm::vec3(0, 0, 1);
                geometry.areas.emplace_back(o->position() + turn * (a->center * scale), glm::abs(a->size * scale) * 0.5f,
                                            glm::degrees(std::atan2(forward.x, forward.z)),
                                            std::clamp(a->area, nav_area_not_walkable, nav_area_max));
            }
        }
    }
    return geometry;
}

}  // namespace st
