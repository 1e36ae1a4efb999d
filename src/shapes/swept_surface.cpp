#include "shapes/swept_surface.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/scene/scene.hpp"

namespace st {
namespace {

constexpr float pi = 3.14159265358979f;

/// The signed angle (radians, -pi..pi) of `turn` about the unit `axis`.
float angle_about(const glm::quat& turn, const glm::vec3& axis) {
    const glm::quat q = turn.w < 0 ? -turn : turn;  // the short way round
    return 2.0f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), axis), q.w);
}

}  // namespace

void SweptSurface::visit(FieldVisitor& v) {
    v.field("figure", figure);
    v.field("solid", solid);
    v.field("wedges", wedges);
    v.field("bothSides", bothSides);
    v.field("size", size);
    v.field("color", color);
    v.field("alpha", alpha);
    v.field("turnedDegrees", turnedDegrees);
    v.field("shownWedges", shownWedges);
}

int SweptSurface::wedges_per_half() const { return bothSides ? (wedges + 1) / 2 : wedges; }

void SweptSurface::start() {
    wedges = std::clamp(wedges, 1, 360);
    size_t longest = 0;
    mesh_names_.clear();
    for (int k = 1; k <= wedges; ++k) {
        mesh_names_.push_back(solid + "_sweep:" + std::to_string(k) + "/" + std::to_string(wedges));
        longest = std::max(longest, mesh_names_.back().size());
    }
    for (int half = 0; half < (bothSides ? 2 : 1); ++half) {
        SceneObject& part = scene().create(half == 0 ? "Surface" : "OppositeSurface", &object());
        part.set_active(false);  // nothing to show before the figure turns
        MeshRenderer* renderer = part.add<MeshRenderer>();
        renderer->mesh.reserve(longest);  // growing the surface only copies names
        renderer->mesh = mesh_names_.front();
        renderer->size = size;
        renderer->color = color;
        renderer->alpha = alpha;
        renderer->castShadows = false;
        halves_[half] = renderer;
    }
    if (const SceneObject* f = figure.get()) {
        last_figure_rotation_ = f->rotation();
        measuring_ = true;
    }
}

void SweptSurface::update() {
    const SceneObject* f = figure.get();
    if (!f || !measuring_) return;
    const glm::quat now = f->rotation();
    // Frame to frame the figure turns far less than half a turn, so the short way is its way.
    const float step = angle_about(now * glm::inverse(last_figure_rotation_), object().up());
    last_figure_rotation_ = now;
    turnedDegrees += step * 180.0f / pi;
    const float wedge_degrees = 360.0f / static_cast<float>(wedges);
    const int swept = static_cast<int>(std::min(std::abs(turnedDegrees) / wedge_degrees, 360.0f));
    const int count = std::min(swept, wedges_per_half());
    const bool backwards = turnedDegrees < 0;
    if (count != shownWedges || (count > 0 && backwards != backwards_)) show(count, backwards);
}

void SweptSurface::show(int wedge_count, bool backwards) {
    shownWedges = wedge_count;
    backwards_ = backwards;
    const float wedge_degrees = 360.0f / static_cast<float>(wedges);
    // The mesh grows from the forward half plane the positive way; turning the other way, it is
    // turned back by its own extent so it grows from there the other way.
    const float start_degrees = backwards ? -wedge_degrees * static_cast<float>(wedge_count) : 0.0f;
    for (int half = 0; half < 2; ++half) {
        MeshRenderer* renderer = halves_[half].get();
        if (!renderer) continue;
        SceneObject& part = renderer->object();
        if (wedge_count == 0) {
            part.set_active(false);
            continue;
        }
        renderer->mesh = mesh_names_[static_cast<size_t>(wedge_count - 1)];
        const float yaw = glm::radians(start_degrees + 180.0f * static_cast<float>(half));
        part.set_local_rotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
        part.set_active(true);
    }
}

}  // namespace st
