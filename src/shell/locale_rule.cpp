#include "shell/locale_rule.hpp"

#include "platform/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/preference_store.hpp"
#include "shell/game_controller.hpp"
#include "shell/saved_keys.hpp"

namespace st {

bool valid_locale(int value) { return value == locale_english || value == locale_hebrew; }

std::string default_locale_language(const Scene& scene) {
    static const LanguageSettings none;
    const LanguageSettings& settings = scene.has_services() && scene.services().language ? *scene.services().language : none;
    return default_locale_code(settings);
}

int apply_locale_rule(const Scene& scene, SystemLanguage& language) {
    if (scene.has_services() && scene.services().prefs) {
        const PreferenceStore& prefs = *scene.services().prefs;
        if (prefs.has(key_locale) && valid_locale(prefs.get(key_locale))) return prefs.get(key_locale);
    }
    static const LanguageSettings none;
    const LanguageSettings& settings = scene.has_services() && scene.services().language ? *scene.services().language : none;
    language = system_language(settings);
    if (language == SystemLanguage::Hebrew) return locale_hebrew;
    if (language == SystemLanguage::Unknown) {
        const std::string code = default_locale_language(scene);  // asked at most once per application
        if (code == "iw" || code == "he") return locale_hebrew;
    }
    return locale_english;
}

int game_locale(const GameController* shell, int fallback) { return shell ? shell->locale : fallback; }

}  // namespace st
