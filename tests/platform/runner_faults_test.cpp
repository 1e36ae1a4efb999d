// The real `shapetown` against bad files, full disks, bad bytes and a second copy of itself: each
// gives one line naming the file and what is wrong, a non-zero exit where the game cannot go on,
// and carries on where it can; none is a crash or a hang. Also: it opens no network socket and
// writes nothing outside its data folder and the files it is given.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/runner/options.hpp"
#include "platform/runner/script.hpp"
#include "platform/services/preference_store.hpp"
#include "stderr_capture.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

namespace fs = std::filesystem;

// The defaults describe a run that never started: when fork fails, run_program returns them
// untouched, so -1 matches neither success nor a signal death.
struct Outcome {  // how a run ended
    int exit_code = -1;  // 128 + the signal when it was killed
    std::string err;
    bool stuck = false;  // killed by the watchdog
};

/// Runs `program args` in `work` with stderr captured, killed when it takes over a minute (a hang
/// is a fault of its own, not a reason to hold the suite up).
Outcome run_program(const std::vector<std::string>& command, const fs::path& work) {
    // The strings are built before the fork because the child should make only async-signal-safe
    // calls until exec, and allocating memory is not one of them.
    const std::string err_file = (work / ".stderr").string();
    const std::string work_dir = work.string();
    // argv borrows the characters of `command`, which stays alive through the exec; execvp needs
    // the closing null pointer to find the end of the list.
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Both files are opened before chdir, so a relative `work` would still resolve from the
        // folder the test was started in.
        const int null_fd = ::open("/dev/null", O_RDWR);
        const int err_fd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 126 means the child could not be set up and 127 that the program could not be executed.
        // Both stay below 128, so neither can be taken for a death by signal.
        if (null_fd < 0 || err_fd < 0 || ::chdir(work_dir.c_str()) != 0) ::_exit(126);
        ::dup2(null_fd, STDIN_FILENO);
        ::dup2(null_fd, STDOUT_FILENO);
        ::dup2(err_fd, STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    Outcome result;
    if (pid < 0) return result;
    int status = 0;
    // A steady clock keeps the limit at 60 seconds even if the system time is changed during the
    // run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG, waitpid returns 0 while the child still runs and its pid once it has ended, so
    // the loop polls about every 5 ms and leaves with `status` filled in.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // After the kill, a blocking waitpid collects the child and fills `status`. A stuck run
        // therefore reports 128 + 9 = 137 along with `stuck`, and leaves no zombie behind.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            result.stuck = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // An exit with 2 gives 2, while a death by SIGSEGV (11) gives 139, so a test can tell a crash
    // from a refusal by comparing with 128.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Read after the child has ended, when what it wrote to stderr is complete.
    result.err = read_text(err_file);
    return result;
}

// The path must be absolute because the child changes into the work folder before exec. As it
// contains a slash, execvp does not search PATH for it.
std::string shapetown() { return fs::absolute(ST_SHAPETOWN_EXE).string(); }
fs::path small_scene() { return fs::absolute(fs::path(ST_TEST_DATA_DIR) / "small_scene.json"); }

// The first newline must also be the last character: "a\n" passes (1 == 1), "a" and "a\nb\n" do
// not. The empty check has to come first, since for an empty string size() - 1 wraps round to npos
// and the comparison would hold.
bool is_one_line(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

// Tests build a command with headless(), or spell one out, and hand it to launch(). GoogleTest
// makes a new fixture object per test, so no files are shared between tests.
class RunnerFaults : public ::testing::Test {
protected:
    fs::path at(const std::string& name) const { return work.path() / name; }
    // Just a path: nothing here creates the folder, so tests that put something in it call
    // create_directories first.
    fs::path data() const { return work.path() / "data"; }
    std::vector<std::string> headless(double seconds = 2) const {
        return {shapetown(), "--headless", "--seconds", std::to_string(seconds), "--scene", small_scene().string(),
                "--data-dir", data().string()};
    }
    // The command is taken by value so that `extra` can be appended to it. The run starts inside
    // the work folder, which is why tests can pass bare names such as run.script.
    Outcome launch(std::vector<std::string> command, const std::vector<std::string>& extra = {}) const {
        command.insert(command.end(), extra.begin(), extra.end());
        return run_program(command, work.path());
    }
    TempDir work;
};

// --- the game cannot go on: one line and a non-zero exit ----------------------------------------

TEST_F(RunnerFaults, WritesThatDoNotReachTheDiskFailTheRunWithOneLineNamingTheFile) {
    // /dev/full takes every open and refuses every write with "No space left on device".
    struct Case {
        // Used for SCOPED_TRACE, so a failure says which of the cases it belongs to.
        const char* what;
        std::vector<std::string> extra;
        std::string script;
        std::string must_say;
    };
    // The third case has its dump on the first line of the script, hence "run.script:1:" in the
    // expected text. The first two fail through an option and carry no script position.
    const Case cases[] = {
        {"the trace", {"--trace", "/dev/full", "--pref", "SAVED_avatar=1"}, "", "cannot write the trace file /dev/full"},
        {"the dump at exit", {"--dump", "/dev/full"}, "", "cannot write the dump file /dev/full"},
        {"a dump the script asks for", {}, "0.5 dump /dev/full\n", "run.script:1: cannot write the dump file /dev/full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> extra = c.extra;
        // An empty script means the case passes no --script at all, rather than an empty file.
        if (!c.script.empty()) {
            write_text(at("run.script"), c.script);
            extra.insert(extra.end(), {"--script", "run.script"});
        }
        const Outcome r = launch(headless(), extra);
        EXPECT_FALSE(r.stuck);
        EXPECT_NE(r.exit_code, 0) << "a lost write counted as success";
        // A run killed by the watchdog would also land here, with 137.
        EXPECT_LT(r.exit_code, 128) << "killed by a signal";
        EXPECT_TRUE(is_one_line(r.err)) << r.err;
        EXPECT_NE(r.err.find(c.must_say), std::string::npos) << r.err;
        // This is the system's text for ENOSPC; finding it shows that the reason for the failure
        // reaches the user as well as the file name.
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    }
}

TEST_F(RunnerFaults, BadSceneFilesAreRefusedWithOneLineAndNeverACrashOrAHang) {
    fs::create_directories(data());
    const fs::path fifo = at("fifo.json");
    // Opening a FIFO for reading blocks until somebody opens it for writing, and nobody does here.
    // A reader that opened it without looking at the file type first would hang until the watchdog
    // ends it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero has no end, so a reader that went on to end of file would never finish. The check
    // has to follow the symlink to see the device behind it.
    fs::create_symlink("/dev/zero", at("zero.json"));
    // 100000 nested arrays would exhaust the stack of a parser that recurses without a limit.
    write_text(at("deep.json"), "{\"world\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    std::string children = "{\"world\": [";
    // Each turn opens an object and an array, so 50000 turns nest about 100000 levels deep. Unlike
    // deep.json, this has the shape of real scene objects with children.
    for (int i = 0; i < 50000; ++i) children += "{\"name\": \"N\", \"children\": [";
    children += "{\"name\": \"Leaf\"}";
    for (int i = 0; i < 50000; ++i) children += "]}";
    write_text(at("children.json"), children + "]}");
    // 1e39 is a valid JSON number and fits a double, but is above the largest float, about 3.4e38.
    // The file parses and is refused only when the position is checked.
    write_text(at("huge.json"), R"({"world": [{"name": "Far", "position": [0, 1e39, 0]}]})");
    write_text(at("cut.json"), R"({"world": [{"name": "Far", "position": [0, 1)");
    // The length is given because a plain const char* would end at the NUL: 13 characters of JSON,
    // the NUL and the 6 of "tail" make 20. The part before the NUL is valid on its own, so a
    // reader that stopped there would accept the file.
    write_text(at("nul.json"), std::string("{\"world\": []}\0\"tail\"", 20));
    struct Case {
        std::string file;
        std::string must_say;
    };
    const Case cases[] = {
        {"nowhere.json", "nowhere.json: cannot be read"},
        {"fifo.json", "fifo.json: is a FIFO, not a regular file"},
        {"zero.json", "zero.json: is a character device, not a regular file"},
        {"deep.json", "deep.json: arrays and objects nest deeper than 100 levels"},
        {"children.json", "children.json: arrays and objects nest deeper than 100 levels"},
        {"huge.json", "world/Far: \"position\": [0,1e+39,0] is out of range"},
        {"cut.json", "cut.json:1: not valid JSON"},
        {"nul.json", "nul.json:1: not valid JSON (a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Written out instead of using headless(), which already names a scene. The file is passed
        // as a bare name, found through the working folder.
        std::vector<std::string> command = {shapetown(), "--headless", "--seconds", "1", "--scene", c.file,
                                            "--data-dir", data().string()};
        const Outcome r = launch(command);
        EXPECT_FALSE(r.stuck) << "hung on the scene file";
        EXPECT_EQ(r.exit_code, 1) << r.err.substr(0, 300);
        EXPECT_TRUE(is_one_line(r.err)) << r.err.substr(0, 300);
        // The nested files are about 200 kB and more, so this bound fails if a message quotes its
        // input. The substr calls likewise keep a failing test's output short.
        EXPECT_LT(r.err.size(), 400u) << r.err.substr(0, 300);
        EXPECT_NE(r.err.find(c.must_say), std::string::npos) << r.err.substr(0, 300);
    }
}

TEST_F(RunnerFaults, AControlByteInABadLineIsShownEscaped) {
    struct Case {
        std::string script;
        std::string must_say;
    };
    // The scripts hold real control bytes, while the doubled backslash in must_say stands for the
    // four visible characters \x1b. Where a hex escape is followed by more text, that begins with
    // a character that is no hex digit, which ends the escape.
    const Case cases[] = {
        {"1 jump\x1b[2J\n", "unknown command 'jump\\x1b[2J'"},
        {"1 key down \x07\n", "run.script:1:"},
        {"0.5 set Nobody\x1b.Camera.fieldOfView 40\n", "'Nobody\\x1b'"},  // fails while it plays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.must_say);
        write_text(at("run.script"), c.script);
        const Outcome r = launch(headless(), {"--script", "run.script"});
        EXPECT_NE(r.exit_code, 0);
        EXPECT_TRUE(is_one_line(r.err)) << r.err;
        // find_first_of looks for either byte, so one check covers both ESC and BEL in the three
        // cases.
        EXPECT_EQ(r.err.find_first_of("\x1b\x07"), std::string::npos) << "a raw control byte on the terminal";
        EXPECT_NE(r.err.find(c.must_say), std::string::npos) << r.err;
    }
    const Outcome r = launch(headless(), {"--lang", "e\x1bn"});
    // A bad option value exits with 2, unlike the scene files above, which exit with 1.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("got 'e\\x1bn'"), std::string::npos) << r.err;
}

// --- the game can go on: one line, and it plays -------------------------------------------------

TEST_F(RunnerFaults, AnUnusableDataFolderIsSaidOnceAndTheGamePlaysWithoutSaving) {
    // A regular file sits where the data folder should be, so no folder can be created under that
    // name.
    write_text(at("a-file"), "not a folder");
    fs::create_directories(data());
    // As with the scene FIFO, a plain open for reading would block here, so the `stuck` check
    // below matters for this case too.
    ASSERT_EQ(::mkfifo((data() / "prefs.json").c_str(), 0600), 0);
    struct Case {
        const char* what;
        fs::path folder;
        std::string must_say;
    };
    const Case cases[] = {
        {"a file in the folder's place", at("a-file"), "cannot create the folder"},
        {"a FIFO in the preferences' place", data(), "is a FIFO, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two preferences are set so that there are two values to save; the single line expected
        // below shows that the warning is not repeated for each one.
        const Outcome r = launch({shapetown(), "--headless", "--seconds", "2", "--scene", small_scene().string(), "--data-dir",
                           c.folder.string(), "--pref", "SAVED_avatar=3", "--pref", "SAVED_locale=1"});
        EXPECT_FALSE(r.stuck);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_TRUE(is_one_line(r.err)) << r.err;
        EXPECT_NE(r.err.find(c.must_say), std::string::npos) << r.err;
    }
}

TEST_F(RunnerFaults, ASecondCopyOnTheSameDataFolderPlaysWithoutSavingAndSaysSoOnce) {
    fs::create_directories(data());
    // This store plays the first copy of the game from inside the test process. It has to stay
    // alive until launch() returns, or the folder would no longer be in use when the second copy
    // starts.
    PreferenceStore first(data() / "prefs.json");
    first.set("SAVED_avatar", 2);
    // Taken after the first store's set() and before the second copy starts, so a later difference
    // can come only from the run.
    const std::string saved = read_text(data() / "prefs.json");

    const Outcome r = launch(headless(), {"--pref", "SAVED_avatar=7", "--pref", "SAVED_levelReached=4"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(is_one_line(r.err)) << r.err;
    EXPECT_NE(r.err.find("another copy of the game is using the data folder"), std::string::npos) << r.err;
    // The whole text is compared, so a rewrite that merely changed the layout or added a key would
    // fail as well.
    EXPECT_EQ(read_text(data() / "prefs.json"), saved) << "the second copy wrote over the first one's progress";

}

TEST_F(RunnerFaults, AMissingTextureIsSaidOnceAndDrawnPlain) {
    fs::create_directories(at("assets/scenes"));
    // The scene declares textures/none.png, but the test never creates it. The box uses that
    // texture and the camera gives a view to draw, so the run meets the missing file while the
    // rest of the scene is valid.
    write_text(at("assets/scenes/scene.json"),
               R"({"assets": {"textures": [{"name": "skin/none", "file": "textures/none.png"}]},
                   "world": [{"name": "MainCamera", "tag": "MainCamera", "position": [0, 1, -5], "components": [{"type": "Camera"}]},
                             {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "box", "texture": "skin/none"}]}]})");
    const Outcome r = launch({shapetown(), "--offscreen", "--seconds", "0.5", "--window", "160x120", "--scene",
                       at("assets/scenes/scene.json").string(), "--data-dir", data().string(), "--screenshot", "s.png"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(is_one_line(r.err)) << r.err;
    EXPECT_NE(r.err.find("textures/none.png"), std::string::npos) << r.err;
    // The relative name s.png lands in the work folder. Its presence shows that the run got as far
    // as drawing and saving a picture.
    EXPECT_TRUE(fs::exists(at("s.png")));
    // A missing clip plays silent with one line: OpenAlAudio.MissingAndBadClipFilesWarnOnceAndPlaySilentForTheirLength.
}

// --- nothing sent, nothing written elsewhere ----------------------------------------------------

bool strace_works() {
    // The static is initialised once, so strace is tried a single time per process. strace passes
    // on the exit status of `true`, so 0 means it was found and allowed to trace; a missing strace
    // gives 127 from run_program.
    static const bool works = [] {
        TempDir dir;
        return run_program({"strace", "-f", "-qq", "-o", (dir.path() / "t").string(), "true"}, dir.path()).exit_code == 0;
    }();
    return works;
}

/// Which calls under strace: `trace` for -e trace=..., the run's calls one a line.
std::vector<std::string> traced_calls(const fs::path& work, const std::string& trace, std::vector<std::string> command) {
    // The name uses the first 8 characters of the filter: "network,open,..." gives
    // "strace-network,.txt". Runs with the same filter reuse one log, which is read before the
    // next run starts.
    const fs::path log = work / ("strace-" + trace.substr(0, 8) + ".txt");
    // The leak checker of a sanitizer build cannot run under a tracer: it is left out here.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // Options already set are kept and joined with a colon: "a=1" becomes "a=1:detect_leaks=0",
    // while an unset or empty variable gives just "detect_leaks=0".
    const std::string asan_options = std::string(sanitizer ? sanitizer : "") + (sanitizer && *sanitizer ? ":" : "") + "detect_leaks=0";
    // -f also follows threads and child processes, -qq leaves out strace's own notices, and -E
    // sets the variable for the traced program.
    std::vector<std::string> full = {"strace", "-f", "-qq", "-E", "ASAN_OPTIONS=" + asan_options, "-e", "trace=" + trace,
                                     "-o", log.string()};
    full.insert(full.end(), command.begin(), command.end());
    const Outcome r = run_program(full, work);
    // strace exits with the status of the program it ran, so this checks the game's own result
    // too.
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream in(read_text(log));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(RunnerFaults, OpensNoNetworkSocketAndWritesOnlyIntoItsDataFolderAndTheFilesItIsGiven) {
    if (!strace_works()) GTEST_SKIP() << "strace is missing or may not trace here (no ptrace): cannot watch the run's calls";
    const std::vector<std::vector<std::string>> runs = {
        {shapetown(), "--headless", "--seconds", "3", "--data-dir", data().string(), "--trace", at("t.jsonl").string(),
         "--dump", at("d.json").string(), "--pref", "SAVED_avatar=2"},
        {shapetown(), "--offscreen", "--seconds", "1", "--window", "320x180", "--data-dir", data().string(), "--screenshot",
         at("s.png").string(), "--pref", "SAVED_locale=1"},
    };
    // The trailing slash keeps a neighbour with the same beginning out: ".../data/" matches
    // ".../data/prefs.json" but not ".../data2/x".
    const std::string allowed_dirs[] = {data().string() + "/", "/dev/"};
    const std::string allowed_files[] = {at("t.jsonl").string(), at("d.json").string(), at("s.png").string(),
                                         at(".stderr").string()};
    // A local socket (AF_UNIX: the name service cache; AF_NETLINK: the kernel's device events)
    // never leaves the machine; any other family would.
    const std::regex socket_call(R"re(socket\((AF_[A-Z0-9]+))re");
    // Takes the first quoted path of a line that also shows a flag for writing or creating. An
    // open with O_RDONLY alone does not match and is left out of the check.
    const std::regex written(R"re("([^"]+)".*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC))re");
    // Group 1 is the call and group 2 the path, unlike `written`, where the path is group 1. The
    // optional AT_FDCWD covers the *at forms, which take a folder before the path.
    const std::regex changed(R"re((mkdir|mkdirat|rename|renameat2?|unlink|unlinkat|truncate|symlink|link)\((?:AT_FDCWD, )?"([^"]+)")re");
    const std::string calls = "network,open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,truncate,symlink,link";
    for (const auto& command : runs) {
        SCOPED_TRACE(command[1]);
        for (const std::string& line : traced_calls(work.path(), calls, command)) {
            std::smatch m;
            // Sockets are judged before failed calls are skipped, so an attempt to open one of
            // another family counts even when the system refused it.
            if (std::regex_search(line, m, socket_call)) {
                EXPECT_TRUE(m[1] == "AF_UNIX" || m[1] == "AF_NETLINK") << line;
                continue;
            }
            if (line.find("= -1") != std::string::npos) continue;  // refused: nothing was written
            std::string path;
            if (std::regex_search(line, m, written)) path = m[1];
            else if (std::regex_search(line, m, changed)) path = m[2];
            else continue;
            // The folder itself is compared whole because creating it names it without the
            // trailing slash that allowed_dirs expects.
            bool allowed = path == data().string();
            for (const auto& dir : allowed_dirs) allowed = allowed || path.rfind(dir, 0) == 0;
            for (const auto& file : allowed_files) allowed = allowed || path == file;
            EXPECT_TRUE(allowed) << "wrote outside its folders: " << line;
        }
    }
}

// --- the readers themselves ----------------------------------------------------------------------

TEST(MessageBytes, ScriptAndOptionErrorsShowEveryControlByteEscaped) {
    // Starts at 1 because a NUL would end the C string handed to parse_options.
    for (int byte = 1; byte < 0x20; ++byte) {
        if (byte == '\n' || byte == '\t' || byte == '\r') continue;  // these split words or lines
        SCOPED_TRACE(byte);
        const std::string bad(1, static_cast<char>(byte));
        const ScriptResult script = parse_script("1 key down " + bad + "\n", "s.script");
        ASSERT_FALSE(script.error.empty());
        EXPECT_EQ(script.error.find(bad), std::string::npos) << "raw in: " << script.error;
        EXPECT_NE(script.error.find("\\x"), std::string::npos) << script.error;

        const std::string argument = "--fps=" + bad;
        // argv points into `argument`, which therefore has to be a named string that outlives the
        // call.
        const char* argv[] = {"shapetown", argument.c_str()};
        const OptionsResult options = parse_options(2, argv);
        EXPECT_EQ(options.error.find(bad), std::string::npos) << "raw in: " << options.error;
    }
    // Hebrew (bytes from 0x80 up) stays as it is.
    const ScriptResult hebrew = parse_script("1 jump\xd7\xa9\n", "s.script");
    EXPECT_NE(hebrew.error.find("\xd7\xa9"), std::string::npos) << hebrew.error;
}

}  // namespace
}  // namespace st::test
