// The player's saved settings: whole-number values under text keys, kept in a small JSON file
// in the data folder so progress survives a crash or a power cut at any moment.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace st {

class PreferenceStore {
public:
    // Loads `file` if it exists. A damaged or truncated file (anything but a JSON object whose values
    // are all integers that fit in int, with nothing after it), one that cannot be read, and anything
    // that is not a regular file of at most max_file_bytes (a FIFO, a device, a link to /dev/zero) is
    // moved aside to "<file>.damaged" (or ".damaged.1", ".2", ... when taken) with one warning line on
    // stderr, and the store starts empty. A missing file is an empty store. The folder is created
    // when missing.
    //
    // The store holds a lock on its folder while it lives. When another copy of the game holds it
    // already, this store says so in one line and never writes: its values live only in memory,
    // and the other copy's files are left alone.
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool has(std::string_view key) const;
    int get(std::string_view key, int fallback = 0) const;

    // Keeps the value and rewrites the file at once. The new file replaces the old one in a single
    // rename, so a crash leaves either the old or the new state on disk. A failed write never throws:
    // the value stays in memory and one warning per store goes to stderr.
    void set(std::string_view key, int value);

    const std::filesystem::path& file() const;
    // False when another copy of the game holds the folder: set() then keeps values in memory only.
    bool saves() const { return saves_; }

    // Called after every set, whether or not the write reached the disk.
    std::function<void(const std::string& key, int value)> on_set;

    // The user's data folder for the game, e.g. ~/.local/share/shapetown.
    static std::filesystem::path default_data_dir();

    // Temporary files a write makes beside the store are named "." + file name + this + 6 characters;
    // the constructor removes ones an interrupted write left behind, once it holds the folder's lock
    // (so no live copy is writing one).
    static constexpr std::string_view temp_marker = ".tmp-";
    // A larger file is no store of whole numbers: it is set aside as damaged, unread.
    static constexpr std::size_t max_file_bytes = 1024 * 1024;

    // For tests: called before each step of a write ("create", "write", "sync", "close", "rename",
    // "sync folder"); a non-zero answer makes that step fail with that errno, as a full disk would.
    std::function<int(std::string_view step)> fault_for_test;

private:
    void lock_folder();
    void load();
    void set_aside(const std::string& problem);
    void remove_stale_temp_files() const;
    bool write_file(std::string* error) const;
    int injected_fault(std::string_view step) const { return fault_for_test ? fault_for_test(step) : 0; }
    void warn_write_failed(const std::string& error);

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
    bool write_warning_given_ = false;
    int folder_lock_fd_ = -1;  // the open folder, flock'ed while this store lives
    bool saves_ = true;
};

}  // namespace st
