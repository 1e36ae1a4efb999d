/*
 * Lists a camera component for rendering, exposes its settings to field visitors, traces its
 * switching on and off, and converts viewport points to pixels.
 */
#include "platform/render/camera.hpp"

#include "platform/scene/engine_services.hpp"
#include "platform/render/render_listing.hpp"
#include "platform/services/trace.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void Camera::visit(FieldVisitor& v) {
    v.field("fieldOfView", fieldOfView);
    v.field("nearClip", nearClip);
    v.field("farClip", farClip);
    v.field("depth", depth);
    v.field("clearToSky", clearToSky);
}

void Camera::onPresenceChanged() { update_render_listing(*this, &RenderLists::cameras, render_slot_); }

void Camera::onEnabledChanged(bool now_enabled) {
    if (Trace* trace = scene().tracing())
        trace->write({{"ev", "camera"}, {"id", object().id()}, {"name", object().name()}, {"enabled", now_enabled}});
}

bool Camera::drawing() const { return alive() && enabled() && object().active(); }

// A scene without services has no screen to ask, so a fixed 1280 by 720 stands in.
int Camera::pixelWidth() const { return scene().has_services() ? scene().services().screen.width : 1280; }
int Camera::pixelHeight() const { return scene().has_services() ? scene().services().screen.height : 720; }

// On a 1280 by 720 screen (0.5, 0.5, 3) gives (640, 360, 3): z passes through, and nothing is
// clamped.
glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

}  // namespace st
