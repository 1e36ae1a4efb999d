// Tests for reading the device's language from the locale environment and the command line.
#include "platform/services/system_language.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace st {
namespace {

// A stand-in environment: only the variables named in it are set.
struct FakeEnvironment {
    std::map<std::string, std::string> variables;

    // The returned function captures `this` and hands out pointers into the map's strings, so the
    // environment must outlive it and stay unchanged while they are in use.
    GetenvFunction getenv() const {
        return [this](const char* name) -> const char* {
            auto found = variables.find(name);
            // A missing variable gives null, as the real getenv does, while one set to "" gives an
            // empty string. The table below uses both forms.
            return found == variables.end() ? nullptr : found->second.c_str();
        };
    }
};

// One environment with the two answers expected from it: the language class and the locale code.
struct EnvironmentCase {
    std::map<std::string, std::string> variables;
    SystemLanguage language;
    std::string locale_code;
};

TEST(SystemLanguageTest, ReadsTheFirstSetLocaleVariable) {
    // The code is the part before '_', '.' or '@', in lower case: "de_DE@euro" gives "de" and
    // "EN_GB" gives "en". "iw" counts as Hebrew but is still reported as "iw". Values that name no
    // language, such as "C" or "1234", give Unknown and the code "Error", whereas a language that
    // is neither Hebrew nor English gives Other with its own code.
    const EnvironmentCase cases[] = {
        {{}, SystemLanguage::Unknown, "Error"},
        {{{"LANG", "he_IL.UTF-8"}}, SystemLanguage::Hebrew, "he"},
        {{{"LANG", "he"}}, SystemLanguage::Hebrew, "he"},
        {{{"LANG", "iw_IL"}}, SystemLanguage::Hebrew, "iw"},
        {{{"LANG", "en_US.UTF-8"}}, SystemLanguage::English, "en"},
        {{{"LANG", "EN_GB"}}, SystemLanguage::English, "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, SystemLanguage::Other, "fr"},
        {{{"LANG", "de_DE@euro"}}, SystemLanguage::Other, "de"},
        {{{"LANG", "fil_PH"}}, SystemLanguage::Other, "fil"},
        {{{"LANG", "C"}}, SystemLanguage::Unknown, "Error"},
        {{{"LANG", "C.UTF-8"}}, SystemLanguage::Unknown, "Error"},
        {{{"LANG", "POSIX"}}, SystemLanguage::Unknown, "Error"},
        {{{"LANG", ""}}, SystemLanguage::Unknown, "Error"},
        {{{"LANG", "1234"}}, SystemLanguage::Unknown, "Error"},
        // LC_ALL outranks LC_MESSAGES, which outranks LANG.
        {{{"LC_ALL", "he_IL.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_US.UTF-8"}}, SystemLanguage::Hebrew, "he"},
        {{{"LC_MESSAGES", "fr_FR"}, {"LANG", "he_IL.UTF-8"}}, SystemLanguage::Other, "fr"},
        // An empty variable counts as unset...
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "he_IL.UTF-8"}}, SystemLanguage::Hebrew, "he"},
        // ...but a set one wins even when it names no language.
        {{{"LC_ALL", "C"}, {"LANG", "he_IL.UTF-8"}}, SystemLanguage::Unknown, "Error"},
        // Other locale categories do not say which language the messages are in.
        {{{"LC_CTYPE", "he_IL.UTF-8"}, {"LANG", "en_US.UTF-8"}}, SystemLanguage::English, "en"},
    };
    for (const auto& test_case : cases) {
        FakeEnvironment environment{test_case.variables};
        std::string described;
        for (const auto& [name, value] : test_case.variables) described += name + "='" + value + "' ";
        SCOPED_TRACE(described);
        // Default settings carry no command line options, so the environment alone decides both
        // answers.
        EXPECT_EQ(system_language({}, environment.getenv()), test_case.language);
        EXPECT_EQ(default_locale_code({}, environment.getenv()), test_case.locale_code);
    }
}

TEST(SystemLanguageTest, LangOptionOverridesTheEnvironment) {
    struct Case {
        std::string lang_option;
        SystemLanguage language;
    };
    const Case cases[] = {
        {"en", SystemLanguage::English},
        {"he", SystemLanguage::Hebrew},
        {"iw", SystemLanguage::Hebrew},
        {"unknown", SystemLanguage::Unknown},
        {"fr", SystemLanguage::Other},
    };
    // Each option value is tried against a Hebrew, an English and a language-free environment. An
    // ignored option could match one of them by luck, but not all three.
    for (const char* environment_lang : {"he_IL.UTF-8", "en_US.UTF-8", "C"}) {
        FakeEnvironment environment{{{"LANG", environment_lang}}};
        for (const auto& test_case : cases) {
            SCOPED_TRACE(std::string("--lang ") + test_case.lang_option + " with LANG=" + environment_lang);
            LanguageSettings settings;
            settings.lang_option = test_case.lang_option;
            EXPECT_EQ(system_language(settings, environment.getenv()), test_case.language);
        }
    }
}

TEST(SystemLanguageTest, DefaultLocaleOptionOverridesTheEnvironment) {
    struct Case {
        std::string option;
        std::string answer;
    };
    // Apart from "error", which becomes "Error", the option is answered as given. "en-US" stays
    // whole, where the environment's "en_US.UTF-8" would be cut to "en".
    const Case cases[] = {
        {"error", "Error"},
        {"iw", "iw"},
        {"he", "he"},
        {"en-US", "en-US"},
    };
    // This environment alone would answer "en", which is none of the expected answers, so an
    // ignored option fails in every row.
    FakeEnvironment environment{{{"LANG", "en_US.UTF-8"}}};
    for (const auto& test_case : cases) {
        SCOPED_TRACE("--default-locale " + test_case.option);
        LanguageSettings settings;
        settings.default_locale_option = test_case.option;
        EXPECT_EQ(default_locale_code(settings, environment.getenv()), test_case.answer);
    }
}

TEST(SystemLanguageTest, TheTwoOptionsAreIndependent) {
    // French differs from the "he" given to both options, so an option leaking into the other
    // function's answer would show up as Hebrew.
    FakeEnvironment environment{{{"LANG", "fr_FR.UTF-8"}}};
    LanguageSettings lang_only;
    lang_only.lang_option = "he";
    EXPECT_EQ(default_locale_code(lang_only, environment.getenv()), "fr");

    LanguageSettings locale_only;
    locale_only.default_locale_option = "he";
    // Other is the class of the environment's "fr"; the locale option must not turn it into
    // Hebrew.
    EXPECT_EQ(system_language(locale_only, environment.getenv()), SystemLanguage::Other);
}

TEST(SystemLanguageTest, ValidatesLangOption) {
    struct Case {
        std::string value;
        // Holds the normalised value, or nothing when the input must be refused.
        std::optional<std::string> accepted_as;
    };
    // Accepted are two letters, returned in lower case ("EN" becomes "en"), or the word "unknown".
    // Three letters are refused here, although the environment may name a language such as "fil".
    const Case cases[] = {
        {"en", "en"},           {"he", "he"},   {"unknown", "unknown"}, {"fr", "fr"},
        {"EN", "en"},           {"xx1", {}},    {"", {}},               {"e", {}},
        {"eng", {}},            {"he_IL", {}},  {"unknownx", {}},       {"e1", {}},
    };
    for (const auto& test_case : cases) {
        SCOPED_TRACE("--lang '" + test_case.value + "'");
        std::string error;
        auto result = validate_lang_option(test_case.value, &error);
        EXPECT_EQ(result, test_case.accepted_as);
        if (test_case.accepted_as) {
            // Success must leave the error text untouched, so a caller may rely on it staying
            // empty.
            EXPECT_TRUE(error.empty()) << error;
        } else {
            // The message has to name the option and quote the refused value, even an empty one as
            // '', and fit on one line.
            EXPECT_NE(error.find("--lang"), std::string::npos) << error;
            EXPECT_NE(error.find("'" + test_case.value + "'"), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        }
    }
    // The error pointer is optional: with null, a bad value is still refused, just without a
    // message.
    EXPECT_EQ(validate_lang_option("xx1", nullptr), std::nullopt);
}

}  // namespace
}  // namespace st
