// The player's saved settings: loading, setting aside damaged files, and crash-safe rewriting.
#include "platform/services/preference_store.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/data_folder.hpp"
#include "platform/services/regular_file.hpp"

namespace st {

namespace fs = std::filesystem;

namespace {

// The folder the store's file lives in; "." for a bare file name.
fs::path folder_of(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string errno_text(int error_number) { return std::strerror(error_number); }

// Checks the file's text is a JSON object of int values. Returns the values, or an empty
// optional and what was wrong in `reason`.
std::optional<std::map<std::string, int, std::less<>>> parse_store(const std::string& bytes,
                                                                     std::string* reason) {
    // The parser takes a NUL byte for the end of the text: what follows it would pass unseen.
    if (bytes.find('\0') != std::string::npos) {
        *reason = "a NUL byte in it";
        return std::nullopt;
    }
    nlohmann::json document = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        *reason = "not valid JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        *reason = "expected a JSON object";
        return std::nullopt;
    }
    std::map<std::string, int, std::less<>> values;
    for (const auto& [key, value] : document.items()) {
        bool fits = false;
        if (value.is_number_unsigned()) {
            fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
        } else if (value.is_number_integer()) {
            auto number = value.get<std::int64_t>();
            fits = number >= INT_MIN && number <= INT_MAX;
        }
        if (!fits) {
            *reason = "the value of \"" + key + "\" is not a whole number from " + std::to_string(INT_MIN) +
                      " to " + std::to_string(INT_MAX);
            return std::nullopt;
        }
        values.emplace(key, static_cast<int>(value.get<std::int64_t>()));
    }
    return values;
}

// {"a": 1, "b": 2} with the keys in sorted order (the map keeps them sorted).
std::string serialize(const std::map<std::string, int, std::less<>>& values) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) text += ", ";
        first = false;
        text += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += ": ";
        text += std::to_string(value);
    }
    text += "}\n";
    return text;
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {
    fs::path folder = file_.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) {
            warn_write_failed("cannot create the folder " + quoted(folder) + ": " + error.message());
            return;
        }
    }
    lock_folder();
    load();
    if (saves_) remove_stale_temp_files();
}

PreferenceStore::~PreferenceStore() {
    if (folder_lock_fd_ >= 0) ::close(folder_lock_fd_);  // gives the lock back
}

void PreferenceStore::lock_folder() {
    // The folder itself is locked, so no lock file is left behind. A folder that cannot be opened
    // is no folder anyone can write to either: the writes will say so.
    const fs::path folder = folder_of(file_);
    folder_lock_fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_lock_fd_ < 0) return;
    while (::flock(folder_lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            saves_ = false;
            std::cerr << "shapetown: another copy of the game is using the data folder " << quoted(folder)
                      << "; this one will not save progress\n";
        }
        // Any other answer (a file system without locks): carry on as the only copy.
        ::close(folder_lock_fd_);
        folder_lock_fd_ = -1;
        return;
    }
}

bool PreferenceStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

int PreferenceStore::get(std::string_view key, int fallback) const {
    auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

void PreferenceStore::set(std::string_view key, int value) {
    std::string key_text(key);
    values_.insert_or_assign(key_text, value);
    std::string error;
    if (saves_ && !write_file(&error)) warn_write_failed(error);
    if (on_set) on_set(key_text, value);
}

const fs::path& PreferenceStore::file() const { return file_; }

void PreferenceStore::load() {
    std::string bytes;
    const RegularFileRead read = read_regular_file(file_, max_file_bytes, bytes);
    if (read.outcome == RegularFileRead::Outcome::Missing) return;  // a first run: nothing saved yet
    if (read.outcome != RegularFileRead::Outcome::Read) {
        // Moved aside too, so the next set cannot replace a file that may still hold progress.
        set_aside(read.problem);
        return;
    }
    std::string reason;
    auto values = parse_store(bytes, &reason);
    if (!values) {
        set_aside("is damaged (" + reason + ")");
        return;
    }
    values_ = std::move(*values);
}

void PreferenceStore::set_aside(const std::string& problem) {
    // The file is kept, never overwritten, so a player's progress can still be recovered by hand.
    const std::string what = "shapetown: the preferences file " + quoted(file_) + " " + problem;
    if (!saves_) {
        // The copy that holds the folder deals with it; this one only reads.
        std::cerr << what << "; starting with no saved preferences\n";
        return;
    }
    std::string base = file_.string() + ".damaged";
    fs::path target = base;
    std::error_code error;
    for (int suffix = 1; fs::exists(target, error) || error; ++suffix) {
        if (error || suffix > 9999) {
            std::cerr << what << " and no free name was found to move it aside; starting with no saved preferences\n";
            return;
        }
        target = base + "." + std::to_string(suffix);
    }
    if (std::rename(file_.c_str(), target.c_str()) != 0) {
        std::cerr << what << " and could not be moved to " << quoted(target) << ": " << errno_text(errno)
                  << "; starting with no saved preferences\n";
        return;
    }
    std::cerr << what << "; moved it to " << quoted(target) << " and starting with no saved preferences\n";
}

void PreferenceStore::remove_stale_temp_files() const {
    std::string prefix = "." + file_.filename().string() + std::string(temp_marker);
    std::error_code error;
    for (fs::directory_iterator entry(folder_of(file_), error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
}

bool PreferenceStore::write_file(std::string* error) const {
    const std::string text = serialize(values_);
    const fs::path folder = folder_of(file_);

    std::string name_template =
        (folder / ("." + file_.filename().string() + std::string(temp_marker) + "XXXXXX")).string();
    std::vector<char> temp_name(name_template.begin(), name_template.end());
    temp_name.push_back('\0');
    if (int fault = injected_fault("create")) {
        *error = "cannot create a file in " + quoted(folder) + ": " + errno_text(fault);
        return false;
    }
    int fd = ::mkostemp(temp_name.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot create a file in " + quoted(folder) + ": " + errno_text(errno);
        return false;
    }
    const fs::path temp_path(temp_name.data());

    auto fail = [&](const std::string& what, int error_number) {
        ::unlink(temp_path.c_str());
        *error = what + ": " + errno_text(error_number);
        return false;
    };

    FILE* out = ::fdopen(fd, "w");
    if (!out) {
        int saved = errno;
        ::close(fd);
        return fail("cannot write " + quoted(temp_path), saved);
    }
    // The data must be on the disk before the rename makes it the store, or a power cut
    // could leave an empty file under the store's name.
    int write_errno = 0;
    auto step = [&](std::string_view name, bool done) {
        if (write_errno != 0) return false;
        if (int fault = injected_fault(name)) write_errno = fault;
        else if (!done) write_errno = errno ? errno : EIO;
        return write_errno == 0;
    };
    errno = 0;
    bool written = step("write", std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0);
    written = written && step("sync", ::fsync(::fileno(out)) == 0);
    const bool closed = std::fclose(out) == 0;
    written = written && step("close", closed);
    if (!written) return fail("cannot write " + quoted(temp_path), write_errno);

    if (int fault = injected_fault("rename")) return fail("cannot replace " + quoted(file_), fault);
    if (std::rename(temp_path.c_str(), file_.c_str()) != 0) {
        return fail("cannot replace " + quoted(file_), errno);
    }

    // Makes the rename itself survive a power cut.
    int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int folder_fault = injected_fault("sync folder");
    if (folder_fd < 0 || folder_fault != 0 || ::fsync(folder_fd) != 0) {
        int saved = folder_fault ? folder_fault : errno;
        if (folder_fd >= 0) ::close(folder_fd);
        *error = "cannot flush the folder " + quoted(folder) + ": " + errno_text(saved);
        return false;
    }
    ::close(folder_fd);
    return true;
}

void PreferenceStore::warn_write_failed(const std::string& error) {
    if (write_warning_given_) return;
    write_warning_given_ = true;
    std::cerr << "shapetown: cannot save preferences to " << quoted(file_) << " (" << error
              << "); changes are kept only until the game closes\n";
}

fs::path PreferenceStore::default_data_dir() { return user_data_folder(); }

}  // namespace st
