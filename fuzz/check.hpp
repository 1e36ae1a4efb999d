// What every harness checks of a reader's answer: a message is one line a terminal shows as it is
// (no control byte), and a broken promise stops the run at once, as a crash the fuzzer keeps.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace st::fuzz {

inline void expect(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

inline bool is_one_clean_line(std::string_view message) {
    if (message.empty()) return false;
    for (char ch : message)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return false;
    return true;
}

}  // namespace st::fuzz
