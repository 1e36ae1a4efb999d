// st_make_maps: draws the mission maps from the city itself. The city scene is loaded as the game
// loads it, a camera high above looks straight down on it (north, +Z, up), the picture is
// rendered offscreen into a texture, and the places of the mission are marked with pins on it.
// Each map is written to the file its texture names in the scene, landscape and portrait.
//
// Which maps, and what they mark, comes from the player's settings in the scene:
//   mission_3d_shapes_build_map            the object "missionPlaceShapes3D"
//   mission_action_map[i]                  the mission missionAction[i], spawned for the picture:
//                                          the middle of what it draws; the race (4) its start
//                                          line; the find missions (2, 3) their district: the
//                                          area round every hiding place of their table (each
//                                          shape takes one of them at random), not a pin
//   mission_action_pyramid_map[i]          nothing: hidden shape i picks its place when it is
//   mission_action_prism_map[i]            spawned, and the HUD pins it there (hud/find_map_frame);
//                                          the shape's found icon stands in a corner, so the child
//                                          knows which shape the map is for
// and a field "<name>_portrait" beside any of them gets the portrait picture of the same places.
//
//   st_make_maps SCENE_FILE ASSET_DIR      (writes ASSET_DIR/<file of each map texture>)
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game_components.hpp"
#include "hud/find_map_frame.hpp"
#include "missions/find/find_prism_and_collect.hpp"
#include "missions/find/find_shape_and_collect.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/environment.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/view_math.hpp"
#include "platform/render/window.hpp"
#include "platform/runner/engine.hpp"
#include "platform/scene/component_registry.hpp"
#include "platform/scene/scene_file.hpp"

namespace {

using json = nlohmann::json;
using namespace st;

constexpr int landscape_w = find_map::landscape_w, landscape_h = find_map::landscape_h;
constexpr int portrait_w = find_map::portrait_w, portrait_h = find_map::portrait_h;
constexpr float camera_fov_degrees = 20.0f;  // narrow: buildings hardly lean outwards
constexpr float framed_margin = find_map::framed_margin;  // the city's ground fills the picture's shorter side
constexpr int jpeg_quality = 88;
constexpr float depth_reach_m = 150.0f;      // the camera sees this far above and below the ground

/// What a map marks.
struct Marks {
    enum class Kind {
        Object,         // the world object named `name`
        Middle,         // the middle of what the spawned template draws
        EachChild,      // each child of the spawned template (the hidden shapes)
        Child,          // the child of the spawned template named `name`
        ChildAt,        // the spawned template's child number `index`
        Nothing,        // no place: the game marks it
        Area,           // the area round every place of `area`, shaded and rimmed
    } kind = Kind::Object;
    std::string name;
    size_t index = 0;
    const HidingPlaces* area = nullptr;
};

/// One picture to make: its file, the template to spawn for it (or none) and what it marks.
struct MapJob {
    std::string texture;
    std::filesystem::path file;
    bool portrait = false;
    std::string spawn;
    Marks marks;
    glm::vec3 pin_colour{0.92f, 0.16f, 0.16f};
    std::filesystem::path legend;  // a picture put in the top left corner, or none
};

constexpr size_t find_pyramids = 2, find_prisms = 3, race = 4;
constexpr float area_margin_m = 8;  // a district reaches this far beyond its outermost hiding places

json read_json(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    return json::parse(in);
}

glm::vec2 ground_of(const json& object) {
    if (!object.contains("position")) return {0, 0};
    const json& p = object["position"];
    return {p[0].get<float>(), p[2].get<float>()};
}

class MapMaker {
public:
    MapMaker(const std::filesystem::path& scene_file, std::filesystem::path asset_dir)
        : asset_dir_(std::move(asset_dir)), doc_(read_json(scene_file)) {
        for (const json& t : doc_["assets"]["textures"])
            if (t.is_object() && t.contains("file")) texture_files_[t["name"]] = t["file"];
        player_ = find_player_settings();
    }

    std::vector<MapJob> jobs() const {
        std::vector<MapJob> out;
        auto action = [&](size_t i) { return player_["missionAction"][i].get<std::string>().substr(1); };  // "#Name"
        add_jobs(out, "mission_3d_shapes_build_map", [&](size_t) {
            return std::pair{std::string(), Marks{Marks::Kind::Object, "missionPlaceShapes3D"}};
        });
        add_jobs(out, "mission_action_map", [&](size_t i) {
            // The hidden shapes are not spawned: where the template has them is not where they hide.
            if (i == find_pyramids)
                return std::pair{std::string(), Marks{Marks::Kind::Area, "", 0, FindShapeAndCollect::pyramids.places}};
            if (i == find_prisms)
                return std::pair{std::string(), Marks{Marks::Kind::Area, "", 0, FindPrismAndCollect::prisms.places}};
            if (i == race) return std::pair{action(i), Marks{Marks::Kind::Child, "StartLine"}};
            return std::pair{action(i), Marks{Marks::Kind::Middle}};
        });
        const size_t first_find_map = out.size();
        add_jobs(out, "mission_action_pyramid_map", [&](size_t) { return std::pair{std::string(), Marks{Marks::Kind::Nothing}}; });
        add_legends(out, first_find_map, "mission_action_pyramid_map", "pyramidIcon_1");
        const size_t first_prism_map = out.size();
        add_jobs(out, "mission_action_prism_map", [&](size_t) { return std::pair{std::string(), Marks{Marks::Kind::Nothing}}; });
        add_legends(out, first_prism_map, "mission_action_prism_map", "prismIcon_1");
        return out;
    }

private:
    json find_player_settings() const {
        for (const json& c : doc_["templates"]["Player"]["components"])
            if (c.value("type", "") == "PlayerController") return c;
        throw std::runtime_error("the scene's Player template has no PlayerController");
    }

    /// `what(i)` gives the template to spawn and the marks of the field's entry i.
    template <class What>
    void add_jobs(std::vector<MapJob>& out, const std::string& field, What what,
                  glm::vec3 colour = {0.92f, 0.16f, 0.16f}) const {
        for (const bool portrait : {false, true}) {
            const std::string name = portrait ? field + "_portrait" : field;
            if (!player_.contains(name)) continue;
            const json& value = player_[name];
            const std::vector<json> textures = value.is_array() ? value.get<std::vector<json>>() : std::vector<json>{value};
            for (size_t i = 0; i < textures.size(); ++i) {
                if (!textures[i].is_string()) continue;
                auto file = texture_files_.find(textures[i].get<std::string>());
                if (file == texture_files_.end()) continue;  // a generated texture: no picture to make
                auto [spawn, marks] = what(i);
                out.push_back({textures[i], asset_dir_ / file->second, portrait, spawn, marks, colour});
            }
        }
    }

    /// Gives the jobs from `first` on (the maps of `field`, landscape then portrait) the pictures
    /// of `icons` that belong to their entries as legends.
    void add_legends(std::vector<MapJob>& out, size_t first, const std::string& field, const std::string& icons) const {
        if (!player_.contains(icons)) return;
        for (size_t j = first; j < out.size(); ++j)
            for (const bool portrait : {false, true}) {
                const std::string name = portrait ? field + "_portrait" : field;
                if (!player_.contains(name)) continue;
                const json& maps = player_[name];
                for (size_t i = 0; i < maps.size() && i < player_[icons].size(); ++i) {
                    auto icon = texture_files_.find(player_[icons][i].get<std::string>());
                    if (maps[i] == out[j].texture && icon != texture_files_.end()) out[j].legend = asset_dir_ / icon->second;
                }
            }
    }

    std::filesystem::path asset_dir_;
    json doc_;
    json player_;
    std::map<std::string, std::string> texture_files_;
};

// --- Drawing the pins -----------------------------------------------------------------------

void blend(Image& image, int x, int y, glm::vec3 colour, float alpha) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || alpha <= 0) return;
    glm::u8vec4 p = image.at(x, y);
    const glm::vec3 mixed = glm::mix(glm::vec3(p.r, p.g, p.b), colour * 255.0f, std::min(alpha, 1.0f));
    image.set(x, y, {static_cast<uint8_t>(mixed.r), static_cast<uint8_t>(mixed.g), static_cast<uint8_t>(mixed.b), 255});
}

/// Fills what `inside` (a signed distance in pixels, negative inside) covers, with a one-pixel
/// soft edge, over the box around (cx, cy) of half size `reach`.
template <class Distance>
void fill(Image& image, float cx, float cy, float reach, glm::vec3 colour, float alpha, Distance inside) {
    for (int y = static_cast<int>(cy - reach); y <= static_cast<int>(cy + reach); ++y)
        for (int x = static_cast<int>(cx - reach); x <= static_cast<int>(cx + reach); ++x) {
            const float d = inside(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            blend(image, x, y, colour, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

/// A map pin whose point touches (px, py): a round head with a white rim and a white dot, a
/// tapering point, a soft shadow, and a bright ring on the ground around the spot.
void draw_pin(Image& image, float px, float py, float size, glm::vec3 colour) {
    const float head_r = size, head_y = py - 2.3f * size;
    auto pin = [&](float x, float y) {
        const float head = std::hypot(x, y - (head_y - py)) - head_r;
        // The point: a triangle from the head's sides down to the spot.
        const float t = std::clamp((y - (head_y - py)) / (2.3f * size), 0.0f, 1.0f);
        const float half_w = head_r * 0.75f * (1.0f - t);
        const float point = (y > head_y - py && y <= 0) ? std::abs(x) - half_w : 1e9f;
        return std::min(head, point);
    };
    const glm::vec3 white(1.0f), shade(0.05f, 0.05f, 0.1f), ring(1.0f, 0.95f, 0.3f);
    // The ring on the ground, then the pin's shadow cast down-right, then the pin.
    fill(image, px, py, size * 2.0f, ring, 0.85f, [&](float x, float y) {
        return std::abs(std::hypot(x, y * 1.6f) - size * 1.3f) - size * 0.18f;
    });
    fill(image, px + size * 0.5f, py + size * 0.2f, size * 4.0f, shade, 0.35f,
         [&](float x, float y) { return pin(x - size * 0.15f, y + size * 0.1f) - size * 0.25f; });
    fill(image, px, py, size * 4.0f, white, 1.0f, [&](float x, float y) { return pin(x, y) - size * 0.18f; });
    fill(image, px, py, size * 4.0f, colour, 1.0f, pin);
    fill(image, px, head_y, size, white, 1.0f, [&](float x, float y) { return std::hypot(x, y) - head_r * 0.38f; });
}

/// A district on the map: the rectangle from (x0, y0) to (x1, y1), shaded in `colour`, with
/// rounded corners and a white-edged rim, so it reads as "somewhere in here".
void draw_area(Image& image, float x0, float y0, float x1, float y1, glm::vec3 colour) {
    const float side = static_cast<float>(std::min(image.width, image.height));
    const float rim = 0.008f * side, round = 0.04f * side;
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    auto rounded = [&](float grow) {
        return [=](float x, float y) {
            const float r = round + grow;
            const float qx = std::abs(x) - (hx + grow) + r, qy = std::abs(y) - (hy + grow) + r;
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
        };
    };
    const float reach = std::max(hx, hy) + 3 * rim;
    const auto outer = rounded(rim), inner = rounded(0);
    fill(image, cx, cy, reach, glm::vec3(1), 0.95f, [&](float x, float y) { return std::max(outer(x, y), -inner(x, y) - rim); });
    fill(image, cx, cy, reach, colour, 0.95f, [&](float x, float y) { return std::max(inner(x, y), -inner(x, y) - rim); });
    fill(image, cx, cy, reach, colour, 0.3f, [&](float x, float y) { return inner(x, y) + rim; });
}

/// The picture at `file` in the top left corner of the map, a fifth of its shorter side.
void draw_legend(Image& image, const std::filesystem::path& file) {
    std::string error;
    const Image legend = load_image(file, error);
    if (legend.empty()) {
        std::fprintf(stderr, "st_make_maps: %s (build st_menu_pictures_made first)\n", error.c_str());
        return;
    }
    const int side = std::min(image.width, image.height) / 5, margin = side / 8;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const glm::u8vec4 p = legend.at(x * legend.width / side, y * legend.height / side);
            blend(image, margin + x, margin + y, glm::vec3(p.r, p.g, p.b) / 255.0f, p.a / 255.0f);
        }
}

// --- Rendering the city from above ----------------------------------------------------------

glm::vec2 ground(const glm::vec3& p) { return {p.x, p.z}; }

/// The middle of what `root` and its descendants draw.
glm::vec2 middle_of_drawn(const SceneObject& root) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    std::vector<const SceneObject*> todo{&root};
    while (!todo.empty()) {
        const SceneObject* o = todo.back();
        todo.pop_back();
        if (o->get<MeshRenderer>()) {
            lo = glm::min(lo, ground(o->position()));
            hi = glm::max(hi, ground(o->position()));
        }
        for (const SceneObject* c : o->children()) todo.push_back(c);
    }
    return lo.x <= hi.x ? (lo + hi) * 0.5f : ground(root.position());
}

/// The places a job marks, with its template (if any) spawned as `root`.
std::vector<glm::vec2> marked_places(const Scene& scene, const Marks& marks, const SceneObject* root) {
    std::vector<glm::vec2> out;
    switch (marks.kind) {
        case Marks::Kind::Object:
            if (const SceneObject* o = scene.find(marks.name)) out.push_back(ground(o->position()));
            break;
        case Marks::Kind::Middle:
            if (root) out.push_back(middle_of_drawn(*root));
            break;
        case Marks::Kind::EachChild:
            if (root)
                for (const SceneObject* c : root->children()) out.push_back(ground(c->position()));
            break;
        case Marks::Kind::Child:
            if (root)
                for (const SceneObject* c : root->children())
                    if (c->name() == marks.name) out.push_back(ground(c->position()));
            if (out.empty() && root) out.push_back(ground(root->position()));
            break;
        case Marks::Kind::Nothing:
        case Marks::Kind::Area: break;
        case Marks::Kind::ChildAt:
            if (root && marks.index < root->children().size()) out.push_back(ground(root->children()[marks.index]->position()));
            break;
    }
    return out;
}

struct Framing {
    glm::vec2 centre;  // x, z of the ground's middle
    float half_extent; // half the ground's side, in metres
};

Framing ground_framing(const json& doc) {
    for (const json& o : doc["world"]) {
        if (o.value("name", "") != "Ground") continue;
        for (const json& c : o["components"])
            if (c.value("type", "") == "MeshRenderer")
                return {ground_of(o), 0.5f * std::max(c["size"][0].get<float>(), c["size"][2].get<float>())};
    }
    return {{0, 0}, 120.0f};
}

int run(const std::filesystem::path& scene_file, const std::filesystem::path& asset_dir) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    MapMaker maker(scene_file, asset_dir);
    const std::vector<MapJob> jobs = maker.jobs();
    const Framing framing = ground_framing(read_json(scene_file));

    EngineConfig config;
    config.data_dir = std::filesystem::temp_directory_path() / "shapetown-maps";
    Engine engine(config);
    ComponentRegistry registry;
    register_game_components(registry);
    load_scene_file(engine.scene(), registry, scene_file);
    Scene& scene = engine.scene();
    scene.run_starts();  // everything drawn puts itself on the renderer's lists as it starts
    for (size_t i = 0; i < scene.services().render.environments.size(); ++i)
        scene.services().render.environments[i]->fogDensity = 0;  // a map shows the far end as clearly as the near

    // The sea the city stands in, below the ground.
    SceneObject& sea = scene.create("MapSea");
    sea.set_position({framing.centre.x, -3.0f, framing.centre.y});
    MeshRenderer* water = sea.add<MeshRenderer>();
    water->mesh = "box";
    water->size = {4000, 1, 4000};
    water->color = {0.22f, 0.55f, 0.85f};
    water->castShadows = false;
    SceneObject& eye = scene.create("MapCamera");
    Camera* camera = eye.add<Camera>();
    camera->fieldOfView = camera_fov_degrees;
    scene.run_starts();

    WindowOptions options;
    options.offscreen = true;
    options.width = 64;
    options.height = 64;
    std::string error;
    std::unique_ptr<Window> window = Window::open(options, error);
    if (!window) {
        std::fprintf(stderr, "st_make_maps: %s\n", error.c_str());
        return 2;
    }
    RendererOptions look;
    look.asset_dir = asset_dir;
    look.shadow_distance_m = 3000;
    look.shadow_map_px = 4096;
    GlRenderer renderer(*window, engine.services().screen, look);

    for (const MapJob& job : jobs) {
        // The mission itself is on the map, as the player will find it; whatever it brings along
        // goes again with it.
        const std::vector<SceneObject*> before = scene.live_objects();
        SceneObject* root = job.spawn.empty() ? nullptr : scene.spawn(scene.find_template(job.spawn));
        scene.run_starts();
        const std::vector<glm::vec2> places = marked_places(scene, job.marks, root);
        if (places.empty() && job.marks.kind != Marks::Kind::Nothing) std::fprintf(stderr, "st_make_maps: %s: nothing to mark\n", job.texture.c_str());

        const int w = job.portrait ? portrait_w : landscape_w, h = job.portrait ? portrait_h : landscape_h;
        const float aspect = static_cast<float>(w) / static_cast<float>(h);
        // The ground fills the shorter side; the vertical field of view sets the height.
        const float half_h = framing.half_extent * framed_margin / std::min(aspect, 1.0f);
        const float height = half_h / std::tan(glm::radians(camera_fov_degrees * 0.5f));
        eye.set_position({framing.centre.x, height, framing.centre.y});
        // A thin slab of depth round the ground, so streets a few millimetres above it stay above it.
        camera->nearClip = std::max(1.0f, height - depth_reach_m);
        camera->farClip = height + depth_reach_m;
        eye.set_rotation(glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1)));  // north up

        RenderTexture& target = renderer.render_texture(job.texture, w, h);
        renderer.render_camera(*camera, target, true);
        Image image = renderer.read_pixels(target);

        const glm::mat4 vp = projection_matrix(camera->fieldOfView, aspect, camera->nearClip, camera->farClip) *
                             view_matrix(eye.position(), eye.rotation());
        const float pin_size = 0.022f * static_cast<float>(std::min(w, h));
        for (const glm::vec2& place : places) {
            const glm::vec4 clip = vp * glm::vec4(place.x, 0, place.y, 1);
            const float px = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(w);
            const float py = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(h);
            draw_pin(image, px, py, pin_size, job.pin_colour);
        }
        if (job.marks.kind == Marks::Kind::Area && job.marks.area) {
            // The table's extent, a few metres wider so that no hiding place lies on the rim.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const auto& row : *job.marks.area)
                for (const glm::vec3& p : row) lo = glm::min(lo, glm::vec2(p.x, p.z)), hi = glm::max(hi, glm::vec2(p.x, p.z));
            lo -= glm::vec2(area_margin_m);
            hi += glm::vec2(area_margin_m);
            auto pixel = [&](glm::vec2 at) {
                const glm::vec4 clip = vp * glm::vec4(at.x, 0, at.y, 1);
                return glm::vec2((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(w), (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(h));
            };
            const glm::vec2 a = pixel(lo), b = pixel(hi);
            draw_area(image, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), job.pin_colour);
        }
        if (!job.legend.empty()) draw_legend(image, job.legend);
        std::filesystem::create_directories(job.file.parent_path());
        std::vector<uint8_t> rgb;
        rgb.reserve(image.rgba.size() / 4 * 3);
        for (size_t i = 0; i < image.rgba.size(); i += 4) rgb.insert(rgb.end(), {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]});
        if (!stbi_write_jpg(job.file.string().c_str(), w, h, 3, rgb.data(), jpeg_quality)) {
            std::fprintf(stderr, "st_make_maps: %s: cannot write the picture\n", job.file.string().c_str());
            return 1;
        }
        std::printf("st_make_maps: %s -> %s\n", job.texture.c_str(), job.file.string().c_str());
        for (SceneObject* o : scene.live_objects())
            if (!o->parent() && std::find(before.begin(), before.end(), o) == before.end()) scene.destroy(*o);
        scene.end_frame();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: st_make_maps SCENE_FILE ASSET_DIR\n");
        return 2;
    }
    try {
        return run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "st_make_maps: %s\n", e.what());
        return 1;
    }
}
