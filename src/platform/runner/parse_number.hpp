// Numbers as the command line and the script write them: the whole text must be the number.
#pragma once
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace st {

/// A whole number of type Integer, or nothing when `text` is anything else (or out of range).
template <typename Integer>
std::optional<Integer> parse_whole(std::string_view text) {
    Integer value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

/// A finite number, or nothing.
inline std::optional<double> parse_finite(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace st
