// Reading UTF-8 text a codepoint at a time, for the font's layout and the GUI's line breaking.
#pragma once
#include <cstddef>
#include <string_view>

namespace st {

/// Reads the next codepoint of UTF-8 text at `pos` and moves past it; a malformed byte reads as
/// U+FFFD and moves one byte on.
char32_t next_codepoint(std::string_view utf8, size_t& pos);

}  // namespace st
