// Tests for the runner's command line: what is accepted, how it lands in Options, and what is refused.
#include "platform/runner/options.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace st {
namespace {

// Every test here reaches parse_options through this helper, which puts a program name in argv[0]
// so that the listed arguments start at index 1. The tables below then judge the result from two
// sides: an accepted line gives options and an empty error, a refused one gives an error and no
// options. argv only borrows the characters of `arguments`. In a call such as parse({"--fps",
// "abc"}) those strings are gone once the statement ends, although the result is read after it.
OptionsResult parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv = {"shapetown"};
    for (const auto& argument : arguments) argv.push_back(argument.c_str());
    return parse_options(static_cast<int>(argv.size()), argv.data());
}

// Used only to label a failing row. Nothing is quoted, so an empty argument shows up just as an
// extra space.
std::string joined(const std::vector<std::string>& arguments) {
    std::string line;
    for (const auto& argument : arguments) line += argument + " ";
    return line;
}

TEST(OptionsParse, NoArgumentsPlaysInADefaultWindow) {
    auto result = parse({});
    ASSERT_TRUE(result.options) << result.error;
    const Options& options = *result.options;
    EXPECT_EQ(options.mode, RunMode::Windowed);
    EXPECT_FALSE(options.fullscreen);
    EXPECT_EQ(options.window_width, 1280);
    EXPECT_EQ(options.window_height, 720);
    EXPECT_EQ(options.fps, 60);
    EXPECT_EQ(options.seed, 1u);
    // One check covers ten options, so a failure tells that one of them was set but not which. For
    // text options such as lang and script it asks whether a value is present at all, not what it
    // is.
    EXPECT_FALSE(options.seconds || options.script || options.trace || options.dump || options.scene ||
                 options.screenshot || options.data_dir || options.lang || options.default_locale || options.touch);
    EXPECT_TRUE(options.prefs.empty());
    EXPECT_FALSE(options.help);
}

// The predicate looks only at the fields its row is about. A row therefore does not notice an
// unrelated option that changed as well.
struct GoodCase {
    std::vector<std::string> arguments;
    std::function<bool(const Options&)> holds;
};

TEST(OptionsParse, AcceptsEveryOptionInBothSpellings) {
    // Numeric rows sit on the limits: 1 and 16384 for a window side, 1 and 1000 for fps, 0 and the
    // largest uint64_t for the seed. The refusal table further down holds values one step outside
    // several of them, so a changed limit must be changed in both tables. For a repeated option
    // the last one counts: fps 30 then 50 gives 50, and quality auto then low clears quality_auto
    // again.
    const std::vector<GoodCase> cases = {
        {{"--headless"}, [](const Options& o) { return o.mode == RunMode::Headless; }},
        {{"--offscreen"}, [](const Options& o) { return o.mode == RunMode::Offscreen; }},
        {{"--fullscreen"}, [](const Options& o) { return o.fullscreen && o.mode == RunMode::Windowed; }},
        {{"--stats"}, [](const Options& o) { return o.stats && o.mode == RunMode::Windowed; }},
        {{"--headless", "--fullscreen"},
         [](const Options& o) { return o.fullscreen && o.mode == RunMode::Headless; }},
        {{"--window", "1080x1920"}, [](const Options& o) { return o.window_width == 1080 && o.window_height == 1920; }},
        {{"--window=1x16384"}, [](const Options& o) { return o.window_width == 1 && o.window_height == 16384; }},
        {{"--seconds", "0"}, [](const Options& o) { return o.seconds == 0.0; }},
        {{"--seconds=2.5"}, [](const Options& o) { return o.seconds == 2.5; }},
        {{"--fps", "1"}, [](const Options& o) { return o.fps == 1; }},
        {{"--fps=1000"}, [](const Options& o) { return o.fps == 1000; }},
        {{"--seed", "18446744073709551615"},
         [](const Options& o) { return o.seed == std::numeric_limits<uint64_t>::max(); }},
        {{"--seed=0"}, [](const Options& o) { return o.seed == 0; }},
        {{"--lang", "he"}, [](const Options& o) { return o.lang == "he"; }},
        {{"--lang=unknown"}, [](const Options& o) { return o.lang == "unknown"; }},
        {{"--default-locale", "iw"}, [](const Options& o) { return o.default_locale == "iw"; }},
        {{"--default-locale=he-IL"}, [](const Options& o) { return o.default_locale == "he-IL"; }},
        {{"--default-locale", "error"}, [](const Options& o) { return o.default_locale == "error"; }},
        {{"--touch", "yes"}, [](const Options& o) { return o.touch == true; }},
        {{"--touch=no"}, [](const Options& o) { return o.touch == false; }},
        {{"--pref", "sound=0", "--pref=level=-3"},
         [](const Options& o) {
             // Unlike a repeated --fps, each --pref adds an entry, and the comparison also fixes
             // their order. In "--pref=level=-3" the first equals sign ends the option's name and
             // the second ends the key, which leaves {"level", -3}.
             return o.prefs == std::vector<std::pair<std::string, int>>{{"sound", 0}, {"level", -3}};
         }},
        {{"--offscreen", "--data-dir", "/tmp/progress", "--script=run.script", "--trace", "t.jsonl", "--dump",
          "d.json", "--scene=s.json", "--screenshot", "last.png"},
         [](const Options& o) {
             // The row runs with --offscreen because it asks for a screenshot, and --screenshot
             // together with --headless is refused.
             return o.data_dir == "/tmp/progress" && o.script == "run.script" && o.trace == "t.jsonl" &&
                    o.dump == "d.json" && o.scene == "s.json" && o.screenshot == "last.png";
         }},
        // A value that looks like an option can still be given joined to its option.
        {{"--script=--odd name"}, [](const Options& o) { return o.script == "--odd name"; }},
        {{"--fps", "30", "--fps", "50"}, [](const Options& o) { return o.fps == 50; }},
        {{}, [](const Options& o) { return !o.quality && !o.quality_auto; }},
        {{"--quality", "low"}, [](const Options& o) { return o.quality == Quality::Low && !o.quality_auto; }},
        {{"--quality=medium"}, [](const Options& o) { return o.quality == Quality::Medium && !o.quality_auto; }},
        {{"--quality", "high"}, [](const Options& o) { return o.quality == Quality::High && !o.quality_auto; }},
        {{"--quality", "auto"}, [](const Options& o) { return !o.quality && o.quality_auto; }},
        {{"--quality", "auto", "--quality", "low"}, [](const Options& o) { return o.quality == Quality::Low && !o.quality_auto; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        auto result = parse(c.arguments);
        // This has to be an ASSERT, since the predicate below dereferences the options. It leaves
        // the whole test, so the rows after a refused one are not tried.
        ASSERT_TRUE(result.options) << result.error;
        EXPECT_TRUE(result.error.empty());
        EXPECT_TRUE(c.holds(*result.options));
    }
}

// The last two rows hold a mistake before the help flag: a bad fps value, and two modes that
// cannot be combined. The parser must therefore not settle on an error before it has looked for
// --help or -h in the rest of the line.
TEST(OptionsParse, HelpWinsOverAnythingElseOnTheLine) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"--fps", "abc", "--help"}, {"--headless", "--offscreen", "-h"}}) {
        SCOPED_TRACE(joined(arguments));
        auto result = parse(arguments);
        ASSERT_TRUE(result.options) << result.error;
        EXPECT_TRUE(result.options->help);
    }
}

// Here the whole message is compared, down to its punctuation. The table of refusals below looks
// only for fragments, so this is the test that pins the complete wording.
TEST(OptionsParse, ErrorNamesTheOptionWhatItExpectsAndWhatItGot) {
    auto result = parse({"--fps", "abc"});
    EXPECT_FALSE(result.options);
    EXPECT_EQ(result.error, "shapetown: --fps expects a whole number from 1 to 1000, got 'abc'");
}

// A fragment is enough because the loop checks the program name prefix for every row. Where one
// row has spelled out what an option expects, later rows for it mostly name just the value it got.
struct BadCase {
    std::vector<std::string> arguments;
    std::string expected;  // a part of the error
};

TEST(OptionsParse, RefusesBadCommandLinesWithOneLine) {
    // "got nothing" means that no value followed, which includes a following option: in "--fps
    // --headless" the second word is not taken as the value. "got ''" means that a value was given
    // and was empty, as in "--seconds=". A leading minus alone does not make a word an option, so
    // "--seconds -1" reports '-1'. The seed 18446744073709551616 is one more than a uint64_t can
    // hold, and 99999999999 is too large for the 32-bit int of a preference.
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=3"}, "unknown option '--bogus'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"-f"}, "unexpected argument '-f'"},
        {{"--fps"}, "--fps expects a whole number from 1 to 1000, got nothing"},
        {{"--fps", "--headless"}, "--fps expects a whole number from 1 to 1000, got nothing"},
        {{"--fps", "0"}, "--fps expects a whole number from 1 to 1000, got '0'"},
        {{"--fps=1001"}, "got '1001'"},
        {{"--fps", "30.5"}, "got '30.5'"},
        {{"--fps", " 30"}, "got ' 30'"},
        {{"--window", "1280"}, "--window expects a size like 1280x720"},
        {{"--window", "0x720"}, "got '0x720'"},
        {{"--window", "16385x720"}, "got '16385x720'"},
        {{"--window", "1280x"}, "got '1280x'"},
        {{"--window", "x720"}, "got 'x720'"},
        {{"--window", "1280x720x2"}, "got '1280x720x2'"},
        {{"--window", "-1x720"}, "got '-1x720'"},
        {{"--seconds", "-1"}, "--seconds expects a number of seconds, 0 or more, got '-1'"},
        {{"--seconds", "nan"}, "got 'nan'"},
        {{"--seconds", "inf"}, "got 'inf'"},
        {{"--seconds", "1s"}, "got '1s'"},
        {{"--seconds="}, "--seconds expects a number of seconds, 0 or more, got ''"},
        {{"--seed", "-1"}, "--seed expects a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"--seed", "18446744073709551616"}, "got '18446744073709551616'"},
        {{"--seed", "0x10"}, "got '0x10'"},
        {{"--lang", "fr"}, "--lang expects en, he or unknown, got 'fr'"},
        {{"--lang", "EN"}, "got 'EN'"},
        {{"--touch", "true"}, "--touch expects yes or no, got 'true'"},
        {{"--default-locale", ""}, "--default-locale expects a locale code"},
        {{"--default-locale", "he IL"}, "got 'he IL'"},
        {{"--pref", "sound"}, "--pref expects KEY=N with N a whole number, got 'sound'"},
        {{"--pref", "=1"}, "got '=1'"},
        {{"--pref", "sound=loud"}, "got 'sound=loud'"},
        {{"--pref", "sound="}, "got 'sound='"},
        {{"--pref", "sound=99999999999"}, "got 'sound=99999999999'"},
        {{"--headless", "--offscreen"}, "--headless and --offscreen cannot be combined"},
        {{"--headless", "--screenshot", "last.png"}, "--screenshot needs a rendered frame"},
        {{"--headless=yes"}, "--headless takes no value, got 'yes'"},
        {{"--script"}, "--script expects a file name, got nothing"},
        {{"--script="}, "--script expects a file name, got ''"},
        {{"--data-dir", "--headless"}, "--data-dir expects a folder, got nothing"},
        {{"--quality", "ultra"}, "--quality expects low, medium, high or auto, got 'ultra'"},
        {{"--quality", "Low"}, "got 'Low'"},
        {{"--quality"}, "--quality expects low, medium, high or auto, got nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        auto result = parse(c.arguments);
        EXPECT_FALSE(result.options);
        EXPECT_TRUE(result.error.starts_with("shapetown: ")) << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
        // The message has no line break even at its end, unlike the usage text, which must finish
        // with one.
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    }
}

// Both lists are kept by hand and nothing compares them with the parser's own options. A new
// option has to be added here, or its absence from the usage text goes unnoticed.
TEST(OptionsUsage, DocumentsEveryOptionTheParserKnows) {
    const std::string usage = usage_text();
    const std::vector<std::string> valued = {"--window", "--data-dir", "--seconds", "--fps", "--script",
                                             "--trace", "--dump", "--seed", "--lang", "--default-locale",
                                             "--touch", "--pref", "--scene", "--screenshot", "--quality"};
    const std::vector<std::string> flags = {"--fullscreen", "--headless", "--offscreen", "--stats", "--help"};
    for (const auto& name : valued) {
        SCOPED_TRACE(name);
        // The added space demands that the usage text writes the name apart from what follows it.
        // A text that showed only "--fps=N" would fail.
        EXPECT_NE(usage.find(name + " "), std::string::npos);
        // Known to the parser: a missing value is reported, not an unknown option.
        EXPECT_NE(parse({name}).error.find(name + " expects"), std::string::npos);
    }
    for (const auto& name : flags) {
        SCOPED_TRACE(name);
        EXPECT_NE(usage.find(name), std::string::npos);
        // Each flag must be accepted alone, without a value. --help counts too, because it yields
        // options with `help` set and not an error.
        EXPECT_TRUE(parse({name}).options);
    }
    EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
}  // namespace st
