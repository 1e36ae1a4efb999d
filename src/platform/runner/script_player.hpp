// Plays a parsed input script into a running engine: each command runs at the start of the first
// frame whose unscaled time has reached its time. Commands that need a service a later layer
// provides (the touch controls, screenshots) go to handlers that layer installs.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/runner/script.hpp"

namespace st {

class Engine;

class ScriptPlayer {
public:
    ScriptPlayer(Engine& engine, std::vector<ScriptCommand> commands, std::string file_name);

    /// Runs the commands that are due. On a command that cannot run (an unknown object, field or
    /// operation), stops the run: error() says which line and why.
    void feed();
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool finished() const { return next_ >= commands_.size(); }

    /// Handlers of the commands the touch controls and the renderer serve; a handler returns an
    /// error message or "". Without a handler such a command is reported and skipped.
    std::function<std::string(const ScriptCommand&)> on_touch;       // stick, zone, tap
    std::function<std::string(const std::string& file)> on_screenshot;
    std::function<void(int width, int height)> on_screen_resized;

private:
    std::string run(const ScriptCommand& c);
    Engine& engine_;
    std::vector<ScriptCommand> commands_;
    std::string file_;
    size_t next_ = 0;
    std::string error_;
    bool warned_touch_ = false, warned_screenshot_ = false;
};

}  // namespace st
