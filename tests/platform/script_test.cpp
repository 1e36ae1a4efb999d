// Tests for the input script reader: every command's shape, comments and quotes, and the errors for bad lines.
#include "platform/runner/script.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace st {
namespace {

using Kind = ScriptCommand::Kind;

// Compares every field the builders below can set, including those a command doesn't use, so a
// value parsed into the wrong field fails too. Numbers are compared exactly: "0.6" must give the
// same double as the literal 0.6. The line number is left out because the builders never set it;
// tests that care check it themselves.
void expect_same(const ScriptCommand& got, const ScriptCommand& want) {
    EXPECT_EQ(got.at_s, want.at_s);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.component, want.component);
    EXPECT_EQ(got.member, want.member);
    EXPECT_EQ(got.target, want.target);
    EXPECT_EQ(got.a, want.a);
    EXPECT_EQ(got.b, want.b);
    EXPECT_EQ(got.c, want.c);
    EXPECT_EQ(got.d, want.d);
    EXPECT_EQ(got.args, want.args);
}

// Builds the command a line should parse to. What a to d hold depends on the kind: an axis has its
// value in a, a stick its angle in a and tilt in b, a teleport x, y, z and yaw. Fields not passed
// stay zero or empty, which is also what the parser must leave there.
ScriptCommand make(double at_s, Kind kind, std::string name = {}, double a = 0, double b = 0, double c = 0,
                   double d = 0) {
    ScriptCommand command;
    command.at_s = at_s;
    command.kind = kind;
    command.name = std::move(name);
    command.a = a;
    command.b = b;
    command.c = c;
    command.d = d;
    return command;
}

// Teleporting to an object uses a kind of its own, with the destination in target, so a to d stay
// zero.
ScriptCommand teleport_to(double at_s, std::string object, std::string target) {
    ScriptCommand command = make(at_s, Kind::TeleportTo, std::move(object));
    command.target = std::move(target);
    return command;
}

// Serves both Set, which takes exactly one argument, and Call, which takes any number including
// none. Arguments are expected as the text in the script: 1 and true stay "1" and "true", with no
// conversion by the parser.
ScriptCommand member_command(double at_s, Kind kind, std::string object, std::string component, std::string member,
                             std::vector<std::string> args) {
    ScriptCommand command = make(at_s, kind, std::move(object));
    command.component = std::move(component);
    command.member = std::move(member);
    command.args = std::move(args);
    return command;
}

// One script line and the single command it must produce.
struct GoodLine {
    std::string line;
    ScriptCommand expected;
};

TEST(ScriptParse, ReadsEveryCommandKind) {
    // Besides the plain shapes, the rows fix some rules: a teleport without a yaw gets 0, a dotted
    // target is split into object, component and member, and a quoted object name may hold spaces.
    // Several values sit on an inclusive limit, such as axis -1, stick -180 and zone 5;
    // RefusesBadLines holds the values just outside.
    const std::vector<GoodLine> cases = {
        {"12.5 key down Up", make(12.5, Kind::KeyDown, "Up")},
        {"14.0 key up Up", make(14, Kind::KeyUp, "Up")},
        {"1 key down A", make(1, Kind::KeyDown, "A")},
        {"1 key up Z", make(1, Kind::KeyUp, "Z")},
        {"1 key down F11", make(1, Kind::KeyDown, "F11")},
        {"1 key down LeftShift", make(1, Kind::KeyDown, "LeftShift")},
        {"1 key down RightCtrl", make(1, Kind::KeyDown, "RightCtrl")},
        {"1 key down Escape", make(1, Kind::KeyDown, "Escape")},
        {"1 key down Space", make(1, Kind::KeyDown, "Space")},
        {"15.0 axis Vertical 0.6", make(15, Kind::Axis, "Vertical", 0.6)},
        {"15 axis Horizontal -1", make(15, Kind::Axis, "Horizontal", -1)},
        {"16.0 button down Fire3", make(16, Kind::ButtonDown, "Fire3")},
        {"16 button up Fire2", make(16, Kind::ButtonUp, "Fire2")},
        {"17.0 stick 90 0.5", make(17, Kind::Stick, "", 90, 0.5)},
        {"17 stick -180 1", make(17, Kind::Stick, "", -180, 1)},
        {"17 stick release", make(17, Kind::StickRelease)},
        {"18.0 zone 0 press", make(18, Kind::ZonePress, "", 0)},
        {"18 zone 5 release", make(18, Kind::ZoneRelease, "", 5)},
        {"18 zone 3 tap", make(18, Kind::ZoneTap, "", 3)},
        {"19.0 tap 0.03 0.2", make(19, Kind::Tap, "", 0.03, 0.2)},
        {"20.0 teleport Player -40 0 10 90", make(20, Kind::Teleport, "Player", -40, 0, 10, 90)},
        {"20 teleport Player -40 0 10", make(20, Kind::Teleport, "Player", -40, 0, 10, 0)},
        {"20 teleport \"Big Tree\" 1.5 2 3", make(20, Kind::Teleport, "Big Tree", 1.5, 2, 3)},
        {"20.5 teleport Player to missionPlaceGulot", teleport_to(20.5, "Player", "missionPlaceGulot")},
        {"21.0 screen 1080 1920", make(21, Kind::Screen, "", 1080, 1920)},
        {"21.5 set Player.PlayerController.sides_done 1",
         member_command(21.5, Kind::Set, "Player", "PlayerController", "sides_done", {"1"})},
        {"21.5 set Player.PlayerController.sound true",
         member_command(21.5, Kind::Set, "Player", "PlayerController", "sound", {"true"})},
        {"21.6 call Player.PlayerController.next_mission",
         member_command(21.6, Kind::Call, "Player", "PlayerController", "next_mission", {})},
        {"21.6 call Player.Mover.go 1 true \"two words\" -2.5",
         member_command(21.6, Kind::Call, "Player", "Mover", "go", {"1", "true", "two words", "-2.5"})},
        {"22.0 dump state.json", make(22, Kind::Dump, "state.json")},
        {"22.5 screenshot out.png", make(22.5, Kind::Screenshot, "out.png")},
        {"23.0 quit", make(23, Kind::Quit)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto result = parse_script(c.line, "run.script");
        // Checked before the commands so that a refused line shows its message. An ASSERT returns
        // from the whole test, so a row that fails here also ends the rows after it.
        ASSERT_EQ(result.error, "");
        ASSERT_EQ(result.commands.size(), 1u);
        expect_same(result.commands[0], c.expected);
        // Lines count from 1, and each case is a script of a single line.
        EXPECT_EQ(result.commands[0].line, 1);
    }
}

TEST(ScriptParse, QuotedTextKeepsSpacesHashesAndEscapes) {
    // A '#' starts a comment anywhere outside quotes, even right against a word: state.json#latest
    // gives state.json. Inside quotes it is plain text. A pair of empty quotes counts as a word,
    // so set receives an empty value rather than a missing one. Tabs separate words as spaces do.
    const std::vector<GoodLine> cases = {
        {"1 set Sign.Label.text \"hello world\"",
         member_command(1, Kind::Set, "Sign", "Label", "text", {"hello world"})},
        {R"(1 set Sign.Label.text "say \"hi\" \\ # not a comment")",
         member_command(1, Kind::Set, "Sign", "Label", "text", {R"(say "hi" \ # not a comment)"})},
        {"1 set Sign.Label.text \"\"", member_command(1, Kind::Set, "Sign", "Label", "text", {""})},
        {"1 call Sign.Label.show \"a\"\t\"b\"# shown twice",
         member_command(1, Kind::Call, "Sign", "Label", "show", {"a", "b"})},
        {"1 dump \"my state.json\"", make(1, Kind::Dump, "my state.json")},
        {"1\tkey\tdown\tUp  # holds the forward key", make(1, Kind::KeyDown, "Up")},
        {"1 dump state.json#latest", make(1, Kind::Dump, "state.json")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto result = parse_script(c.line, "run.script");
        ASSERT_EQ(result.error, "");
        ASSERT_EQ(result.commands.size(), 1u);
        expect_same(result.commands[0], c.expected);
    }
}

TEST(ScriptParse, KeepsFileOrderAndLineNumbersAcrossCommentsAndBlankLines) {
    // The text opens with a UTF-8 byte order mark, which would otherwise be read as a word where a
    // time belongs. Its first three lines end in "\r\n", so the second holds only '\r' and must
    // still count as blank.
    const std::string text =
        "\xEF\xBB\xBF# a walk to the first mission\r\n"
        "\r\n"
        "0 key down Up   # start walking\r\n"
        "   \t\n"
        "2.5 key up Up\n"
        "2.5 teleport Player to missionPlaceGulot\n"
        "        # equal times keep their order\n"
        "2.5 dump mid.json\n"
        "3 quit";  // no newline at the end
    auto result = parse_script(text, "walk.script");
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.commands.size(), 5u);
    const std::vector<std::pair<Kind, int>> kinds_and_lines = {
        {Kind::KeyDown, 3}, {Kind::KeyUp, 5}, {Kind::TeleportTo, 6}, {Kind::Dump, 8}, {Kind::Quit, 9}};
    for (size_t i = 0; i < kinds_and_lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.commands[i].kind, kinds_and_lines[i].first);
        EXPECT_EQ(result.commands[i].line, kinds_and_lines[i].second);
    }
    EXPECT_EQ(result.commands[2].target, "missionPlaceGulot");
    EXPECT_EQ(result.commands[3].name, "mid.json");  // no '\r' left on the word
}

// A script without commands is valid. An empty command list therefore doesn't signal failure by
// itself; only a non-empty error does.
TEST(ScriptParse, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    for (const std::string text : {"", "\n\n", "# nothing yet\n   # still nothing"}) {
        auto result = parse_script(text, "run.script");
        EXPECT_EQ(result.error, "");
        EXPECT_TRUE(result.commands.empty());
    }
}

TEST(ScriptParse, ErrorMessageNamesFileLineAndWhatWasExpected) {
    const std::string text =
        "# zones\n"
        "1 zone 0 press\n"
        "\n"
        "2 zone 0 release\n"
        "# the next one is wrong\n"
        "\n"
        "3 zone 9 press\n"
        "4 quit\n";
    auto result = parse_script(text, "run.script");
    EXPECT_EQ(result.error, "run.script:7: 'zone' expects an index 0..5, got '9'");
    EXPECT_TRUE(result.commands.empty());
}

TEST(ScriptParse, TimesMustNotGoBackwards) {
    // Equal times are allowed, so the second 5 passes and only the 3 is refused. The message shows
    // both times without trailing decimals and points at the later line, the one out of order.
    auto result = parse_script("5 key down Up\n5 key up Up\n3 quit\n", "run.script");
    EXPECT_EQ(result.error, "run.script:3: time 3 goes back before the previous command's 5");
    EXPECT_TRUE(result.commands.empty());
}

// A script that must be refused, with the line, counted from 1, that the message has to name.
struct BadScript {
    std::string text;
    int line;
    std::string expected;  // a part of the message after "file:line: "
};

TEST(ScriptParse, RefusesBadLines) {
    const std::vector<BadScript> cases = {
        {"x key down Up", 1, "a time in seconds (0 or more), got 'x'"},
        {"-1 quit", 1, "got '-1'"},
        {"nan quit", 1, "got 'nan'"},
        {"inf quit", 1, "got 'inf'"},
        {"1s quit", 1, "got '1s'"},
        {"# only a time\n5", 2, "expected a command after the time 5"},
        {"1 jump", 1, "unknown command 'jump'"},
        {"1 Quit", 1, "unknown command 'Quit'"},
        {"1 key press Up", 1, "'key' expects down or up, got 'press'"},
        {"1 key down Enter", 1, "'key' expects a key (Up, Down"},
        {"1 key down a", 1, "got 'a'"},
        {"1 key down AB", 1, "got 'AB'"},
        {"1 key down", 1, "got nothing"},
        {"1 key down Up Down", 1, "'key' takes nothing more, got 'Down'"},
        {"1 axis Sideways 0", 1, "'axis' expects an axis (Horizontal or Vertical), got 'Sideways'"},
        {"1 axis Vertical 1.5", 1, "'axis' expects a value -1..1, got '1.5'"},
        {"1 axis Vertical -1.01", 1, "got '-1.01'"},
        {"1 axis Vertical", 1, "'axis' expects a value -1..1, got nothing"},
        {"1 axis Vertical fast", 1, "got 'fast'"},
        {"1 button down Fire1", 1, "'button' expects a button (Fire2 or Fire3), got 'Fire1'"},
        {"1 button press Fire2", 1, "'button' expects down or up, got 'press'"},
        {"1 stick 181 0.5", 1, "'stick' expects an angle -180..180 degrees or release, got '181'"},
        {"1 stick 90 1.1", 1, "'stick' expects a tilt 0..1, got '1.1'"},
        {"1 stick 90", 1, "'stick' expects a tilt 0..1, got nothing"},
        {"1 stick", 1, "got nothing"},
        {"1 stick release now", 1, "'stick' takes nothing more, got 'now'"},
        {"1 zone 6 press", 1, "'zone' expects an index 0..5, got '6'"},
        {"1 zone -1 press", 1, "got '-1'"},
        {"1 zone 1.5 tap", 1, "got '1.5'"},
        {"1 zone 0 hold", 1, "'zone' expects press, release or tap, got 'hold'"},
        {"1 zone 0", 1, "'zone' expects press, release or tap, got nothing"},
        {"1 tap 1.2 0", 1, "'tap' expects x as a fraction 0..1 of the screen width, got '1.2'"},
        {"1 tap 0 -0.1", 1, "'tap' expects y as a fraction 0..1 of the screen height, got '-0.1'"},
        {"1 tap 0.5", 1, "got nothing"},
        {"1 teleport", 1, "'teleport' expects an object tag or name, got nothing"},
        {"1 teleport Player", 1, "'teleport' expects x y z (numbers) or 'to' and an object, got nothing"},
        {"1 teleport Player 1 2", 1, "'teleport' expects a number for z, got nothing"},
        {"1 teleport Player 1 two 3", 1, "'teleport' expects a number for y, got 'two'"},
        {"1 teleport Player 1 2 3 north", 1, "'teleport' expects a yaw in degrees, got 'north'"},
        {"1 teleport Player 1 2 3 90 5", 1, "'teleport' takes nothing more, got '5'"},
        {"1 teleport Player to", 1, "'teleport' expects the tag or name of the object to go to, got nothing"},
        {"1 teleport Player to Gate now", 1, "'teleport' takes nothing more, got 'now'"},
        {"1 screen 0 100", 1, "'screen' expects a width 1..16384 pixels, got '0'"},
        {"1 screen 100 16385", 1, "'screen' expects a height 1..16384 pixels, got '16385'"},
        {"1 screen 100.5 100", 1, "got '100.5'"},
        {"1 set Player.sides 1", 1, "'set' expects a target OBJECT.Component.member, got 'Player.sides'"},
        {"1 set a.b.c.d 1", 1, "got 'a.b.c.d'"},
        {"1 set .b.c 1", 1, "got '.b.c'"},
        {"1 set a..c 1", 1, "got 'a..c'"},
        {"1 set a.b. 1", 1, "got 'a.b.'"},
        {"1 set", 1, "'set' expects a target OBJECT.Component.member, got nothing"},
        {"1 set Player.C.m", 1, "'set' expects a value (a number, true/false or text), got nothing"},
        {"1 set Player.C.m 1 2", 1, "'set' takes nothing more, got '2'"},
        {"1 set Player.C.m two words", 1, "'set' takes nothing more, got 'words'"},
        {"1 call Player", 1, "'call' expects a target OBJECT.Component.member, got 'Player'"},
        {"1 dump", 1, "'dump' expects a file name, got nothing"},
        {"1 dump a.json b.json", 1, "'dump' takes nothing more, got 'b.json'"},
        {"1 screenshot", 1, "'screenshot' expects a file name, got nothing"},
        {"1 quit now", 1, "'quit' takes nothing more, got 'now'"},
        {"1 dump \"unfinished", 1, "missing its closing quote"},
        {"1 dump \"bad\\n\"", 1, "may only escape"},
        {"1 dump \"ends in a backslash\\", 1, "may only escape"},
        {"1 dump ab\"c\"", 1, "a quote may only open a word"},
        {"1 dump \"a\"b", 1, "a closing quote must be followed by a space"},
        {"1 quit\n\n# fine so far\n2 nope", 4, "unknown command 'nope'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = parse_script(c.text, "tests/run.script");
        // The file name is the one passed to parse_script, with its folder kept, followed by the
        // line and a colon.
        const std::string place = "tests/run.script:" + std::to_string(c.line) + ": ";
        EXPECT_TRUE(result.error.starts_with(place)) << result.error;
        // Searches the whole message, so a row may give only its telling part, such as "got 'AB'",
        // and leave out the list of allowed words.
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
        // The message must stay on one line even when the script has several, so none of the
        // surrounding text may be copied into it.
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
        EXPECT_TRUE(result.commands.empty());
    }
}

// Gives each test a folder of its own on disk, so load_script can be run against real files. The
// parsing rules are covered above; these tests are about reading the file and naming its path in
// errors.
class ScriptLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart, and the test name
        // does so for tests within one process.
        folder_ = std::filesystem::temp_directory_path() /
                  ("st_script_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder with the same name behind. Removing it
        // first makes sure that only files written by this test exist; when there is nothing to
        // remove, the call does nothing.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    // Also runs after a failed ASSERT in the test body, so a failing test leaves no files behind.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Creates or overwrites a file in the test's folder and returns its full path, ready to pass
    // to load_script.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        auto path = folder_ / name;
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before the path is returned. Binary mode keeps line ends exactly as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path folder_;
};

TEST_F(ScriptLoad, ReadsAFileAndNamesItInErrors) {
    auto good = load_script(write("good.script", "0 key down Up\n1 quit\n"));
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.commands.size(), 2u);

    // The path is kept because the error must begin with exactly this text, followed by the line
    // number.
    auto bad_path = write("bad.script", "0 key down Up\n1 zone 7 tap\n");
    auto bad = load_script(bad_path);
    EXPECT_EQ(bad.error, bad_path.string() + ":2: 'zone' expects an index 0..5, got '7'");
}

TEST_F(ScriptLoad, UnreadablePathsGiveAClearError) {
    // Covers a path that doesn't exist and one that is a folder. On Linux, opening a folder for
    // reading can succeed and only the read fails, so a loader that checks just the open could
    // take it for an empty script.
    for (const auto& path : {folder_ / "missing.script", folder_}) {
        SCOPED_TRACE(path.string());
        auto result = load_script(path);
        // The path is followed directly by the reason, with no line number, since no line was
        // read.
        EXPECT_TRUE(result.error.starts_with(path.string() + ": cannot read the script")) << result.error;
        EXPECT_TRUE(result.commands.empty());
    }
}

}  // namespace
}  // namespace st
