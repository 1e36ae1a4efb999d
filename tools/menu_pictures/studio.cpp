#include "studio.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <iterator>
#include <string_view>

#include "platform/animation/animator.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"

namespace st::pictures {

namespace {

// High above the city and far from its light's shadows; nothing of the city is in view.
const glm::vec3 studio_spot{0.0f, 800.0f, 0.0f};

/// Leaves only what draws the tree working (its meshes, and the rig that poses a character's
/// skinned pieces): no controllers, no sounds, no cameras, no physics.
void keep_only_meshes(SceneObject& o) {
    static constexpr std::string_view drawing[] = {"MeshRenderer", "SkinnedMesh", "BoneAttachment", "Animator"};
    for (const auto& c : o.components())
        if (std::find(std::begin(drawing), std::end(drawing), c->type_name()) == std::end(drawing)) c->set_enabled(false);
    for (SceneObject* child : o.children()) keep_only_meshes(*child);
}

/// Puts a character's rig in its first pose and hands it to the skinned pieces, as a frame would.
void pose_rigs(SceneObject& o) {
    if (Animator* animator = o.get<Animator>()) {
        animator->sample();
        animator->lateUpdate();
    }
    for (SceneObject* child : o.children()) pose_rigs(*child);
}

/// The bounding sphere of the tree's active meshes (each taken as a box of its size and scale).
void bounds(const SceneObject& o, glm::vec3& lo, glm::vec3& hi, bool& any) {
    if (!o.active()) return;
    if (const MeshRenderer* m = o.get<MeshRenderer>()) {
        const glm::vec3 half = 0.5f * m->size * o.local_scale();
        const float r = glm::length(half);
        const glm::vec3 c = o.position();
        lo = any ? glm::min(lo, c - r) : c - r;
        hi = any ? glm::max(hi, c + r) : c + r;
        any = true;
    }
    for (const SceneObject* child : o.children()) bounds(*child, lo, hi, any);
}

void look(SceneObject& camera, const glm::vec3& from, const glm::vec3& at) {
    const glm::vec3 d = glm::normalize(at - from);
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(std::asin(std::clamp(-d.y, -1.0f, 1.0f)));
    camera.set_position(from);
    camera.set_euler_angles({pitch, yaw, 0});
}

}  // namespace

Studio::Studio(Engine& engine, GlRenderer& renderer)
    : engine_(engine), renderer_(renderer), camera_object_(engine.scene().create("MenuPictureCamera")) {
    Camera& camera = *camera_object_.add<Camera>();
    camera.nearClip = 0.05f;
    camera.farClip = 60.0f;
    camera.set_enabled(false);  // it never draws on the screen, only into the studio's texture
}

Image Studio::photograph(const TemplateRef& subject, const Shot& shot, const std::function<void(SceneObject&)>& dress) {
    Scene& scene = engine_.scene();
    SceneObject* copy = subject.valid() ? scene.spawn(subject, studio_spot, subject.root->rotation()) : nullptr;
    if (!copy) return {};
    copy->set_active(true);
    keep_only_meshes(*copy);
    if (dress) dress(*copy);
    scene.run_starts();
    pose_rigs(*copy);

    Camera& camera = *camera_object_.get<Camera>();
    camera.fieldOfView = shot.field_of_view;
    glm::vec3 centre = studio_spot + shot.look_at;
    float distance = shot.distance;
    if (!shot.framed_by_hand) {
        glm::vec3 lo{0.0f}, hi{0.0f};
        bool any = false;
        bounds(*copy, lo, hi, any);
        const glm::vec3 extent = hi - lo;
        const float radius = any ? 0.5f * std::max({extent.x, extent.y, extent.z}) : 1.0f;
        centre = any ? 0.5f * (lo + hi) : studio_spot;
        distance = radius / std::sin(glm::radians(shot.field_of_view * 0.5f * shot.fill));
    }
    const float yaw = glm::radians(shot.yaw_degrees), pitch = glm::radians(shot.pitch_degrees);
    const glm::vec3 towards_camera{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    look(camera_object_, centre + towards_camera * distance, centre);

    RenderTexture& target = renderer_.render_texture("studio/photo", shot.size_px, shot.size_px);
    renderer_.render_camera(camera, target, false);
    Image photo = renderer_.read_pixels(target);
    scene.destroy(*copy);
    scene.end_frame();
    return photo;
}

}  // namespace st::pictures
