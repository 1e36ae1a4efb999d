// How finely the renderer draws: three presets (high, medium, low) that trade smooth edges,
// shadow detail, draw distance and resolution for frame time, and the rule that picks one from
// the frame time measured while the intro plays at high.
//
// The preset is the engine's own setting: it is kept in the preference store under
// quality_preference_key (0 low, 1 medium, 2 high), beside the game's keys but not among them.
#pragma once
#include <optional>
#include <string_view>

namespace st {

enum class Quality { Low = 0, Medium = 1, High = 2 };

/// What a preset sets in the renderer.
struct QualitySettings {
    int msaa_samples = 0;          // samples a pixel of the scene's framebuffer (0: one)
    bool smooth_edges = false;     // a screen pass that softens the stairs along edges
    int shadow_map_px = 2048;      // the sun's shadow map, square
    int shadow_taps = 4;           // filtered shadow-map reads a pixel: 1, 4 or 9
    float shadow_distance_m = 60;  // shadows are drawn this far from the camera
    float draw_distance_m = 0;     // meshes farther than this are not drawn (0: the camera's far clip)
    float resolution_scale = 1;    // the scene is drawn at this fraction of the screen's size, then stretched
    float min_object_px = 0;       // meshes smaller than this on screen are not drawn (nor their shadows)
    float coarse_below_px = 80;    // round primitives and characters smaller than this on screen are drawn
                                   // in their coarse form, and their shadows a step coarser
};

QualitySettings quality_settings(Quality quality);
const char* quality_name(Quality quality);  // "low", "medium", "high"
/// "low", "medium" or "high"; nothing for anything else.
std::optional<Quality> parse_quality(std::string_view name);

/// The preset for a machine whose median frame, drawn at high, took this long: high while it
/// stays near 60 frames a second, medium while near 30, else low.
Quality choose_quality(double median_frame_ms_at_high);
/// The longest median frame with which a preset is kept (high and medium by the rule above; low
/// is always kept).
double kept_up_to_ms(Quality quality);
/// The preset a step below (low stays low).
Quality lower_quality(Quality quality);

/// Where the chosen preset is kept.
inline constexpr const char* quality_preference_key = "ENGINE_quality";

}  // namespace st
