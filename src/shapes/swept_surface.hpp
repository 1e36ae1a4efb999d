// The surface a spinning figure sweeps, shown around it faint and translucent while it turns:
// wedge by wedge, as the figure's turn passes each wedge, the sphere, cylinder, cone or torus
// that the circle, rectangle, triangle or off-axis circle makes emerges, so the child sees where
// the solid comes from.
//
// Its object stands on the figure's spin axis, its own up direction along the axis and its own
// forward direction towards the figure's start (for a figure reaching across the axis, along
// either half). The surface is one mesh of the renderer's "<solid>_sweep:K/N" kind, grown by
// changing K: one draw, or two instanced together when the figure reaches across its axis.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/render/renderer.hpp"
#include "platform/scene/component.hpp"

namespace st {

class SweptSurface final : public Component {
    ST_COMPONENT(SweptSurface)
public:
    SceneRef figure;              // scene setting: the spinning side
    std::string solid = "sphere"; // scene setting: sphere, cylinder, cone or torus
    int wedges = 16;              // scene setting: the steps of a whole turn the surface grows by
    bool bothSides = true;        // scene setting: the figure reaches across its axis, so half a
                                  // turn sweeps the whole surface (the sphere, cylinder and cone)
    glm::vec3 size{1.0f};         // scene setting: the whole surface's size, as MeshRenderer.size
    glm::vec3 color{1.0f};        // scene setting
    float alpha = 0.25f;          // scene setting: faint
    float turnedDegrees = 0;      // the figure's turn about the axis since creation, signed
    int shownWedges = 0;          // of each half of the surface

    void visit(FieldVisitor& v) override;
    void start() override;
    void update() override;

    /// The wedges the surface has per half: all of them, or half of them with bothSides.
    int wedges_per_half() const;

private:
    void show(int wedge_count, bool backwards);

    glm::quat last_figure_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool measuring_ = false;
    bool backwards_ = false;                 // the figure turns the negative way
    ComponentRef<MeshRenderer> halves_[2];   // the second only with bothSides, half a turn on
    std::vector<std::string> mesh_names_;    // "<solid>_sweep:K/N" for K = 1..wedges, made at creation
};

}  // namespace st
