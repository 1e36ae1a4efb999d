#include "platform/render/gl_renderer.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "platform/scene/engine_services.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl/compiler_code.hpp"
#include "platform/render/gl/framebuffer.hpp"
#include "platform/render/gl/gui_pass.hpp"
#include "platform/render/gl/mesh_cache.hpp"
#include "platform/render/gl/scene_pass.hpp"
#include "platform/render/gl/screen_pass.hpp"
#include "platform/render/gl/texture_cache.hpp"
#include "platform/render/window.hpp"
#include "platform/scene/scene.hpp"

namespace st {

namespace {

/// Whether the GL driver draws on the processor (Mesa's llvmpipe and softpipe), where handing
/// work over in pieces lets its threads start on them sooner.
bool drawn_in_software() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    const std::string renderer(name);
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
}

/// What a frame shows where no camera draws: a calm dark blue rather than garbage.
constexpr float empty_frame_color[4] = {0.08f, 0.10f, 0.14f, 1.0f};

unsigned upload_atlas(const FontAtlas& font) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE, font.pixels().data());
    // No mipmaps: averaged distances thin out small text until its strokes vanish.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

std::vector<uint8_t> read_rgba(unsigned framebuffer, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace

struct GlRenderer::Impl {
    Impl(Window& w, const Screen& s, RendererOptions o)
        : window(w), screen(s), options(std::move(o)), textures(options.asset_dir) {
        quality.msaa_samples = options.msaa_samples;
        quality.smooth_edges = false;
        quality.shadow_map_px = options.shadow_map_px;
        quality.shadow_taps = options.shadow_taps;
        quality.shadow_distance_m = options.shadow_distance_m;
        quality.draw_distance_m = 0.0f;
        quality.resolution_scale = 1.0f;
        quality.coarse_below_px = 0.0f;  // every mesh in its full form until a preset says otherwise
        std::string error;
        font = FontAtlas::build(options.font_file, error);
        if (font) atlas_texture = upload_atlas(*font);
        else std::fprintf(stderr, "render: %s; texts will not be drawn\n", error.c_str());
        scene = std::make_unique<gl::ScenePass>(meshes, textures, font.get(), atlas_texture, options.shadow_map_px,
                                                options.shadow_distance_m, frame_stats);
        scene->set_detail(quality);
        const bool software = drawn_in_software();
        scene->set_hand_over_early(software);
        swap_late = options.swap_late.value_or(software && !window.offscreen());
        gui = std::make_unique<gl::GuiPass>(textures, font.get(), atlas_texture, frame_stats);
    }
    ~Impl() {
        if (frame_fence) glDeleteSync(static_cast<GLsync>(frame_fence));
        scene.reset();
        gui.reset();
        screen_pass.reset();
        if (atlas_texture) glDeleteTextures(1, &atlas_texture);
    }

    /// Whether the scene is drawn into a texture of its own and then put on the screen: to be
    /// stretched, to have its edges softened, or (in a window) to have samples of its own.
    bool scene_via_texture() const {
        return quality.smooth_edges || quality.resolution_scale < 0.999f || (!window.offscreen() && quality.msaa_samples > 1);
    }

    void begin_frame() {
        show_late_frame();
        if (frame_open) return;
        frame_open = true;
        frame_stats = {};
        const bool via_texture = scene_via_texture();
        if (window.offscreen()) {
            offscreen_frame.ensure(std::max(screen.width, 1), std::max(screen.height, 1), false,
                                   via_texture ? 0 : quality.msaa_samples, !via_texture);
            output = offscreen_frame.target(false);
        } else {
            output = {0, window.drawable_width(), window.drawable_height(), false};
        }
        if (via_texture) {
            const float scale = std::clamp(quality.resolution_scale, 0.25f, 1.0f);
            const int w = std::max(static_cast<int>(static_cast<float>(output.width) * scale + 0.5f), 1);
            const int h = std::max(static_cast<int>(static_cast<float>(output.height) * scale + 0.5f), 1);
            scene_frame.ensure(w, h, true, quality.msaa_samples);
            frame = scene_frame.target(false);
            scene_on_screen = false;
        } else {
            scene_frame.release_buffers();  // a preset that needs none gives its memory back
            frame = output;
            scene_on_screen = true;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
        glViewport(0, 0, frame.width, frame.height);
        frame_cleared = false;
    }

    /// The first camera drawn into a frame clears it to its sky; only a frame no camera drew
    /// into is cleared here, before anything is put on it. Cleared twice, a software renderer
    /// spent a tenth of its frame writing the whole screen's memory again.
    void clear_frame_if_undrawn() {
        if (frame_cleared) return;
        frame_cleared = true;
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(empty_frame_color[0], empty_frame_color[1], empty_frame_color[2], empty_frame_color[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    /// Puts the scene drawn so far on the screen (once a frame); what follows (the GUI) draws there.
    void put_scene_on_screen() {
        clear_frame_if_undrawn();
        if (scene_on_screen) return;
        scene_on_screen = true;
        scene_frame.resolve();
        made_screen_pass().draw(scene_frame, output, quality.smooth_edges);
        frame = output;
        glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
    }

    void show_frame() { (swap ? *swap : static_cast<FrameSwap&>(window)).swap(); }
    /// Shows the frame presented last, when swaps are late and it has not been shown yet.
    void show_late_frame() {
        if (!late_frame_waiting) return;
        late_frame_waiting = false;
        show_frame();
    }

    /// Offscreen frames are never shown, so nothing waits for them: the driver would queue frame
    /// after frame (llvmpipe keeps each queued frame's commands, hundreds of megabytes in all).
    /// Each presented frame waits until the one before it is drawn, so at most one is in flight.
    void wait_for_last_frame() {
        if (frame_fence) {
            const auto fence = static_cast<GLsync>(frame_fence);
            while (glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000) == GL_TIMEOUT_EXPIRED) {
            }
            glDeleteSync(fence);
        }
        frame_fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }

    /// Once two frames have gone by without a new program (the programs are built in the first
    /// frames), the driver's shader compiler is let go (its library of built-in functions alone
    /// takes megabytes), a software driver's compiler code handed back (over 20 MB of a window's
    /// peak) and the heap's free memory too; a program built later brings the compiler back for
    /// a moment.
    void release_compiler_when_settled() {
        if (gl::Program::built_count() != programs_seen) {
            programs_seen = gl::Program::built_count();
            frames_since_build = 0;
            compiler_released = false;
            return;
        }
        if (compiler_released || ++frames_since_build < settle_frames) return;
        release_compiler();
        compiler_released = true;
    }
    static constexpr int settle_frames = 2;

    static void release_compiler() {
        glReleaseShaderCompiler();
        gl::hand_back_compiler_code();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }

    /// Builds the programs the preset draws with, then lets the compiler go at once. Left to the
    /// first frame, they were compiled beside the driver's own compiling of them for its draws,
    /// and the compiler's memory on top of that made the run's peak (6 MB above the steady
    /// resident size in a window at high). What the driver frees after its compiling in the
    /// first frames is handed back once they have settled, as above.
    void build_programs_now() {
        scene->build_programs();
        if (scene_via_texture()) made_screen_pass().build(quality.smooth_edges);
        else screen_pass.reset();  // made again if a preset needs it
        release_compiler();
    }

    gl::ScreenPass& made_screen_pass() {
        if (!screen_pass) screen_pass = std::make_unique<gl::ScreenPass>(frame_stats);
        return *screen_pass;
    }

    /// The frame as drawn so far, rows from the bottom up.
    std::vector<uint8_t> read_frame() {
        // Offscreen, the last presented frame stays readable until the next one begins (a
        // screenshot at exit); a window's back buffer means nothing once it is shown.
        const bool last_offscreen_frame = !frame_open && window.offscreen() && offscreen_frame.width() > 0;
        if (!last_offscreen_frame) begin_frame();
        put_scene_on_screen();
        if (!window.offscreen()) return read_rgba(0, frame.width, frame.height);
        offscreen_frame.resolve();
        std::vector<uint8_t> pixels = read_rgba(offscreen_frame.read_framebuffer(), frame.width, frame.height);
        if (frame_open) glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
        return pixels;
    }

    struct Target {
        RenderTexture texture;
        gl::Framebuffer framebuffer;
    };

    Window& window;
    const Screen& screen;
    RendererOptions options;
    std::unique_ptr<FontAtlas> font;
    unsigned atlas_texture = 0;
    gl::MeshCache meshes;
    gl::TextureCache textures;
    RenderStats frame_stats, last_stats;
    std::unique_ptr<gl::ScenePass> scene;
    std::unique_ptr<gl::GuiPass> gui;
    std::unique_ptr<gl::ScreenPass> screen_pass;  // made when a preset first needs it
    QualitySettings quality;
    gl::Framebuffer offscreen_frame;  // offscreen, the screen
    gl::Framebuffer scene_frame;      // the scene, when it is drawn into a texture first
    gl::FrameTarget output;           // the screen: the window's or the offscreen one
    gl::FrameTarget frame;            // where drawing goes now: the scene's texture, then the screen
    bool scene_on_screen = true;
    void* frame_fence = nullptr;  // GLsync: the last offscreen frame's end
    bool frame_open = false;
    bool frame_cleared = true;  // whether the open frame has been cleared, by a camera or by clear_frame_if_undrawn
    int programs_seen = 0;            // programs built when last looked
    int frames_since_build = 0;       // frames presented since a program was last built
    bool compiler_released = false;
    std::map<std::string, std::unique_ptr<Target>, std::less<>> targets;
    std::optional<std::filesystem::path> screenshot_request;
    FrameSwap* swap = nullptr;  // none: the window's own
    bool swap_late = false;
    bool late_frame_waiting = false;  // presented, to be shown when the next frame begins
};

GlRenderer::GlRenderer(Window& window, const Screen& screen, RendererOptions options)
    : impl_(std::make_unique<Impl>(window, screen, std::move(options))) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::set_mesh_library(const MeshLibrary* library) { impl_->meshes.set_library(library); }

void GlRenderer::set_texture_image(std::string_view texture_name, const Image& image) {
    if (!image.empty()) impl_->textures.set_image(texture_name, image);
}

void GlRenderer::render_scene(Scene& scene, const PoseHistory* poses) {
    impl_->begin_frame();
    if (impl_->scene->draw_cameras(scene, impl_->frame, poses) > 0) impl_->frame_cleared = true;
}

void GlRenderer::draw_gui(const GuiDrawList& list) {
    impl_->begin_frame();
    impl_->put_scene_on_screen();
    impl_->gui->draw(list, impl_->frame);
}

void GlRenderer::present() {
    impl_->begin_frame();
    impl_->put_scene_on_screen();
    if (impl_->screenshot_request) {
        std::string error;
        if (!save_screenshot(*impl_->screenshot_request, error)) std::fprintf(stderr, "render: %s\n", error.c_str());
        impl_->screenshot_request.reset();
    }
    impl_->last_stats = impl_->frame_stats;
    impl_->frame_open = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (impl_->swap_late) {
        glFlush();  // drawn from now on, while the game runs its next frames
        impl_->late_frame_waiting = true;
    } else {
        impl_->show_frame();
    }
    if (impl_->window.offscreen()) impl_->wait_for_last_frame();
    impl_->release_compiler_when_settled();
}

void GlRenderer::set_frame_swap(FrameSwap* swap) { impl_->swap = swap; }

Image GlRenderer::capture_frame() {
    const std::vector<uint8_t> bottom_up = impl_->read_frame();
    const gl::FrameTarget& f = impl_->frame;
    Image image(f.width, f.height);
    const size_t row = static_cast<size_t>(f.width) * 4;
    for (int y = 0; y < f.height; ++y)
        std::copy_n(bottom_up.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(f.height - 1 - y) * row), row,
                    image.rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * row));
    return image;
}

bool GlRenderer::save_screenshot(const std::filesystem::path& file, std::string& error) {
    const std::vector<uint8_t> bottom_up = impl_->read_frame();
    const gl::FrameTarget& f = impl_->frame;
    return save_png_bottom_up(file, f.width, f.height, bottom_up.data(), error);
}

void GlRenderer::request_screenshot(std::filesystem::path file) { impl_->screenshot_request = std::move(file); }

RenderTexture& GlRenderer::render_texture(std::string_view texture_name, int width, int height) {
    auto it = impl_->targets.find(texture_name);
    if (it == impl_->targets.end())
        it = impl_->targets.emplace(std::string(texture_name), std::make_unique<Impl::Target>()).first;
    Impl::Target& t = *it->second;
    t.texture.texture_name_ = std::string(texture_name);
    t.texture.width_ = std::max(width, 1);
    t.texture.height_ = std::max(height, 1);
    const unsigned before = t.framebuffer.color_texture();
    t.framebuffer.ensure(t.texture.width_, t.texture.height_, true, impl_->options.msaa_samples);
    if (t.framebuffer.color_texture() != before)
        impl_->textures.set_render_texture(texture_name, t.framebuffer.color_texture(), t.texture.width_, t.texture.height_);
    return t.texture;
}

void GlRenderer::render_camera(Camera& camera, RenderTexture& target, bool with_sky) {
    auto it = impl_->targets.find(target.texture_name());
    if (it == impl_->targets.end()) return;
    impl_->scene->draw_camera(camera.scene(), camera, it->second->framebuffer.target(true),
                              with_sky ? gl::Background::Sky : gl::Background::Transparent);
    it->second->framebuffer.resolve();
    if (impl_->frame_open) glBindFramebuffer(GL_FRAMEBUFFER, impl_->frame.framebuffer);
}

Image GlRenderer::read_pixels(const RenderTexture& target) {
    auto it = impl_->targets.find(target.texture_name());
    if (it == impl_->targets.end()) return {};
    const gl::Framebuffer& fb = it->second->framebuffer;
    Image image;
    image.width = fb.width();
    image.height = fb.height();
    image.rgba = read_rgba(fb.read_framebuffer(), fb.width(), fb.height());  // drawn upside down: the top row comes first
    if (impl_->frame_open) glBindFramebuffer(GL_FRAMEBUFFER, impl_->frame.framebuffer);
    return image;
}

void GlRenderer::set_msaa_samples(int samples) {
    impl_->options.msaa_samples = samples;
    impl_->quality.msaa_samples = samples;
}

void GlRenderer::set_quality(const QualitySettings& quality) {
    impl_->quality = quality;
    impl_->scene->set_detail(quality);
    impl_->build_programs_now();
}

const QualitySettings& GlRenderer::quality() const { return impl_->quality; }

void GlRenderer::finish() { glFinish(); }

const RenderStats& GlRenderer::stats() const { return impl_->last_stats; }
const FontAtlas* GlRenderer::font() const { return impl_->font.get(); }
const std::string& GlRenderer::gl_version() const { return impl_->window.gl_version(); }

}  // namespace st
