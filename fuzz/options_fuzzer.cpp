// The command-line parser on any arguments (the input split at NUL bytes): options, or one clean
// line starting with the program's name; never both, never neither.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "check.hpp"
#include "platform/runner/options.hpp"

// Turns the fuzzer's bytes into an argv, hands it to parse_options and aborts through fuzz::expect
// on a broken promise. Value ranges are checked only when help was not asked for.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace st;
    std::vector<std::string> words{"shapetown"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    // The last word has no NUL after it. Input "a\0" gives "shapetown", "a" and an empty word;
    // empty input gives the program's name alone.
    if (size > 0) words.push_back(word);
    std::vector<const char*> argv;
    // These pointers borrow from words, which must stay unchanged until parsing is done.
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);

    const OptionsResult result = parse_options(static_cast<int>(words.size()), argv.data());
    // Holds when exactly one is present, so the branch without an error may dereference options.
    fuzz::expect(result.options.has_value() != !result.error.empty(), "options or an error, never both");
    if (!result.error.empty()) {
        fuzz::expect(fuzz::is_one_clean_line(result.error), "an option error is one clean line");
        fuzz::expect(result.error.rfind("shapetown: ", 0) == 0, "an option error starts with the program's name");
    } else if (!result.options->help) {
        const Options& o = *result.options;
        fuzz::expect(o.fps >= 1 && o.fps <= 1000, "fps in range");
        fuzz::expect(o.window_width >= 1 && o.window_height >= 1, "a window of some size");
        fuzz::expect(!o.seconds || *o.seconds >= 0, "seconds are never negative");
    }
    return 0;
}
