// How the HUD looks: bright, rounded, raised buttons a child wants to press, white text with a
// soft dark rim, and dark plates under the labels so they read over any part of the city.
#pragma once
#include <glm/vec4.hpp>

namespace st::hud_look {

inline constexpr glm::vec4 message_button{0.16f, 0.52f, 0.96f, 1.0f};   // the new-mission messages
inline constexpr glm::vec4 offer_button{0.18f, 0.74f, 0.30f, 1.0f};     // watch the video
inline constexpr glm::vec4 decline_button{0.93f, 0.42f, 0.30f, 1.0f};   // no, thanks
inline constexpr glm::vec4 countdown_button{0.14f, 0.18f, 0.46f, 0.95f}; // red and white both read on it
inline constexpr glm::vec4 map_card{1.0f, 1.0f, 1.0f, 0.96f};           // the white card under a map
inline constexpr glm::vec4 label_plate{0.0f, 0.0f, 0.0f, 0.45f};
inline constexpr glm::vec4 caption_plate{0.05f, 0.05f, 0.12f, 0.72f};
inline constexpr glm::vec4 text_rim{0.0f, 0.0f, 0.0f, 0.75f};
inline constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 flash_red{1.0f, 0.0f, 0.0f, 1.0f};

/// A button's rounding and depth as fractions of its height.
inline constexpr float button_rounding = 0.32f;
inline constexpr float button_depth = 0.08f;
/// A map's card: the rounding in pixels per pixel of the shorter screen side.
inline constexpr float map_rounding = 0.02f;

}  // namespace st::hud_look
