// The runner's command line: what `shapetown` was asked to do, checked and turned into Options.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/quality.hpp"

namespace st {

enum class RunMode { Windowed, Headless, Offscreen };

struct Options {
    RunMode mode = RunMode::Windowed;
    bool fullscreen = false;
    int window_width = 1280, window_height = 720;
    std::optional<std::filesystem::path> data_dir, script, trace, dump, scene, screenshot;
    std::optional<double> seconds;  // unscaled run time before quitting; empty: until a quit
    int fps = 60;                   // frames per second of the fixed frame time
    uint64_t seed = 1;
    std::optional<std::string> lang;            // "en", "he" or "unknown"
    std::optional<std::string> default_locale;  // a locale code, or "error"
    std::optional<bool> touch;
    std::vector<std::pair<std::string, int>> prefs;  // in command-line order
    bool stats = false;  // print the frame rates at exit
    std::optional<Quality> quality;  // --quality low|medium|high: this run draws so
    bool quality_auto = false;       // --quality auto: measured again during the intro, and kept
    bool autoplay = false;  // a player that plays itself, by input
    bool help = false;
};

// Exactly one of the two is set: options on success, or a one-line error
// ("shapetown: --fps expects a whole number from 1 to 1000, got 'abc'").
struct OptionsResult {
    std::optional<Options> options;
    std::string error;
};

// argv[0] is the program's own name and is skipped. Both `--opt value` and
// `--opt=value` are accepted; a repeated option keeps its last value, except
// --pref, which accumulates.
OptionsResult parse_options(int argc, const char* const* argv);

// The text --help prints, ending with a newline.
std::string usage_text();

}  // namespace st
