// The GL ES 3.0 renderer: draws the scene's cameras, 3D texts and the GUI draw list into the
// window, reads frames back for screenshots, and renders chosen cameras into textures (icons
// and maps drawn from the city).
//
// Make it after the window (its GL context must be current) and destroy it before. Each frame:
//   engine.on_render   = [&] { renderer.render_scene(engine.scene()); };
//   engine.on_gui_done = [&] { renderer.draw_gui(engine.gui().draw_list()); renderer.present(); };
// present() saves a requested screenshot, then shows the frame: it swaps the window's buffers
// (or the FrameSwap set in its place), the only swap of a displayed frame. A windowed run draws
// once per displayed frame, after the game frames due (platform/runner/frame_loop.hpp), and
// passes the pose history so that what moves is drawn between its last two game frames.
//
// What it draws: the enabled cameras of active objects, in depth order (each later camera draws
// over the image so far, its depth cleared first; the first draws the sky); the MeshRenderers of
// active objects, opaque ones instanced by mesh and texture, then 3D texts, then transparent ones
// (alpha below 1) from back to front; lit by the first Light (or a default sun) with a shadow
// map fitted around each camera's view, hemisphere ambient light, exponential fog and a
// gradient sky, as the first Environment (or the defaults) says.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/font_atlas.hpp"
#include "platform/render/image.hpp"
#include "platform/render/quality.hpp"

namespace st {

class Window;
class FrameSwap;
class PoseHistory;
class Scene;
class Camera;
class MeshLibrary;
struct Screen;
struct GuiDrawList;

struct RendererOptions {
    std::filesystem::path asset_dir;  // texture files are read from here
    std::filesystem::path font_file = default_font_file();
    int shadow_map_px = 2048;
    int msaa_samples = 4;             // a pixel's samples in our own framebuffers (smooth edges)
    float shadow_distance_m = 60.0f;  // shadows are drawn this far from the camera
    int shadow_taps = 4;              // filtered reads of the shadow map a pixel: 1, 4 or 9
    // The game replaces these with its quality preset (set_quality); render textures keep them.
    /// Whether a presented frame is shown when the next one begins (its first drawing), rather
    /// than at once: a software renderer's swap waits until the whole frame is drawn, so shown
    /// late, the frame is drawn while the game runs its next frames. Unset: late on a software
    /// renderer in a window, at once elsewhere (a GPU's swap does not wait; offscreen frames
    /// already overlap the next one).
    std::optional<bool> swap_late;
};

/// What the last frame cost.
struct RenderStats {
    int draw_calls = 0;  // every draw of the frame: shadows, meshes, sky, texts, GUI
    long triangles = 0;  // of every draw, instances counted one by one
    int meshes_drawn = 0;
    int meshes_culled = 0;  // outside their camera's view
    int shadow_casters = 0;
};

/// A texture that a camera renders into; materials and GUI images that name its texture show it.
class RenderTexture {
public:
    const std::string& texture_name() const { return texture_name_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    friend class GlRenderer;
    std::string texture_name_;
    int width_ = 0, height_ = 0;
};

class GlRenderer {
public:
    /// Needs the window's GL context current. `screen` is the engine's: offscreen frames have its size.
    GlRenderer(Window& window, const Screen& screen, RendererOptions options = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// The meshes that MeshRenderers name beside the primitives; may be set or changed any time.
    void set_mesh_library(const MeshLibrary* library);
    /// Uses `image` as the texture of that name (generated skins, icons).
    void set_texture_image(std::string_view texture_name, const Image& image);

    // The frame.
    /// Draws the scene's cameras (the frame starts here if it has not yet). With `poses`, meshes,
    /// texts and cameras are drawn between their pose in the game frame before and now.
    void render_scene(Scene& scene, const PoseHistory* poses = nullptr);
    /// Draws the GUI over the frame: boxes, buttons, labels, images, in the list's order.
    void draw_gui(const GuiDrawList& list);
    /// Saves the requested screenshot, then shows the frame (one swap): at once, or with late
    /// swaps (see RendererOptions) when the next frame begins.
    void present();
    /// Shows frames through `swap` instead of the window's own swap; nullptr: the window again.
    void set_frame_swap(FrameSwap* swap);

    // Screenshots: the frame as drawn so far, or offscreen after present() the frame last
    // presented. A window's frame can only be read before present(): at other times use
    // request_screenshot.
    /// The frame's pixels, rows from the top.
    Image capture_frame();
    /// Saves the frame as a PNG; false (and why in `error`) if it cannot.
    bool save_screenshot(const std::filesystem::path& file, std::string& error);
    /// Saves the next presented frame as a PNG (the script's screenshot command).
    void request_screenshot(std::filesystem::path file);

    // Rendering into textures.
    /// The render texture of that name, made or resized to width x height pixels.
    RenderTexture& render_texture(std::string_view texture_name, int width, int height);
    /// Draws what `camera` sees into `target`, enabled or not; without the sky the background
    /// stays transparent (for icons).
    void render_camera(Camera& camera, RenderTexture& target, bool with_sky = true);
    /// The texture's pixels, rows from the top.
    Image read_pixels(const RenderTexture& target);

    /// Changes the samples a pixel of our own framebuffers (0 or 1: none) from the next frame on.
    void set_msaa_samples(int samples);
    /// Draws the frames from the next one on as the preset says (render textures keep the options').
    /// The programs it draws with are built here, and the shader compiler let go.
    void set_quality(const QualitySettings& quality);
    const QualitySettings& quality() const;
    /// Waits until the GPU has finished what it was given (for benchmarks).
    void finish();

    const RenderStats& stats() const;      // of the last presented frame
    const FontAtlas* font() const;         // nullptr when the font could not be read
    const std::string& gl_version() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace st
