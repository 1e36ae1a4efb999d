// The values the game keeps between runs, by their keys in the preference store: the four saved
// values of the game itself, and beyond them what the grown-ups' corner shows and sets.
#pragma once

namespace st {

constexpr const char* key_level_reached = "SAVED_levelReached";  // PlayerController.reached_mission, 0..6
constexpr const char* key_avatar = "SAVED_avatar";               // GameController.avatar, 0..11
constexpr const char* key_avatar_reached = "SAVED_avatarReached"; // GameController.avatarReached, 0..12
constexpr const char* key_locale = "SAVED_locale";               // GameController.locale, 0..1

// What the child has done, counted where it happens (shell/play_stats.hpp).
constexpr const char* stat_shapes_completed = "STAT_shapes_completed";  // shape missions completed
constexpr const char* stat_solids_built = "STAT_solids_built";          // one bit per solid built at least once
constexpr const char* stat_shapes_found = "STAT_shapes_found";          // hidden pyramids and prisms found
constexpr const char* stat_avatars_unlocked = "STAT_avatars_unlocked";  // avatars won

// The grown-ups' settings.
constexpr const char* setting_captions = "SETTING_captions";          // 0: no captions; absent or 1: captions
constexpr const char* setting_voice_volume = "SETTING_voice_volume";  // percent 0..100; absent: 100

/// The values "reset progress" puts back, each with the value a first run reads as nothing
/// reached: the level, the avatar and the unlocked avatars, and every statistic. The language
/// and the settings stay.
struct FirstRunValue {
    const char* key;
    int value;
};
inline constexpr FirstRunValue progress_first_run[] = {
    {key_level_reached, -1},    {key_avatar, 0},        {key_avatar_reached, 0},   {stat_shapes_completed, 0},
    {stat_solids_built, 0},     {stat_shapes_found, 0}, {stat_avatars_unlocked, 0},
};

}  // namespace st
