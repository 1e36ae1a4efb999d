/*
 * Reads a whole file into memory, refusing whatever is not a regular file or exceeds the caller's
 * limit. The path is opened first and then judged through its descriptor, so the checks and the
 * read concern the same file. The limit is applied to the size fstat reports and again to the
 * bytes that really arrive. Every refusal leaves `bytes` empty.
 */
#include "platform/services/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace st {
namespace {

std::string kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string size_text(std::size_t bytes) {
    // Only whole megabytes are shortened: 1048576 gives "1 MB", while 1500000 gives "1500000
    // bytes".
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

RegularFileRead read_regular_file(const std::filesystem::path& file, std::size_t max_bytes, std::string& bytes) {
    using Outcome = RegularFileRead::Outcome;
    bytes.clear();
    // Non-blocking, so a FIFO in the file's place cannot hold the game up before it is refused.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error_number = errno;
        if (error_number == ENOENT) return {Outcome::Missing, "no such file"};
        return {Outcome::Unreadable, std::string("cannot be read (") + std::strerror(error_number) + ")"};
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Saved before close(), which may overwrite errno.
        const int error_number = errno;
        ::close(fd);
        return {Outcome::Unreadable, std::string("cannot be read (") + std::strerror(error_number) + ")"};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return {Outcome::NotRegular, "is " + kind_of(status.st_mode) + ", not a regular file"};
    }
    const std::string too_large = "is larger than " + size_text(max_bytes);
    // A file of exactly max_bytes passes.
    if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > max_bytes) {
        ::close(fd);
        return {Outcome::TooLarge, too_large};
    }
    // Only a head start for the buffer: the loop reads to the end of the file, whatever size was
    // reported.
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            // A signal came before any byte was read, so nothing is lost by trying again.
            if (errno == EINTR) continue;
            const int error_number = errno;
            ::close(fd);
            bytes.clear();
            return {Outcome::Unreadable, std::string("cannot be read (") + std::strerror(error_number) + ")"};
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() > max_bytes) {
            ::close(fd);
            bytes.clear();
            return {Outcome::TooLarge, too_large};
        }
    }
    ::close(fd);
    // The defaults stand for success: Outcome::Read and no problem text.
    return {};
}

}  // namespace st
