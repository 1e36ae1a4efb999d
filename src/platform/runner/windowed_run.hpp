// Runs the engine with a window (or an offscreen EGL surface): SDL's events in, frames drawn by
// the GL renderer, audio out, until the game quits, the window closes or the time is up.
//
// Windowed runs draw once per displayed frame and run the game frames of 1/fps s that real time
// has made due (FrameLoop: at most a few per displayed frame, so nothing jumps after a stall);
// offscreen runs keep the headless run's fixed frame time, one game frame per picture, so a script
// gives the same run and the same pictures every time.
//
// How finely it draws: the quality preset asked for, kept, or chosen while the intro plays
// (quality_choice.hpp).
//
// Going to the background: while the window is minimised (or the app is in the background) no
// frames run and sounds pause; when it comes back the game goes on where it was. Losing the focus
// only tells the game (it pauses as the pause zone does, unless the touch controls are on
// autopilot).
#pragma once
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/render/quality.hpp"

namespace st {

class Engine;
class ScriptPlayer;

struct WindowedRunOptions {
    bool offscreen = false;
    bool fullscreen = false;
    int width = 1280, height = 720;
    std::optional<double> seconds;                   // unscaled run time
    std::optional<std::filesystem::path> screenshot; // saved from the last frame
    std::filesystem::path asset_dir;
    bool stats = false;  // print the displayed and game frames a second at exit
    std::optional<Quality> quality;  // asked for on the command line (quality_choice.hpp)
    bool quality_auto = false;
    std::function<void()> more_input;                // fed after the script's, every frame (a self-playing player)
};

/// Returns the process's exit status; a missing display is one clear line on stderr and 2.
int run_windowed(Engine& engine, ScriptPlayer& script, const WindowedRunOptions& options);

}  // namespace st
