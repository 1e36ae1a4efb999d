// Tests for the platform seams that have more than one answer on a desktop: where the assets are
// found (installed beside the program, or the build's folders), and reading an asset whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/asset_folders.hpp"
#include "platform/services/asset_reading.hpp"
#include "test_support.hpp"

namespace st {
namespace {

namespace fs = std::filesystem;

// Checks which pair of folders the assets are taken from, and what reading one asset file gives
// back or reports. The folder tests lay out small trees under a temporary root and pass the
// program's folder in as an argument, so the result does not depend on where the test binary lies.
// The reading tests write files through write_file, which makes the parent folders first, and then
// compare bytes or error texts.
void write_file(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(AssetFoldersTest, AnInstalledGameReadsEverythingFromBesideItsProgram) {
    test::TempDir root;
    const fs::path prefix = root.path() / "usr";
    fs::create_directories(prefix / "games");
    fs::create_directories(prefix / "share/shapetown/scenes");
    const AssetFolders build{"/src/assets", "/build/assets"};

    // The expected paths have no ".." in them, and paths compare element by element, so the result
    // must come back already resolved: "usr/games/../share/shapetown" would not equal
    // "usr/share/shapetown".
    const AssetFolders found = find_asset_folders_from(prefix / "games", "../share/shapetown", build);

    EXPECT_EQ(found.authored, prefix / "share/shapetown");
    EXPECT_EQ(found.rendered, prefix / "share/shapetown");
}

TEST(AssetFoldersTest, WithoutAnInstalledFolderTheBuildsFoldersServe) {
    struct Case {
        const char* what;
        const char* made;  // a folder made under the temporary root first, or null
        const char* program_folder;
    };
    const Case cases[] = {
        {"a build folder: nothing beside it", nullptr, "build"},
        {"a folder of that name with no scenes in it", "share/shapetown/textures", "games"},
        {"the system cannot say where the program is", "share/shapetown/scenes", ""},
    };
    for (const Case& c : cases) {
        test::TempDir root;
        if (c.made) fs::create_directories(root.path() / c.made);
        // Joining an empty name to the root would still name a real folder, so an unknown program
        // folder is passed as an empty path instead.
        const fs::path program = *c.program_folder ? root.path() / c.program_folder : fs::path();
        const AssetFolders build{"/src/assets", "/build/assets"};

        const AssetFolders found = find_asset_folders_from(program, "../share/shapetown", build);

        EXPECT_EQ(found.authored, build.authored) << c.what;
        EXPECT_EQ(found.rendered, build.rendered) << c.what;
    }
}

TEST(AssetFoldersTest, TheProgramFolderIsWhereTheRunningProgramLies) {
    // /proc/self/exe is the kernel's own word on it, whatever the working folder or argv[0].
    EXPECT_EQ(program_folder(), fs::read_symlink("/proc/self/exe").parent_path());
}

TEST(AssetReadingTest, ReadsAFileWholeByteForByte) {
    test::TempDir folder;
    // The length is given because a string built from the literal alone would stop at the NUL
    // after "PNG". The 14 bytes are the thirteen characters written here and the literal's own
    // closing NUL.
    const std::string bytes("PNG\0\r\n\x1a\n\xff end", 14);
    write_file(folder.path() / "textures/icon.png", bytes);

    std::string read, error;
    ASSERT_TRUE(read_asset_file(folder.path() / "textures/icon.png", read, error)) << error;
    EXPECT_EQ(read, bytes);
    EXPECT_TRUE(asset_file_exists(folder.path() / "textures/icon.png"));
}

TEST(AssetReadingTest, SaysWhyAFileCannotBeRead) {
    test::TempDir folder;
    fs::create_directories(folder.path() / "scenes");
    write_file(folder.path() / "locked.json", "{}");
    fs::permissions(folder.path() / "locked.json", fs::perms::none);

    struct Case {
        fs::path file;
        std::string reason;
    };
    std::vector<Case> cases = {
        {folder.path() / "missing.json", "no such file"},
        {folder.path() / "scenes", "is a folder"},
    };
    // Root reads files whatever their permission bits, so the locked file fails to open only for
    // an ordinary user.
    if (::geteuid() != 0) cases.push_back({folder.path() / "locked.json", "cannot be read: Permission denied"});
    for (const Case& c : cases) {
        std::string read, error;
        EXPECT_FALSE(read_asset_file(c.file, read, error)) << c.file;
        EXPECT_EQ(error, c.reason) << c.file;
        // A folder must not count as an asset file any more than a missing name does. The locked
        // file is left out, as it is there but cannot be opened.
        if (c.reason != "cannot be read: Permission denied") {
            EXPECT_FALSE(asset_file_exists(c.file)) << c.file;
        }
    }
}

}  // namespace
}  // namespace st
