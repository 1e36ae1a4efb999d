// The privacy policy's address as the device's browser gets it. The game collects nothing and
// opens no connection, so the policy is a short page shipped with the game, one per language,
// named in the scene relative to the game's assets folder.
#pragma once
#include <filesystem>
#include <string>

namespace st {

/// The address to open for the setting `address`: "" when it is empty; an address that names its
/// scheme ("https://...", "file://...") as it is; otherwise a file under `assets_folder`, as a
/// file:// address with its path percent-encoded, or "" when the assets folder is not known.
std::string privacy_page_address(const std::string& address, const std::filesystem::path& assets_folder);

/// "file://" and the absolute path, every byte but letters, digits and "/-._~" written as %XX.
std::string file_address(const std::filesystem::path& absolute_path);

}  // namespace st
