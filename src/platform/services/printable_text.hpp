// Text from a file or the command line as it may appear in a one-line message: every control byte
// (a NUL, an escape, a line break, a delete) is written as \xNN, so a bad byte in a script or a
// scene file can neither break the line nor play tricks on the terminal. Bytes from 0x80 up pass
// unchanged: a Hebrew name stays readable.
#pragma once
#include <string>
#include <string_view>

namespace st {

inline std::string printable(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace st
