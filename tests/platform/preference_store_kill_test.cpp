// Saves under fire: a child process plays through progress as fast as it can (level after level,
// an avatar unlocked and chosen, the language switched), saving every change, and is killed with
// SIGKILL at a random moment, again and again. After each kill the file must parse and hold the
// state after some whole number of saves, never a mix of two, and never less than before.
//
// 100 kills by default (about 3 s here); ST_KILL_ROUNDS=500 for the full form.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/services/preference_store.hpp"
#include "stderr_capture.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, long long>;

constexpr int avatar_count = 12;
constexpr int filler_count = 200;  // so one save spans several disk pages
const char* const step_keys[] = {"SAVED_levelReached", "SAVED_avatarReached", "SAVED_avatar", "SAVED_locale"};

// The value each key has once step `k` has set it (step 0: the first save before any play). Each
// differs from its value in the step before, so every save changes the state and the number of
// saves can be read back from it.
long long value_in_step(int key, long long k) {
    switch (key) {
        case 0: return k;                         // the level reached
        case 1: return k % avatar_count;          // the last avatar unlocked
        case 2: return (k * 5) % avatar_count;    // the avatar chosen
        default: return k % 2;                    // English, Hebrew, English...
    }
}

// The whole state after `saves` saves: step k sets its four keys in order, one save each.
Values state_after(long long saves) {
    Values values;
    for (int i = 0; i < filler_count; ++i) values["filler_" + std::to_string(i)] = i;
    const long long step = saves / 4, into_step = saves % 4;
    for (int key = 0; key < 4; ++key) values[step_keys[key]] = value_in_step(key, key < into_step ? step + 1 : step);
    return values;
}

std::optional<Values> read_store(const fs::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const auto document = nlohmann::json::parse(bytes.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        problem = "not a JSON object: " + bytes.str().substr(0, 100);
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : document.items()) {
        if (!value.is_number_integer()) {
            problem = "not a whole number under " + key;
            return std::nullopt;
        }
        values[key] = value.get<long long>();
    }
    return values;
}

int kill_rounds() {
    const char* text = std::getenv("ST_KILL_ROUNDS");
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : 100;
}

TEST(SavesUnderFire, EveryKillLeavesTheStateOfAWholeNumberOfSaves) {
    TempDir folder;
    const fs::path file = folder.path() / "prefs.json";
    {
        PreferenceStore store(file);
        for (int i = 0; i < filler_count; ++i) store.set("filler_" + std::to_string(i), i);
        for (int key = 0; key < 4; ++key) store.set(step_keys[key], value_in_step(key, 0));
    }
    const unsigned seed = 20261224;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> kill_after_us(0, 3000);
    long long saves_seen = 0;
    const int rounds = kill_rounds();

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // Carries on from the state the parent has just checked: save t sets key (t-1) % 4 to
            // its value in step (t-1) / 4 + 1.
            PreferenceStore store(file);
            bool told = false;
            for (long long t = saves_seen + 1; t < saves_seen + 1000000; ++t) {
                const int key = static_cast<int>((t - 1) % 4);
                store.set(step_keys[key], static_cast<int>(value_in_step(key, (t - 1) / 4 + 1)));
                if (!told) told = ::write(ready[1], "r", 1) == 1;
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the player died before its first save";
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(kill_after_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the player should still have been saving";

        std::string problem;
        const std::optional<Values> on_disk = read_store(file, problem);
        ASSERT_TRUE(on_disk) << problem;
        // The step is the level reached; the state must be that step's, some of its saves made.
        const long long step = on_disk->at(step_keys[0]);
        bool whole = false;
        long long saves = 0;
        for (long long s = std::max(0LL, 4 * step - 3); s <= 4 * step && !whole; ++s)
            if (state_after(s) == *on_disk) {
                whole = true;
                saves = s;
            }
        ASSERT_TRUE(whole) << "a mix of states: level " << step << ", avatars " << on_disk->at(step_keys[1]) << ", avatar "
                           << on_disk->at(step_keys[2]) << ", locale " << on_disk->at(step_keys[3]);
        ASSERT_GT(saves, saves_seen) << "saves made before the kill were lost";
        saves_seen = saves;

        StderrCapture capture;
        PreferenceStore check(file);
        EXPECT_EQ(capture.finish(), "") << "the next start found damage";
        EXPECT_TRUE(check.saves());
    }
    RecordProperty("saves", static_cast<int>(std::min<long long>(saves_seen, INT_MAX)));
}

}  // namespace
}  // namespace st::test
