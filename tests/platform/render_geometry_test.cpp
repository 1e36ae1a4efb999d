// The renderer's parts that need no GL: generated primitives, the left-handed view maths, the
// shadow fit, UTF-8 and the glyph atlas, GUI item layout, and the render lists the drawable
// components keep.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/camera.hpp"
#include "platform/render/font_atlas.hpp"
#include "platform/render/gl/gui_pass.hpp"
#include "platform/render/image.hpp"
#include "platform/render/primitives.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/view_math.hpp"
#include "platform/scene/euler.hpp"
#include "platform/text/utf8.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

// Checks the renderer's arithmetic and bookkeeping on the CPU, without drawing anything. Meshes,
// matrices, glyph layouts and images are built in memory and compared with sizes and positions
// worked out by hand. The font tests share one atlas and are skipped when it cannot be built,
// while the render list tests run a real engine and step its frames. The helpers reduce a mesh to
// its extents and a world point to its place on screen, so the expectations can be written as
// plain numbers.
glm::vec3 extent_of(const MeshData& m) {
    // The bounds start inside out, so the first vertex replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return hi - lo;
}

TEST(Primitives, EachNameMakesAUnitMeshWoundOutwards) {
    struct Case {
        const char* name;
        glm::vec3 extent;
        // Set only for solids that enclose the origin. A torus has inner faces that look towards
        // its centre, and a flat shape has no inside.
        bool closed_convex;  // every face points away from the centre
    };
    // With a corner radius of 0.5 the flat side lies 0.5 * cos 36 = 0.405 from the centre, so the
    // pentagon is about 0.905 deep.
    const float ngon5_depth = 0.5f + 0.5f * std::cos(glm::radians(36.0f));  // flat side to far corner
    // The expected sizes follow from corners on a circle of radius 0.5: the pentagon is 2 * 0.5 *
    // sin 72 = 0.951 wide, and the hexagon measures 2 * 0.5 * cos 30 = 0.866 between flat sides.
    for (const Case c : {Case{"box", {1, 1, 1}, true}, {"sphere", {1, 1, 1}, true}, {"cylinder", {1, 1, 1}, true},
                         {"cone", {1, 1, 1}, true}, {"torus", {1, 0.3f, 1}, false}, {"plane", {1, 0, 1}, false},
                         {"pyramid", {1, 1, 1}, true}, {"prism", {1, 1, 1}, true},
                         {"ngon_pyramid:5", {2 * 0.5f * std::sin(glm::radians(72.0f)), 1, ngon5_depth}, true},
                         {"ngon_prism:6", {1, 1, 2 * 0.5f * std::cos(glm::radians(30.0f))}, true},
                         {"disc", {1, 1, 0}, false}, {"rectangle", {1, 1, 0}, false}, {"triangle", {1, 1, 0}, false}}) {
        SCOPED_TRACE(c.name);
        const std::optional<MeshData> mesh = make_primitive(c.name);
        ASSERT_TRUE(mesh.has_value());
        ASSERT_GT(mesh->triangle_count(), 0u);
        const glm::vec3 extent = extent_of(*mesh);
        EXPECT_NEAR(extent.x, c.extent.x, 1e-3f);
        EXPECT_NEAR(extent.y, c.extent.y, 1e-3f);
        EXPECT_NEAR(extent.z, c.extent.z, 1e-3f);
        const BoundingSphere bounds = bounding_sphere(*mesh);
        // Three indices make one triangle, and their order fixes the direction of the cross
        // product below.
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            ASSERT_LT(mesh->indices[t + 2], mesh->vertices.size());
            const MeshVertex& a = mesh->vertices[mesh->indices[t]];
            const MeshVertex& b = mesh->vertices[mesh->indices[t + 1]];
            const MeshVertex& d = mesh->vertices[mesh->indices[t + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // The winding the renderer culls by agrees with the normals the lighting uses.
            EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << t / 3;
            if (c.closed_convex) {
                // The average of the corners is the vector from the origin to the middle of the
                // face, so a positive product means that the face looks away from the centre. It
                // catches a solid whose winding and normals are both reversed, which the check
                // above would accept.
                EXPECT_GT(glm::dot(face, (a.position + b.position + d.position) / 3.0f), 0.0f) << "triangle " << t / 3;
            }
            for (const MeshVertex* v : {&a, &b, &d}) {
                // The small allowance is for rounding, as the outermost vertices may lie right on
                // the sphere.
                EXPECT_LE(glm::distance(v->position, bounds.center), bounds.radius + 1e-4f);
                EXPECT_TRUE(v->uv.x >= 0 && v->uv.x <= 1 && v->uv.y >= 0 && v->uv.y <= 1);
            }
        }
    }
}

TEST(Primitives, RoundOnesHaveCoarseFormsOfTheSameSizeAndAngularOnesNone) {
    for (int level = 1; level <= coarse_primitive_levels; ++level)
    for (const char* name : {"sphere", "cylinder", "cone", "torus"}) {
        SCOPED_TRACE(testing::Message() << name << " level " << level);
        // Level 1 is compared with the full mesh and each later level with the one before it, so
        // the whole chain must keep getting lighter.
        const MeshData full = level == 1 ? *make_primitive(name) : *make_coarse_primitive(name, level - 1);
        const std::optional<MeshData> coarse = make_coarse_primitive(name, level);
        ASSERT_TRUE(coarse.has_value());
        // A level must save more than 30 percent: after 1000 triangles the next may have at most
        // 699.
        EXPECT_LT(coarse->triangle_count(), full.triangle_count() * 7 / 10) << "each level coarser than the one before";
        const glm::vec3 a = extent_of(full), b = extent_of(*coarse);
        // The extents must match, or an object would change size when the renderer swaps forms.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-3f) << "axis " << k;
        for (size_t t = 0; t < coarse->indices.size(); t += 3) {
            const MeshVertex& p = coarse->vertices[coarse->indices[t]];
            const MeshVertex& q = coarse->vertices[coarse->indices[t + 1]];
            const MeshVertex& r = coarse->vertices[coarse->indices[t + 2]];
            EXPECT_GT(glm::dot(glm::cross(q.position - p.position, r.position - p.position), p.normal + q.normal + r.normal), 0.0f)
                << "triangle " << t / 3 << " faces inwards";
        }
    }
    for (const char* name : {"box", "pyramid", "ngon_prism:6", "plane", "disc", "sphere_sweep:1/4", "nothing"})
        EXPECT_FALSE(make_coarse_primitive(name).has_value()) << name;
    // A level past the last gives nothing instead of the coarsest form, so a caller must keep its
    // level in range.
    EXPECT_FALSE(make_coarse_primitive("sphere", coarse_primitive_levels + 1).has_value());
}

TEST(Primitives, FlatShapesShowBothSidesAndNgonsShowAFlatFront) {
    for (const char* name : {"disc", "rectangle", "triangle"}) {
        SCOPED_TRACE(name);
        const MeshData m = *make_primitive(name);
        bool front = false, back = false;
        for (const MeshVertex& v : m.vertices) {
            // The front is -Z: an unrotated camera looks along +Z, so a face turned towards it has
            // a normal pointing back along -Z.
            front |= v.normal.z < -0.99f;
            back |= v.normal.z > 0.99f;
        }
        EXPECT_TRUE(front && back);
    }
    // A hexagon could also stand with an edge to the front, and then no normal would point
    // straight along -Z. The depth of 0.866 expected above relies on the same orientation.
    const MeshData hexagon = *make_primitive("ngon_prism:6");
    bool flat_front = false;
    for (const MeshVertex& v : hexagon.vertices) flat_front |= v.normal.z < -0.999f;
    EXPECT_TRUE(flat_front);
}

TEST(Primitives, UnknownOrMalformedNamesMakeNothing) {
    // Too few sides, too many, a missing count, trailing text and a negative count are all
    // refused. Nothing is clamped or replaced by a similar shape.
    for (const char* name : {"cube", "ngon_prism:2", "ngon_prism:65", "ngon_prism:", "ngon_prism:4x", "ngon_pyramid:-3", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(make_primitive(name).has_value());
    }
}

/// Where a world point lands on screen, in fractions from the bottom left.
glm::vec2 on_screen(const glm::mat4& view_projection, const glm::vec3& world) {
    const glm::vec4 clip = view_projection * glm::vec4(world, 1.0f);
    // Dividing by w gives -1 to 1 across the view, which is then moved to 0 to 1. This makes sense
    // only for points in front of the camera, where w is positive.
    return glm::vec2(clip) / clip.w * 0.5f + 0.5f;
}

TEST(ViewMaths, TheLeftHandedWorldShowsRightAsRightAndUpAsUp) {
    // A camera at the origin with no rotation looks along +Z.
    const glm::mat4 vp = projection_matrix(60, 1.5f, 0.1f, 100) * view_matrix({0, 0, 0}, glm::quat(1, 0, 0, 0));
    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation. Points on +X and +Y must land
    // in the right and upper halves; a right-handed view matrix would mirror one of the axes.
    EXPECT_GT(on_screen(vp, {1, 0, 10}).x, 0.5f);
    EXPECT_GT(on_screen(vp, {0, 1, 10}).y, 0.5f);
    EXPECT_NEAR(on_screen(vp, {0, 0, 10}).x, 0.5f, 1e-5f);
    // Turned by a yaw of 90 it faces +X, and what lay ahead (+Z) is now on its left.
    const glm::mat4 turned =
        projection_matrix(60, 1.5f, 0.1f, 100) * view_matrix({0, 0, 0}, quat_from_euler({0, 90, 0}));
    EXPECT_NEAR(on_screen(turned, {10, 0, 0}).x, 0.5f, 1e-5f);
    EXPECT_LT(on_screen(turned, {1, 0, 10}).x, 0.5f);
}

TEST(ViewMaths, TheSkyIsDrawnOnlyAboveALevelCamerasHorizon) {
    const int h = 720;
    const glm::mat4 projection = projection_matrix(60, 16.0f / 9.0f, 0.3f, 500);
    const glm::vec3 high_sun = glm::normalize(glm::vec3(0.3f, 0.8f, 0.5f));  // 53 degrees up
    const glm::vec3 low_sun = glm::normalize(glm::vec3(0.3f, 0.4f, 0.5f));   // 33 degrees up: glows below
    struct Case {
        const char* what;
        glm::vec3 euler;  // pitch (down), yaw, roll
        glm::vec3 sun;
        // Rows count from the bottom, and both ends are allowed. A result of 0 means the sky
        // covers the whole view, and h means that none of it is drawn.
        int lowest_from, lowest_to;
    };
    // With 60 degrees over 720 rows, one unit of slope is 360 / tan 30 = 624 rows. Looking down 20
    // degrees lifts the horizon to 360 + 624 * tan 20 = 587, inside 580 to 600; at 32 degrees it
    // would be row 750, above the view. The level case expects a row or more of margin below the
    // middle.
    const Case cases[] = {
        {"level: from the middle row up", {0, 40, 0}, high_sun, h / 2 - 3, h / 2 - 1},
        {"looking down 20 degrees: the horizon in the upper part", {20, 0, 0}, high_sun, 580, 600},
        {"looking down 32 degrees: the horizon above the view", {32, 0, 0}, high_sun, h, h},
        {"looking up 45 degrees: the horizon below the view", {-45, 0, 0}, high_sun, 0, 0},
        {"rolled: the whole view", {10, 0, 5}, high_sun, 0, 0},
        {"straight down: the whole view", {90, 0, 0}, high_sun, 0, 0},
        {"a low sun: the whole view", {0, 0, 0}, low_sun, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int lowest = sky_lowest_row(projection, quat_from_euler(c.euler), c.sun, h);
        EXPECT_GE(lowest, c.lowest_from);
        EXPECT_LE(lowest, c.lowest_to);
    }
}

TEST(ViewMaths, FrustumKeepsWhatIsInViewAndDropsWhatIsBehindOrBeyond) {
    const Frustum f = Frustum::from(projection_matrix(60, 1, 0.1f, 50) * view_matrix({0, 0, 0}, glm::quat(1, 0, 0, 0)));
    struct Case {
        glm::vec3 center;
        float radius;
        bool visible;
    };
    // The spheres straddle the planes on purpose. At z = -1 a radius of 1.5 reaches forward to
    // 0.5, past the near plane at 0.1. Against the far plane at 50, the sphere at 54 reaches back
    // to 49 and stays, while the one at 60 ends at 55 and goes.
    for (const Case c : {Case{{0, 0, 10}, 1, true}, {{0, 0, -10}, 1, false}, {{0, 0, -1}, 1.5f, true},
                         {{40, 0, 10}, 1, false}, {{0, 0, 60}, 5, false}, {{0, 0, 54}, 5, true}}) {
        SCOPED_TRACE(testing::Message() << c.center.x << "," << c.center.z << " r" << c.radius);
        EXPECT_EQ(f.intersects(c.center, c.radius), c.visible);
    }
}

TEST(ViewMaths, TheShadowMapCoversTheViewAndMovesInWholeTexels) {
    const glm::vec3 sun = glm::normalize(glm::vec3(0.45f, -0.8f, 0.4f));
    const glm::quat turn = quat_from_euler({20, 30, 0});
    const ShadowView a = fit_shadow_view({3, 2, -5}, turn, 60, 16.0f / 9.0f, 0.3f, 40, sun, 1024);
    // Every point of the shadowed part of the view falls inside the map.
    const glm::mat4 slice = projection_matrix(60, 16.0f / 9.0f, 0.3f, 40) * view_matrix({3, 2, -5}, turn);
    // The inverse takes the corners of the clip cube back to the corners of the view in the world.
    const glm::mat4 to_world = glm::inverse(slice);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sides, so 0 to 7 visits each corner once.
        glm::vec4 p = to_world * glm::vec4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1, 1);
        // The point needs the division by w because the camera's projection is a perspective one.
        // The position in the map is compared undivided, which relies on the shadow projection
        // leaving w at 1.
        const glm::vec4 in_map = a.view_projection * (p / p.w);
        EXPECT_LE(std::abs(in_map.x), 1.0f);
        EXPECT_LE(std::abs(in_map.y), 1.0f);
        EXPECT_GE(in_map.z, -1.0f);
        EXPECT_LE(in_map.z, 1.0f);
    }
    // A small step of the camera shifts the map by whole texels, so shadow edges stand still.
    const ShadowView b = fit_shadow_view({3.013f, 2, -5.007f}, turn, 60, 16.0f / 9.0f, 0.3f, 40, sun, 1024);
    // Both fits must use the same texel size, or a shift in whole texels would mean nothing.
    EXPECT_FLOAT_EQ(a.texel_world, b.texel_world);
    const glm::vec4 origin_a = a.view_projection * glm::vec4(0, 0, 0, 1), origin_b = b.view_projection * glm::vec4(0, 0, 0, 1);
    // The map spans 2 units of clip space over 1024 texels, so a clip distance times 512 is a
    // number of texels.
    const float texels_moved = (origin_b.x - origin_a.x) * 1024.0f / 2.0f;
    EXPECT_NEAR(texels_moved, std::round(texels_moved), 1e-2f);
}

TEST(ViewMaths, TheShadowMapTakesOnlyWhatCanThrowAShadowIntoTheView) {
    // The camera at the origin looking along +Z; the sun high, shadows falling towards +X.
    const glm::vec3 sun = glm::normalize(glm::vec3(0.3f, -0.9f, 0.0f));
    const ShadowView shadow = fit_shadow_view({0, 1.5f, 0}, glm::quat(1, 0, 0, 0), 60, 16.0f / 9.0f, 0.3f, 40, sun, 1024);
    struct Case {
        const char* what;
        glm::vec3 center;
        float radius;
        bool casts;
    };
    // Each metre a shadow falls carries it a third of a metre towards +X. From 30 m up that is 10
    // m, enough for the tower's shadow to come into the view, while the bush at 0.5 m gains only
    // 17 cm. The sun has no z part, so the shadow of the tree behind the camera stays behind.
    for (const Case c : {Case{"a tree in view", {0, 3, 15}, 2, true},
                         {"a tree behind the camera", {0, 3, -12}, 2, false},
                         {"a low bush left of the view, its shadow falling under it", {-25, 0.5f, 15}, 0.5f, false},
                         {"a tall tower left of the view, its shadow falling into it", {-30, 30, 15}, 3, true},
                         {"a low bush right of the view, its shadow falling away", {25, 0.5f, 15}, 0.5f, false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shadow.may_cast(c.center, c.radius), c.casts);
    }
}

TEST(Utf8, DecodesEachCodepointAndSurvivesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> codepoints;
    };
    // A broken byte becomes U+FFFD and decoding resumes at the next one, so the cut-off pair E2 82
    // gives two replacements and the z after a stray 80 survives.
    for (const Case& c : {Case{"Ab", {'A', 'b'}}, {"\xC3\xA9", {0xE9}}, {"\xD7\x90\xD7\x91", {0x5D0, 0x5D1}},
                          {"\xF0\x9F\x99\x82", {0x1F642}}, {"a\xC3", {'a', 0xFFFD}}, {"\x80z", {0xFFFD, 'z'}},
                          {"\xE2\x82", {0xFFFD, 0xFFFD}}}) {
        SCOPED_TRACE(c.text);
        std::vector<char32_t> got;
        // next_codepoint moves pos forward itself. It must take at least one byte even from broken
        // text, or this loop would never end.
        for (size_t pos = 0; pos < c.text.size();) got.push_back(next_codepoint(c.text, pos));
        EXPECT_EQ(got, c.codepoints);
    }
}

class FontAtlasTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests share a single atlas and must not change it.
    static void SetUpTestSuite() {
        std::string error;
        // The suite takes ownership from the smart pointer here and gives the memory back in
        // TearDownTestSuite.
        atlas = FontAtlas::build(default_font_file(), error).release();
        if (!atlas) reason = error;
    }
    static void TearDownTestSuite() {
        delete atlas;
        atlas = nullptr;
    }
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so the bodies can use atlas without
        // checking it for null.
        if (!atlas) GTEST_SKIP() << "no font to build the atlas from: " << reason;
    }
    static FontAtlas* atlas;
    static std::string reason;
};
FontAtlas* FontAtlasTest::atlas = nullptr;
std::string FontAtlasTest::reason;

TEST_F(FontAtlasTest, HoldsLatinAndHebrewGlyphs) {
    // Besides Latin letters this asks for the first and last letters of the Hebrew alphabet and
    // for one vowel point, which is a combining mark.
    for (char32_t c : {char32_t('A'), char32_t('z'), char32_t(0xE9), char32_t(0x5D0), char32_t(0x5EA), char32_t(0x5B8)}) {
        SCOPED_TRACE(static_cast<int>(c));
        const Glyph* g = atlas->find(c);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->visible);
        EXPECT_LT(g->u0, g->u1);
    }
    // A space is in the atlas but draws nothing; its advance must still move the text along.
    const Glyph* space = atlas->find(' ');
    ASSERT_NE(space, nullptr);
    EXPECT_FALSE(space->visible);
    EXPECT_GT(space->advance, 0.2f);
    EXPECT_EQ(atlas->find(0x4E00), nullptr);  // not in the atlas: drawn as the missing-glyph box
    EXPECT_TRUE(atlas->glyph_for(0x4E00).visible);
}

TEST_F(FontAtlasTest, BreaksLinesOnlyAtNewlines) {
    TextLayout one, two;
    atlas->layout("a long line with many words that never wraps", 20, TextAlign::Left, one);
    EXPECT_FLOAT_EQ(one.height, atlas->line_height_em() * 20);
    EXPECT_GT(one.width, 300.0f);
    atlas->layout("top\nbottom", 20, TextAlign::Left, two);
    EXPECT_FLOAT_EQ(two.height, 2 * atlas->line_height_em() * 20);
    // Three letters and six: the newline makes no quad, so index 3 is the "b".
    ASSERT_EQ(two.quads.size(), 9u);
    EXPECT_GT(two.quads[3].y0, two.quads[0].y1 - 2.0f);  // "b" starts on the line below "t"
    EXPECT_LT(two.quads[3].x0, two.quads[1].x0);         // and back at the left
    float w = 0, h = 0;
    // measure has to agree with layout, or text placed by its measured size would be drawn out of
    // place.
    atlas->measure("top\nbottom", 20, w, h);
    EXPECT_FLOAT_EQ(w, two.width);
    EXPECT_FLOAT_EQ(h, two.height);
}

TEST_F(FontAtlasTest, CentresEachLineAndScalesWithTheSize) {
    TextLayout small, big;
    atlas->layout("i\nwide line", 10, TextAlign::Center, small);
    atlas->layout("i\nwide line", 100, TextAlign::Center, big);
    // Sizes scale in proportion, with no rounding to whole pixels at size 10 that would show up at
    // 100.
    EXPECT_NEAR(big.width, small.width * 10, 1e-3f);
    // Quad 0 is the "i", alone on the first line, while the second line sets the width.
    const GlyphQuad& i = small.quads[0];
    EXPECT_NEAR((i.x0 + i.x1) * 0.5f, small.width * 0.5f, 1.5f);  // the short line sits in the middle
}

TEST(GuiItemLayout, PlacesImageLeftOfTextAsTheAlignmentSays) {
    GuiItem item;
    item.x = 100, item.y = 50, item.w = 200, item.h = 60;
    struct Case {
        GuiAlign align;
        float text_x, text_y;
    };
    // Text 80 x 20 with a square image: padding 4, image 52 x 52, gap 4: the group is 136 wide.
    for (const Case c : {Case{GuiAlign::MiddleCenter, 100 + 4 + (192 - 136) / 2.0f + 56, 50 + 4 + (52 - 20) / 2.0f},
                         {GuiAlign::MiddleLeft, 104 + 56, 50 + 4 + (52 - 20) / 2.0f},
                         {GuiAlign::UpperLeft, 104 + 56, 54},
                         {GuiAlign::UpperCenter, 100 + 4 + (192 - 136) / 2.0f + 56, 54}}) {
        SCOPED_TRACE(to_string(c.align));
        item.align = c.align;
        // The item leaves 192 x 52 inside its padding. For MiddleCenter the spare 192 - 136 = 56
        // is split, so the image starts at 132 and the text at 132 + 56 = 188; its top is 54 + 16
        // = 70.
        const gl::GuiItemLayout l = gl::layout_gui_item(item, 80, 20, 1.0f);
        EXPECT_FLOAT_EQ(l.image_w, 52);
        EXPECT_FLOAT_EQ(l.image_x + l.image_w + 4, l.text_x);
        EXPECT_FLOAT_EQ(l.text_x, c.text_x);
        EXPECT_FLOAT_EQ(l.text_y, c.text_y);
    }
    // At full height a 4:1 image would be 52 * 4 = 208 wide, more than the 192 available, so the
    // width is kept and the height becomes 192 / 4 = 48. Without text no gap is set aside.
    const gl::GuiItemLayout image_only = gl::layout_gui_item(item, 0, 0, 4.0f);  // too wide: fit the width
    EXPECT_FLOAT_EQ(image_only.image_w, 192);
    EXPECT_FLOAT_EQ(image_only.image_h, 48);
}

TEST(Mipmaps, EachLevelHalvesThePictureAndAveragesWhatItCovers) {
    Image quad(2, 2);
    quad.set(0, 0, {255, 0, 0, 255});
    quad.set(1, 0, {0, 255, 0, 255});
    quad.set(0, 1, {0, 0, 255, 0});
    quad.set(1, 1, {1, 1, 1, 0});
    const Image one = half_size(quad);
    ASSERT_EQ(one.width, 1);
    ASSERT_EQ(one.height, 1);
    // Each colour sums to 256, and a quarter of that is 64. Alpha sums to 510, so its 127.5 must
    // round up to 128; cutting off the fraction would give 127 and darken the chain level by
    // level.
    EXPECT_EQ(one.at(0, 0), glm::u8vec4(64, 64, 64, 128)) << "rounded to the nearest";

    // A side of one pixel stays at one while the other is halved. The rows hold 0, 80, 160 and
    // 240, so the pairs average to 40 and 200.
    Image column(1, 4);
    for (int y = 0; y < 4; ++y) column.set(0, y, {static_cast<uint8_t>(y * 80), 0, 0, 255});
    const Image half_column = half_size(column);
    ASSERT_EQ(half_column.width, 1);
    ASSERT_EQ(half_column.height, 2);
    EXPECT_EQ(half_column.at(0, 0).r, 40);
    EXPECT_EQ(half_column.at(0, 1).r, 200);

    // Odd sides round down, 5 x 3 to 2 x 1, and the single colour must come through unchanged.
    const Image odd = half_size(Image(5, 3, {10, 20, 30, 40}));
    EXPECT_EQ(odd.width, 2);
    EXPECT_EQ(odd.height, 1);
    EXPECT_EQ(odd.at(1, 0), glm::u8vec4(10, 20, 30, 40));

    Image level(512, 256, {200, 100, 50, 255});
    int levels = 1;
    // The width needs nine halvings and the height eight, so the last step works on a 2 x 1
    // picture. Counting the full size, that makes ten levels.
    while (level.width > 1 || level.height > 1) {
        level = half_size(level);
        ++levels;
    }
    EXPECT_EQ(levels, 10) << "512 down to 1: a full chain";
    EXPECT_EQ(level.at(0, 0), glm::u8vec4(200, 100, 50, 255));
}

TEST(TextureMemory, FlatCutOutPicturesAreToldFromPhotographsAndSoftEdges) {
    // Alpha here is either 0 or 255 and there are only a few colours, which is what the check
    // looks for.
    Image skin(64, 64, {200, 150, 120, 255});  // painted: a few flat colours, a cut-out corner
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) skin.set(x, y, {0, 0, 0, 0});
    for (int x = 20; x < 40; ++x) skin.set(x, 30, {30, 60, 200, 255});
    EXPECT_TRUE(flat_and_cut_out(skin));

    Image soft = skin;
    // A single in-between alpha is enough to turn the answer.
    soft.set(16, 16, {200, 150, 120, 128});  // one pixel partly transparent: an icon's soft edge
    EXPECT_FALSE(flat_and_cut_out(soft));

    Image photo(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) photo.set(x, y, {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90, 255});
    EXPECT_FALSE(flat_and_cut_out(photo)) << "4096 colours in smooth ramps";
}

TEST(ProceduralTexture, PatternsByNameAndWhiteOtherwise) {
    const Image checker = procedural_texture("skin/checker");
    ASSERT_FALSE(checker.empty());
    // Sixteen pixels along the row the pattern has changed colour.
    EXPECT_NE(checker.at(0, 0), checker.at(16, 0));
    // An unknown pattern name still gives a usable picture, a single white pixel, which leaves a
    // colour multiplied by it unchanged.
    const Image plain = procedural_texture("skin/ethan");
    EXPECT_EQ(plain.width, 1);
    EXPECT_EQ(plain.at(0, 0), glm::u8vec4(255, 255, 255, 255));
}

class RenderListsTest : public EngineFixture {
protected:
    // A reference to the live lists, so each check sees the state at that moment.
    const RenderLists& lists() { return engine->services().render; }
};

TEST_F(RenderListsTest, DrawablesAreListedWhileActiveAndAlive) {
    SceneObject& parent = scene().create("Parent");
    SceneObject& a = scene().create("A", &parent);
    SceneObject& b = scene().create("B");
    SceneObject& hidden = scene().create("Hidden");
    // Switched off before it gets its component, so the first frame must not list it.
    hidden.set_active(false);
    a.add<MeshRenderer>();
    b.add<MeshRenderer>();
    hidden.add<MeshRenderer>();
    b.add<Camera>();
    // Components list themselves when they start, which takes a frame.
    run_frames(1);
    EXPECT_EQ(lists().meshes.size(), 2u);
    EXPECT_EQ(lists().cameras.size(), 1u);

    // Switching off acts at once, with no frame in between.
    parent.set_active(false);  // takes its child off
    EXPECT_EQ(lists().meshes.size(), 1u);
    EXPECT_EQ(lists().meshes[0], b.get<MeshRenderer>());
    hidden.set_active(true);
    run_frames(1);  // starts now, then lists itself
    EXPECT_EQ(lists().meshes.size(), 2u);
    // Destroying takes b off both lists at once, though its memory is freed later. The reference b
    // must not be used from here on.
    scene().destroy(b);
    EXPECT_EQ(lists().meshes.size(), 1u);
    EXPECT_EQ(lists().meshes[0], hidden.get<MeshRenderer>());
    EXPECT_EQ(lists().cameras.size(), 0u);
    // A has started before, so it is listed again without waiting for a frame, unlike the hidden
    // object above.
    parent.set_active(true);
    EXPECT_EQ(lists().meshes.size(), 2u);
    run_frames(1);  // freeing b's memory leaves the lists alone
    EXPECT_EQ(lists().meshes.size(), 2u);
}

}  // namespace
TEST(TinyCull, LeavesOutWhatSpansFewerPixelsThanAsked) {
    TinyCull tiny;
    tiny.eye = {0, 0, 0};
    // About 624 pixels for one metre seen from one metre away. A sphere spans its diameter times
    // this over its distance: radius 0.9 at 300 m gives 1.8 * 624 / 300 = 3.7.
    tiny.pixels_per_metre_at_1m = 360.0f / std::tan(glm::radians(30.0f));  // 720 rows, 60 degrees
    tiny.min_pixels = 2.0f;
    const struct {
        glm::vec3 center;
        float radius;
        bool too_small;
    } cases[] = {
        {{0, 0, 10}, 0.5f, false},     // a ball 10 m away: about 62 pixels
        {{0, 0, 300}, 0.9f, false},    // a walker 300 m away: about 3.7 pixels
        {{0, 0, 300}, 0.3f, true},     // a lamp's cap there: about 1.2 pixels
        {{0, 0, 0.1f}, 0.5f, false},   // the eye inside it
        {{200, 0, 0}, 0.2f, true},     // out to the side: by distance, not by depth
    };
    // The row out to the side has a depth of zero, so only the true distance of 200 m gives its
    // 1.2 pixels.
    for (const auto& c : cases) EXPECT_EQ(tiny.too_small(c.center, c.radius), c.too_small) << c.center.x << "," << c.center.z;
    tiny.min_pixels = 0.0f;
    EXPECT_FALSE(tiny.too_small({0, 0, 1e6f}, 1e-3f)) << "0 culls nothing";
}

TEST(TinyCull, DrawsCoarseWhatSpansFewerPixelsThanItsThresholdAndCoarserBelowAThird) {
    TinyCull tiny;
    tiny.pixels_per_metre_at_1m = 360.0f / std::tan(glm::radians(30.0f));  // 720 rows, 60 degrees
    EXPECT_EQ(tiny.coarseness({0, 0, 1000}, 0.1f), 0) << "no threshold: always the full form";
    // Below 80 pixels the first coarse form is used, and below a third of that, about 26.7, the
    // second. The spans of 125, 62 and 25 pixels therefore give 0, 1 and 2.
    tiny.coarse_below_pixels = 80.0f;
    EXPECT_EQ(tiny.coarseness({0, 0, 10}, 1.0f), 0);    // a character 10 m away: about 125 pixels
    EXPECT_EQ(tiny.coarseness({0, 0, 20}, 1.0f), 1);    // 20 m away: about 62
    EXPECT_EQ(tiny.coarseness({0, 0, 50}, 1.0f), 2);    // 50 m away: about 25
    EXPECT_EQ(tiny.coarseness({0, 0, 0.5f}, 1.0f), 0);  // the eye inside it
    // The two thresholds work apart: coarse_below_pixels only picks a form, and min_pixels alone
    // decides what is left out.
    EXPECT_FALSE(tiny.too_small({0, 0, 50}, 1.0f)) << "coarse is not culled";
}

}  // namespace st::test
