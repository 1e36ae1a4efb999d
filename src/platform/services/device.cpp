// The device services, on top of SDL.
#include "platform/services/device.hpp"

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <optional>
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

bool has_no_space_or_control(std::string_view text) {
    for (char ch : text) {
        auto byte = static_cast<unsigned char>(ch);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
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
    return text.size() > scheme_length && has_no_space_or_control(text);
}

int hex_value(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// The path of a file:///absolute/path address with its %XX escapes decoded; none for any other
// form (a host, a relative path, a query or fragment, a bad or NUL escape).
std::optional<std::filesystem::path> local_file_of(std::string_view url) {
    if (!starts_with_ignoring_case(url, "file://") || !has_no_space_or_control(url)) return std::nullopt;
    const std::string_view encoded = url.substr(7);
    if (encoded.empty() || encoded.front() != '/') return std::nullopt;
    std::string path;
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char ch = encoded[i];
        if (ch == '?' || ch == '#') return std::nullopt;
        if (ch != '%') {
            path += ch;
            continue;
        }
        if (i + 2 >= encoded.size()) return std::nullopt;
        const int high = hex_value(encoded[i + 1]), low = hex_value(encoded[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return std::filesystem::path(path);
}

// Whether `file` is an existing regular file inside `folder`, once both are resolved (".." and
// symbolic links followed), so no address can climb out of the folder.
bool is_file_inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    if (folder.empty()) return false;
    std::error_code error;
    const fs::path real_file = fs::canonical(file, error);
    if (error || !fs::is_regular_file(real_file, error)) return false;
    const fs::path real_folder = fs::canonical(folder, error);
    if (error) return false;
    auto f = real_file.begin();
    for (auto d = real_folder.begin(); d != real_folder.end(); ++d, ++f)
        if (f == real_file.end() || *f != *d) return false;
    return f != real_file.end();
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
    if (const std::optional<std::filesystem::path> file = local_file_of(url)) {
        if (!is_file_inside(*file, local_pages_folder)) {
            std::cerr << "shapetown: refusing to open '" << printable(url)
                      << "': a file:// address must name a file of the game's own pages\n";
            return false;
        }
    } else if (!is_openable_url(url)) {
        std::cerr << "shapetown: refusing to open '" << printable(url)
                  << "': only http://, https:// and the game's own file:// addresses are opened\n";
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
