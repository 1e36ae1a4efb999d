// Turns the runner's command line into Options, refusing anything it cannot honour with one clear line.
#include "platform/runner/options.hpp"
#include "platform/runner/parse_number.hpp"
#include "platform/services/printable_text.hpp"

#include <cassert>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

namespace st {
namespace {

constexpr std::string_view program_name = "shapetown";
// The expects text of --window spells this limit out as well, so the two have to change together.
constexpr int max_window_side_px = 16384;
// Also written out in the expects text of --fps and in usage_text.
constexpr int max_fps = 1000;

// Both bounds are inclusive. parse_whole needs the whole text to be the number, so with 1 to 16384
// the text "16384" passes while "16385", "12px" and an empty text give nothing.
std::optional<int> parse_in_range(std::string_view text, int low, int high) {
    auto value = parse_whole<int>(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

// Looks at the characters only, not at whether such a locale exists. The word "error" is all
// letters, which is how --default-locale error gets through.
bool is_locale_code(std::string_view text) {
    if (text.empty()) return false;
    for (char ch : text) {
        bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        bool digit = ch >= '0' && ch <= '9';
        if (!letter && !digit && ch != '-' && ch != '_') return false;
    }
    return true;
}

// How the parse is going: the options so far plus what is only checked once
// every argument has been seen.
struct ParseState {
    Options options;
    // headless and offscreen are kept apart from options.mode until the loop ends, so that giving
    // both is noticed in either order.
    bool headless = false;
    bool offscreen = false;
};

// Applies an option's value; false when the value is not what the option expects.
using ApplyValue = std::function<bool(ParseState&, std::string_view)>;

struct OptionSpec {
    std::string_view name;       // with the leading dashes
    // Also decides how the option is parsed: parse_options treats a spec with an empty text here
    // as a flag and gives its apply no value.
    std::string_view expects;    // what the value must look like; empty for a flag
    ApplyValue apply;
};

// One handler serves the path options; the member pointer says which field it fills.
ApplyValue store_path(std::optional<std::filesystem::path> Options::*member) {
    return [member](ParseState& state, std::string_view value) {
        // `--dump=` arrives here as an empty value and is refused. Whether the path exists is not
        // checked.
        if (value.empty()) return false;
        state.options.*member = std::filesystem::path(value);
        return true;
    };
}

const std::vector<OptionSpec>& option_specs() {
    // Built on the first call and kept until the program ends, so the pointers find_spec returns
    // into it stay valid.
    static const std::vector<OptionSpec> specs = {
        {"--fullscreen", "", [](ParseState& s, std::string_view) { s.options.fullscreen = true; return true; }},
        {"--headless", "", [](ParseState& s, std::string_view) { s.headless = true; return true; }},
        {"--offscreen", "", [](ParseState& s, std::string_view) { s.offscreen = true; return true; }},
        {"--stats", "", [](ParseState& s, std::string_view) { s.options.stats = true; return true; }},
        {"--autoplay", "", [](ParseState& s, std::string_view) { s.options.autoplay = true; return true; }},
        {"--window", "a size like 1280x720 (each side 1 to 16384)",
         [](ParseState& s, std::string_view value) {
             // Splits at the first x: "1280x720" has it at index 4, leaving "1280" and "720". In
             // "1280x720x2" the height text is "720x2", which is refused, as is the empty width of
             // "x720".
             auto cross = value.find_first_of("xX");
             if (cross == std::string_view::npos) return false;
             auto width = parse_in_range(value.substr(0, cross), 1, max_window_side_px);
             auto height = parse_in_range(value.substr(cross + 1), 1, max_window_side_px);
             if (!width || !height) return false;
             s.options.window_width = *width;
             s.options.window_height = *height;
             return true;
         }},
        {"--data-dir", "a folder", store_path(&Options::data_dir)},
        {"--seconds", "a number of seconds, 0 or more",
         [](ParseState& s, std::string_view value) {
             // parse_finite has already refused "inf" and "nan", so the sign is all that is left
             // to check.
             auto seconds = parse_finite(value);
             if (!seconds || *seconds < 0) return false;
             s.options.seconds = *seconds + 0.0;  // turns -0 into 0
             return true;
         }},
        {"--fps", "a whole number from 1 to 1000",
         [](ParseState& s, std::string_view value) {
             auto fps = parse_in_range(value, 1, max_fps);
             if (!fps) return false;
             s.options.fps = *fps;
             return true;
         }},
        {"--script", "a file name", store_path(&Options::script)},
        {"--trace", "a file name", store_path(&Options::trace)},
        {"--dump", "a file name", store_path(&Options::dump)},
        {"--scene", "a file name", store_path(&Options::scene)},
        {"--screenshot", "a file name", store_path(&Options::screenshot)},
        {"--seed", "a whole number from 0 to 18446744073709551615",
         [](ParseState& s, std::string_view value) {
             // The unsigned type does the range check: from_chars takes no minus sign for it, and
             // 18446744073709551616 is out of range.
             auto seed = parse_whole<uint64_t>(value);
             if (!seed) return false;
             s.options.seed = *seed;
             return true;
         }},
        {"--lang", "en, he or unknown",
         [](ParseState& s, std::string_view value) {
             if (value != "en" && value != "he" && value != "unknown") return false;
             s.options.lang = std::string(value);
             return true;
         }},
        {"--default-locale", "a locale code such as he, iw or en, or the word error",
         [](ParseState& s, std::string_view value) {
             if (!is_locale_code(value)) return false;
             s.options.default_locale = std::string(value);
             return true;
         }},
        {"--touch", "yes or no",
         [](ParseState& s, std::string_view value) {
             if (value != "yes" && value != "no") return false;
             // The field stays empty when --touch is not given, so "no" can be told from not
             // asked.
             s.options.touch = value == "yes";
             return true;
         }},
        {"--quality", "low, medium, high or auto",
         [](ParseState& s, std::string_view value) {
             // Both fields are written on each use, so the last --quality replaces an earlier one
             // whole: after `--quality auto --quality low`, quality_auto is false again.
             s.options.quality = parse_quality(value);
             s.options.quality_auto = value == "auto";
             return s.options.quality.has_value() || s.options.quality_auto;
         }},
        {"--pref", "KEY=N with N a whole number",
         [](ParseState& s, std::string_view value) {
             // The key ends at the first '=' and may not be empty. `--pref=KEY=3` works too,
             // because parse_options cuts only at the first '=' and passes "KEY=3" on.
             auto equals = value.find('=');
             if (equals == std::string_view::npos || equals == 0) return false;
             auto number = parse_whole<int>(value.substr(equals + 1));
             if (!number) return false;
             // Appends without looking for the key, so a repeated key stays in the list twice, in
             // the order given.
             s.options.prefs.emplace_back(std::string(value.substr(0, equals)), *number);
             return true;
         }},
    };
    return specs;
}

// Names must match exactly: `--sec` does not find --seconds.
const OptionSpec* find_spec(std::string_view name) {
    for (const auto& spec : option_specs())
        if (spec.name == name) return &spec;
    return nullptr;
}

// The message quotes the arguments as given: a control byte in them is shown escaped.
std::string fail(std::string_view message) {
    // Only builds the line; the caller returns it in OptionsResult beside empty options.
    std::string line(program_name);
    line += ": ";
    line += printable(message);
    return line;
}

// Matches the bare words only. `--help=x` is not help, and as the table has no --help row it ends
// as an unknown option.
bool is_help(std::string_view argument) { return argument == "--help" || argument == "-h"; }

}  // namespace

OptionsResult parse_options(int argc, const char* const* argv) {
    // With argc 0 both loops are skipped, argv is not touched and the default options come back.
    assert(argc == 0 || argv != nullptr);

    // Asking for help always gets help, whatever else is on the line.
    for (int i = 1; i < argc; ++i) {
        // Looks at every argument, also one standing where a value would: `--dump -h` shows the
        // help. The result starts from fresh Options, so no other option shows in it.
        if (is_help(argv[i])) {
            Options options;
            options.help = true;
            return {options, {}};
        }
    }

    ParseState state;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        // A word after a flag ends up here, because a flag does not take it: `--stats yes` reports
        // 'yes' as unexpected.
        if (!argument.starts_with("--"))
            return {std::nullopt, fail("unexpected argument '" + std::string(argument) + "' (see --help)")};

        auto equals = argument.find('=');
        // Without an '=' equals is npos, and substr then takes the whole argument.
        std::string_view name = argument.substr(0, equals);
        const OptionSpec* spec = find_spec(name);
        if (spec == nullptr)
            return {std::nullopt, fail("unknown option '" + std::string(name) + "' (see --help)")};

        const bool is_flag = spec->expects.empty();
        // Being optional keeps a missing value apart from an empty one: a closing `--fps` reports
        // "got nothing", `--fps=` reports "got ''".
        std::optional<std::string_view> value;
        // A joined value wins and the next argument is left alone. A separate value may open with
        // a single dash, so `--seconds -1` reaches the range check, but one that opens with two
        // dashes must be joined, as in `--dump=--x`.
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (!is_flag && i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
            // A following option is never taken as a value, so a forgotten value
            // is reported here instead of swallowing the next option.
            value = argv[++i];
        }

        if (is_flag) {
            // Tests for presence, not content, so `--stats=` is refused too.
            if (value)
                return {std::nullopt, fail(std::string(name) + " takes no value, got '" + std::string(*value) + "'")};
            // The result can be ignored because the flag handlers all return true.
            spec->apply(state, {});
            continue;
        }
        if (!value)
            return {std::nullopt, fail(std::string(name) + " expects " + std::string(spec->expects) + ", got nothing")};
        if (!spec->apply(state, *value))
            return {std::nullopt, fail(std::string(name) + " expects " + std::string(spec->expects) + ", got '" +
                                       std::string(*value) + "'")};
    }

    // These checks wait until the loop is done, since the option that conflicts may come later on
    // the line.
    if (state.headless && state.offscreen)
        return {std::nullopt, fail("--headless and --offscreen cannot be combined (--offscreen already runs headless)")};
    if (state.headless && state.options.screenshot)
        return {std::nullopt, fail("--screenshot needs a rendered frame: use --offscreen instead of --headless")};

    // At most one of the two is set by now; with neither, mode keeps its default, Windowed.
    if (state.offscreen) state.options.mode = RunMode::Offscreen;
    else if (state.headless) state.options.mode = RunMode::Headless;
    return {state.options, {}};
}

// Written by hand, not built from option_specs: a new option, range or default has to be entered
// here too. The defaults shown (1280x720, 60 frames, seed 1) repeat the initializers in Options.
std::string usage_text() {
    return R"(usage: shapetown [options]

  shapetown                          play in a window
  shapetown --fullscreen             play full screen
  shapetown --headless ...           no window, no GL, no sound card; fixed frame time
  shapetown --offscreen ...          headless, but rendered off screen (for screenshots)

options:
  --window WxH          the (virtual) screen size in pixels, also headless (default 1280x720)
  --data-dir DIR        where progress is kept (default: the user's data folder)
  --seconds S           run S seconds of unscaled time, then quit (default: until a quit)
  --fps N               game frames a second, 1 to 1000 (default 60); a window draws as
                        often as the display allows and runs the game frames due
  --script FILE         inputs to feed
  --autoplay            the game plays itself, every mission through (with --seed for its choices)
  --trace FILE          what happened, one JSON object a line
  --dump FILE           at exit, the state
  --seed N              the random generator's seed, unsigned 64-bit (default 1)
  --lang en|he|unknown  stands in for the device's system language
  --default-locale CODE|error
                        what the default-locale query answers (e.g. iw, he, en, error)
  --touch yes|no        whether the device reports touch input
  --pref KEY=N          set a whole-number preference before the game starts (repeatable)
  --scene FILE          the scene file to load
  --quality low|medium|high|auto
                        how finely to draw (default: the preset chosen on the first run from
                        the frame time measured during the intro, a step lower if a window
                        is too slow for it later; auto measures again)
  --screenshot FILE     save a PNG of the last frame at exit (offscreen or windowed)
  --stats               at exit, print displayed and game frames a second (window, offscreen)
  --help                print this text and exit

Values may follow the option or be joined to it: --fps 30 or --fps=30.
)";
}

}  // namespace st
