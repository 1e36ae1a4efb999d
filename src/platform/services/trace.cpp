#include "platform/services/trace.hpp"

#include <cerrno>
#include <cstring>

namespace st {

Trace::~Trace() { close(); }

bool Trace::open(const std::filesystem::path& file, std::string& error) {
    close();
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) {
        error = "cannot write the trace file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void Trace::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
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
        const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
    }
}

void Trace::log(const std::string& text) { write({{"ev", "log"}, {"text", text}}); }

}  // namespace st
