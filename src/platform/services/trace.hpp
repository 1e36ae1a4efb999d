// The trace: what happened, one JSON object a line, each stamped with game time (t), unscaled
// time (u), the frame index (f) and the physics steps so far (s). Events are only built when a
// trace file is open, so a run without one pays nothing.
#pragma once
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/time/clock.hpp"

namespace st {

using TraceEvent = nlohmann::ordered_json;  // keeps "ev" first, as written

class Trace {
public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    /// Opens (truncates) the trace file; returns false with a message in `error`.
    bool open(const std::filesystem::path& file, std::string& error);
    /// Flushes and closes the file. Returns false with a message in `error` when any write since
    /// open(), or the close itself, failed (a full disk): the trace on disk is then incomplete.
    bool close(std::string& error);
    void close();
    /// The first write that failed, named with the file; empty while every write went through.
    const std::string& write_error() const { return write_error_; }
    bool enabled() const { return file_ != nullptr || capture_ != nullptr; }
    void attach_clock(const Clock& clock) { clock_ = &clock; }
    /// Tests can capture the events instead of writing a file.
    void capture_to(std::vector<TraceEvent>* events) { capture_ = events; }

    /// Writes `event` (an object with "ev") with the time stamps added.
    void write(TraceEvent event);
    void log(const std::string& text);

private:
    void note_write_failure(int error_number);
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::string write_error_;
    std::vector<TraceEvent>* capture_ = nullptr;
    const Clock* clock_ = nullptr;
};

}  // namespace st
