// The device services, on top of SDL.
#include "platform/services/device.hpp"

#include <SDL.h>

#include <iostream>
#include <string_view>

namespace st {

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char ch = text[i];
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        if (ch != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in a one-line message: control characters shown as '?'.
std::string printable(std::string_view text) {
    std::string shown(text);
    for (char& ch : shown) {
        auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7f) ch = '?';
    }
    return shown;
}

// http:// or https:// (either case) followed by at least one character, with no spaces or
// control characters anywhere: those have no business in an address and could split it.
bool is_openable_url(std::string_view text) {
    size_t scheme_length = 0;
    if (starts_with_ignoring_case(text, "https://")) {
        scheme_length = 8;
    } else if (starts_with_ignoring_case(text, "http://")) {
        scheme_length = 7;
    } else {
        return false;
    }
    if (text.size() == scheme_length) return false;
    for (char ch : text) {
        auto byte = static_cast<unsigned char>(ch);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

}  // namespace

void Device::set_keep_screen_awake(bool keep_awake) {
    keep_screen_awake_ = keep_awake;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (keep_awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool Device::keep_screen_awake() const { return keep_screen_awake_; }

bool Device::open_url(const std::string& url) {
    if (!is_openable_url(url)) {
        std::cerr << "shapetown: refusing to open '" << printable(url)
                  << "': only http:// and https:// addresses are opened\n";
        return false;
    }
    if (on_open_url) on_open_url(url);
    if (headless_) return true;
#if SDL_VERSION_ATLEAST(2, 0, 14)
    // SDL starts the desktop's opener (xdg-open) directly with the address as its one argument.
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::cerr << "shapetown: could not open '" << url << "' in a browser: " << SDL_GetError() << "\n";
        return false;
    }
    return true;
#else
    std::cerr << "shapetown: could not open '" << url << "': this SDL is older than 2.0.14\n";
    return false;
#endif
}

void Device::set_headless(bool headless) { headless_ = headless; }

void Device::quit() {
    quit_requested_ = true;
    if (on_quit) on_quit();
}

bool Device::quit_requested() const { return quit_requested_; }

}  // namespace st
