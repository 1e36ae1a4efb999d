// Where the assets lie on a desktop: installed beside the program, or in its build's folders.
#include "platform/services/asset_folders.hpp"

#include <SDL.h>

#include <string>

namespace st {

namespace fs = std::filesystem;

AssetFolders find_asset_folders(const fs::path& installed, const AssetFolders& build) {
    return find_asset_folders_from(program_folder(), installed, build);
}

AssetFolders find_asset_folders_from(const fs::path& program_folder, const fs::path& installed,
                                     const AssetFolders& build) {
    if (program_folder.empty()) return build;
    std::error_code ec;
    const fs::path folder = (program_folder / installed).lexically_normal();
    if (!fs::is_directory(folder / "scenes", ec)) return build;
    return {folder, folder};
}

fs::path program_folder() {
    // SDL_GetBasePath needs no SDL_Init; on Linux it follows /proc/self/exe, so it names the real
    // program whether it was started by its path, through PATH or through a symbolic link.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string folder = base;
    SDL_free(base);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace st
