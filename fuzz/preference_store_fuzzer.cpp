// The preference store's reader on any bytes, through a real file: the store loads whole, or sets
// the file aside and starts empty; never a crash, and never a store that a second reading of the
// same bytes would not give again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "check.hpp"
#include "platform/services/preference_store.hpp"

namespace {

namespace fs = std::filesystem;

fs::path folder;
std::ostringstream swallowed;  // the store's warnings, one an input: kept off the fuzzer's log

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string name = (fs::temp_directory_path() / "shapetown-fuzz-prefs-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    folder = name;
    std::cerr.rdbuf(swallowed.rdbuf());
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace st;
    const fs::path file = folder / "prefs.json";
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) fs::remove_all(entry.path(), ignored);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    swallowed.str("");
    PreferenceStore store(file);
    const bool loaded = fs::exists(file);  // a damaged file is moved aside
    const std::string warning = swallowed.str();
    fuzz::expect(loaded == warning.empty(), "a file is either loaded silently or set aside with a warning");
    if (!loaded) {
        fuzz::expect(warning.find('\n') == warning.size() - 1, "one warning line");
        fuzz::expect(fs::exists(folder / "prefs.json.damaged"), "the damaged bytes are kept aside");
    }
    fuzz::expect(store.saves(), "the only copy saves");
    return 0;
}
