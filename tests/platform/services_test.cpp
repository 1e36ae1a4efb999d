// Tests for the device services: which web addresses may be opened and how, the screen-awake
// wish, and the quit request.
#include "platform/services/device.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "stderr_capture.hpp"

namespace st {
namespace {

namespace fs = std::filesystem;

using test::StderrCapture;

// Runs the accept and reject rules as a table. An accepted address must return true, reach
// on_open_url once and print nothing; a refused one must return false, reach no callback and print
// one line.
TEST(DeviceTest, OpensOnlyWebAddresses) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.com", true},
        {"http://example.com/page?level=2&lang=he", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {" https://x", false},
        {"https://", false},
        {"https:/x", false},
        {"httpsx://x", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"https://x y", false},
        {"https://x\nfile:///etc/passwd", false},
        {"https://x\t", false},
    };
    for (const auto& test_case : cases) {
        SCOPED_TRACE("'" + test_case.url + "'");
        Device device;
        // Headless mode keeps the accepted rows from launching a real browser while the callback
        // still reports them.
        device.set_headless(true);
        std::vector<std::string> reported;
        device.on_open_url = [&](const std::string& url) { reported.push_back(url); };

        // The capture wraps just the open_url call, so the text counted below comes from that call
        // alone.
        StderrCapture capture;
        bool opened = device.open_url(test_case.url);
        std::string warning = capture.finish();

        EXPECT_EQ(opened, test_case.accepted);
        if (test_case.accepted) {
            // The callback gets the address as it was passed in: the upper-case row must come back
            // in upper case.
            EXPECT_EQ(reported, std::vector<std::string>{test_case.url});
            EXPECT_EQ(warning, "");
        } else {
            EXPECT_TRUE(reported.empty());
            // Exactly one newline is allowed even for the row whose address contains one. Echoing
            // that address raw would make the count 2.
            EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
        }
    }
}

// Puts a stand-in for the desktop's URL opener (xdg-open) first on PATH; it appends its argument
// count and arguments to a log instead of starting a browser.
class FakeUrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name_template = (fs::temp_directory_path() / "shapetown-device-XXXXXX").string();
        // mkdtemp writes the chosen suffix over the X's in place, so it needs the string's own
        // writable buffer, and name_template holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(name_template.data()), nullptr);
        folder_ = name_template;
        log_ = folder_ / "opened.log";
        fs::path opener = folder_ / "xdg-open";
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before it is made executable and run. One run with a single argument U
        // appends the line "1|U".
        std::ofstream(opener) << "#!/bin/sh\n"
                                 "printf '%s|%s\\n' \"$#\" \"$*\" >> '" << log_.string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        // The value is copied before setenv, which may invalidate the pointer getenv returned. An
        // empty optional records that PATH was not set at all, so TearDown can unset it again.
        const char* path = std::getenv("PATH");
        if (path) saved_path_ = path;
        ::setenv("PATH", (folder_.string() + ":" + saved_path_.value_or("/usr/bin:/bin")).c_str(), 1);
    }
    void TearDown() override {
        if (saved_path_) {
            ::setenv("PATH", saved_path_->c_str(), 1);
        } else {
            ::unsetenv("PATH");
        }
        // With an error_code, a failed removal does not throw out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // The opener runs on its own, so this waits (within a generous limit) for `line` to reach the log.
    std::string wait_for_log_line(const std::string& line) {
        std::string text;
        // Up to 1000 tries with 10 ms sleeps give the opener about ten seconds. A log that does
        // not exist yet simply reads as empty text.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            std::ifstream in(log_);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            text = bytes.str();
            // The newline is part of the match, so a line that is still being written does not end
            // the wait.
            if (text.find(line + "\n") != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The whole log is returned, found or not, so a caller's equality check also catches extra
        // lines and timeouts.
        return text;
    }

    fs::path folder_;
    fs::path log_;
    std::optional<std::string> saved_path_;
};

TEST_F(FakeUrlOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    // A shell would cut this at '&' or ';' and run the $(...) part.
    const std::string url = "https://example.com/find?shape=cube&lang=he;x=$(id)`id`";
    Device device;
    ASSERT_TRUE(device.open_url(url));
    // The leading 1 is the script's argument count; an address split into words would show a
    // higher number.
    EXPECT_EQ(wait_for_log_line("1|" + url), "1|" + url + "\n");
}

TEST_F(FakeUrlOpenerTest, HeadlessOpensNothingButReports) {
    Device device;
    std::vector<std::string> reported;
    device.on_open_url = [&](const std::string& url) { reported.push_back(url); };

    device.set_headless(true);
    EXPECT_TRUE(device.open_url("https://example.com/headless"));
    // A windowed open afterwards marks when the opener would have run for the headless one too.
    device.set_headless(false);
    EXPECT_TRUE(device.open_url("https://example.com/windowed"));

    // Equality with the whole log matters here: a line for the headless address would make the
    // text longer and fail.
    EXPECT_EQ(wait_for_log_line("1|https://example.com/windowed"), "1|https://example.com/windowed\n");
    EXPECT_EQ(reported, (std::vector<std::string>{"https://example.com/headless", "https://example.com/windowed"}));
}

TEST(DeviceTest, KeepScreenAwakeIsOnlyRecordedWithoutVideo) {
    // SDL's video state is shared by the whole process, and the last check needs it to be down
    // from the start.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "another test left SDL video running";
    Device device;
    EXPECT_FALSE(device.keep_screen_awake());
    device.set_keep_screen_awake(true);
    EXPECT_TRUE(device.keep_screen_awake());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "recording the wish must not start video";
}

TEST(DeviceTest, KeepScreenAwakeControlsTheScreenSaverWhenVideoIsUp) {
    // The hint has to be set before video starts, because the driver is chosen then. The dummy
    // driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
    Device device;
    // Starting from false gives a known state, since SDL itself normally disables the screen saver
    // when video starts.
    device.set_keep_screen_awake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    device.set_keep_screen_awake(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    device.set_keep_screen_awake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    // Shutting video down again lets tests that need it off, such as the one above, run later in
    // the same process.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

// The request stays set once made, yet a second quit() still calls on_quit, hence two reports for
// two calls.
TEST(DeviceTest, QuitIsRequestedAndReportedEachTime) {
    Device device;
    int quit_reports = 0;
    device.on_quit = [&] { ++quit_reports; };
    EXPECT_FALSE(device.quit_requested());
    device.quit();
    EXPECT_TRUE(device.quit_requested());
    device.quit();
    EXPECT_TRUE(device.quit_requested());
    EXPECT_EQ(quit_reports, 2);
}

}  // namespace
}  // namespace st
