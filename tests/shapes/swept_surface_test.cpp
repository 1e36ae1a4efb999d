// The surface a spinning figure sweeps: the renderer's "<solid>_sweep:K/N" meshes (the right part
// of the solid, seen from both sides), and the component that grows it wedge by wedge as the
// figure turns, the way it turns, about its own axis, and not at all when the figure only rocks.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "../platform/test_support.hpp"
#include "platform/render/primitives.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"
#include "shapes/swept_surface.hpp"

namespace st::test {
namespace {

glm::vec3 extent_of(const MeshData& m) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return hi - lo;
}

TEST(SweptMeshes, AWholeSweepIsTheSolidsSurfaceSeenFromBothSides) {
    for (const char* solid : {"sphere", "cylinder", "cone", "torus"}) {
        SCOPED_TRACE(solid);
        const MeshData whole = *make_primitive(std::string(solid) + "_sweep:12/12");
        const MeshData solid_mesh = *make_primitive(solid);
        const glm::vec3 extent = extent_of(whole), expected = extent_of(solid_mesh);
        EXPECT_NEAR(extent.x, expected.x, 2e-3f);
        EXPECT_NEAR(extent.y, expected.y, 2e-3f);
        EXPECT_NEAR(extent.z, expected.z, 2e-3f);
        size_t outwards = 0, inwards = 0;
        for (size_t t = 0; t < whole.indices.size(); t += 3) {
            const MeshVertex& a = whole.vertices[whole.indices[t]];
            const MeshVertex& b = whole.vertices[whole.indices[t + 1]];
            const MeshVertex& c = whole.vertices[whole.indices[t + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(glm::length(face), 0.0f) << "no empty triangles on the axis";
            // The winding the renderer culls by agrees with the normals the lighting uses.
            EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f);
            // Away from the solid's middle (its axis, or the torus' tube centre) is outwards.
            glm::vec3 middle = (a.position + b.position + c.position) / 3.0f;
            if (std::string(solid) == "torus") {
                const glm::vec3 ring = glm::normalize(glm::vec3(middle.x, 0, middle.z)) * 0.35f;
                middle -= ring;
            }
            (glm::dot(face, middle) > 0 ? outwards : inwards) += 1;
            for (const MeshVertex* v : {&a, &b, &c}) EXPECT_TRUE(v->uv.x >= 0 && v->uv.x <= 1 && v->uv.y >= 0 && v->uv.y <= 1);
        }
        EXPECT_EQ(outwards, inwards) << "every triangle has its twin facing the other way";
    }
}

TEST(SweptMeshes, APartialSweepCoversItsShareOfATurnFromForwardTowardsRight) {
    struct Case {
        const char* name;
        float degrees;
    };
    for (Case c : {Case{"sphere_sweep:1/16", 22.5f}, {"cylinder_sweep:4/16", 90}, {"cone_sweep:5/12", 150},
                   {"torus_sweep:3/4", 270}}) {
        SCOPED_TRACE(c.name);
        const MeshData m = *make_primitive(c.name);
        float widest = 0;
        for (const MeshVertex& v : m.vertices) {
            if (glm::length(glm::vec2(v.position.x, v.position.z)) < 1e-5f) continue;  // on the axis
            float azimuth = glm::degrees(std::atan2(v.position.x, v.position.z));  // 0 at +Z, 90 at +X
            if (azimuth < -1e-3f) azimuth += 360;
            EXPECT_LE(azimuth, c.degrees + 1e-2f);
            widest = std::max(widest, azimuth);
        }
        EXPECT_NEAR(widest, c.degrees, 1e-2f);
    }
}

TEST(SweptMeshes, MalformedSweepsMakeNothing) {
    for (const char* name : {"sphere_sweep:0/4", "sphere_sweep:5/4", "sphere_sweep:1/0", "sphere_sweep:1/361",
                             "box_sweep:1/2", "sphere_sweep:1", "sphere_sweep:a/b", "sphere_sweep:1/2x", "sphere_sweep:/2",
                             "_sweep:1/2"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(make_primitive(name).has_value());
    }
}

class SweptSurfaceTest : public EngineFixture {
protected:
    /// A figure and its surface about the axis that `axis_turn` turns the world's up into.
    SweptSurface& add_sweep(bool both_sides, int wedges, const glm::quat& axis_turn = glm::quat(1, 0, 0, 0)) {
        figure_ = &scene().create("Figure");
        figure_->set_rotation(axis_turn);
        SceneObject& o = scene().create("Sweep");
        o.set_rotation(axis_turn);
        auto* sweep = o.add<SweptSurface>();
        sweep->figure = figure_->ref();
        sweep->solid = "torus";
        sweep->wedges = wedges;
        sweep->bothSides = both_sides;
        sweep->size = {4, 1.2f, 4};
        axis_turn_ = axis_turn;
        run_frames(1);
        return *sweep;
    }
    /// Turns the figure about the sweep's axis by `degrees` in each of `frames` frames.
    void spin(float degrees, int frames) {
        const glm::vec3 axis = axis_turn_ * glm::vec3(0, 1, 0);
        for (int i = 0; i < frames; ++i) {
            figure_->set_rotation(glm::angleAxis(glm::radians(degrees), axis) * figure_->rotation());
            engine->frame();
        }
    }
    std::vector<MeshRenderer*> shown(const SweptSurface& sweep) {
        std::vector<MeshRenderer*> out;
        for (SceneObject* part : sweep.object().children())
            if (part->active()) out.push_back(part->get<MeshRenderer>());
        return out;
    }

    /// Takes the last case's figure and surface away.
    void clear() {
        for (const char* name : {"Sweep", "Figure"})
            if (SceneObject* o = scene().find(name)) scene().destroy(*o);
        run_frames(1);
    }

    SceneObject* figure_ = nullptr;
    glm::quat axis_turn_{1, 0, 0, 0};
};

TEST_F(SweptSurfaceTest, GrowsWedgeByWedgeAsTheFigureTurnsUntilTheSolidIsWhole) {
    struct Case {
        bool both_sides;
        float per_frame;
        int frames;
        int wedges_shown;
        const char* mesh;  // "" when nothing shows
    };
    const Case cases[] = {
        {true, 10, 2, 0, ""},                   // 20 degrees: not one wedge of 22.5 yet
        {true, 10, 3, 1, "torus_sweep:1/16"},   // 30
        {true, 10, 9, 4, "torus_sweep:4/16"},   // 90: a quarter each side
        {true, 10, 18, 8, "torus_sweep:8/16"},  // 180: reaching across its axis, whole
        {true, 10, 40, 8, "torus_sweep:8/16"},  // and it stays whole
        {false, 10, 18, 8, "torus_sweep:8/16"}, // a figure beside its axis: half at half a turn
        {false, 10, 36, 16, "torus_sweep:16/16"},
        {false, -10, 9, 4, "torus_sweep:4/16"}, // the other way round grows the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.both_sides ? "both sides, " : "one side, ") << c.per_frame * c.frames);
        clear();
        SweptSurface& sweep = add_sweep(c.both_sides, 16);
        spin(c.per_frame, c.frames);
        EXPECT_EQ(sweep.shownWedges, c.wedges_shown);
        const std::vector<MeshRenderer*> parts = shown(sweep);
        ASSERT_EQ(parts.size(), c.wedges_shown == 0 ? 0u : c.both_sides ? 2u : 1u);
        for (MeshRenderer* r : parts) {
            EXPECT_EQ(r->mesh, c.mesh);
            EXPECT_FLOAT_EQ(r->size.x, 4);
            EXPECT_LT(r->alpha, 1.0f) << "translucent";
            EXPECT_FALSE(r->castShadows);
        }
    }
}

TEST_F(SweptSurfaceTest, TheSurfaceGrowsFromTheStartTheWayTheFigureTurnsAboutItsOwnAxis) {
    struct Case {
        const char* name;
        glm::quat axis;
        float per_frame;
    };
    const Case cases[] = {{"upright axis, positive", glm::quat(1, 0, 0, 0), 15},
                          {"upright axis, negative", glm::quat(1, 0, 0, 0), -15},
                          {"lying axis, positive", glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)), 15},
                          {"slanted axis, negative", glm::angleAxis(glm::radians(35.0f), glm::normalize(glm::vec3(1, 0, 1))), -15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        SweptSurface& sweep = add_sweep(true, 8, c.axis);
        spin(c.per_frame, 7);  // 105 degrees: two whole wedges of 45
        ASSERT_EQ(sweep.shownWedges, 2);
        const std::vector<MeshRenderer*> parts = shown(sweep);
        ASSERT_EQ(parts.size(), 2u);
        // The mesh spans +Z towards +X in its object: mapped to the world, its far edge must lie
        // where the figure's forward half plane has turned to.
        const glm::vec3 axis = c.axis * glm::vec3(0, 1, 0);
        const glm::vec3 start = c.axis * glm::vec3(0, 0, 1);
        const glm::vec3 turned_to = glm::angleAxis(glm::radians(c.per_frame > 0 ? 90.0f : -90.0f), axis) * start;
        const glm::quat first = parts[0]->object().rotation();
        const glm::vec3 mesh_from = first * glm::vec3(0, 0, 1);
        const glm::vec3 mesh_to = first * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1);
        const bool positive = c.per_frame > 0;
        EXPECT_LT(glm::distance(positive ? mesh_from : mesh_to, start), 1e-4f);
        EXPECT_LT(glm::distance(positive ? mesh_to : mesh_from, turned_to), 1e-4f);
        const glm::vec3 opposite_from = parts[1]->object().rotation() * glm::vec3(0, 0, 1);
        EXPECT_LT(glm::distance(opposite_from, -mesh_from), 1e-4f) << "the other half, across the axis";
        EXPECT_LT(glm::distance(parts[0]->object().rotation() * glm::vec3(0, 1, 0), axis), 1e-4f);
    }
}

TEST_F(SweptSurfaceTest, AFigureThatOnlyRocksOrStandsStillShowsNothing) {
    SweptSurface& sweep = add_sweep(false, 16);
    for (int i = 0; i < 60; ++i) spin(i % 2 ? 8.0f : -8.0f, 1);
    run_frames(30);
    EXPECT_EQ(sweep.shownWedges, 0);
    EXPECT_TRUE(shown(sweep).empty());
    EXPECT_NEAR(sweep.turnedDegrees, 0, 1e-2f);
}

}  // namespace
}  // namespace st::test
