// A photo studio above the city: a template of the scene is put there by itself, only its
// meshes left working, and a camera looking at it renders it into a texture with a transparent
// background. The finished solids and the avatars are photographed here for the menu.
#pragma once
#include <functional>
#include <glm/vec3.hpp>

#include "platform/render/gl_renderer.hpp"
#include "platform/render/image.hpp"
#include "platform/runner/engine.hpp"

namespace st::pictures {

struct Shot {
    int size_px = 256;            // square
    float yaw_degrees = 0;        // where the camera stands around the subject: 0 in front (+Z)
    float pitch_degrees = 20;     // above the subject, looking down at it
    float field_of_view = 30;
    float fill = 0.92f;           // how much of the picture the subject's bounding sphere fills
    /// Look at this point (in the subject's own axes) from this far instead of framing its bounds.
    bool framed_by_hand = false;
    glm::vec3 look_at{0.0f};
    float distance = 0;
};

class Studio {
public:
    Studio(Engine& engine, GlRenderer& renderer);

    /// A photo of the template, dressed first by `dress` (called with the copy before its photo).
    Image photograph(const TemplateRef& subject, const Shot& shot, const std::function<void(SceneObject&)>& dress = {});

private:
    Engine& engine_;
    GlRenderer& renderer_;
    SceneObject& camera_object_;
};

}  // namespace st::pictures
