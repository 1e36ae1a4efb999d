#include "hud/countdown_text.hpp"

#include <cmath>
#include <cstdio>

namespace st {
namespace {

// Game times are kept as floats, so 200 s after a start reads a few microseconds more or less
// than 200; that must still show 03:20, not 03:21.
constexpr double rounding_slack_s = 1e-3;

}  // namespace

std::string countdown_text(float seconds_left) {
    const double whole = seconds_left > 0 ? std::ceil(static_cast<double>(seconds_left) - rounding_slack_s) : 0.0;
    const long total = std::lround(std::max(whole, 0.0));
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    return std::string(text, static_cast<size_t>(n));
}

bool countdown_flashes_red(double game_time_s) {
    return static_cast<long long>(std::floor(game_time_s)) % 2 != 0;
}

}  // namespace st
