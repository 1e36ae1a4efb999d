// End-to-end tests of the headless runner: the real `shapetown` executable is started with a
// throw-away data folder, and its exit status, stderr, trace and dumps are read back.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace st::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Absolute, because the child changes into the work folder before it executes this path.
fs::path executable() { return fs::absolute(ST_SHAPETOWN_EXE); }
fs::path small_scene() { return fs::absolute(fs::path(ST_TEST_DATA_DIR) / "small_scene.json"); }

// The defaults are what a caller gets when fork or waitpid fails: -1 and an empty text, which no
// test here accepts as a good run.
struct RunResult {
    int exit_code = -1;  // 128 + the signal when it was killed
    std::string err;
};

/// Runs shapetown with `args` in the folder `work` (so relative file names land there), with no
/// shell in between; stdout is discarded, stderr is captured.
RunResult run_shapetown(const std::vector<std::string>& args, const fs::path& work) {
    // These strings must be named and finished before the fork: argv and the child use their
    // characters, and the child may not allocate memory.
    const std::string exe = executable().string();
    const std::string err_file = (work / ".stderr").string();
    const std::string work_dir = work.string();
    std::vector<char*> argv;
    // By convention the first argument is the program itself; `args` holds just the options that
    // follow it.
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int null_fd = open("/dev/null", O_RDWR);
        // Opened before chdir, so a relative `work` still means the folder the test runs in.
        // O_TRUNC drops what an earlier run in the same folder left there.
        const int err_fd = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 126 stands for a failed set-up and 127, below, for a failed exec. Both are under 128, so
        // they are not mistaken for a signal.
        if (null_fd < 0 || err_fd < 0 || chdir(work_dir.c_str()) != 0) _exit(126);
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        dup2(err_fd, STDERR_FILENO);
        // execv returns only when it fails, so the _exit after it is reached only in that case.
        // _exit also keeps the child from running the test program's exit handlers or flushing its
        // copied buffers.
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    RunResult result;
    if (pid < 0) return result;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return result;
    // An exit with 1 gives 1; an abort (SIGABRT, 6) gives 134. The tests of failing runs use the
    // limit of 128 to tell a refusal from a crash.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.err = read_text(err_file);
    return result;
}

/// The trace file's events, each line parsed; a line that is not a JSON object fails the test.
std::vector<json> read_trace(const fs::path& file) {
    std::vector<json> events;
    std::ifstream in(file);
    // This records a failure but does not stop the function, so a missing file yields an empty
    // list and the caller goes on.
    EXPECT_TRUE(in) << "no trace file " << file;
    std::string line;
    // Counted from 1 so that the message matches the line numbers an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        // With exceptions turned off, bad JSON gives a discarded value instead of a throw.
        // is_object() is false for that and for valid JSON of another kind, so one check covers
        // both.
        json e = json::parse(line, nullptr, false);
        EXPECT_TRUE(e.is_object()) << "trace line " << number << " is not a JSON object: " << line;
        if (e.is_object()) events.push_back(std::move(e));
    }
    return events;
}

// Copies the matching events in trace order; an event without "ev" counts as having an empty name.
// value() throws on anything but an object, and read_trace keeps such lines out.
std::vector<json> events_named(const std::vector<json>& events, const std::string& ev) {
    std::vector<json> out;
    for (const json& e : events)
        if (e.value("ev", "") == ev) out.push_back(e);
    return out;
}

// Returns the first match or null. The pointer leads into `dump`, so that must outlive it, and
// `dump` must have an "objects" array because the const operator[] cannot add a missing key.
const json* object_named(const json& dump, const std::string& name) {
    for (const json& o : dump["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

/// A run of small_scene.json in its own temp folder, used both as working and data folder.
class RunnerTest : public ::testing::Test {
protected:
    fs::path at(const std::string& name) const { return work.path() / name; }
    // The data folder is the work folder itself, so prefs.json lies beside the traces and dumps
    // and tests can reach it with at("prefs.json").
    std::vector<std::string> headless(double seconds) const {
        return {"--headless", "--seconds", std::to_string(seconds), "--scene", small_scene().string(),
                "--data-dir", work.path().string()};
    }
    RunResult run(std::vector<std::string> args) const { return run_shapetown(args, work.path()); }
    /// Runs with the script `text` written to run.script, plus `extra` options.
    RunResult run_script(double seconds, const std::string& text, std::vector<std::string> extra = {}) const {
        // The script has to be on disk before the run starts. It is passed by its bare name, which
        // is also how it appears in error messages such as "run.script:2:".
        write_text(at("run.script"), text);
        std::vector<std::string> args = headless(seconds);
        args.insert(args.end(), {"--script", "run.script"});
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    // Created anew for each test, so no saved preference or old dump reaches another one.
    TempDir work;
};

// --- a good run ------------------------------------------------------------------------------

TEST_F(RunnerTest, PlainRunExitsCleanlyAndDumpsEveryObjectThatDoesMoreThanBeDrawn) {
    std::vector<std::string> args = headless(30);
    args.insert(args.end(), {"--trace", "t.jsonl", "--dump", "d.json"});
    const RunResult r = run(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::exists(at("t.jsonl")));
    // Called for its checks alone: a line that is not a JSON object fails the test, and the events
    // themselves are not needed.
    read_trace(at("t.jsonl"));

    const json dump = json::parse(read_text(at("d.json")), nullptr, false);
    // A discarded value from a failed parse stops the test here, before the lookups below are made
    // on it.
    ASSERT_TRUE(dump.is_object()) << read_text(at("d.json"));
    EXPECT_DOUBLE_EQ(dump["u"].get<double>(), 30.0);
    // 30 seconds at 60 frames are exactly 1800, however long the run really took.
    EXPECT_EQ(dump["f"], 30 * 60) << "60 fixed frames a second";
    std::vector<std::string> names;
    for (const json& o : dump["objects"]) names.push_back(o["name"]);
    // Comparing the whole list checks the order and the absence of other objects at once, which
    // looking up single names would not.
    EXPECT_EQ(names, (std::vector<std::string>{"Sun", "MainCamera", "Sign", "Fountain"}))
        << "tagged objects, and untagged ones with more than a mesh and a collider, in file order; "
           "the Ball template is not in the world";

    const json* sun = object_named(dump, "Sun");
    // Asserted, not just expected, because the lines below dereference the pointer.
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ((*sun)["tag"], "sun");
    EXPECT_EQ((*sun)["active"], true);
    EXPECT_EQ((*sun)["position"], json({0.0, 10.0, 0.0}));
    // The angles are compared with a small tolerance, unlike the position, which must match
    // exactly. 330 degrees is the same turn as -30.
    EXPECT_NEAR((*sun)["rotation"][0].get<double>(), 50.0, 1e-3);
    EXPECT_NEAR((*sun)["rotation"][1].get<double>(), 330.0, 1e-3);

    const json* camera = object_named(dump, "MainCamera");
    ASSERT_NE(camera, nullptr);
    // Components are keyed by type name and then by field, the same names a script line such as
    // "set MainCamera.Camera.fieldOfView" uses.
    const json& components = (*camera)["components"];
    EXPECT_EQ(components["Camera"]["fieldOfView"], 55.0);
    EXPECT_EQ(components["Camera"]["enabled"], true);
    EXPECT_EQ(components["AudioSource"]["clip"], "voice/en/hello");
    EXPECT_EQ(components["AudioSource"]["loop"], false);
    const json* sign = object_named(dump, "Sign");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ((*sign)["components"]["TextMesh"]["text"], "Shape Town");
}

TEST_F(RunnerTest, ScriptSetsCallsAndDumpsMidRun) {
    // The two dumps lie on either side of the set at 0.5, so they must show different values. The
    // play at 1 gives the trace one event with a known time.
    const RunResult r = run_script(30,
                                   "0.25 dump before.json\n"
                                   "0.5 set MainCamera.Camera.fieldOfView 40\n"
                                   "1 call MainCamera.AudioSource.play\n"
                                   "1.5 dump mid.json\n",
                                   {"--trace", "t.jsonl", "--dump", "d.json"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");

    const std::vector<json> events = read_trace(at("t.jsonl"));
    ASSERT_FALSE(events.empty());
    double last_u = 0;
    for (const json& e : events) {
        SCOPED_TRACE(e.dump());
        ASSERT_TRUE(e.contains("ev") && e["ev"].is_string());
        // Asserted before the values are read: get<double>() below would throw on a stamp that is
        // not a number.
        for (const char* stamp : {"t", "u", "f", "s"}) ASSERT_TRUE(e.contains(stamp) && e[stamp].is_number()) << stamp;
        EXPECT_TRUE(e["f"].is_number_integer() && e["s"].is_number_integer());
        // Equal times are allowed, since several events can fall into the same frame.
        EXPECT_GE(e["u"].get<double>(), last_u) << "events in time order";
        last_u = e["u"].get<double>();
    }
    const std::vector<json> plays = events_named(events, "play");
    // Exactly one, so the clip is started by the script's call and not also by the scene itself.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["source"], "MainCamera#0");
    EXPECT_EQ(plays[0]["clip"], "voice/en/hello");
    EXPECT_DOUBLE_EQ(plays[0]["u"].get<double>(), 1.0);

    // Each dump shows the state at its own time.
    const json before = json::parse(read_text(at("before.json")), nullptr, false);
    const json mid = json::parse(read_text(at("mid.json")), nullptr, false);
    const json end = json::parse(read_text(at("d.json")), nullptr, false);
    ASSERT_TRUE(before.is_object() && mid.is_object() && end.is_object());
    EXPECT_DOUBLE_EQ(before["u"].get<double>(), 0.25);
    EXPECT_DOUBLE_EQ(mid["u"].get<double>(), 1.5);
    EXPECT_DOUBLE_EQ(end["u"].get<double>(), 30.0);
    // Dereferences the lookup without a null check, so it may be used only on dumps that contain
    // MainCamera.
    auto fov = [](const json& dump) { return (*object_named(dump, "MainCamera"))["components"]["Camera"]["fieldOfView"]; };
    // The field is 55 at 0.25, before the set, then 40 at 1.5 and still 40 at 30: a set holds to
    // the end of the run.
    EXPECT_EQ(fov(before), 55.0);
    EXPECT_EQ(fov(mid), 40.0);
    EXPECT_EQ(fov(end), 40.0);
}

TEST_F(RunnerTest, QuitEndsTheRunEarly) {
    // 30 seconds are asked for, so an end at 2 can come only from the script.
    const RunResult r = run_script(30, "2 quit\n", {"--trace", "t.jsonl", "--dump", "d.json"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<json> events = read_trace(at("t.jsonl"));
    // back() on an empty vector is undefined, so the test has to stop here if the trace holds
    // nothing.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["ev"], "quit") << "nothing happens after the quit";
    EXPECT_DOUBLE_EQ(events.back()["u"].get<double>(), 2.0);
    const json dump = json::parse(read_text(at("d.json")), nullptr, false);
    ASSERT_TRUE(dump.is_object());
    EXPECT_DOUBLE_EQ(dump["u"].get<double>(), 2.0) << "the dump at exit is written at the quit";
}

TEST_F(RunnerTest, SameSeedAndScriptGiveTheSameTraceByteForByte) {
    const std::string script =
        "0.5 set MainCamera.AudioSource.pitch 1.5\n"
        "1 call MainCamera.AudioSource.play\n"
        "1.2 call MainCamera.AudioSource.stop\n"
        "2 call MainCamera.AudioSource.play\n"
        "3 quit\n";
    std::string traces[2], dumps[2];
    for (int i = 0; i < 2; ++i) {
        // Each run gets its own folder, so preferences saved by the first cannot influence the
        // second. The folder names differ as well, so a path written into the trace or dump would
        // break the comparison.
        TempDir own;
        write_text(own.path() / "run.script", script);
        const RunResult r = run_shapetown({"--headless", "--seconds", "10", "--seed", "42", "--scene",
                                           small_scene().string(), "--data-dir", own.path().string(), "--script",
                                           "run.script", "--trace", "t.jsonl", "--dump", "d.json"},
                                          own.path());
        ASSERT_EQ(r.exit_code, 0) << r.err;
        // Read inside the loop, because the folder and its files belong to `own`, which goes out
        // of scope at the end of each turn.
        traces[i] = read_text(own.path() / "t.jsonl");
        dumps[i] = read_text(own.path() / "d.json");
    }
    // Two empty traces would also be equal, so the comparison below proves something only once
    // this holds.
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(dumps[0], dumps[1]);
}

TEST_F(RunnerTest, PrefOptionIsSavedAndTraced) {
    // A value saved before the run, to see whether storing the two new ones keeps what is already
    // in the file.
    write_text(at("prefs.json"), R"({"level": 3})");
    std::vector<std::string> args = headless(1);
    args.insert(args.end(), {"--pref", "sound=0", "--pref", "stars=7", "--trace", "t.jsonl"});
    const RunResult r = run(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    const json prefs = json::parse(read_text(at("prefs.json")), nullptr, false);
    // JSON objects compare by content, so neither the order of keys nor the spacing in the file
    // matters.
    EXPECT_EQ(prefs, json({{"level", 3}, {"sound", 0}, {"stars", 7}})) << "saved progress is kept";

    // Fails today: the engine sets the --pref values in its constructor (engine.cpp, the loop over
    // config_.prefs), but main.cpp opens the trace file only after the engine and the scene exist,
    // so the "pref" events are written to a trace that is not open yet.
    const std::vector<json> pref_events = events_named(read_trace(at("t.jsonl")), "pref");
    ASSERT_EQ(pref_events.size(), 2u);
    EXPECT_EQ(pref_events[0]["key"], "sound");
    EXPECT_EQ(pref_events[0]["value"], 0);
    EXPECT_EQ(pref_events[1]["key"], "stars");
    EXPECT_EQ(pref_events[1]["value"], 7);
}

TEST_F(RunnerTest, TheQualityChosenDuringTheIntroIsKeptAndAnAskedOneIsNot) {
    // The three runs below share one data folder, and their order matters: the first needs a
    // folder with no saved quality, and the last needs the value the second one saved.
    auto offscreen = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--offscreen", "--seconds", "6.5", "--scene", small_scene().string(),
                                         "--data-dir", work.path().string(), "--window", "160x90"};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    };
    // Gives null when the file does not parse to an object or lacks the key, so "nothing kept" is
    // one simple check.
    auto kept = [&]() -> json {
        const json prefs = json::parse(read_text(at("prefs.json")), nullptr, false);
        return prefs.is_object() && prefs.contains("ENGINE_quality") ? prefs["ENGINE_quality"] : json();
    };
    RunResult r = offscreen({});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(kept().is_null()) << "an offscreen run with nothing asked measures nothing";

    r = offscreen({"--quality", "auto"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Asserted because get<int>() on null would throw; the text of the file is shown to explain a
    // failure.
    ASSERT_TRUE(kept().is_number_integer()) << read_text(at("prefs.json"));
    const int chosen = kept().get<int>();
    EXPECT_GE(chosen, 0);
    EXPECT_LE(chosen, 2);

    // Picks a preset that differs from the kept one: 0 gives 2 ("high"), while 1 and 2 give 0
    // ("low"). Had the last run saved its preset, the value would have changed and the final check
    // would see it.
    const int other = chosen == 0 ? 2 : 0;
    r = offscreen({"--quality", other == 0 ? "low" : "high"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(kept(), chosen) << "a preset asked for holds for its run only";
}

// --- failing runs ----------------------------------------------------------------------------

struct FailingRun {
    std::string label;
    std::vector<std::string> extra;          // after --headless --seconds 5 --scene small_scene --data-dir
    std::string script;                      // written to run.script and passed when not empty
    std::string scene;                       // written to scene.json and passed when not empty
    std::vector<std::string> stderr_parts;   // each must be in the one line on stderr
};

TEST_F(RunnerTest, FailuresExitNonZeroWithOneClearLine) {
    const std::vector<FailingRun> cases = {
        {"bad option value", {"--fps", "abc"}, "", "", {"shapetown: --fps expects", "'abc'"}},
        {"unknown option", {"--colour", "red"}, "", "", {"unknown option '--colour'"}},
        {"missing option value", {"--trace"}, "", "", {"--trace expects a file name, got nothing"}},
        {"bad script line", {}, "0.5 set MainCamera.Camera.fieldOfView 40\n1 jump high\n", "",
         {"run.script:2:", "unknown command 'jump'"}},
        {"script times going back", {}, "2 quit\n1 quit\n", "", {"run.script:2:", "goes back"}},
        {"missing script", {"--script", "nowhere.script"}, "", "", {"nowhere.script", "cannot read the script"}},
        {"unknown component in the scene", {}, "", R"({"world": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {"scene.json: world/A: components[0] (Nope)", "no component type is named \"Nope\""}},
        {"undeclared clip in the scene", {}, "",
         R"({"world": [{"name": "A", "components": [{"type": "AudioSource", "clip": "voice/en/bye"}]}]})",
         {"scene.json: world/A", "clip", "\"voice/en/bye\""}},
        {"invalid JSON scene", {}, "", "{\n  \"world\": [\n    {\"name\": \"A\"}\n    {\"name\": \"B\"}\n  ]\n}\n",
         {"scene.json:4: not valid JSON"}},
        {"missing scene", {"--scene", "nowhere.json"}, "", "", {"nowhere.json: cannot be read"}},
        {"unwritable trace", {"--trace", "no/such/folder/t.jsonl"}, "", "", {"cannot write the trace file", "no/such/folder"}},
        // Commands that parse but cannot run stop the run and name their line.
        {"set on an unknown object", {}, "0.5 set Nobody.Camera.fieldOfView 40\n", "",
         {"run.script:1:", "no live object has the tag or name 'Nobody'"}},
        {"set on an unknown field", {}, "# aim the camera\n0.5 set MainCamera.Camera.zoom 40\n", "",
         {"run.script:2:", "Camera has no field 'zoom'", "fieldOfView"}},
        {"set with a bad value", {}, "0.5 set MainCamera.Camera.fieldOfView wide\n", "",
         {"run.script:1:", "Camera.fieldOfView expects a number, got 'wide'"}},
        {"call on a missing component", {}, "0.5 call Sun.AudioSource.play\n", "",
         {"run.script:1:", "'Sun' has no component AudioSource"}},
        {"call of an unknown operation", {}, "0.5 call MainCamera.AudioSource.sing\n", "",
         {"run.script:1:", "AudioSource has no operation 'sing'", "play, stop"}},
    };
    for (const FailingRun& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts from a valid command, so the row's own change is what makes the run fail.
        std::vector<std::string> args = headless(5);
        if (!c.script.empty()) {
            write_text(at("run.script"), c.script);
            args.insert(args.end(), {"--script", "run.script"});
        }
        if (!c.scene.empty()) {
            write_text(at("scene.json"), c.scene);
            // This is the second --scene on the command line, after the one from headless(). The
            // expected messages name scene.json, so the later option must win.
            args.insert(args.end(), {"--scene", "scene.json"});
        }
        // Added last, so a --scene in `extra`, as in the row "missing scene", also comes after the
        // valid one.
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = run(args);
        EXPECT_NE(r.exit_code, 0);
        EXPECT_LT(r.exit_code, 128) << "killed by a signal instead of exiting";
        // Needed beside the next check: on an empty text, size() - 1 wraps round to npos, which is
        // also what find returns, so the comparison alone would pass.
        EXPECT_FALSE(r.err.empty());
        // The first newline has to be the last character, so both a second line and a missing line
        // end fail.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line on stderr:\n" << r.err;
        for (const std::string& part : c.stderr_parts) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
    }
}

TEST_F(RunnerTest, AFolderAsTheSceneIsRefusedWithOneLine) {
    // Reading a folder as a file throws std::ios_failure, which once aborted the run.
    std::vector<std::string> args = headless(5);
    // "." is the work folder, which exists, so the refusal has to come from its being a folder and
    // not from a missing file.
    args.insert(args.end(), {"--scene", "."});
    const RunResult r = run(args);
    // Greater than 0, not merely different, so the -1 of a run that could not be started fails
    // here.
    EXPECT_GT(r.exit_code, 0);
    EXPECT_LT(r.exit_code, 128) << "killed by a signal instead of exiting";
    // rfind with position 0 can match only at the start, so this checks a prefix: the program's
    // name, then the path just as it was given.
    EXPECT_EQ(r.err.rfind("shapetown: .:", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line on stderr:\n" << r.err;
}

TEST_F(RunnerTest, ACommandThatFailsStopsTheRunAtItsTime) {
    // The three lines all parse; the second fails only when it is carried out at 1 second, since
    // no object is called Nobody. The plays before and after it show where the run stopped.
    const RunResult r = run_script(30,
                                   "0.5 call MainCamera.AudioSource.play\n"
                                   "1 set Nobody.Camera.fieldOfView 40\n"
                                   "2 call MainCamera.AudioSource.play\n",
                                   {"--trace", "t.jsonl", "--dump", "d.json"});
    EXPECT_NE(r.exit_code, 0);
    // The failing command is on the second line of the script, and the message must point there.
    EXPECT_NE(r.err.find("run.script:2:"), std::string::npos) << r.err;

    const std::vector<json> events = read_trace(at("t.jsonl"));
    EXPECT_EQ(events_named(events, "play").size(), 1u) << "the line after the failing one never runs";
    const std::vector<json> logs = events_named(events, "log");
    // The failure is also written to the trace, once, with the same script position as on stderr.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find("run.script:2:"), std::string::npos);
    const json dump = json::parse(read_text(at("d.json")), nullptr, false);
    ASSERT_TRUE(dump.is_object()) << "the dump is still written";
    // The time is that of the failing line, not the 30 seconds asked for, so the dump shows the
    // state the command failed in.
    EXPECT_DOUBLE_EQ(dump["u"].get<double>(), 1.0);
}

}  // namespace
}  // namespace st::test
