#include "platform/runner/windowed_run.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/input/sdl_input.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/window.hpp"
#include "platform/runner/engine.hpp"
#include "platform/runner/frame_loop.hpp"
#include "platform/runner/quality_choice.hpp"
#include "platform/runner/script_player.hpp"
#include "platform/touch/touch_controls.hpp"

namespace st {
namespace {

/// One line: how often the display drew and the game stepped over the run's real time.
void print_frame_stats(const FrameLoopStats& stats, double real_s) {
    const double per_s = real_s > 0 ? 1.0 / real_s : 0.0;
    std::printf("frames: %.1f s, %lld displayed (%.1f a second), %lld game (%.1f a second), %.2f s dropped\n", real_s,
                static_cast<long long>(stats.displayed_frames), static_cast<double>(stats.displayed_frames) * per_s,
                static_cast<long long>(stats.game_frames), static_cast<double>(stats.game_frames) * per_s,
                us_to_seconds(stats.dropped_us));
}

}  // namespace

int run_windowed(Engine& engine, ScriptPlayer& script, const WindowedRunOptions& options) {
    // Offscreen needs no display: SDL's offscreen driver renders on EGL underneath.
    if (options.offscreen) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Mesa keeps compiled shaders in ~/.cache unless told otherwise: the game writes only into its
    // own data folder, so the cache goes there (a player's own setting wins).
    const std::filesystem::path shader_cache = engine.prefs().file().parent_path() / "shader-cache";
    ::setenv("MESA_SHADER_CACHE_DIR", std::filesystem::absolute(shader_cache).c_str(), 0);
    WindowOptions window_options;
    window_options.width = options.width;
    window_options.height = options.height;
    window_options.fullscreen = options.fullscreen;
    window_options.offscreen = options.offscreen;
    window_options.msaa_samples = 0;  // the renderer gives the scene the samples its preset asks for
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
    const QualityStart quality = start_quality(options.quality, options.quality_auto, options.offscreen, engine.prefs());
    renderer.set_quality(quality_settings(quality.preset));
    IntroFrameTimer intro_timer;
    bool timing_intro = quality.measure;
    // A preset asked for is kept whatever it costs; a chosen one is watched (offscreen runs draw
    // at high, the same on every machine).
    std::optional<QualityStepDown> step_down;
    if (!options.offscreen && !options.quality && !quality.measure) step_down.emplace(quality.preset);
    SdlInput sdl_input;
    engine.device().set_keep_screen_awake(engine.device().keep_screen_awake());  // video is up now
    if (!options.offscreen) engine.audio().open_device(options.asset_dir);  // offscreen runs are headless: no sound

    script.on_screenshot = [&renderer](const std::string& file) {
        renderer.request_screenshot(file);
        return std::string();
    };
    script.on_screen_resized = [&window](int w, int h) { window->resize(w, h); };

    // Events are gathered once per displayed frame; a change of focus is told to the game in the
    // next game frame, so no component is called between frames.
    bool focused = true, focus_changed = false;
    FrameLoop loop(engine);
    loop.gather_events = [&] {
        window->pump_events([&](const SDL_Event& e) {
            const Screen& screen = engine.services().screen;
            sdl_input.feed(e, engine.input(), screen, window->drawable_scale());  // window points to pixels
        });
        if (window->focused() != focused) {
            focused = window->focused();
            focus_changed = !focus_changed;
        }
    };
    engine.on_input = [&] {
        if (focus_changed) engine.scene().broadcast_focus(focused);
        focus_changed = false;
        script.feed();
        if (options.more_input) options.more_input();
    };
    loop.draw = [&](const PoseHistory& poses) { draw_displayed_frame(renderer, engine, poses); };

    const double ticks_per_us = static_cast<double>(SDL_GetPerformanceFrequency()) / 1e6;
    auto real_us_between = [ticks_per_us](Uint64 from, Uint64 to) {
        return static_cast<Microseconds>(static_cast<double>(to - from) / ticks_per_us);
    };
    const Uint64 began = SDL_GetPerformanceCounter();
    Uint64 last = began;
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
        const Uint64 frame_start = SDL_GetPerformanceCounter();
        const double frame_at_s = engine.clock().unscaled_s();
        if (options.offscreen) {
            loop.fixed_displayed_frame();
        } else {
            const Uint64 now = SDL_GetPerformanceCounter();
            loop.displayed_frame(real_us_between(last, now));
            last = now;
        }
        const double frame_ms = static_cast<double>(SDL_GetPerformanceCounter() - frame_start) / ticks_per_us / 1000.0;
        std::optional<Quality> chosen;
        if (timing_intro) {
            chosen = intro_timer.add(frame_at_s, frame_ms);
            if (chosen) {
                timing_intro = false;
                if (!options.offscreen) step_down.emplace(*chosen);
            }
        } else if (step_down && frame_at_s >= IntroFrameTimer::from_s) {
            chosen = step_down->add(frame_at_s, frame_ms);
        }
        if (chosen) {
            renderer.set_quality(quality_settings(*chosen));
            engine.prefs().set(quality_preference_key, static_cast<int>(*chosen));
        }
    }
    if (options.stats) print_frame_stats(loop.stats(), us_to_seconds(real_us_between(began, SDL_GetPerformanceCounter())));
    if (options.screenshot && !options.offscreen) {
        // A window's frame is gone once shown: draw the last state again and read it unshown.
        renderer.render_scene(engine.scene());
        renderer.draw_gui(engine.gui().draw_list());
    }
    if (options.screenshot && !renderer.save_screenshot(*options.screenshot, error)) {
        std::fprintf(stderr, "shapetown: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

}  // namespace st
