/*
 * Turns the configured privacy address into one a browser can open: an address with a scheme
 * passes through, while any other is joined to the assets folder, made absolute and
 * percent-encoded.
 */
#include "shell/privacy_page.hpp"

namespace st {

std::string file_address(const std::filesystem::path& absolute_path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (char ch : absolute_path.string()) {
        // Unsigned, so a byte above 0x7F gives a hex index of 8 to 15 and not a negative one; a
        // space, 0x20, becomes %20.
        const auto byte = static_cast<unsigned char>(ch);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           byte == '/' || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out;
}

std::string privacy_page_address(const std::string& address, const std::filesystem::path& assets_folder) {
    if (address.empty()) return {};
    if (address.find("://") != std::string::npos) return address;
    if (assets_folder.empty()) return {};
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(assets_folder, error);
    if (error) return {};
    // Normalizing resolves "." and ".." in the text alone, without touching the disk.
    return file_address((folder / address).lexically_normal());
}

}  // namespace st
