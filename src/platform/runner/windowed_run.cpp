#include "platform/runner/windowed_run.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/input/sdl_input.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/window.hpp"
#include "platform/runner/engine.hpp"
#include "platform/runner/script_player.hpp"
#include "platform/touch/touch_controls.hpp"

namespace st {
namespace {

constexpr Microseconds longest_frame_us = 100000;  // a stall counts as 0.1 s at most

}  // namespace

int run_windowed(Engine& engine, ScriptPlayer& script, const WindowedRunOptions& options) {
    // Offscreen needs no display: SDL's offscreen driver renders on EGL underneath.
    if (options.offscreen) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions window_options;
    window_options.width = options.width;
    window_options.height = options.height;
    window_options.fullscreen = options.fullscreen;
    window_options.offscreen = options.offscreen;
    std::string error;
    std::unique_ptr<Window> window = Window::open(window_options, error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    window->attach_screen(&engine.services().screen);
    RendererOptions renderer_options;
    renderer_options.asset_dir = options.asset_dir;
    GlRenderer renderer(*window, engine.services().screen, renderer_options);
    SdlInput sdl_input;
    engine.device().set_keep_screen_awake(engine.device().keep_screen_awake());  // video is up now
    if (!options.offscreen) engine.audio().open_device(options.asset_dir);  // offscreen runs are headless: no sound

    script.on_screenshot = [&renderer](const std::string& file) {
        renderer.request_screenshot(file);
        return std::string();
    };
    script.on_screen_resized = [&window](int w, int h) { window->resize(w, h); };

    bool focused = true;
    auto events = [&] {
        window->pump_events([&](const SDL_Event& e) {
            const Screen& screen = engine.services().screen;
            sdl_input.feed(e, engine.input(), screen, window->drawable_scale());  // window points to pixels
        });
        if (window->focused() != focused) {
            focused = window->focused();
            engine.scene().broadcast_focus(focused);
        }
    };
    engine.on_input = [&] {
        events();
        script.feed();
    };
    engine.on_render = [&] { renderer.render_scene(engine.scene()); };
    engine.on_gui_done = [&] {
        renderer.draw_gui(engine.gui().draw_list());
        renderer.present();
    };

    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks_per_us = static_cast<double>(SDL_GetPerformanceFrequency()) / 1e6;
    while (!engine.quit_requested() && !window->close_requested() && !script.failed()) {
        if (options.seconds && engine.clock().unscaled_s() >= *options.seconds) break;
        if (!options.offscreen && window->minimized()) {
            // Suspended: no frames, no sound, and the clock does not see the time away.
            engine.audio().suspend();
            SDL_WaitEventTimeout(nullptr, 100);
            window->pump_events();
            last = SDL_GetPerformanceCounter();
            continue;
        }
        engine.audio().resume();
        if (options.offscreen) {
            engine.frame();
        } else {
            const Uint64 now = SDL_GetPerformanceCounter();
            const Microseconds elapsed = static_cast<Microseconds>(static_cast<double>(now - last) / ticks_per_us);
            last = now;
            engine.frame(std::clamp<Microseconds>(elapsed, 0, longest_frame_us));
            window->swap();
        }
    }
    if (options.screenshot && !renderer.save_screenshot(*options.screenshot, error)) {
        std::fprintf(stderr, "shapetown: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

}  // namespace st
