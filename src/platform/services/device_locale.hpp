// The device's own locale: the one place the game's language comes from the system.
//
// One file per platform implements it: device_locale_desktop.cpp reads the locale environment
// (the first of LC_ALL, LC_MESSAGES, LANG that is set and non-empty, as POSIX ranks them); on
// Android both answers come from java.util.Locale.getDefault() over the Java bridge, and the
// environment is not looked at (see docs/android.md). system_language.hpp turns them into the
// engine's SystemLanguage and puts the command line's stand-ins in front.
#pragma once

#include <functional>
#include <string>

namespace st {

using GetenvFunction = std::function<const char*(const char*)>;

// The language of the device's locale in lower case ("he", "iw", "en", "fil"), or empty when the
// device names none: a "C" or "POSIX" locale, a malformed one, or none at all.
std::string device_language_code(const GetenvFunction& getenv_fn);

// What a phone's default-locale query answers: its language code as the system gives it ("iw" or
// "he" for Hebrew, "en"), or "Error" when the query fails (on a desktop: when the environment names
// no language; on Android: any Java exception on the way).
std::string query_default_locale_language(const GetenvFunction& getenv_fn);

}  // namespace st
