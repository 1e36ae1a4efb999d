// Tests for the saved-settings store: round trips, damaged files, failed writes, and a kill mid-write.
#include "platform/services/preference_store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "stderr_capture.hpp"
#include "test_support.hpp"

namespace st {
namespace {

namespace fs = std::filesystem;
using test::read_text;
using test::write_text;

// Runs the store against real files, in a new temporary folder for each test. Values set through
// one store are mostly read back through a second one on the same path, or straight from the file,
// so that the disk is compared and not the first store's memory. The damage tests put bytes in the
// file's place by hand, capture stderr while a store is constructed, and expect one warning line
// and the old bytes under another name. The last test forks a writer, kills it again and again,
// and checks the file after each kill. Folder listings are sorted, since a directory is read in no
// fixed order.
std::vector<std::string> folder_entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Counts newlines, so a warning without a closing newline counts as no line at all.
size_t count_lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

using test::StderrCapture;

// Gives each test a folder of its own. The file itself is not created, so a store opened on file_
// begins with nothing saved unless the test writes something first.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name_template = (fs::temp_directory_path() / "shapetown-prefs-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why it is given a writable string, and why
        // that string is the folder's real name afterwards.
        ASSERT_NE(::mkdtemp(name_template.data()), nullptr);
        folder_ = name_template;
        file_ = folder_ / "prefs.json";
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code form keeps a failed removal from throwing out of the teardown.
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
    fs::path file_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveIntoANewStore) {
    {
        // The block ends this store before the next one opens the file, so what is read below can
        // only have come from disk.
        PreferenceStore store(file_);
        EXPECT_FALSE(store.has("SAVED_avatar"));
        EXPECT_EQ(store.get("SAVED_avatar", 7), 7);
        store.set("SAVED_avatar", 3);
        // A saved 0 must stay distinct from a key never set: after the reload, has is true and get
        // returns 0, not the fallback 7.
        store.set("SAVED_levelReached", 0);
        store.set("lowest", INT_MIN);
        store.set("highest", INT_MAX);
        store.set("SAVED_avatar", 4);
        EXPECT_EQ(store.get("SAVED_avatar"), 4);
    }
    PreferenceStore reloaded(file_);
    EXPECT_TRUE(reloaded.has("SAVED_avatar"));
    EXPECT_EQ(reloaded.get("SAVED_avatar", 7), 4);
    EXPECT_TRUE(reloaded.has("SAVED_levelReached"));
    EXPECT_EQ(reloaded.get("SAVED_levelReached", 7), 0);
    EXPECT_EQ(reloaded.get("lowest"), INT_MIN);
    EXPECT_EQ(reloaded.get("highest"), INT_MAX);
    EXPECT_FALSE(reloaded.has("never_set"));
    EXPECT_EQ(reloaded.get("never_set", -5), -5);
}

TEST_F(PreferenceStoreTest, FileIsAJsonObjectWithSortedKeys) {
    PreferenceStore store(file_);
    store.set("SAVED_levelReached", 0);
    store.set("SAVED_avatar", 3);
    // The quote has to be escaped in the file. Keys sort by byte value, and 'S' (0x53) comes
    // before 'q' (0x71), so this key ends up last.
    store.set("quote\"key", -1);
    EXPECT_EQ(read_text(file_), "{\"SAVED_avatar\": 3, \"SAVED_levelReached\": 0, \"quote\\\"key\": -1}\n");
}

TEST_F(PreferenceStoreTest, EachSetIsOnDiskBeforeOnSetIsCalled) {
    PreferenceStore store(file_);
    std::vector<std::pair<std::string, int>> seen;
    store.on_set = [&](const std::string& key, int value) {
        seen.emplace_back(key, value);
        // A second store opened inside the callback sees only what is already in the file. Were
        // on_set called before the write, the first call would read the fallback -99 instead of 1.
        PreferenceStore on_disk(file_);
        EXPECT_EQ(on_disk.get(key, -99), value) << key;
    };
    store.set("a", 1);
    store.set("b", 2);
    // Setting a value the key already holds still calls on_set, hence the third entry expected in
    // seen.
    store.set("a", 1);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 2}, {"a", 1}}));
}

TEST_F(PreferenceStoreTest, MissingFolderIsCreatedSilently) {
    fs::path nested = folder_ / "new" / "deeper" / "prefs.json";
    StderrCapture capture;
    PreferenceStore store(nested);
    // The constructor makes both missing levels, before any value is set.
    EXPECT_TRUE(fs::is_directory(nested.parent_path()));
    EXPECT_FALSE(store.has("a"));
    store.set("a", 5);
    EXPECT_EQ(capture.finish(), "");
    EXPECT_EQ(PreferenceStore(nested).get("a"), 5);
}

TEST_F(PreferenceStoreTest, AcceptsEveryIntAndAnyLayout) {
    write_text(file_, " {\n \"low\" : -2147483648,\n\t\"high\":2147483647, \"zero\": 0 }\n");
    StderrCapture capture;
    PreferenceStore store(file_);
    EXPECT_EQ(capture.finish(), "");
    EXPECT_EQ(store.get("low"), INT_MIN);
    EXPECT_EQ(store.get("high"), INT_MAX);
    EXPECT_TRUE(store.has("zero"));
    // The file keeps its name, so it was accepted and not set aside.
    EXPECT_TRUE(fs::exists(file_));
}

TEST_F(PreferenceStoreTest, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Where the fault lies in a later entry, a good "a": 1 stands before it. A store that kept
    // what it had read up to the fault would then fail the check on has("a").
    const Case cases[] = {
        {"garbage", "\x01\x7f not json at all \xff"},
        {"an empty file", ""},
        {"truncated JSON", "{\"a\": 1, \"b\": 2"},
        {"truncated inside a key", "{\"a\": 1, \"b"},
        {"trailing bytes", "{\"a\": 1} {"},
        {"a string value", "{\"a\": 1, \"b\": \"2\"}"},
        {"a float value", "{\"a\": 1, \"b\": 1.5}"},
        {"a float with a whole value", "{\"a\": 1, \"b\": 2.0}"},
        {"above int range", "{\"a\": 1, \"b\": 2147483648}"},
        {"below int range", "{\"a\": 1, \"b\": -2147483649}"},
        {"beyond 64 bits", "{\"a\": 1, \"b\": 123456789012345678901234567890}"},
        {"a boolean value", "{\"a\": 1, \"b\": true}"},
        {"a null value", "{\"a\": 1, \"b\": null}"},
        {"a nested object", "{\"a\": 1, \"b\": {\"c\": 1}}"},
        {"an array", "[1, 2]"},
        {"a bare number", "3"},
    };
    for (const auto& test_case : cases) {
        SCOPED_TRACE(test_case.what);
        // Without a clean folder, the damaged file of the case before would still hold the plain
        // ".damaged" name and this one would get a numbered name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        write_text(file_, test_case.bytes);

        StderrCapture capture;
        PreferenceStore store(file_);
        std::string warning = capture.finish();

        EXPECT_FALSE(store.has("a"));
        EXPECT_FALSE(fs::exists(file_));
        fs::path set_aside = folder_ / "prefs.json.damaged";
        ASSERT_TRUE(fs::exists(set_aside));
        EXPECT_EQ(read_text(set_aside), test_case.bytes);
        EXPECT_EQ(count_lines(warning), 1u) << warning;
        EXPECT_NE(warning.find(file_.string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(set_aside.string()), std::string::npos) << warning;

        // The store still saves after setting a file aside, and that save must leave the damaged
        // bytes as they were.
        store.set("a", 9);
        EXPECT_EQ(PreferenceStore(file_).get("a"), 9);
        EXPECT_EQ(read_text(set_aside), test_case.bytes);
    }
}

TEST_F(PreferenceStoreTest, LaterDamagedFilesDoNotOverwriteEarlierOnes) {
    const std::string damaged[] = {"first {", "second [", "third \""};
    for (const auto& bytes : damaged) {
        write_text(file_, bytes);
        StderrCapture capture;
        // Constructing the store is enough to move the file away. Nothing is set, so the next
        // round finds the name free; the suffixes then run ".damaged", ".damaged.1", ".damaged.2".
        PreferenceStore store(file_);
    }
    EXPECT_EQ(read_text(folder_ / "prefs.json.damaged"), damaged[0]);
    EXPECT_EQ(read_text(folder_ / "prefs.json.damaged.1"), damaged[1]);
    EXPECT_EQ(read_text(folder_ / "prefs.json.damaged.2"), damaged[2]);
}

TEST_F(PreferenceStoreTest, UnreadableFileIsSetAsideRatherThanReplaced) {
    // A folder in the file's place cannot be read by anyone, root included.
    fs::create_directories(file_);
    write_text(file_ / "inside", "kept");

    StderrCapture capture;
    PreferenceStore store(file_);
    std::string warning = capture.finish();
    // A file cannot be renamed over a folder, so this save reaches the disk only if the folder was
    // moved away first.
    store.set("a", 1);

    EXPECT_EQ(read_text(folder_ / "prefs.json.damaged" / "inside"), "kept");
    EXPECT_EQ(PreferenceStore(file_).get("a"), 1);
    EXPECT_EQ(count_lines(warning), 1u) << warning;
    EXPECT_NE(warning.find(file_.string()), std::string::npos) << warning;
}

TEST_F(PreferenceStoreTest, UncreatableFolderKeepsValuesInMemoryWithOneWarning) {
    // A file where the folder should be: fails for every user, root included.
    write_text(folder_ / "blocker", "not a folder");
    fs::path file = folder_ / "blocker" / "prefs.json";

    StderrCapture capture;
    // The capture spans the constructor and all three sets, so the one line counted below has to
    // serve for every failure among them.
    PreferenceStore store(file);
    EXPECT_NO_THROW(store.set("a", 1));
    EXPECT_NO_THROW(store.set("b", 2));
    EXPECT_NO_THROW(store.set("a", 3));
    std::string warning = capture.finish();

    EXPECT_EQ(store.get("a"), 3);
    EXPECT_EQ(store.get("b"), 2);
    EXPECT_EQ(count_lines(warning), 1u) << warning;
    EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
}

// Limits the size of files this process may write, as a full disk would, until it goes out of scope.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is lowered, so there is no moment at which an
    // oversized write could kill the process.
    explicit FileSizeLimit(rlim_t max_bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        saved_handler_ = ::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a dead process
        rlimit limit = saved_;
        // Only the soft limit changes. With the hard limit left alone, an unprivileged process may
        // raise the soft one again in the destructor.
        limit.rlim_cur = max_bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit goes back up before SIGXFSZ gets its old
    // handler again.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, saved_handler_);
    }

private:
    rlimit saved_{};
    sighandler_t saved_handler_ = nullptr;
};

TEST_F(PreferenceStoreTest, FullDiskKeepsTheOldFileAndValuesInMemory) {
    PreferenceStore(file_).set("a", 1);
    const std::string old_bytes = read_text(file_);

    PreferenceStore store(file_);
    std::string warning;
    {
        // The old file, {"a": 1} and a newline, is 9 bytes, and that is the limit. With the first
        // long key added the text needs 33 bytes, so the new file cannot be written whole.
        FileSizeLimit disk_full(old_bytes.size());
        StderrCapture capture;
        EXPECT_NO_THROW(store.set("a_much_longer_key", 2));
        EXPECT_NO_THROW(store.set("another_long_key", 3));
        warning = capture.finish();
    }
    EXPECT_EQ(store.get("a"), 1);
    EXPECT_EQ(store.get("a_much_longer_key"), 2);
    EXPECT_EQ(store.get("another_long_key"), 3);
    EXPECT_EQ(read_text(file_), old_bytes);
    EXPECT_EQ(folder_entries(folder_), std::vector<std::string>{"prefs.json"}) << "a temporary file was left";
    EXPECT_EQ(count_lines(warning), 1u) << warning;
    EXPECT_NE(warning.find(file_.string()), std::string::npos) << warning;
}

TEST_F(PreferenceStoreTest, DefaultDataDirFollowsXdgDataHome) {
    const char* old_value = std::getenv("XDG_DATA_HOME");
    // The value is copied because the setenv below may invalidate the pointer getenv returned. The
    // optional keeps an unset variable apart from an empty one, so that each is restored as it
    // was.
    std::optional<std::string> saved = old_value ? std::optional<std::string>(old_value) : std::nullopt;
    ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    fs::path data_dir = PreferenceStore::default_data_dir();
    if (saved) {
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(data_dir, folder_ / "shapetown");
}

// The whole store as read straight from the file, without PreferenceStore's own checks.
struct StoreOnDisk {
    bool valid = false;
    std::string problem;
    std::map<std::string, long long> values;
};

StoreOnDisk read_store_on_disk(const fs::path& file) {
    StoreOnDisk result;
    // The last argument turns exceptions off: broken text gives a discarded document, which the
    // next line checks for.
    auto document = nlohmann::json::parse(read_text(file), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        result.problem = "not a JSON object: '" + read_text(file).substr(0, 120) + "...'";
        return result;
    }
    for (const auto& [key, value] : document.items()) {
        if (!value.is_number_integer()) {
            result.problem = "a value that is not a whole number under " + key;
            return result;
        }
        result.values[key] = value.get<long long>();
    }
    result.valid = true;
    return result;
}

// A child process sets "a" then "b" to the next number, over and over, with a large file so a write
// spans several disk pages. It is killed at random moments; each time, the file must hold a whole state:
// either b == a (a pair finished) or b == a - 1 (between the two sets), with nothing lost before the kill.
TEST_F(PreferenceStoreTest, KilledWriterLeavesAWholeOldOrNewState) {
    constexpr int filler_count = 300;
    constexpr int rounds = 40;
    auto filler_key = [](int index) { return "filler_" + std::to_string(index); };
    {
        // This store must be gone before the fork, because a second store on the same folder does
        // not save while the first one lives.
        PreferenceStore store(file_);
        for (int index = 0; index < filler_count; ++index) store.set(filler_key(index), index * 1000);
        store.set("a", 0);
        store.set("b", 0);
    }

    // A fixed seed repeats the same delays on each run, though where in a write the kill lands
    // still depends on scheduling.
    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> kill_delay_us(0, 4000);
    long long last_a = 0;

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        int ready_pipe[2];
        ASSERT_EQ(::pipe(ready_pipe), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready_pipe[0]);
            PreferenceStore store(file_);
            // Carries on from what the last kill left. After a=8, b=7 the first set gives a=9,
            // b=7, which the check below would reject; the set of b then makes them equal again.
            // So the parent must not kill before the first pair is finished.
            int next = store.get("a");
            bool told_ready = false;
            for (int step = 0; step < 1000000; ++step) {
                ++next;
                store.set("a", next);
                store.set("b", next);
                if (!told_ready) {
                    // One byte, sent after a finished pair, lets the parent go on.
                    told_ready = ::write(ready_pipe[1], "r", 1) == 1;
                }
            }
            ::_exit(0);
        }
        ::close(ready_pipe[1]);
        char ready = 0;
        // The parent has closed its own write end, so if the child dies early this read returns 0
        // instead of waiting forever.
        ASSERT_EQ(::read(ready_pipe[0], &ready, 1), 1) << "the writer died before its first pair of sets";
        ::close(ready_pipe[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(kill_delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child to be gone means nothing writes to the folder while it is checked.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer should still have been writing";

        StoreOnDisk on_disk = read_store_on_disk(file_);
        ASSERT_TRUE(on_disk.valid) << on_disk.problem;
        ASSERT_EQ(on_disk.values.size(), static_cast<size_t>(filler_count + 2));
        for (int index = 0; index < filler_count; ++index) {
            ASSERT_EQ(on_disk.values[filler_key(index)], index * 1000) << filler_key(index);
        }
        long long a = on_disk.values["a"];
        long long b = on_disk.values["b"];
        ASSERT_TRUE(b == a || b == a - 1) << "a=" << a << " b=" << b;
        // Each child finishes at least one pair before it is killed, so a must have grown since
        // the last round.
        ASSERT_GT(a, last_a) << "a pair of sets finished before the kill was lost";
        last_a = a;

        // An interrupted write may leave its temporary file, but never under a name the game
        // would read, and the next store cleans it up.
        for (const auto& name : folder_entries(folder_)) {
            if (name == "prefs.json") continue;
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the name begins with the temporary prefix.
            EXPECT_EQ(name.rfind(".prefs.json" + std::string(PreferenceStore::temp_marker), 0), 0u) << name;
        }
        StderrCapture capture;
        // Opening a store here removes what the killed writer left. It is destroyed at the end of
        // the round, before the next child opens the file.
        PreferenceStore check(file_);
        EXPECT_EQ(capture.finish(), "");
        EXPECT_EQ(check.get("a"), a);
        EXPECT_EQ(folder_entries(folder_), std::vector<std::string>{"prefs.json"});
    }
}

}  // namespace
}  // namespace st
