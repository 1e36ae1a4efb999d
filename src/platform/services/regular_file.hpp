// Reading a small file the game keeps or ships (the saved preferences, a scene) whole, safely:
// only a regular file is read (a FIFO would block, a link to /dev/zero would never end, a folder
// is no file), it is opened without blocking, and no more than a limit is read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace st {

struct RegularFileRead {
    enum class Outcome { Read, Missing, Unreadable, NotRegular, TooLarge };
    Outcome outcome = Outcome::Read;
    std::string problem;  // for all but Read and Missing: "is a FIFO, not a regular file", "is larger than 1 MB"
};

// Fills `bytes` with the whole file when it is a regular file of at most `max_bytes`.
RegularFileRead read_regular_file(const std::filesystem::path& file, std::size_t max_bytes, std::string& bytes);

}  // namespace st
