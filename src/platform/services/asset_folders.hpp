// Where the game's read-only files lie: the scene files, textures, voice lines and sounds.
//
// An installed game keeps them all in one folder, found from where the program itself lies
// (share/shapetown beside the games/ or bin/ folder it was installed to), so it runs from any
// prefix and any working folder with no environment variable. A program run from its build folder
// has no such folder beside it and reads the build's folders instead: the authored files in the
// source tree, the rendered ones (voice lines, sounds) in the build folder.
//
// One file per platform implements find_asset_folders: asset_folders_desktop.cpp as above; on
// Android the assets are inside the app's package and named relative to it, so both folders are
// empty and asset_reading.hpp reads the names through SDL's RWops (see docs/android.md).
#pragma once

#include <filesystem>

namespace st {

struct AssetFolders {
    std::filesystem::path authored;  // scenes/, textures/
    std::filesystem::path rendered;  // voice/, sound/ (rendered at build time)
};

// `installed` is the installed asset folder as seen from the program's folder
// ("../share/shapetown"); `build` are the folders of the build the program was made in.
AssetFolders find_asset_folders(const std::filesystem::path& installed, const AssetFolders& build);

// The same for a program lying in `program_folder`. An installed asset folder counts when it holds
// a scenes/ folder; it then serves as both folders.
AssetFolders find_asset_folders_from(const std::filesystem::path& program_folder,
                                     const std::filesystem::path& installed, const AssetFolders& build);

// The folder that holds the running program, or empty when the system cannot tell.
std::filesystem::path program_folder();

}  // namespace st
