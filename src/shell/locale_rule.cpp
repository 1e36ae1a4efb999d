/*
 * Settles the starting locale by asking the preference store, the device's language and its
 * default locale code in turn, stopping at the first that decides. Once there is a shell, its own
 * field is read, with the caller's fallback for a null shell.
 */
#include "shell/locale_rule.hpp"

#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/preference_store.hpp"
#include "shell/game_controller.hpp"
#include "shell/saved_keys.hpp"

namespace st {

bool valid_locale(int value) { return value == locale_english || value == locale_hebrew; }

namespace {

/// The command line's stand-ins for the device's language, or none (the environment decides).
const LanguageSettings& language_settings(const Scene& scene) {
    // Static, since a reference to it is returned and must outlive the call.
    static const LanguageSettings none;
    return scene.has_services() && scene.services().language ? *scene.services().language : none;
}

}  // namespace

std::string default_locale_language(const Scene& scene) { return default_locale_code(language_settings(scene)); }

int apply_locale_rule(const Scene& scene, SystemLanguage& language) {
    if (scene.has_services() && scene.services().prefs) {
        const PreferenceStore& prefs = *scene.services().prefs;
        // A saved locale returns here with `language` untouched, so the caller's initial value
        // stays.
        if (prefs.has(key_locale) && valid_locale(prefs.get(key_locale))) return prefs.get(key_locale);
    }
    language = system_language(language_settings(scene));
    if (language == SystemLanguage::Hebrew) return locale_hebrew;
    if (language == SystemLanguage::Unknown) {
        const std::string code = default_locale_language(scene);  // asked at most once per application
        if (code == "iw" || code == "he") return locale_hebrew;
    }
    return locale_english;
}

int game_locale(const GameController* shell, int fallback) { return shell ? shell->locale : fallback; }

}  // namespace st
