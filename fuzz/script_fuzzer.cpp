// The script parser on any text: commands in file order with their lines, or no commands and one
// clean line naming the file and the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.hpp"
#include "platform/runner/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace st;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ScriptResult result = parse_script(text, "fuzz.script");
    if (!result.error.empty()) {
        fuzz::expect(result.commands.empty(), "an error gives no commands");
        fuzz::expect(fuzz::is_one_clean_line(result.error), "a script error is one clean line");
        fuzz::expect(result.error.rfind("fuzz.script:", 0) == 0, "a script error names the file and line");
        return 0;
    }
    int last_line = 0;
    double last_at = 0;
    for (const ScriptCommand& c : result.commands) {
        fuzz::expect(c.line > last_line, "commands keep their file order");
        fuzz::expect(c.at_s >= last_at, "times never go back");
        last_line = c.line;
        last_at = c.at_s;
    }
    return 0;
}
