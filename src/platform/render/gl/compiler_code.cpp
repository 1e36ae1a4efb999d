#include "platform/render/gl/compiler_code.hpp"

#include <cstdio>
#include <cstring>
#include <string_view>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace st::gl {

namespace {

constexpr const char* compiler_library = "libLLVM";

/// Calls `each(from, to)` for every executable, private mapping of the compiler's library. Only
/// those: a writable or read-only data mapping may hold pages the loader changed (relocations),
/// which handing back would undo; code is never written.
template <typename Each>
void for_each_compiler_code_mapping(Each each) {
#ifdef __linux__
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long from = 0, to = 0;
        char perms[8] = {};
        if (std::sscanf(line, "%lx-%lx %7s", &from, &to, perms) != 3) continue;
        if (std::string_view(perms) != "r-xp" || !std::strstr(line, compiler_library)) continue;
        each(from, to);
    }
    std::fclose(maps);
#else
    (void)each;
#endif
}

}  // namespace

void hand_back_compiler_code() {
#ifdef __linux__
    // The pages are dropped from this process only; the kernel's file cache keeps them while it
    // has room, so a later compile takes them back without reading the disk.
    for_each_compiler_code_mapping(
        [](unsigned long from, unsigned long to) { madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED); });
#endif
}

long compiler_code_resident_kb() {
#ifdef __linux__
    FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps) return 0;
    long total = 0;
    bool in_code = false;
    char line[4096];
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long from = 0, to = 0;
        char perms[8] = {};
        if (std::sscanf(line, "%lx-%lx %7s", &from, &to, perms) == 3) {
            in_code = std::string_view(perms) == "r-xp" && std::strstr(line, compiler_library);
            continue;
        }
        long kb = 0;
        if (in_code && std::sscanf(line, "Rss: %ld kB", &kb) == 1) total += kb;
    }
    std::fclose(smaps);
    return total;
#else
    return 0;
#endif
}

}  // namespace st::gl
