/*
 * Opens the SDL window and the GL ES context the game draws with, follows their size and state,
 * and shows finished frames. Window::open works in a strict order: driver choice and thread cap,
 * SDL video, GL attributes, window, context, then the version check. The Window it returns owns
 * the SDL window, the context and one reference on SDL's video subsystem, and its destructor gives
 * them back. Opening, resizing, full-screen changes and size events lead to refresh_drawable_size,
 * the one place that updates the cached size and the attached Screen.
 */
#include "platform/render/window.hpp"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/scene/engine_services.hpp"

namespace st {

namespace {

bool has_display_variable() {
    // An empty value counts as unset: a variable that exists but names nothing does not pass for a
    // display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

/// Marks the GL driver's libraries (Mesa's DRI driver and LLVM under it) never to be unloaded.
/// Mesa unloads them when the process exits, after which the leak checker of sanitizer runs
/// finds the driver's one-time allocations unreachable and reports them as leaks.
void keep_gl_driver_loaded() {
    // RTLD_NOLOAD limits dlopen to libraries already in the process, so nothing new is loaded; the
    // call only adds the RTLD_NODELETE mark to those whose path matches.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* path = info->dlpi_name;
            if (path && (std::strstr(path, "/dri/") || std::strstr(path, "libLLVM") || std::strstr(path, "libgallium")))
                dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero lets the walk go on to the next library; any other value would end it here.
            return 0;
        },
        nullptr);
}

}  // namespace

unsigned capped_software_renderer_threads() {
    // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound: 0
    // gives 1, 8 gives 8, 64 gives 16.
    return std::clamp(std::thread::hardware_concurrency(), 1u, max_software_renderer_threads);
}

void cap_software_renderer_threads() {
    // An empty value counts as unset, which is why setenv below is told to overwrite.
    if (const char* set = std::getenv("LP_NUM_THREADS"); set && *set) return;
    ::setenv("LP_NUM_THREADS", std::to_string(capped_software_renderer_threads()).c_str(), 1);
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    if (options.offscreen) {
        // Unset, SDL would try Wayland and X first and warn about each.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    } else {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // A driver named by the user skips the display check, since it may not need either
        // variable.
        if ((!driver || !*driver) && !has_display_variable()) {
            error = no_display_message;
            return nullptr;
        }
    }
    cap_software_renderer_threads();  // before EGL starts the driver, which reads it once
    // SDL counts these initialisations, so each successful one needs exactly one
    // SDL_QuitSubSystem, on the failure paths below too.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = options.offscreen ? std::string("shapetown: cannot start offscreen rendering: ") + SDL_GetError()
                                  : no_display_message;
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->options_ = options;
    // Sizes of zero or less become 1. Offscreen, refresh_drawable_size reads the size from here.
    w->options_.width = std::max(options.width, 1);
    w->options_.height = std::max(options.height, 1);

    // SDL reads the GL attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // Offscreen, the renderer draws into a target of its own and nothing is ever drawn on the
    // surface: one pixel of it, without depth or a second buffer, saves a whole screen's worth
    // of buffers (11 MB at 1280x720).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.offscreen ? 0 : 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, options.offscreen ? 0 : 1);
    const int surface_width = options.offscreen ? 1 : w->options_.width;
    const int surface_height = options.offscreen ? 1 : w->options_.height;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!options.offscreen) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // A sample count of 0 or 1 means no multisampling.
    const bool multisample = !options.offscreen && options.msaa_samples > 1;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? options.msaa_samples : 0);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, surface_width,
                                  surface_height, flags);
    if (!w->window_ && multisample) {  // no smooth edges on this display: plain pixels will do
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      w->options_.width, w->options_.height, flags);
    }
    if (!w->window_) {
        error = std::string("shapetown: cannot open the window: ") + SDL_GetError();
        // The destructor gives the video subsystem back only when there is a window, so this path
        // must do it itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("shapetown: cannot create a GL ES 3.0 context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
    // Must follow the context's creation: the driver's libraries are loaded by then, and ones not
    // yet loaded would be passed over.
    keep_gl_driver_loaded();
    // The swap interval belongs to the current context, so this comes after SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options.offscreen || !options.vsync ? 0 : 1);
    // glGetString may return null; the empty string stored then fails the check below.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->gl_version_ = version ? version : "";
    // rfind from position 0 tests only the start of the string: "OpenGL ES 3.2 ..." passes,
    // "OpenGL ES 2.0 ..." does not.
    if (w->gl_version_.rfind("OpenGL ES 3", 0) != 0) {
        error = "shapetown: the GL driver offers \"" + w->gl_version_ + "\"; the game needs OpenGL ES 3.0";
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen && !options.offscreen;
    w->refresh_drawable_size();
    return w;
}

// The context goes before its window. A non-null window_ also stands for the held video reference,
// so a Window whose context failed still cleans up fully.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Copies the current size at once, without waiting for the next resize. The Screen is not owned:
// it must stay alive until it is detached with nullptr or the Window is gone.
void Window::attach_screen(Screen* screen) {
    screen_ = screen;
    refresh_drawable_size();
}

void Window::refresh_drawable_size() {
    if (options_.offscreen) {
        // The offscreen surface never grows: the renderer draws into a target of this size.
        drawable_width_ = options_.width;
        drawable_height_ = options_.height;
    } else {
        SDL_GL_GetDrawableSize(window_, &drawable_width_, &drawable_height_);
        int window_width = 0, window_height = 0;
        SDL_GetWindowSize(window_, &window_width, &window_height);
        // A 1280-wide window with 2560 drawable pixels gives 2. A width of 0 gives 1, which avoids
        // dividing by zero.
        drawable_scale_ = window_width > 0 ? static_cast<float>(drawable_width_) / static_cast<float>(window_width) : 1.0f;
    }
    if (screen_) {
        screen_->width = drawable_width_;
        screen_->height = drawable_height_;
    }
}

bool Window::handle_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // Only records the request; ending the run is left to whoever reads close_requested().
        close_requested_ = true;
        return true;
    // A phone sends the app to the background: suspended as if minimised until it comes back.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        minimized_ = true;
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        minimized_ = false;
        refresh_drawable_size();
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        // The size is asked of SDL again, as the event carries window coordinates and not drawable
        // pixels.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            refresh_drawable_size();
            break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            refresh_drawable_size();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_CLOSE: close_requested_ = true; break;
        default: break;
        }
        return true;
    case SDL_KEYDOWN:
        // Without this a held F11 would flip the mode over and over. Repeats count as not taken,
        // so pump_events forwards them.
        if (event.key.repeat) return false;
        if (event.key.keysym.sym == SDLK_F11 ||
            (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) {
            toggle_fullscreen();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void Window::pump_events(const std::function<void(const SDL_Event&)>& forward) {
    SDL_Event event;
    // Empties the queue in one call. With no `forward` given, events that handle_event does not
    // take are dropped.
    while (SDL_PollEvent(&event))
        if (!handle_event(event) && forward) forward(event);
}

void Window::set_fullscreen(bool on) {
    if (options_.offscreen || on == fullscreen_) return;
    // fullscreen_ changes only when SDL accepts the switch, so after a failure the next toggle
    // asks for the same mode again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    refresh_drawable_size();
}

// Windowed, the size is in window coordinates: at a scale of 2, 640x360 asks for a 1280x720
// drawable. Offscreen it is the drawable size itself, stored in options_ for refresh_drawable_size
// to read.
void Window::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (options_.offscreen) {
        options_.width = width;
        options_.height = height;
    } else {
        SDL_SetWindowSize(window_, width, height);
    }
    refresh_drawable_size();
}

void Window::swap() {
    if (!options_.offscreen) SDL_GL_SwapWindow(window_);
}

}  // namespace st
