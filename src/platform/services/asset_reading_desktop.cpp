// Reading an asset on a desktop: a file on disk.
#include "platform/services/asset_reading.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace st {

bool read_asset_file(const std::filesystem::path& file, std::string& bytes, std::string& error) {
    std::error_code ec;
    // Checked first because opening a folder as a stream can succeed on Linux and fail only when
    // read; a failed query counts as no folder, leaving the open below to report why.
    if (std::filesystem::is_directory(file, ec)) {
        error = "is a folder";
        return false;
    }
    // Cleared so that an older failure is not reported as this one; if the open leaves it at 0,
    // EIO stands in.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = errno == ENOENT ? std::string("no such file")
                                : std::string("cannot be read: ") + std::strerror(errno ? errno : EIO);
        return false;
    }
    // Replaces any earlier content; an empty file succeeds with empty `bytes`.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    return true;
}

bool asset_file_exists(const std::filesystem::path& file) {
    std::error_code ec;
    // Follows symbolic links; a failed query gives false, not an exception.
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace st
