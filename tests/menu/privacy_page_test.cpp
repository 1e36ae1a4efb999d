// The privacy page's address: the setting as the browser gets it, and the device's rule that a
// file:// address opens only a file of the game's own pages.
#include "shell/privacy_page.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/stderr_capture.hpp"
#include "../platform/test_support.hpp"
#include "platform/services/device.hpp"

namespace st::test {
namespace {

namespace fs = std::filesystem;

// Each case pairs a setting and an assets folder with the exact text expected back. The test
// creates none of these folders, so the expected addresses follow from the path text alone.
TEST(PrivacyPage, TheSettingBecomesTheAddressTheBrowserGets) {
    struct Case {
        const char* label;
        std::string setting;
        fs::path assets;
        std::string expected;
    };
    // Escaping works byte by byte on the UTF-8 path: the two bytes C3 A9 become %C3%A9 and the
    // space becomes %20, while the slashes stay as separators. A relative page with an empty
    // assets folder has nothing to be resolved against, so it gives an empty address.
    const Case cases[] = {
        {"empty opens nothing", "", "/games/shapetown/assets", ""},
        {"a web address as it is", "https://example.org/privacy", "/games/shapetown/assets", "https://example.org/privacy"},
        {"a page of the game", "privacy/privacy_en.html", "/games/shapetown/assets",
         "file:///games/shapetown/assets/privacy/privacy_en.html"},
        {"spaces and non-ASCII are escaped", "privacy/p.html", "/home/d\xC3\xA9 x/a",
         "file:///home/d%C3%A9%20x/a/privacy/p.html"},
        {"'..' is folded away", "privacy/../privacy/p.html", "/g/assets", "file:///g/assets/privacy/p.html"},
        {"no assets folder known: nothing", "privacy/privacy_en.html", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(privacy_page_address(c.setting, c.assets), c.expected);
    }
}

TEST(PrivacyPage, TheDeviceOpensFilesOnlyInsideTheGamesOwnPages) {
    TempDir dir;
    const fs::path pages = dir.path() / "assets";
    fs::create_directories(pages / "privacy");
    // The unnamed stream closes at the end of its statement, so the page is on disk before any
    // address is tried.
    std::ofstream(pages / "privacy" / "privacy_en.html") << "<html></html>";
    std::ofstream(pages / "privacy" / "with space.html") << "<html></html>";
    std::ofstream(dir.path() / "secret.txt") << "not a page";
    // By its path the link lies inside the pages, but its target lies beside them, so comparing
    // the path's text alone would let it through.
    fs::create_symlink(dir.path() / "secret.txt", pages / "privacy" / "link.html");
    const std::string base = file_address(pages);
    struct Case {
        const char* label;
        std::string url;
        bool opened;
    };
    // The climbing cases aim at a file that exists: from assets/privacy, two steps up reach the
    // folder holding secret.txt, so a refusal cannot be put down to a missing file. Likewise "with
    // space.html" exists and opens as %20, which leaves the raw space as the only reason to refuse
    // it.
    const Case cases[] = {
        {"a page of the game", base + "/privacy/privacy_en.html", true},
        {"escaped space", base + "/privacy/with%20space.html", true},
        {"a file beside the folder", file_address(dir.path() / "secret.txt"), false},
        {"climbing out with ..", base + "/privacy/../../secret.txt", false},
        {"climbing out with escaped dots", base + "/privacy/%2e%2e/%2E%2E/secret.txt", false},
        {"a link that leads out", base + "/privacy/link.html", false},
        {"a file that is not there", base + "/privacy/privacy_fr.html", false},
        {"the folder itself", base + "/privacy", false},
        {"a host", "file://example.org" + pages.string() + "/privacy/privacy_en.html", false},
        {"a query", base + "/privacy/privacy_en.html?x=1", false},
        {"an escaped NUL", base + "/privacy/privacy_en.html%00.txt", false},
        {"a broken escape", base + "/privacy/privacy_en.html%4", false},
        {"a raw space", base + "/privacy/with space.html", false},
        {"system files", "file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + ": " + c.url);
        // A new device and a new list for each case keep one address's outcome from counting
        // towards the next.
        Device device;
        device.set_headless(true);
        device.local_pages_folder = pages;
        std::vector<std::string> reported;
        device.on_open_url = [&](const std::string& url) { reported.push_back(url); };
        StderrCapture capture;
        EXPECT_EQ(device.open_url(c.url), c.opened);
        const std::string warning = capture.finish();
        // Both outcomes are checked from two sides: an opened address is reported exactly once
        // with nothing on stderr, a refused one is never reported and must leave a warning.
        EXPECT_EQ(reported.size(), c.opened ? 1u : 0u);
        EXPECT_EQ(warning.empty(), c.opened) << warning;
    }
    // Without the folder, no file:// address opens at all.
    Device device;
    device.set_headless(true);
    StderrCapture capture;
    // This is the address the first case opens, so the unset folder is what makes the difference.
    EXPECT_FALSE(device.open_url(base + "/privacy/privacy_en.html"));
}

}  // namespace
}  // namespace st::test
