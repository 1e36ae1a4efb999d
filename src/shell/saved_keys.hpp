// The four values the game keeps between runs, by their keys in the preference store.
#pragma once

namespace st {

constexpr const char* key_level_reached = "SAVED_levelReached";  // PlayerController.reached_mission, 0..6
constexpr const char* key_avatar = "SAVED_avatar";               // GameController.avatar, 0..11
constexpr const char* key_avatar_reached = "SAVED_avatarReached"; // GameController.avatarReached, 0..12
constexpr const char* key_locale = "SAVED_locale";               // GameController.locale, 0..1

}  // namespace st
