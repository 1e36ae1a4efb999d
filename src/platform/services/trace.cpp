/*
 * Stamps each event with the clock's times and passes it to the capture list, the file or both.
 * Write failures do not stop the game: the first is kept in write_error_, which close(error)
 * reports and the next successful or failed open() clears.
 */
#include "platform/services/trace.hpp"

#include <cerrno>
#include <cstring>

namespace st {

Trace::~Trace() { close(); }

bool Trace::open(const std::filesystem::path& file, std::string& error) {
    close();
    write_error_.clear();
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) {
        error = "cannot write the trace file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    path_ = file;
    return true;
}

bool Trace::close(std::string& error) {
    if (file_) {
        errno = 0;
        const bool flushed = std::fflush(file_) == 0;
        // Taken before fclose(), which runs even after a failed flush and may change errno.
        const int flush_errno = errno;
        const bool closed = std::fclose(file_) == 0;
        const int close_errno = errno;
        file_ = nullptr;
        if (!flushed) note_write_failure(flush_errno);
        else if (!closed) note_write_failure(close_errno);
    }
    error = write_error_;
    return write_error_.empty();
}

void Trace::close() {
    std::string ignored;
    close(ignored);
}

void Trace::note_write_failure(int error_number) {
    if (!write_error_.empty()) return;  // the first failure says it all
    // Callers zero errno before the stdio call, so a 0 here means no cause was given and EIO
    // stands in.
    write_error_ = "cannot write the trace file " + path_.string() + ": " + std::strerror(error_number ? error_number : EIO) +
                   "; the trace is incomplete";
}

void Trace::write(TraceEvent event) {
    if (!enabled()) return;
    if (clock_) {
        event["t"] = us_to_seconds(clock_->now_us());
        event["u"] = clock_->unscaled_s();
        event["f"] = clock_->frame_index();
        event["s"] = clock_->physics_steps();
    }
    if (capture_) capture_->push_back(event);
    if (file_) {
        // With `replace`, invalid UTF-8 in an event becomes U+FFFD; the default handler would
        // throw.
        std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        line += '\n';
        errno = 0;
        if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) note_write_failure(errno);
    }
}

void Trace::log(const std::string& text) { write({{"ev", "log"}, {"text", text}}); }

}  // namespace st
