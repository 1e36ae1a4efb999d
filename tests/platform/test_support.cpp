/*
 * Provides the platform tests with an offscreen window, text file helpers, a self-deleting folder
 * and a running engine. The fixture gives the engine a fresh data folder and directs its trace
 * into `events`, which events_of filters by the "ev" field. The run helpers advance the engine by
 * calling frame() directly.
 */
#include "test_support.hpp"

#include <fstream>
#include <iterator>
#include <random>

namespace st::test {

std::unique_ptr<Window> open_offscreen_window(int width, int height, std::string& failure, bool es30_only) {
    // The variables are set before Window::open so that they are in place when the video driver
    // and GL context are chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (es30_only) setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    WindowOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    return Window::open(options, failure);
}

std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("shapetown-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

EngineFixture::EngineFixture() {
    EngineConfig config;
    config.data_dir = data.path();
    engine = std::make_unique<Engine>(config);
    engine->trace().capture_to(&events);
}

void EngineFixture::run_seconds(double seconds) {
    // The end is fixed once and only whole frames run, so the clock may pass it by part of a
    // frame.
    const Microseconds end = engine->clock().unscaled_us() + seconds_to_us(seconds);
    while (engine->clock().unscaled_us() < end) engine->frame();
}

void EngineFixture::run_frames(int frames) {
    for (int i = 0; i < frames; ++i) engine->frame();
}

std::vector<TraceEvent> EngineFixture::events_of(const std::string& kind) const {
    std::vector<TraceEvent> out;
    for (const auto& e : events)
        if (e["ev"] == kind) out.push_back(e);
    return out;
}

}  // namespace st::test
