// Works out the device's language from its locale and the command-line stand-ins.
#include "platform/services/system_language.hpp"

#include <cassert>

namespace st {

namespace {

// Plain range checks, so the C locale has no say and bytes from 0x80 up are never letters.
bool is_ascii_letter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

char to_lower_ascii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// Matches exactly, so the code must already be in lower case: "HE" would come out as Other.
SystemLanguage language_of_code(std::string_view code) {
    if (code.empty() || code == "unknown") return SystemLanguage::Unknown;
    if (code == "en") return SystemLanguage::English;
    if (code == "he" || code == "iw") return SystemLanguage::Hebrew;  // "iw" is Hebrew's older code
    return SystemLanguage::Other;
}

}  // namespace

SystemLanguage system_language(const LanguageSettings& settings, const GetenvFunction& getenv_fn) {
    if (settings.lang_option) {
        // Run again here for its lower-case result, so "HE" reaches language_of_code as "he"; the
        // null means no message is wanted.
        auto lang = validate_lang_option(*settings.lang_option, nullptr);
        assert(lang && "--lang must be checked with validate_lang_option before use");
        // Where NDEBUG removes the assert, a malformed option falls through to the device's
        // locale.
        if (lang) return language_of_code(*lang);
    }
    return language_of_code(device_language_code(getenv_fn));
}

std::string default_locale_code(const LanguageSettings& settings, const GetenvFunction& getenv_fn) {
    if (settings.default_locale_option) {
        // Only this exact spelling is translated; other text goes back unchanged, with no check
        // and no lower-casing.
        if (*settings.default_locale_option == "error") return "Error";
        return *settings.default_locale_option;
    }
    return query_default_locale_language(getenv_fn);
}

std::optional<std::string> validate_lang_option(std::string_view value, std::string* error) {
    std::string lower;
    for (char ch : value) lower += to_lower_ascii(ch);
    // The size counts bytes, so a single Hebrew letter also has size 2; the letter tests turn it
    // away.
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
    // Reached only by a value outside the enumerators, as each of them returns above.
    assert(false && "a SystemLanguage with no name");
    return "Unknown";
}

}  // namespace st
