// The game's window: an SDL2 window with a GL ES 3.0 context (depth 24, high-DPI aware,
// resizable, full screen on request), or, offscreen, an EGL surface with no window at all
// (SDL_VIDEODRIVER=offscreen) for screenshots and tests. Sizes are drawable pixels.
//
// The window keeps the engine's Screen equal to its drawable size (attach_screen), and takes the
// window events out of SDL's queue: hand it every event (handle_event) or let it poll them and
// pass the others on (pump_events). F11 and Alt+Enter toggle full screen.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/render/frame_swap.hpp"

union SDL_Event;
struct SDL_Window;

namespace st {

struct Screen;

struct WindowOptions {
    std::string title = "Shape Town";
    int width = 1280;   // the window's size, or the offscreen surface's, in pixels
    int height = 720;
    bool fullscreen = false;
    bool offscreen = false;
    bool vsync = true;     // windowed only
    int msaa_samples = 4;  // windowed only (the game's run asks for 0: the renderer gives the scene its own)
};

/// Mesa's software renderer (llvmpipe) draws with a thread per core. Up to 15 cores each one more
/// drew the frame sooner (high at 1280x720: 11.5 ms on 8 threads, 9 ms on 15; medium no slower);
/// the cap keeps a many-core machine from waking dozens of threads for a screen of a few hundred
/// 64-pixel tiles.
inline constexpr unsigned max_software_renderer_threads = 16;
/// The threads the cap gives llvmpipe when the user has not set LP_NUM_THREADS: the cores, at
/// most max_software_renderer_threads.
unsigned capped_software_renderer_threads();
/// Sets LP_NUM_THREADS to capped_software_renderer_threads() unless the user has set it.
/// Window::open calls it before the GL context is made (the driver reads it only then).
void cap_software_renderer_threads();

class Window final : public FrameSwap {
public:
    /// The line shown when there is no display to open a window on.
    static constexpr const char* no_display_message =
        "shapetown: no display: set DISPLAY, or run with --headless or --offscreen";

    /// Opens the window and makes its GL context current. On failure returns nullptr and puts
    /// one line in `error` (the no-display line when there is no display).
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() override;

    int drawable_width() const { return drawable_width_; }
    int drawable_height() const { return drawable_height_; }
    /// Drawable pixels per window coordinate (2 on many high-DPI screens): mouse and touch
    /// positions arrive in window coordinates.
    float drawable_scale() const { return drawable_scale_; }
    bool offscreen() const { return options_.offscreen; }
    /// "OpenGL ES 3.0 Mesa ..." as the driver reports it.
    const std::string& gl_version() const { return gl_version_; }

    /// Keeps `screen` (the engine's) equal to the drawable size from now on; nullptr stops it.
    void attach_screen(Screen* screen);

    /// Takes a window event (resize, close, minimise, focus, the full-screen keys); returns
    /// whether it was one. Other events are left to the caller.
    bool handle_event(const SDL_Event& event);
    /// Polls SDL's queue: window events are handled here, every other one goes to `forward`.
    void pump_events(const std::function<void(const SDL_Event&)>& forward = {});

    bool close_requested() const { return close_requested_; }
    bool minimized() const { return minimized_; }
    bool focused() const { return focused_; }

    bool fullscreen() const { return fullscreen_; }
    void set_fullscreen(bool on);
    void toggle_fullscreen() { set_fullscreen(!fullscreen_); }
    /// Resizes the window (offscreen: the virtual screen the renderer draws into).
    void resize(int width, int height);

    /// Shows the frame just drawn. The renderer's present() calls it: nothing else should.
    void swap() override;

private:
    Window() = default;
    void refresh_drawable_size();

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::string gl_version_;
    Screen* screen_ = nullptr;
    int drawable_width_ = 0, drawable_height_ = 0;
    float drawable_scale_ = 1.0f;
    bool fullscreen_ = false;
    bool close_requested_ = false;
    bool minimized_ = false;
    bool focused_ = true;
};

}  // namespace st
