// The player's saved settings: whole-number values under text keys, kept in a small JSON file
// in the data folder so progress survives a crash or a power cut at any moment.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace st {

class PreferenceStore {
public:
    // Loads `file` if it exists. A damaged or truncated file (anything but a JSON object whose values
    // are all integers that fit in int), or one that cannot be read, is moved aside to "<file>.damaged"
    // (or ".damaged.1", ".2", ... when taken) with one warning line on stderr, and the store starts
    // empty. A missing file is an empty store. The folder is created when missing.
    explicit PreferenceStore(std::filesystem::path file);

    bool has(std::string_view key) const;
    int get(std::string_view key, int fallback = 0) const;

    // Keeps the value and rewrites the file at once. The new file replaces the old one in a single
    // rename, so a crash leaves either the old or the new state on disk. A failed write never throws:
    // the value stays in memory and one warning per store goes to stderr.
    void set(std::string_view key, int value);

    const std::filesystem::path& file() const;

    // Called after every set, whether or not the write reached the disk.
    std::function<void(const std::string& key, int value)> on_set;

    // The user's data folder for the game, e.g. ~/.local/share/shapetown.
    static std::filesystem::path default_data_dir();

    // Temporary files a write makes beside the store are named "." + file name + this + 6 characters;
    // the constructor removes ones an interrupted write left behind.
    static constexpr std::string_view temp_marker = ".tmp-";

private:
    void load();
    void set_aside(const std::string& problem);
    void remove_stale_temp_files() const;
    bool write_file(std::string* error) const;
    void warn_write_failed(const std::string& error);

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
    bool write_warning_given_ = false;
};

}  // namespace st
