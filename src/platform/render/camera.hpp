// A camera: draws when it is enabled and its object is active, in depth order over the others.
// Its target is the screen, so a viewport point (x, y) is (x * width, y * height) pixels.
#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/component.hpp"

namespace st {

class Camera final : public Component {
    ST_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000.0f;
    float depth = 0.0f;         // higher draws later, over lower
    // Draws over a fresh sky, so nothing of the cameras before it shows (they are not drawn at
    // all); otherwise it draws over them, keeping their picture where it draws nothing.
    bool clearToSky = false;

    void visit(FieldVisitor& v) override;
    void onEnabledChanged(bool enabled) override;
    void onPresenceChanged() override;

    /// Draws this frame: enabled, alive, on an active object.
    bool drawing() const;
    /// The viewport point (fractions of the target) in pixels of the current screen.
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    int pixelWidth() const;
    int pixelHeight() const;
    /// Its place in the renderer's list of cameras; -1 while it is not listed.
    int render_slot() const { return render_slot_; }

private:
    int render_slot_ = -1;  // place in the renderer's list of cameras
};

}  // namespace st
