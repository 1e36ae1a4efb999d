#include "platform/render/quality.hpp"

#include <limits>

namespace st {

namespace {

// Frames at high up to these lengths keep high (60 a second: a frame held to a 60 Hz display's
// beat reads 16.7 ms) or medium (which costs about half of high: 30 a second, 33.3 ms held to
// every other beat). A machine that draws high in 18 to 20 ms would show it at under 60 a second:
// it takes medium, and keeps 60.
constexpr double high_up_to_ms = 17.5;
constexpr double medium_up_to_ms = 35.0;

}  // namespace

QualitySettings quality_settings(Quality quality) {
    switch (quality) {
    case Quality::High:
        return {.msaa_samples = 0, .smooth_edges = true, .shadow_map_px = 1536, .shadow_taps = 4,
                .shadow_distance_m = 60, .draw_distance_m = 0, .resolution_scale = 1, .min_object_px = 1.5f, .coarse_below_px = 80};
    case Quality::Medium:
        return {.msaa_samples = 0, .smooth_edges = false, .shadow_map_px = 1536, .shadow_taps = 1,
                .shadow_distance_m = 45, .draw_distance_m = 220, .resolution_scale = 1, .min_object_px = 2.5f, .coarse_below_px = 120};
    case Quality::Low:
        // Drawn at full size: on llvmpipe a smaller scene stretched onto the screen cost more than
        // it saved (the stretch waits for the scene to be drawn, so nothing overlaps).
        return {.msaa_samples = 0, .smooth_edges = false, .shadow_map_px = 1024, .shadow_taps = 1,
                .shadow_distance_m = 35, .draw_distance_m = 150, .resolution_scale = 1, .min_object_px = 3.0f, .coarse_below_px = 180};
    }
    return {};
}

const char* quality_name(Quality quality) {
    switch (quality) {
    case Quality::Low: return "low";
    case Quality::Medium: return "medium";
    case Quality::High: return "high";
    }
    return "high";
}

std::optional<Quality> parse_quality(std::string_view name) {
    for (Quality q : {Quality::Low, Quality::Medium, Quality::High})
        if (name == quality_name(q)) return q;
    return std::nullopt;
}

double kept_up_to_ms(Quality quality) {
    switch (quality) {
    case Quality::High: return high_up_to_ms;
    case Quality::Medium: return medium_up_to_ms;
    case Quality::Low: break;
    }
    return std::numeric_limits<double>::infinity();
}

Quality lower_quality(Quality quality) { return quality == Quality::High ? Quality::Medium : Quality::Low; }

Quality choose_quality(double median_frame_ms_at_high) {
    if (!(median_frame_ms_at_high >= 0)) return Quality::Medium;  // nothing measured (NaN): the middle way
    for (Quality q : {Quality::High, Quality::Medium})
        if (median_frame_ms_at_high <= kept_up_to_ms(q)) return q;
    return Quality::Low;
}

}  // namespace st
