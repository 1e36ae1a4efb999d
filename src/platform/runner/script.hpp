// The runner's input script: timed lines of keys, touches and test commands, read into ScriptCommands.
//
// One command a line, "TIME COMMAND ARGS...", with TIME in unscaled seconds since the
// run began; `#` starts a comment and a double-quoted text may hold spaces, `\"` and `\\`.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace st {

struct ScriptCommand {
    enum class Kind {
        KeyDown, KeyUp, Axis, ButtonDown, ButtonUp, Stick, StickRelease, ZonePress, ZoneRelease, ZoneTap,
        Tap, Teleport, TeleportTo, Screen, Set, Call, Dump, Screenshot, Quit
    };
    double at_s = 0;  // unscaled seconds since the run began
    int line = 0;     // 1-based line in the script, for messages while it plays
    Kind kind{};
    std::string name;               // key/axis/button name; object for teleport/set/call; file for dump/screenshot
    std::string component, member;  // set/call
    std::string target;             // teleport ... to TARGET
    double a = 0, b = 0, c = 0, d = 0;  // axis value; stick angle,tilt; zone index in a; tap x,y;
                                        // teleport x,y,z,yaw; screen w,h
    std::vector<std::string> args;  // set: the one value; call: the arguments (quotes removed)
};

// On success the commands in file order and an empty error; otherwise no
// commands and one line such as "run.script:7: 'zone' expects an index 0..5, got '9'".
struct ScriptResult {
    std::vector<ScriptCommand> commands;
    std::string error;
};

// file_name only appears in error messages.
ScriptResult parse_script(std::string_view text, const std::string& file_name);

// Reads and parses the file; a file that cannot be read gives an error naming it.
ScriptResult load_script(const std::filesystem::path& path);

}  // namespace st
