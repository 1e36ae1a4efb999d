// The device's language, as the game asks for it: from the device's locale (device_locale.hpp; on a
// desktop the locale environment), unless the command line stands in for a phone's settings
// (--lang, --default-locale).
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/device_locale.hpp"

namespace st {

// Unknown: a language the engine cannot name (a "C" or "POSIX" locale, or none at all).
enum class SystemLanguage { Unknown, English, Hebrew, Other };

struct LanguageSettings {
    std::optional<std::string> lang_option;            // --lang en|he|unknown, or another two-letter code
    std::optional<std::string> default_locale_option;  // --default-locale CODE|error
};

// --lang wins: "en" -> English, "he" (or the older "iw") -> Hebrew, "unknown" -> Unknown, other
// codes -> Other. Otherwise the device's locale; on a desktop the first of LC_ALL, LC_MESSAGES, LANG
// that is set and non-empty:
// "he_IL.UTF-8", "he", "iw_IL" -> Hebrew; "en_US.UTF-8" -> English; "C", "POSIX" or nothing -> Unknown;
// any other language -> Other.
SystemLanguage system_language(const LanguageSettings& settings, const GetenvFunction& getenv_fn = std::getenv);

// What a phone's default-locale query would answer: the --default-locale code as given, "Error" for
// --default-locale error, else the device's answer (query_default_locale_language): on a desktop the
// environment's language code in lower case ("he", "en", "iw"), or "Error" when it names none.
std::string default_locale_code(const LanguageSettings& settings, const GetenvFunction& getenv_fn = std::getenv);

// Checks a --lang value. Returns it in lower case, or std::nullopt with a one-line message in
// `error` (which may be null) naming what was expected.
std::optional<std::string> validate_lang_option(std::string_view value, std::string* error);

const char* to_string(SystemLanguage language);

}  // namespace st
