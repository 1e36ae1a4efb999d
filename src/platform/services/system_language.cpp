// Works out the device's language from the locale environment and the command-line stand-ins.
#include "platform/services/system_language.hpp"

#include <cassert>

namespace st {

namespace {

bool is_ascii_letter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

char to_lower_ascii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// The language part of a locale name in lower case: "he_IL.UTF-8" -> "he", "fil_PH" -> "fil".
// Empty when the name gives no language ("C", "C.UTF-8", "POSIX", or something malformed).
std::string language_of_locale(std::string_view locale) {
    std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    if (code == "C" || code == "POSIX") return {};
    if (code.size() < 2 || code.size() > 3) return {};
    std::string lower;
    for (char ch : code) {
        if (!is_ascii_letter(ch)) return {};
        lower += to_lower_ascii(ch);
    }
    return lower;
}

// The language of the first locale variable that is set, as POSIX ranks them.
std::string environment_language(const GetenvFunction& getenv_fn) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv_fn(name);
        if (value && *value) return language_of_locale(value);
    }
    return {};
}

SystemLanguage language_of_code(std::string_view code) {
    if (code.empty() || code == "unknown") return SystemLanguage::Unknown;
    if (code == "en") return SystemLanguage::English;
    if (code == "he" || code == "iw") return SystemLanguage::Hebrew;  // "iw" is Hebrew's older code
    return SystemLanguage::Other;
}

}  // namespace

SystemLanguage system_language(const LanguageSettings& settings, const GetenvFunction& getenv_fn) {
    if (settings.lang_option) {
        auto lang = validate_lang_option(*settings.lang_option, nullptr);
        assert(lang && "--lang must be checked with validate_lang_option before use");
        if (lang) return language_of_code(*lang);
    }
    return language_of_code(environment_language(getenv_fn));
}

std::string default_locale_code(const LanguageSettings& settings, const GetenvFunction& getenv_fn) {
    if (settings.default_locale_option) {
        if (*settings.default_locale_option == "error") return "Error";
        return *settings.default_locale_option;
    }
    std::string code = environment_language(getenv_fn);
    return code.empty() ? "Error" : code;
}

std::optional<std::string> validate_lang_option(std::string_view value, std::string* error) {
    std::string lower;
    for (char ch : value) lower += to_lower_ascii(ch);
    bool two_letters = lower.size() == 2 && is_ascii_letter(lower[0]) && is_ascii_letter(lower[1]);
    if (lower == "unknown" || two_letters) return lower;
    if (error) {
        *error = "--lang expects en, he, unknown or another two-letter language code, got '" +
                 std::string(value) + "'";
    }
    return std::nullopt;
}

const char* to_string(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Unknown: return "Unknown";
        case SystemLanguage::English: return "English";
        case SystemLanguage::Hebrew: return "Hebrew";
        case SystemLanguage::Other: return "Other";
    }
    assert(false && "a SystemLanguage with no name");
    return "Unknown";
}

}  // namespace st
