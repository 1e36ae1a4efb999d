// What the game may ask of the device itself: keep the screen awake, open a web page, quit,
// and whether there is a touch screen.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace st {

class Device {
public:
    // Applied at once when SDL's video is up; without it only the wish is kept.
    void set_keep_screen_awake(bool keep_awake);
    bool keep_screen_awake() const;

    // Opens an http:// or https:// address in the user's browser, never through a shell, and a
    // file:// address only when it names an existing file inside `local_pages_folder` (pages shipped
    // with the game; "%XX" escapes are decoded, ".." and symbolic links resolved before the check).
    // Anything else is refused with a warning on stderr and false. Headless, nothing is opened:
    // the address is only reported through on_open_url.
    bool open_url(const std::string& url);
    // The folder whose files file:// addresses may open (the game's assets); empty refuses them all.
    std::filesystem::path local_pages_folder;
    void set_headless(bool headless);
    std::function<void(const std::string& url)> on_open_url;  // called for every accepted address

    // Asks the main loop to stop after this frame.
    void quit();
    bool quit_requested() const;
    std::function<void()> on_quit;  // called on every quit request

    bool touch_supported = false;  // whether the device reports touch input (--touch yes|no)

private:
    bool keep_screen_awake_ = false;
    bool headless_ = false;
    bool quit_requested_ = false;
};

}  // namespace st
