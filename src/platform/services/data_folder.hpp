// The user's data folder: where the game keeps what it writes (the saved progress).
//
// One file per platform implements it: data_folder_desktop.cpp on a desktop (SDL's preference
// path, else $XDG_DATA_HOME/shapetown, else ~/.local/share/shapetown); on Android the app's own
// files folder, which SDL_AndroidGetInternalStoragePath() names (see docs/android.md).
#pragma once

#include <filesystem>

namespace st {

// The folder, e.g. ~/.local/share/shapetown. It may not exist yet: the preference store creates it.
std::filesystem::path user_data_folder();

}  // namespace st
