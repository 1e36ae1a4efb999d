// The find missions' sixteen hiding places on the real city, one row each: every place stands
// over walkable ground at its shape's height, clear of every collider, reachable on foot from
// every spawn point, off the walkers' walkways and lanes, hidden from its nearest street corner
// and in sight from a few steps away.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "../scenario/city_game.hpp"
#include "platform/navigation/nav_mesh_area.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"

namespace st::test {
namespace {

struct HidingPlace {
    const char* label;
    glm::vec3 at;  // the shape's middle
};

// The places the find missions' shapes take, by type and column (pyramids downtown, prisms uptown).
const HidingPlace places[] = {
    {"pyramid 0.0", {-20.236f, 2.062f, 30.238f}}, {"pyramid 0.1", {-27.02f, 2.06f, 32.59f}},
    {"pyramid 0.2", {-13.54f, 2.06f, 30.2f}},     {"pyramid 0.3", {-18.72f, 2.06f, 40.72f}},
    {"pyramid 1.0", {43.91f, 1.59f, 18.35f}},     {"pyramid 1.1", {42.67f, 1.59f, 27.54f}},
    {"pyramid 1.2", {43.66f, 1.59f, 33.81f}},     {"pyramid 1.3", {55.29f, 1.59f, 31.9f}},
    {"pyramid 2.0", {41.45f, 1.54f, -27.62f}},    {"pyramid 2.1", {48.28f, 1.54f, -27.7f}},
    {"pyramid 2.2", {48.28f, 1.54f, -32.1f}},     {"pyramid 2.3", {41.42f, 1.54f, -34.73f}},
    {"pyramid 3.0", {-16.82f, 1.53f, -30.18f}},   {"pyramid 3.1", {-1.04f, 1.53f, -31.67f}},
    {"pyramid 3.2", {-2.75f, 1.53f, -43.78f}},    {"pyramid 3.3", {-21.67f, 1.53f, -33.35f}},
    {"prism 0.0", {-94.84373f, 1.00526f, 141.5448f}}, {"prism 0.1", {-129.61f, 1.00526f, 157.85f}},
    {"prism 0.2", {-186.81f, 1.00526f, 148.46f}},     {"prism 0.3", {-173.36f, 1.00526f, 127.0f}},
    {"prism 1.0", {-148.6837f, 1.01526f, -51.82521f}}, {"prism 1.1", {-114.44f, 1.01526f, -72.07f}},
    {"prism 1.2", {-146.13f, 1.01526f, -72.07f}},      {"prism 1.3", {-98.96f, 1.01526f, -51.56f}},
    {"prism 2.0", {-138.1837f, 1.05526f, 50.30479f}}, {"prism 2.1", {-110.38f, 1.05526f, 44.68f}},
    {"prism 2.2", {-108.24f, 1.05526f, 55.31f}},      {"prism 2.3", {-103.46f, 1.05526f, 49.83f}},
    {"prism 3.0", {-171.9937f, 1.12526f, -48.38521f}}, {"prism 3.1", {-179.06f, 1.12526f, -24.31f}},
    {"prism 3.2", {-180.02f, 1.12526f, 5.66f}},        {"prism 3.3", {-119.25f, 1.12526f, 5.44f}},
};

constexpr float shape_half_m = 0.5f;      // a hidden shape is about a metre across
constexpr float eye_height_m = 1.3f;      // a child's eyes, above the ground
constexpr float near_view_m = 3.5f;       // "a few steps away"
constexpr float lane_keep_m = 2.0f;       // from a walkers' circuit to a place
constexpr float walkway_keep_m = 0.6f;    // from a walkway's edge to a place
constexpr float player_radius_m = 0.35f;  // the player's capsule

struct Rect {
    float x0, x1, z0, z1;
    bool contains(float x, float z, float margin = 0) const {
        return x > x0 - margin && x < x1 + margin && z > z0 - margin && z < z1 + margin;
    }
};

glm::vec2 flat(const glm::vec3& p) { return {p.x, p.z}; }

float segment_distance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab);
}

/// The city as the hiding places are judged in: its streets, corners, walkways, circuits, and a
/// navigation mesh for the player (everywhere its capsule fits, not only the pavements).
class HidingPlaces : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game = new CityGame();
        game->engine->frame();  // everything has started: the colliders are in the world
        Scene& scene = game->engine->scene();
        std::vector<Rect> along_x, along_z;
        for (SceneObject* o : scene.live_objects()) {
            if (o->name().rfind("Street_", 0) == 0 && !o->parent()) {
                if (const MeshRenderer* m = o->get<MeshRenderer>()) {
                    const glm::vec3 p = o->position();
                    const Rect r{p.x - m->size.x / 2, p.x + m->size.x / 2, p.z - m->size.z / 2, p.z + m->size.z / 2};
                    (m->size.x > m->size.z ? along_x : along_z).push_back(r);
                }
            }
            if (const NavMeshArea* a = o->get<NavMeshArea>(); a && a->area != 0) {
                const glm::vec3 p = o->position();
                walkways->push_back({p.x - a->size.x / 2, p.x + a->size.x / 2, p.z - a->size.z / 2, p.z + a->size.z / 2});
            }
            if (o->name().rfind("Route_", 0) == 0) {
                std::vector<glm::vec2> points;
                for (const SceneObject* c : o->children()) points.push_back(flat(c->position()));
                lanes->push_back(points);
            }
        }
        // The corners of every junction, a step out from the road onto the pavement.
        for (const Rect& v : along_z)
            for (const Rect& h : along_x) {
                const bool meet = h.x0 <= v.x1 + 0.01f && v.x0 <= h.x1 + 0.01f && v.z0 <= h.z1 + 0.01f && h.z0 <= v.z1 + 0.01f;
                if (!meet) continue;
                for (const float x : {v.x0 - 1.2f, v.x1 + 1.2f})
                    for (const float z : {h.z0 - 1.2f, h.z1 + 1.2f}) corners->push_back({x, z});
            }
        NavMeshBuildSettings settings;
        settings.agentRadius = player_radius_m;
        settings.defaultArea = nav_area_walkable;
        player_nav = new Navigation();
        player_nav->build(scene, settings);
    }
    static void TearDownTestSuite() {
        delete player_nav;
        delete game;
    }

    static PhysicsWorld& physics() { return *game->engine->scene().services().physics; }
    static bool clear_line(const glm::vec3& from, const glm::vec3& to) { return !physics().raycast(from, to); }
    static glm::vec3 eye_over(glm::vec2 ground) { return {ground.x, -0.05f + eye_height_m, ground.y}; }

    static inline CityGame* game = nullptr;
    static inline Navigation* player_nav = nullptr;
    static inline std::vector<Rect>* walkways = new std::vector<Rect>;
    static inline std::vector<std::vector<glm::vec2>>* lanes = new std::vector<std::vector<glm::vec2>>;
    static inline std::vector<glm::vec2>* corners = new std::vector<glm::vec2>;
};

TEST_F(HidingPlaces, EachStandsOnFreeGroundAndIsReachedOnFoot) {
    ASSERT_GT(corners->size(), 20u);
    ASSERT_GT(walkways->size(), 20u);
    ASSERT_GT(lanes->size(), 20u);
    ASSERT_TRUE(player_nav->has_mesh());
    const GameController& shell = game->shell();
    std::vector<glm::vec3> spawns;
    for (size_t i = 0; i < shell.player_initial_x.size(); ++i)
        spawns.push_back({shell.player_initial_x[i], shell.player_initial_y[i], shell.player_initial_z[i]});
    ASSERT_EQ(spawns.size(), 9u);
    for (const HidingPlace& place : places) [&] {  // a failed ASSERT ends this place's checks only
        SCOPED_TRACE(place.label);
        const glm::vec3 at = place.at;
        // Over the ground itself (not a roof or a wall top), the shape's middle 1 to 2.2 m above it.
        const auto below = physics().raycast(at, at - glm::vec3(0, 3, 0));
        ASSERT_TRUE(below) << "no ground under the place";
        EXPECT_TRUE(below->object->name() == "Ground" || below->object->name().rfind("Street_", 0) == 0)
            << "stands over " << below->object->name();
        EXPECT_GT(below->distance, 0.9f);
        EXPECT_LT(below->distance, 2.25f);
        // Nothing solid where the shape hangs, nor in the room round it a child reaches into.
        for (SceneObject* o : physics().overlap_box(at, glm::vec3(shape_half_m)))
            ADD_FAILURE() << "the shape would stand in " << o->name();
        // Off the walkways and away from every circuit: no walker passes through it.
        for (const Rect& w : *walkways)
            EXPECT_FALSE(w.contains(at.x, at.z, shape_half_m + walkway_keep_m))
                << "on a walkway x " << w.x0 << ".." << w.x1 << ", z " << w.z0 << ".." << w.z1;
        float lane = 1e9f;
        for (const auto& points : *lanes)
            for (size_t i = 0; i < points.size(); ++i)
                lane = std::min(lane, segment_distance(flat(at), points[i], points[(i + 1) % points.size()]));
        EXPECT_GE(lane, lane_keep_m) << "near a walkers' lane";
        // On foot from every spawn point, to within reach of the place (the take button shows at 5).
        const auto foot = player_nav->nearest_walkable({at.x, 0, at.z}, 1.5f);
        ASSERT_TRUE(foot) << "no walkable ground next to the place";
        EXPECT_LT(glm::distance(flat(*foot), flat(at)), 1.5f);
        for (const glm::vec3& spawn : spawns)
            EXPECT_TRUE(player_nav->path_length(spawn, *foot)) << "not reached from the spawn point at (" << spawn.x << ", "
                                                               << spawn.z << ")";
    }();
}

TEST_F(HidingPlaces, EachIsHiddenFromItsStreetCornerAndSeenFromAFewStepsAway) {
    for (const HidingPlace& place : places) {
        SCOPED_TRACE(place.label);
        const glm::vec3 at = place.at;
        const glm::vec2 corner = *std::min_element(corners->begin(), corners->end(), [&](glm::vec2 a, glm::vec2 b) {
            return glm::distance(a, flat(at)) < glm::distance(b, flat(at));
        });
        // Hidden: every line from the corner's eye to the shape's middle, top and sides is blocked.
        const glm::vec3 eye = eye_over(corner);
        const glm::vec3 towards = glm::normalize(glm::vec3(at.x - eye.x, 0, at.z - eye.z));
        const glm::vec3 across(towards.z, 0, -towards.x);
        const glm::vec3 up(0, 1, 0);
        for (const glm::vec3& part : {at, at + up * shape_half_m, at - up * (shape_half_m * 0.8f),
                                      at + across * shape_half_m, at - across * shape_half_m})
            EXPECT_FALSE(clear_line(eye, part)) << "seen from the corner at (" << corner.x << ", " << corner.y << ")";
        // Seen: from some point a few steps away, on open ground, the shape's middle is in plain view.
        bool seen = false;
        for (int k = 0; k < 16 && !seen; ++k) {
            const float turn = static_cast<float>(k) * 6.2831853f / 16;
            const glm::vec2 stand = flat(at) + near_view_m * glm::vec2(std::sin(turn), std::cos(turn));
            const bool room = physics().overlap_box({stand.x, 0.9f, stand.y}, {player_radius_m, 0.8f, player_radius_m}).empty();
            seen = room && clear_line(eye_over(stand), at);
        }
        EXPECT_TRUE(seen) << "not in sight from " << near_view_m << " m away";
    }
}

}  // namespace
}  // namespace st::test
