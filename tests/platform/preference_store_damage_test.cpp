// The saved-settings store against what a disk, a user or a second copy of the game can do to it:
// things in the file's place that are no file, every truncation and every flipped bit of a saved
// file, a disk that fails at each step of a write, and two copies on one data folder.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/preference_store.hpp"
#include "stderr_capture.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int>;

size_t count_lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Values values_of(const PreferenceStore& store, const std::vector<std::string>& keys) {
    Values values;
    for (const std::string& key : keys)
        if (store.has(key)) values[key] = store.get(key);
    return values;
}

// What a strict reader makes of the bytes: the values of a JSON object of ints with nothing after
// it, or nothing. The oracle for the store's own reader.
std::optional<Values> strict_reading(const std::string& bytes) {
    if (bytes.find('\0') != std::string::npos) return std::nullopt;
    const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    Values values;
    for (const auto& [key, value] : document.items()) {
        if (!value.is_number_integer()) return std::nullopt;
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT_MAX
                                                     : value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX;
        if (!fits) return std::nullopt;
        values[key] = value.get<int>();
    }
    return values;
}

const std::vector<std::string> game_keys = {"SAVED_avatar", "SAVED_avatarReached", "SAVED_levelReached", "SAVED_locale"};

class PreferenceStoreDamage : public ::testing::Test {
protected:
    fs::path file() const { return folder.path() / "prefs.json"; }
    fs::path set_aside() const { return folder.path() / "prefs.json.damaged"; }
    // The file a game with some progress leaves.
    std::string save_progress() {
        PreferenceStore store(file());
        store.set("SAVED_avatarReached", 7);
        store.set("SAVED_avatar", 3);
        store.set("SAVED_levelReached", 11);
        store.set("SAVED_locale", 1);
        return read_text(file());
    }
    TempDir folder;
};

TEST_F(PreferenceStoreDamage, WhatIsNoRegularFileIsSetAsideWithoutBlockingOrReadingForever) {
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
        const char* problem;  // in the warning
    };
    const Case cases[] = {
        // Opened for reading, a FIFO blocks until a writer comes: the game would hang at its start.
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "FIFO"},
        // Read to its end, /dev/zero never ends.
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "character device"},
        {"a file above 1 MB", [](const fs::path& f) { write_text(f, "{\"a\": 1" + std::string(2 << 20, ' ') + "}"); },
         "larger than 1 MB"},
        {"a dangling link", [](const fs::path& f) { fs::create_symlink("/nowhere/at/all", f); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& name : entries(folder.path())) fs::remove_all(folder.path() / name);
        c.make(file());

        StderrCapture capture;
        PreferenceStore store(file());
        store.set("SAVED_avatar", 2);
        const std::string warning = capture.finish();

        EXPECT_EQ(PreferenceStore(file()).get("SAVED_avatar"), 2);
        if (!c.problem) {
            // Nothing to read behind it: a first run, silently.
            EXPECT_EQ(warning, "");
            continue;
        }
        EXPECT_EQ(count_lines(warning), 1u) << warning;
        EXPECT_NE(warning.find(c.problem), std::string::npos) << warning;
        EXPECT_NE(warning.find(file().string()), std::string::npos) << warning;
        EXPECT_TRUE(fs::exists(fs::symlink_status(set_aside()))) << "not set aside";
    }
}

TEST_F(PreferenceStoreDamage, AnythingAfterTheObjectIsDamage) {
    // The JSON parser takes a NUL for the end of the text: the garbage behind it once loaded silently.
    const std::string cases[] = {std::string("{\"SAVED_avatar\": 3}\0garbage", 27), std::string("{\"SAVED_avatar\": 3}\0", 20),
                                 std::string("{\"SAVED_avatar\": 3}\n\0\0\0\0", 24), "{\"SAVED_avatar\": 3}\n}"};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        for (const auto& name : entries(folder.path())) fs::remove_all(folder.path() / name);
        write_text(file(), bytes);
        StderrCapture capture;
        PreferenceStore store(file());
        const std::string warning = capture.finish();
        EXPECT_FALSE(store.has("SAVED_avatar"));
        EXPECT_EQ(count_lines(warning), 1u) << warning;
        EXPECT_EQ(read_text(set_aside()), bytes);
    }
}

// Every truncation and every single flipped bit of a saved file: each load gives exactly what the
// bytes still say (the last good values, or another whole store when the flip lands in a key or a
// digit, which a file without a checksum cannot tell), or the defaults with one warning and the
// bytes kept aside. Never a crash, never a half-read store.
TEST_F(PreferenceStoreDamage, EveryTruncationAndEveryFlippedBitLoadsWholeOrNotAtAll) {
    const std::string good = save_progress();
    const Values good_values = *strict_reading(good);
    ASSERT_EQ(good_values.size(), 4u);

    std::vector<std::string> damaged;
    for (size_t length = 0; length < good.size(); ++length) damaged.push_back(good.substr(0, length));
    for (size_t at = 0; at < good.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::string bytes = good;
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
            damaged.push_back(bytes);
        }

    int kept = 0, other_store = 0, defaults = 0;
    for (size_t i = 0; i < damaged.size(); ++i) {
        const std::string& bytes = damaged[i];
        SCOPED_TRACE("case " + std::to_string(i) + ": " + testing::PrintToString(bytes));
        for (const auto& name : entries(folder.path())) fs::remove_all(folder.path() / name);
        write_text(file(), bytes);

        StderrCapture capture;
        std::optional<Values> loaded;
        {
            PreferenceStore store(file());
            loaded = values_of(store, game_keys);
        }
        const std::string warning = capture.finish();
        const std::optional<Values> expected = strict_reading(bytes);
        if (expected) {
            Values expected_game;
            for (const auto& [key, value] : *expected)
                if (std::find(game_keys.begin(), game_keys.end(), key) != game_keys.end()) expected_game[key] = value;
            EXPECT_EQ(*loaded, expected_game);
            EXPECT_EQ(warning, "");
            (expected_game == good_values ? kept : other_store)++;
        } else {
            EXPECT_TRUE(loaded->empty());
            EXPECT_EQ(count_lines(warning), 1u) << warning;
            EXPECT_EQ(read_text(set_aside()), bytes);
            ++defaults;
        }
        if (HasFailure()) break;
    }
    // The file ends in a newline: cut there, it still holds everything.
    EXPECT_GE(kept, 1);
    EXPECT_GT(defaults, static_cast<int>(good.size()));
    RecordProperty("kept", kept);
    RecordProperty("other_store", other_store);
    RecordProperty("defaults", defaults);
}

TEST_F(PreferenceStoreDamage, AFailingDiskKeepsTheOldFileAndSaysSoOnce) {
    const std::string old_bytes = save_progress();
    const char* steps_before_replacing[] = {"create", "write", "sync", "close", "rename"};
    for (const char* failing : steps_before_replacing) {
        SCOPED_TRACE(failing);
        PreferenceStore store(file());
        std::vector<std::string> seen;
        store.fault_for_test = [&](std::string_view step) {
            seen.emplace_back(step);
            return step == failing ? ENOSPC : 0;
        };
        StderrCapture capture;
        store.set("SAVED_levelReached", 12);
        store.set("SAVED_avatar", 4);
        store.set("SAVED_locale", 0);
        const std::string warning = capture.finish();

        EXPECT_NE(std::find(seen.begin(), seen.end(), failing), seen.end()) << "the step never ran";
        EXPECT_EQ(read_text(file()), old_bytes);
        EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"prefs.json"}) << "a temporary file was left";
        EXPECT_EQ(store.get("SAVED_levelReached"), 12) << "kept in memory";
        EXPECT_EQ(store.get("SAVED_avatar"), 4);
        EXPECT_EQ(count_lines(warning), 1u) << warning;
        EXPECT_NE(warning.find(file().string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(std::strerror(ENOSPC)), std::string::npos) << warning;
    }
    // Once the new file is in place, only making the rename itself durable can fail: said once too.
    PreferenceStore store(file());
    store.fault_for_test = [](std::string_view step) { return step == "sync folder" ? EIO : 0; };
    StderrCapture capture;
    store.set("SAVED_levelReached", 13);
    store.set("SAVED_levelReached", 14);
    EXPECT_EQ(count_lines(capture.finish()), 1u);
    EXPECT_EQ(strict_reading(read_text(file()))->at("SAVED_levelReached"), 14);
}

TEST_F(PreferenceStoreDamage, ASecondCopySaysSoOnceNeverWritesAndLeavesTheFirstCopysFilesAlone) {
    save_progress();
    PreferenceStore first(file());
    // The first copy is in the middle of a write: its temporary file is there.
    const fs::path writing = folder.path() / (".prefs.json" + std::string(PreferenceStore::temp_marker) + "Ab3dEf");
    write_text(writing, "{\"SAVED_avatar\": ");

    StderrCapture capture;
    {
        PreferenceStore second(file());
        EXPECT_FALSE(second.saves());
        EXPECT_EQ(second.get("SAVED_avatar"), 3) << "it still reads the progress";
        second.set("SAVED_avatar", 9);
        second.set("SAVED_levelReached", 1);
        EXPECT_EQ(second.get("SAVED_avatar"), 9);
    }
    const std::string warning = capture.finish();
    EXPECT_EQ(count_lines(warning), 1u) << warning;
    EXPECT_NE(warning.find("another copy"), std::string::npos) << warning;
    EXPECT_NE(warning.find(folder.path().string()), std::string::npos) << warning;
    EXPECT_TRUE(fs::exists(writing)) << "the second copy deleted the first one's file mid-write";

    EXPECT_TRUE(first.saves());
    first.set("SAVED_avatar", 5);
    EXPECT_EQ(strict_reading(read_text(file()))->at("SAVED_avatar"), 5);
    EXPECT_EQ(strict_reading(read_text(file()))->at("SAVED_levelReached"), 11) << "the second copy wrote";

    // Another look while the first copy still lives leaves its file alone too.
    StderrCapture quiet;
    { PreferenceStore while_first_lives(file()); }
    quiet.finish();
    EXPECT_TRUE(fs::exists(writing)) << "removed while the first copy lives";
}

TEST_F(PreferenceStoreDamage, ATemporaryFileOfACopyThatIsGoneIsRemoved) {
    save_progress();
    const fs::path left = folder.path() / (".prefs.json" + std::string(PreferenceStore::temp_marker) + "Zz9yX8");
    write_text(left, "{\"SAVED_av");
    PreferenceStore store(file());
    EXPECT_TRUE(store.saves());
    EXPECT_FALSE(fs::exists(left));
}

}  // namespace
}  // namespace st::test
