#include "platform/render/gl/compiler_code.hpp"

#include <cstdio>
#include <cstring>
#include <string_view>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace st::gl {

#ifdef __linux__
namespace {

constexpr const char* compiler_library = "libLLVM";

/// A mapping's header line in /proc/self/maps or smaps: its address range, and whether it maps
/// the compiler's code. Only executable, private mappings count: a writable or read-only data
/// mapping may hold pages the loader changed (relocations), which handing back would undo; code
/// is never written.
struct Mapping {
    unsigned long from = 0, to = 0;
    bool compiler_code = false;
};

/// Reads `line` as a mapping's header; false for any other line (an smaps field).
bool read_mapping(const char* line, Mapping& mapping) {
    char perms[8] = {};
    if (std::sscanf(line, "%lx-%lx %7s", &mapping.from, &mapping.to, perms) != 3) return false;
    mapping.compiler_code = std::string_view(perms) == "r-xp" && std::strstr(line, compiler_library);
    return true;
}

/// Calls `each(line)` for every line of a /proc file.
template <typename Each>
void for_each_line(const char* file, Each each) {
    FILE* in = std::fopen(file, "r");
    if (!in) return;
    char line[4096];
    while (std::fgets(line, sizeof line, in)) each(line);
    std::fclose(in);
}

}  // namespace
#endif

void hand_back_compiler_code() {
#ifdef __linux__
    // The pages are dropped from this process only; the kernel's file cache keeps them while it
    // has room, so a later compile takes them back without reading the disk.
    for_each_line("/proc/self/maps", [](const char* line) {
        Mapping m;
        if (read_mapping(line, m) && m.compiler_code) madvise(reinterpret_cast<void*>(m.from), m.to - m.from, MADV_DONTNEED);
    });
#endif
}

long compiler_code_resident_kb() {
    long total = 0;
#ifdef __linux__
    bool in_code = false;
    for_each_line("/proc/self/smaps", [&](const char* line) {
        Mapping m;
        long kb = 0;
        if (read_mapping(line, m)) in_code = m.compiler_code;
        else if (in_code && std::sscanf(line, "Rss: %ld kB", &kb) == 1) total += kb;
    });
#endif
    return total;
}

}  // namespace st::gl
