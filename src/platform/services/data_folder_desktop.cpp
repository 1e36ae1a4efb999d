// The user's data folder on a desktop: SDL's preference path, which follows the XDG rules.
#include "platform/services/data_folder.hpp"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace st {

std::filesystem::path user_data_folder() {
    namespace fs = std::filesystem;
    // SDL_GetPrefPath needs no SDL_Init; it also creates the folder.
    if (char* pref_path = SDL_GetPrefPath("", "shapetown")) {
        std::string folder = pref_path;
        SDL_free(pref_path);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    const char* xdg_data_home = std::getenv("XDG_DATA_HOME");
    if (xdg_data_home && *xdg_data_home) return fs::path(xdg_data_home) / "shapetown";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / "shapetown";
    return fs::path("shapetown");
}

}  // namespace st
