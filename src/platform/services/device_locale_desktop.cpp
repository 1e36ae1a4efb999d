// The device's locale on a desktop: the locale environment.
#include "platform/services/device_locale.hpp"

#include <string_view>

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

}  // namespace

std::string device_language_code(const GetenvFunction& getenv_fn) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv_fn(name);
        if (value && *value) return language_of_locale(value);
    }
    return {};
}

std::string query_default_locale_language(const GetenvFunction& getenv_fn) {
    std::string code = device_language_code(getenv_fn);
    return code.empty() ? "Error" : code;
}

}  // namespace st
