// The locale every component starts with, and the way it follows the game shell afterwards.
//
// At a component's creation: a locale saved earlier ("SAVED_locale") wins; else a Hebrew device
// gives Hebrew; else a device whose language the engine cannot name asks the device's default
// locale, and "iw" or "he" give Hebrew; everything else is English. After creation the game
// shell's `GameController.locale` is the one authority, copied by each component at the start of
// its per-frame update.
#pragma once
#include <string>

#include "platform/services/system_language.hpp"

namespace st {

class Scene;
class GameController;

constexpr int locale_english = 0;
constexpr int locale_hebrew = 1;

/// The language code of the device's default locale, or "Error" when it cannot be read.
std::string default_locale_language(const Scene& scene);

/// Applies the rule: returns the locale and stores the system language it read in `language`.
int apply_locale_rule(const Scene& scene, SystemLanguage& language);

/// The game shell's authoritative locale, found by its tag; `fallback` when there is none.
int game_locale(const GameController* shell, int fallback);

/// A stored locale outside 0..1 (a damaged or hand-edited store) counts as absent.
bool valid_locale(int value);

}  // namespace st
