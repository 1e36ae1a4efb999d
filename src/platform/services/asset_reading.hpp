// Reading one of the game's read-only files (a scene, an image, a sound, a font) whole.
//
// One file per platform implements it: asset_reading_desktop.cpp reads the file from disk; on
// Android a relative name is a file inside the app's package, read through SDL_RWFromFile, which
// looks there first (see docs/android.md). Readers that go through this function run unchanged on
// both; today the scene file, WAV, image and font readers and the clip search still go to the disk
// directly, and docs/android.md lists each one to move here.
#pragma once

#include <filesystem>
#include <string>

namespace st {

// Fills `bytes` with the file's content and returns true; otherwise returns false with a short
// reason in `error` ("no such file", "is a folder", "cannot be read: Permission denied").
bool read_asset_file(const std::filesystem::path& file, std::string& bytes, std::string& error);

// Whether there is such a file to read (a folder is not one).
bool asset_file_exists(const std::filesystem::path& file);

}  // namespace st
